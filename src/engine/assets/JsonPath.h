#pragma once
// Where a problem is inside a JSON asset, for error messages: a JSON pointer
// such as "/children/3/components/0/speed" ("/" is the document itself), and
// the line a reader reports, "<file>: <json path>: <problem>". Every reader
// of designer data builds its paths and lines here so they all read alike.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::jsonpath {

// Appends one step to `path`: an object key, escaped as JSON pointers
// escape it ('~' as "~0", '/' as "~1", so "Eyes/Round" stays one step), or
// an array index.
void AppendKey(std::string& path, std::string_view key);
void AppendIndex(std::string& path, std::size_t index);

// `path` one step further down; "" and "/" both stand for the document.
std::string Child(std::string_view path, std::string_view key);
std::string Child(std::string_view path, std::size_t index);

// How a path is shown: "/" for the document itself.
std::string Shown(std::string_view path);

// "<json path>: <problem>", and the full line "<file>: <json path>: <problem>".
std::string Located(std::string_view path, std::string_view problem);
std::string Located(std::string_view file, std::string_view path, std::string_view problem);

// What readers that stop at their first problem throw; what() is
// "<json path>: <problem>", Line(file) the full line.
struct Error : std::runtime_error {
    Error(const std::string& where, const std::string& what)
        : std::runtime_error(Located(where, what)), path(where), problem(what) {}
    std::string Line(std::string_view file) const { return Located(file, path, problem); }

    std::string path;
    std::string problem;
};

}  // namespace engine::jsonpath
