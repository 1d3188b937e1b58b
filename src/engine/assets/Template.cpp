/*
 * Turns a parsed, flat list of object specs into live objects in a World. The constructor counts
 * components and top objects once, and those counts size the working lists when an instance is
 * made. Build then makes three passes over the same specs in the same order: create objects and
 * components, connect references, switch on the tops. The specs are only read, so one Template can
 * be built from repeatedly.
 */
#include "engine/assets/Template.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

Template::Template(std::string name, std::string resourcePath, std::string sourceFile, bool isScene,
                   std::vector<ObjectSpec> objects)
    : m_name(std::move(name)),
      m_resourcePath(std::move(resourcePath)),
      m_sourceFile(std::move(sourceFile)),
      m_isScene(isScene),
      m_objects(std::move(objects)) {
    for (const ObjectSpec& o : m_objects) {
        m_componentCount += o.components.size();
        if (o.parent < 0) ++m_topCount;
    }
}

const std::vector<std::string>& Template::AssetExtensions() {
    static const std::vector<std::string> kExtensions = {".json"};
    return kExtensions;
}

GameObject* Template::Instantiate(World& world, Transform* parent, const Vec3* position) const {
    std::vector<GameObject*> tops;
    tops.reserve(m_topCount);
    Build(world, parent, position, tops);
    return tops.empty() ? nullptr : tops.front();
}

std::vector<GameObject*> Template::InstantiateAll(World& world, Transform* parent) const {
    std::vector<GameObject*> tops;
    tops.reserve(m_topCount);
    Build(world, parent, nullptr, tops);
    return tops;
}

void Template::Build(World& world, Transform* parent, const Vec3* position,
                     std::vector<GameObject*>& tops) const {
    std::vector<GameObject*> built(m_objects.size());
    std::vector<Component*> components;
    components.reserve(m_componentCount);

    // 1. Objects and components, the tree held switched off at its tops.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        const ObjectSpec& spec = m_objects[i];
        // Parents come before their children in the list, so built[spec.parent] is already filled;
        // a child listed first would dereference null here.
        Transform* into = spec.parent < 0 ? parent : &built[spec.parent]->transform();
        GameObject& go = world.CreateGameObject(spec.name, into);
        built[i] = &go;
        // A top goes off whatever its spec says, and pass 3 sets its real state. An inactive child
        // gets its own flag now, because pass 3 touches tops only.
        if (spec.parent < 0) {
            go.SetActive(false);
            tops.push_back(&go);
        } else if (!spec.active) {
            go.SetActive(false);
        }
        if (spec.tag != "Untagged") go.SetTag(spec.tag);
        if (spec.layer != 0) go.SetLayer(spec.layer);
        Transform& t = go.transform();
        // The caller's position replaces the spec's for a top object, even when it is zero. Scenes
        // ignore it and keep each root's own position.
        if (spec.parent < 0 && position && !m_isScene)
            t.SetLocalPosition(*position);
        else if (spec.position != Vec3{})
            t.SetLocalPosition(spec.position);
        if (spec.rotation != 0) t.SetLocalRotation(spec.rotation);
        if (spec.scale != Vec3{1, 1, 1}) t.SetLocalScale(spec.scale);
        for (const ComponentSpec& cs : spec.components) {
            std::unique_ptr<Component> c = cs.type->Create();
            if (!cs.enabled) c->SetEnabled(false);
            Component& added = go.AddComponent(std::move(c));
            for (const auto& apply : cs.values) apply(added);
            components.push_back(&added);
        }
    }

    // 2. References, now that every target exists.
    size_t k = 0;
    std::vector<GameObject*> targets;
    for (const ObjectSpec& spec : m_objects) {
        for (const ComponentSpec& cs : spec.components) {
            // k steps through components in the order pass 1 pushed them, so both passes must walk
            // objects and their components alike or references land on the wrong component.
            Component* c = components[k++];
            for (const RefSpec& ref : cs.refs) {
                targets.clear();
                for (const RefTarget& target : ref.targets)
                    targets.push_back(target.node >= 0 ? built[target.node] : nullptr);
                ref.apply(*c, targets);
            }
        }
    }

    // 3. Wake the tree: Awake and OnEnable run parents first.
    size_t top = 0;
    for (const ObjectSpec& spec : m_objects) {
        if (spec.parent < 0) tops[top++]->SetActive(spec.active);
    }
}

}  // namespace engine
