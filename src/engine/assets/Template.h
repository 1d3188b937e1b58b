#pragma once
// A loaded template (or scene): an immutable, pre-parsed tree of object specs
// shared by everyone who instantiates it. Built by TemplateParser; loaded and
// cached by Assets.
//
// Instantiating builds the whole tree switched off, attaches the components,
// applies their bound values, points their references at the new objects and
// only then switches the tree on, so every Awake sees a complete, wired copy.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateNodes.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Template {
public:
    Template(std::string name, std::string resourcePath, std::string sourceFile, bool isScene,
             std::vector<ObjectSpec> objects);

    // The root object's name (a scene's name for scenes).
    const std::string& name() const { return m_name; }
    // "KitManagers/Home"; "" for templates parsed from text.
    const std::string& resourcePath() const { return m_resourcePath; }
    // The file shown in error messages, e.g. "assets/KitManagers/Home.json".
    const std::string& sourceFile() const { return m_sourceFile; }
    // A scene holds any number of root objects; a template exactly one.
    bool isScene() const { return m_isScene; }
    const std::vector<ObjectSpec>& objects() const { return m_objects; }
    size_t objectCount() const { return m_objects.size(); }

    // Builds a copy under `parent` (a root when null) and returns its root.
    // With `position`, the root is placed there (local to the parent) before
    // anything wakes. Scenes build all their roots and return the first (null
    // for an empty scene); use InstantiateAll to get every one.
    GameObject* Instantiate(World& world, Transform* parent = nullptr, const Vec3* position = nullptr) const;
    std::vector<GameObject*> InstantiateAll(World& world, Transform* parent = nullptr) const;

    // Template files are JSON.
    static const std::vector<std::string>& AssetExtensions();

private:
    void Build(World& world, Transform* parent, const Vec3* position, std::vector<GameObject*>& tops) const;

    std::string m_name;
    std::string m_resourcePath;
    std::string m_sourceFile;
    bool m_isScene;
    std::vector<ObjectSpec> m_objects;
    size_t m_componentCount = 0;
    size_t m_topCount = 0;
};

}  // namespace engine
