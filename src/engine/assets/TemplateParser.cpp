/*
 * Converts JSON documents into immutable Template objects, or into a list of errors. ParseTemplate
 * and ParseScene hand the document to a fresh Reader, which walks it depth first and appends
 * objects to one flat list, parents before children. A nested template is copied into that list,
 * and the instance's overrides then edit the copy. Problems are recorded with their place in the
 * document and reading goes on, so one run can report many. Reference paths are turned into
 * indices only once the whole list exists, and an error from the run makes the result null.
 */
#include "engine/assets/TemplateParser.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/Template.h"

namespace engine {

namespace {

using Segment = ParseContext::Segment;

// Reads one document and is then spent: Finish moves the object list out, and the counters are not
// reset. It keeps a reference to the source, which must outlive it.
class Reader {
public:
    Reader(const TemplateParser::Source& source, std::vector<AssetError>& errors)
        : m_source(source), m_ctx(source.file, errors, source.assets), m_firstError(errors.size()) {}

    std::shared_ptr<const Template> ReadTemplate(const Json& doc) {
        if (!doc.is_object()) {
            m_ctx.Error("expected a template object { \"name\", \"components\", \"children\", ... }");
            return nullptr;
        }
        m_total = CountObjects(doc, 0);
        ReadObject(doc, -1, 0, m_source.defaultName.empty() ? "GameObject" : m_source.defaultName);
        // The template takes the name of its first object, as it stands after any "name" key was
        // read. The list can be empty when the top is an instance whose template did not load, and
        // Finish then returns null anyway.
        return Finish(false, m_objects.empty() ? m_source.defaultName : m_objects.front().name);
    }

    std::shared_ptr<const Template> ReadScene(const Json& doc) {
        if (!doc.is_object()) {
            m_ctx.Error("expected a scene object { \"roots\": [ ... ] }");
            return nullptr;
        }
        const Json* roots = nullptr;
        for (const auto& [key, value] : doc.items()) {
            if (IsCommentKey(key)) continue;
            if (key == "roots") {
                roots = &value;
            } else {
                Segment at(m_ctx, key);
                m_ctx.Error("unknown key '" + key + "' in a scene (expected roots)");
            }
        }
        if (!roots) {
            m_ctx.Error("missing \"roots\"");
        } else {
            Segment at(m_ctx, "roots");
            if (!roots->is_array()) {
                m_ctx.Error("expected an array of root objects");
            } else {
                // All roots are counted before the first is read, so the progress total stays
                // fixed while reading and the fraction does not run backwards.
                for (const Json& root : *roots) m_total += CountObjects(root, 0);
                for (size_t i = 0; i < roots->size(); ++i) {
                    Segment item(m_ctx, i);
                    ReadObject((*roots)[i], -1, 0, "GameObject");
                }
            }
        }
        return Finish(true, m_source.defaultName);
    }

private:
    // Estimates how many Progress steps the document will take. An instance counts as one however
    // many objects it copies in, since its "children" hold overrides: a root with one plain child
    // and one instance gives 1 + 1 + 1 = 3. The depth limit bounds the recursion here, before
    // ReadChildren gets to report such nesting.
    static int CountObjects(const Json& j, int depth) {
        int n = 1;
        if (depth >= TemplateParser::kMaxDepth || !j.is_object()) return n;
        auto it = j.find("children");
        if (it != j.end() && it->is_array() && !j.contains("template")) {
            for (const Json& child : *it) n += CountObjects(child, depth + 1);
        }
        return n;
    }

    void Progress() {
        ++m_done;
        if (m_source.progress && m_total > 0) m_source.progress(static_cast<float>(m_done) / m_total);
    }

    void ReadObject(const Json& j, int parent, int depth, const std::string& defaultName) {
        if (!j.is_object()) {
            m_ctx.Error("expected an object");
            return;
        }
        if (j.contains("template")) {
            ReadInstance(j, parent);
            Progress();
            return;
        }
        // The code below holds the index and not a reference, because reading children appends to
        // m_objects and may move its elements. Appending here, before any child is read, is also
        // what puts parents first in the list, which Template::Build depends on.
        const int node = static_cast<int>(m_objects.size());
        m_objects.emplace_back();
        m_objects[node].name = defaultName;
        m_objects[node].parent = parent;
        Progress();
        for (const auto& [key, value] : j.items()) {
            if (IsCommentKey(key) || ReadCommonKey(key, value, node)) continue;
            Segment at(m_ctx, key);
            if (key == "components") {
                ReadComponents(value, node);
            } else if (key == "children") {
                ReadChildren(value, node, depth);
            } else {
                m_ctx.Error(
                    "unknown key '" + key +
                    "' (expected name, tag, layer, active, transform, components, children or template)");
            }
        }
    }

