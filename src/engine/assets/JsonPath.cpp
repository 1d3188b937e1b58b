/*
 * Builds the JSON pointers and message lines that readers use to locate problems. AppendKey and
 * AppendIndex extend a path in place, and the Child overloads do the same on a copy. The
 * three-argument Located puts the file name before the two-argument form.
 */
#include "engine/assets/JsonPath.h"

namespace engine::jsonpath {

// `key` must not view into `path`, which is modified while `key` is read.
void AppendKey(std::string& path, std::string_view key) {
    // "/" is the displayed form of the root; without clearing it, adding "a" would give "//a".
    if (path == "/") path.clear();
    path += '/';
    for (char c : key) {
        // '~' is escaped as well, or a key spelled "a~1b" would read back as "a/b".
        if (c == '~')
            path += "~0";
        else if (c == '/')
            path += "~1";
        else
            path += c;
    }
}

void AppendIndex(std::string& path, std::size_t index) {
    if (path == "/") path.clear();
    path += '/';
    path += std::to_string(index);
}

std::string Child(std::string_view path, std::string_view key) {
    std::string out(path);
    AppendKey(out, key);
    return out;
}

std::string Child(std::string_view path, std::size_t index) {
    std::string out(path);
    AppendIndex(out, index);
    return out;
}

std::string Shown(std::string_view path) {
    return path.empty() ? std::string("/") : std::string(path);
}

std::string Located(std::string_view path, std::string_view problem) {
    std::string out = Shown(path);
    out += ": ";
    out += problem;
    return out;
}

std::string Located(std::string_view file, std::string_view path, std::string_view problem) {
    std::string out(file);
    out += ": ";
    out += Located(path, problem);
    return out;
}

}  // namespace engine::jsonpath
