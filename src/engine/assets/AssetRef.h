#pragma once
// A reference from a template to another asset by resource path
// ("KitManagers/Home"), kept as text. The loader checks that the file exists
// (with one of the kind's extensions) when the template is loaded, so a
// broken reference is an asset error, not a surprise in the middle of a round.
//
// T is the kind of asset; it lists its file extensions with
//   static const std::vector<std::string>& AssetExtensions();
// (Template and TextAsset do; sprites and sounds add their own).
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    bool empty() const { return m_path.empty(); }
    explicit operator bool() const { return !m_path.empty(); }
    bool operator==(const AssetRef&) const = default;

    static const std::vector<std::string>& Extensions() { return T::AssetExtensions(); }

private:
    std::string m_path;
};

}  // namespace engine