    // The keys plain objects and template instances share; false for others.
    bool ReadCommonKey(const std::string& key, const Json& value, int node) {
        // Other keys return before anything is touched, so node need not be a valid index for
        // them. ReadInstance relies on this when its template did not load.
        if (key != "name" && key != "tag" && key != "layer" && key != "active" && key != "transform")
            return false;
        // From here the answer is true even for a bad value: the key was recognised and its
        // problem reported, so the caller must not report it again as unknown.
        Segment at(m_ctx, key);
        ObjectSpec& o = m_objects[node];
        if (key == "name") {
            std::string name;
            if (!FieldCodec<std::string>::Parse(value, m_ctx, name)) return true;
            // Resolve and FindInCopy split paths at '/', and Resolve gives "." and ".." their own
            // meaning, so an object called "A/B" would be searched for as B below A. A refused
            // name leaves the earlier one in place.
            if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
                m_ctx.Error("object name '" + name +
                            "' cannot be used in paths (no '/', not empty, '.' or '..')");
            else
                o.name = std::move(name);
        } else if (key == "tag") {
            FieldCodec<std::string>::Parse(value, m_ctx, o.tag);
        } else if (key == "layer") {
            int layer = 0;
            if (!FieldCodec<int>::Parse(value, m_ctx, layer)) return true;
            if (layer < 0 || layer > 31)
                m_ctx.Error("layer " + std::to_string(layer) + " is outside 0..31");
            else
                o.layer = layer;
        } else if (key == "active") {
            FieldCodec<bool>::Parse(value, m_ctx, o.active);
        } else {
            ReadTransform(value, o);
        }
        return true;
    }

    void ReadTransform(const Json& j, ObjectSpec& o) {
        if (!j.is_object()) {
            m_ctx.Error("expected a transform { \"position\", \"rotation\", \"scale\" }");
            return;
        }
        for (const auto& [key, value] : j.items()) {
            if (IsCommentKey(key)) continue;
            Segment at(m_ctx, key);
            if (key == "position") {
                FieldCodec<Vec3>::Parse(value, m_ctx, o.position);
            } else if (key == "rotation") {
                FieldCodec<float>::Parse(value, m_ctx, o.rotation);
            } else if (key == "scale") {
                float uniform = 1;
                // A single number scales all three axes, z included: 2 gives {2, 2, 2}, while the
                // array [2, 3] gives {2, 3, 1}.
                if (value.is_number()) {
                    if (FieldCodec<float>::Parse(value, m_ctx, uniform))
                        o.scale = {uniform, uniform, uniform};
                } else if (Vec3 scale; FieldCodec<Vec3>::Parse(value, m_ctx, scale)) {
                    // A 2D scale leaves depth alone: z is 1 unless written.
                    const bool hasZ = value.is_array() ? value.size() == 3 : value.contains("z");
                    if (!hasZ) scale.z = 1;
                    o.scale = scale;
                }
            } else {
                m_ctx.Error("unknown key '" + key + "' in a transform (expected position, rotation, scale)");
            }
        }
    }

    void ReadComponents(const Json& j, int node) {
        if (!j.is_array()) {
            m_ctx.Error("expected an array of components");
            return;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            Segment item(m_ctx, i);
            const Json& c = j[i];
            if (!c.is_object()) {
                m_ctx.Error("expected a component { \"type\": ..., fields ... }");
                continue;
            }
            auto typeIt = c.find("type");
            if (typeIt == c.end()) {
                m_ctx.Error("missing \"type\"");
                continue;
            }
            std::shared_ptr<const ComponentType> type;
            {
                Segment at(m_ctx, "type");
                if (!typeIt->is_string()) {
                    m_ctx.Error("expected a component type name");
                    continue;
                }
                type = ComponentRegistry::Find(typeIt->get_ref<const std::string&>());
                if (!type) {
                    m_ctx.Error("unknown component type '" + typeIt->get<std::string>() + "'");
                    continue;
                }
            }
            ComponentSpec spec;
            spec.type = type;
            // The context points at this local spec while its fields are read. The pointer is
            // cleared before the spec is moved into the list, since it would otherwise refer to an
            // emptied and soon destroyed object.
            m_ctx.SetCurrentComponent(&spec);
            for (const auto& [key, value] : c.items()) {
                if (key == "type" || IsCommentKey(key)) continue;
                Segment at(m_ctx, key);
                if (key == "enabled") {
                    FieldCodec<bool>::Parse(value, m_ctx, spec.enabled);
                    continue;
                }
                ReadField(key, value, spec);
            }
            m_ctx.SetCurrentComponent(nullptr);
            m_objects[node].components.push_back(std::move(spec));
        }
    }

    // One field of a component into `spec` (the context's current component),
    // noting which field wrote the values and references it adds.
    void ReadField(const std::string& key, const Json& value, ComponentSpec& spec) {
        const ComponentType& type = *spec.type;
        const FieldBinding* field = type.FindField(key);
        if (!field) {
            m_ctx.Error("unknown field '" + key + "' on " + type.name() + " (" + FieldList(type) + ")");
            return;
        }
        field->parse(value, m_ctx, spec);
        const int index = static_cast<int>(field - type.fields().data());
        // Entries the parse has just appended get this field's index, and older ones keep theirs.
        // With values grown from 2 to 3, valueFields gains one entry; if nothing was added, the
        // resize changes nothing. Replace later relies on each list and its owners having equal
        // length.
        spec.valueFields.resize(spec.values.size(), index);
        spec.refFields.resize(spec.refs.size(), index);
    }

    static std::string FieldList(const ComponentType& type) {
        if (type.fields().empty()) return "it has no fields";
        std::string out = "fields: ";
        for (size_t i = 0; i < type.fields().size(); ++i) {
            if (i) out += ", ";
            out += type.fields()[i].name;
        }
        return out;
    }

    void ReadChildren(const Json& j, int node, int depth) {
        if (!j.is_array()) {
            m_ctx.Error("expected an array of child objects");
            return;
        }
        // Tops are depth 0, so kMaxDepth levels are allowed and the deepest has depth kMaxDepth -
        // 1. The check comes before the recursion, so nesting in the input cannot drive it further
        // down.
        if (depth + 1 >= TemplateParser::kMaxDepth) {
            m_ctx.Error("objects nested deeper than " + std::to_string(TemplateParser::kMaxDepth) +
                        " levels");
            return;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            Segment item(m_ctx, i);
            ReadObject(j[i], node, depth + 1, "GameObject");
        }
    }

    // { "template": "Path", overrides... }: the other template's tree is
    // copied in, its references already resolved within it; then the
    // instance's own keys change the copy.
    void ReadInstance(const Json& j, int parent) {
        std::shared_ptr<const Template> nested;
        {
            Segment at(m_ctx, "template");
            const Json& value = j.at("template");
            std::string problem;
            std::optional<std::string> path;
            if (!value.is_string())
                problem = "expected the resource path of a template";
            else
                path = ResourcePath::Normalise(value.get_ref<const std::string&>(), problem);
            if (path) {
                if (!m_source.assets)
                    problem = "template '" + *path + "' cannot be loaded: no asset root";
                else
                    nested = m_source.assets->LoadNested(*path, problem);
            }
            if (!nested) {
                m_ctx.Error(problem);
                m_incomplete = true;
            }
        }
        // Copied objects land at base onwards, so indices inside the copy shift by base. With base
        // 5, a parent of 2 becomes 7 and a reference to 0 becomes 5. The copy's top gets the
        // instance's parent, and negative targets such as kNone stay as they are. The specs are
        // copied first because the nested template is const and other holders may share it.
        const int base = static_cast<int>(m_objects.size());
        if (nested) {
            for (const ObjectSpec& original : nested->objects()) {
                ObjectSpec copy = original;
                copy.parent = original.parent < 0 ? parent : original.parent + base;
                for (ComponentSpec& cs : copy.components)
                    for (RefSpec& ref : cs.refs)
                        for (RefTarget& target : ref.targets)
                            if (target.node >= 0) target.node += base;
                m_objects.push_back(std::move(copy));
            }
        }
        for (const auto& [key, value] : j.items()) {
            if (key == "template" || IsCommentKey(key)) continue;
            const bool known = key == "name" || key == "tag" || key == "layer" || key == "active" ||
                               key == "transform" || key == "components" || key == "children";
            // Without the template there is nothing to check overrides against.
            if (known && !nested) continue;
            // A common key gets here only with a loaded template, so base is the copy's top
            // object. An unknown key may arrive without one, but it ends at the error below, where
            // neither the list nor nested is used.
            if (ReadCommonKey(key, value, base)) continue;
            Segment at(m_ctx, key);
            if (key == "components") {
                ReadComponentOverrides(value, base,
                                       "the top object of template '" + nested->resourcePath() + "'");
            } else if (key == "children") {
                ReadChildOverrides(value, base, *nested);
            } else {
                m_ctx.Error("'" + key +
                            "' cannot be used on a template instance (only name, tag, layer, active, "
                            "transform, components, children)");
            }
        }
    }

    // "children": { "Body/Head": { overrides } } on an instance: objects of the
    // copy, found by their path down from its root, changed like the root.
    void ReadChildOverrides(const Json& j, int base, const Template& nested) {
        if (!j.is_object()) {
            m_ctx.Error(
                "expected an object of overrides by child path, e.g. {\"Ghost\": {\"active\": true}}; an "
                "instance cannot be given more children");
            return;
        }
        const int end = base + static_cast<int>(nested.objectCount());
        for (const auto& [path, overrides] : j.items()) {
            if (IsCommentKey(path)) continue;
            Segment at(m_ctx, path);
            std::optional<int> node = FindInCopy(path, base, end);
            if (!node) {
                m_ctx.Error("no object '" + path + "' below the top object of template '" +
                            nested.resourcePath() + "'");
                continue;
            }
            if (!overrides.is_object()) {
                m_ctx.Error(
                    "expected an object of overrides { \"active\", \"transform\", \"components\", ... }");
                continue;
            }
            for (const auto& [key, value] : overrides.items()) {
                if (IsCommentKey(key) || ReadCommonKey(key, value, *node)) continue;
                Segment inner(m_ctx, key);
                if (key == "components")
                    ReadComponentOverrides(value, *node,
                                           "'" + path + "' in template '" + nested.resourcePath() + "'");
                else
                    m_ctx.Error("'" + key +
                                "' cannot be changed on a child of an instance (only name, tag, layer, "
                                "active, transform, components)");
            }
        }
    }

    // A path of names down from the copy's root at `base`; objects of the
    // copy are [base, end). Null when no such object exists.
    std::optional<int> FindInCopy(std::string_view path, int base, int end) const {
        // For "Body/Head" this first finds an object named Body whose parent is base, then one
        // named Head whose parent is that object. The first match in list order wins. Names are
        // compared as they stand now, so a rename by an earlier override counts. Unlike in
        // Resolve, "." and ".." have no special meaning here.
        int current = base;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            std::optional<int> next;
            // Children follow their parent in the list, so the scan can start just after current.
            for (int i = current + 1; i < end && !next; ++i)
                if (m_objects[i].parent == current && m_objects[i].name == part) next = i;
            if (!next) return std::nullopt;
            current = *next;
        }
        // An empty path leaves current at base and is refused: the top object is changed by the
        // instance's own keys, not through a child path.
        return current == base ? std::nullopt : std::optional<int>(current);
    }

    // "components": { "Type": { field: value ... } }: each named component of
    // the object at `node` (`where` names it in problems) gets these fields
    // parsed as in a component of its own, in place of the template's values.
    void ReadComponentOverrides(const Json& j, int node, const std::string& where) {
        if (!j.is_object()) {
            m_ctx.Error(
                "expected an object of overrides by component type, e.g. {\"PlatformVanisher\": "
                "{\"timeOffset\": 3}}");
            return;
        }
        for (const auto& [typeName, fields] : j.items()) {
            if (IsCommentKey(typeName)) continue;
            Segment at(m_ctx, typeName);
            // The pointer goes into the object's component list. It stays valid in the loop below,
            // which edits that component but adds none.
            ComponentSpec* target = FindOverridden(typeName, node, where);
            if (!target) continue;
            if (!fields.is_object()) {
                m_ctx.Error("expected an object of " + typeName + " fields { field: value ... }");
                continue;
            }
            for (const auto& [key, value] : fields.items()) {
                if (IsCommentKey(key)) continue;
                Segment field(m_ctx, key);
                if (key == "enabled") {
                    FieldCodec<bool>::Parse(value, m_ctx, target->enabled);
                    continue;
                }
                // The field is parsed into an empty spec, so its new entries stand apart from the
                // inherited ones and can be exchanged as a group. Fields the override does not
                // name keep the template's values.
                ComponentSpec fresh;
                fresh.type = target->type;
                m_ctx.SetCurrentComponent(&fresh);
                ReadField(key, value, fresh);
                m_ctx.SetCurrentComponent(nullptr);
                if (const FieldBinding* binding = target->type->FindField(key)) {
                    const int index = static_cast<int>(binding - target->type->fields().data());
                    Replace(target->values, target->valueFields, std::move(fresh.values), index);
                    Replace(target->refs, target->refFields, std::move(fresh.refs), index);
                }
            }
        }
    }

    // The one component of type `typeName` on the object at `node`; null
    // after reporting why there is none to override.
    ComponentSpec* FindOverridden(const std::string& typeName, int node, const std::string& where) {
        std::shared_ptr<const ComponentType> type = ComponentRegistry::Find(typeName);
        if (!type) {
            m_ctx.Error("unknown component type '" + typeName + "'");
            return nullptr;
        }
        ObjectSpec& object = m_objects[node];
        ComponentSpec* found = nullptr;
        int count = 0;
        std::string present;
        for (ComponentSpec& cs : object.components) {
            present += (present.empty() ? "" : ", ") + cs.type->name();
            // Types are compared by pointer, so this depends on ComponentRegistry::Find handing
            // out the same object the spec was made with.
            if (cs.type == type) {
                found = &cs;
                ++count;
            }
        }
        // Overrides name a component by type only, so two of the same type cannot be told apart
        // and are refused, instead of the last one found being changed.
        if (count == 1) return found;
        if (count == 0)
            m_ctx.Error(where + " has no " + typeName + " (it has " +
                        (present.empty() ? std::string("no components") : present) + ")");
        else
            m_ctx.Error(where + " has " + std::to_string(count) + " " + typeName +
                        " components; which one to change is unclear");
        return nullptr;
    }

    // Puts `fresh` (all written by `field`) in place of the entries `field`
    // wrote before, where the first of them was; at the end if there was none.
    template <typename T>
    static void Replace(std::vector<T>& list, std::vector<int>& owners, std::vector<T> fresh, int field) {
        // Squeezes out the field's old entries while remembering where the first one was. With
        // owners {0, 1, 1, 2}, field 1 and one fresh entry, the kept owners are {0, 2} and at is
        // 1, so the result is {0, 1, 2}. Position matters because Template::Build applies values
        // in list order.
        size_t at = list.size();
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (owners[i] == field) {
                at = std::min(at, kept);
                continue;
            }
            if (kept != i) {
                list[kept] = std::move(list[i]);
                owners[kept] = owners[i];
            }
            ++kept;
        }
        list.resize(kept);
        owners.resize(kept);
        at = std::min(at, kept);
        // Both lists get the same number of entries at the same place, which keeps owners[i]
        // describing list[i].
        owners.insert(owners.begin() + static_cast<std::ptrdiff_t>(at), fresh.size(), field);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(fresh.begin()),
                    std::make_move_iterator(fresh.end()));
    }

    // Path lookup within the tree: "Body/Head", "..", "../Sibling", "." (self).
    // Above the top objects is the list of tops (a scene's roots).
    std::optional<int> Resolve(int from, std::string_view path, const std::vector<std::vector<int>>& kids,
                               const std::vector<int>& tops) const {
        // While above is true, current is negative and must not be used as an index. From a top
        // object, "../Other" steps above and then looks for Other among the tops; from a child of
        // that top, the same path searches the top's own children. An empty path gives the
        // starting object.
        int current = from;
        bool above = false;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (above) return std::nullopt;
                current = m_objects[current].parent;
                above = current < 0;
                continue;
            }
            const std::vector<int>& candidates = above ? tops : kids[current];
            std::optional<int> next;
            for (int c : candidates) {
                if (m_objects[c].name == part) {
                    next = c;
                    break;
                }
            }
            if (!next) return std::nullopt;
            current = *next;
            above = false;
        }
        // The path ended above the tops, as ".." from a root does, and there is no object there to
        // refer to.
        if (above) return std::nullopt;
        return current;
    }

    void ResolveReferences() {
        const int n = static_cast<int>(m_objects.size());
        std::vector<std::vector<int>> kids(n);
        std::vector<int> tops;
        for (int i = 0; i < n; ++i) {
            if (m_objects[i].parent < 0)
                tops.push_back(i);
            else
                kids[m_objects[i].parent].push_back(i);
        }
        for (int i = 0; i < n; ++i) {
            for (ComponentSpec& cs : m_objects[i].components) {
                for (RefSpec& ref : cs.refs) {
                    for (RefTarget& target : ref.targets) {
                        // Skips null references and those settled when a nested template was
                        // parsed. References set by instance overrides are still unresolved, so
                        // their paths are followed in the whole tree and can lead out of the copy.
                        if (target.node != RefTarget::kUnresolved) continue;
                        std::optional<int> found = Resolve(i, target.path, kids, tops);
                        if (!found) {
                            // The reading position has moved on by now, so the error uses the
                            // place stored with the target. The node stays kUnresolved, but the
                            // error makes Finish return null, so no Template carries it.
                            m_ctx.ErrorAt(target.jsonPath, "dangling reference: no object at '" +
                                                               target.path + "' from '" + m_objects[i].name +
                                                               "'");
                            continue;
                        }
                        if (ref.accepts && !HasAccepted(*found, ref.accepts)) {
                            m_ctx.ErrorAt(target.jsonPath,
                                          "dangling reference: '" + target.path + "' has no " +
                                              ComponentRegistry::DisplayName(ref.wanted) + " component");
                            continue;
                        }
                        target.node = *found;
                    }
                }
            }
        }
    }

    // Asks the default instance of each component type, since no real components exist while
    // parsing. One match is enough.
    bool HasAccepted(int node, bool (*accepts)(const Component&)) const {
        for (const ComponentSpec& cs : m_objects[node].components)
            if (accepts(cs.type->probe())) return true;
        return false;
    }

    std::shared_ptr<const Template> Finish(bool isScene, const std::string& name) {
        // Paths into a tree that is missing a part would only add noise.
        if (!m_incomplete) ResolveReferences();
        // The error list may already hold entries from before this reader began. Only newer ones
        // count, so earlier problems do not fail this document, while a single new one withholds
        // the whole template.
        if (m_ctx.errorCount() > m_firstError) return nullptr;
        // The name may refer into m_objects. Moving the vector passes on its buffer with the
        // elements in place, so the string can still be read while the constructor's arguments are
        // made.
        return std::make_shared<const Template>(name, m_source.resourcePath, m_source.file, isScene,
                                                std::move(m_objects));
    }

    const TemplateParser::Source& m_source;
    ParseContext m_ctx;
    size_t m_firstError;
    std::vector<ObjectSpec> m_objects;
    bool m_incomplete = false;
    int m_total = 0;
    int m_done = 0;
};

}  // namespace

std::shared_ptr<const Template> TemplateParser::ParseTemplate(const Json& document, const Source& source,
                                                              std::vector<AssetError>& errors) {
    return Reader(source, errors).ReadTemplate(document);
}

std::shared_ptr<const Template> TemplateParser::ParseScene(const Json& document, const Source& source,
                                                           std::vector<AssetError>& errors) {
    return Reader(source, errors).ReadScene(document);
}

std::optional<Json> TemplateParser::ParseJson(std::string_view text, const std::string& file,
                                              std::vector<AssetError>& errors) {
    try {
        // Parses a pointer range, so the text need not end in a null character.
        return Json::parse(text.data(), text.data() + text.size());
    } catch (const Json::exception& e) {
        // There is no parsed document to point into yet, so the error is placed at the root path.
        errors.push_back({file, "/", InvalidJson(e)});
        return std::nullopt;
    }
}

std::string TemplateParser::InvalidJson(const std::exception& parseError) {
    // Drop the library's "[json.exception.parse_error.101] " prefix; the
    // rest names line and column.
    std::string message = parseError.what();
    // The prefix is cut only if the message opens with a bracket, so a "] " later in plain text is
    // left alone. For example, "[x] bad" has close at 2, loses 4 characters and becomes "bad".
    if (const size_t close = message.find("] "); message.starts_with("[") && close != std::string::npos)
        message.erase(0, close + 2);
    return "invalid JSON: " + message;
}

}  // namespace engine
