/*
 * Splits text tables into rows, answers simple questions about touches, and reparents, clears,
 * names and relayers objects in the scene hierarchy. The three groups do not call one another, and
 * no setup call is needed first. Apart from one remembered touch position, the functions work on
 * what the caller passes in.
 */
#include "game/session/VexaUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game::VexaUtils {

namespace CSV {

// For example, "id,n\n7,\r\n" with commas gives one row of two fields, "7" and an empty one.
std::optional<Rows> PopulateFromCSV(std::string_view assetName, std::string_view text, bool isTabs) {
    const char separator = isTabs ? '\t' : ',';
    Rows rows;
    size_t start = 0;
    bool header = true;
    // A start equal to the size is still a line, the empty one after a final line feed. The step
    // to end + 1 then passes the size and ends the loop, also for empty text.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The first line is dropped whatever it holds, even when it is blank.
        if (header) {
            header = false;
            continue;
        }
        if (line.empty()) continue;  // tested before the carriage return goes
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string> fields;
        size_t fieldStart = 0;
        // A row has one field more than it has separators, so "a,,b" gives "a", "" and "b". Rows
        // may differ in length; callers must check before indexing.
        for (;;) {
            size_t sep = line.find(separator, fieldStart);
            if (sep == std::string_view::npos) {
                fields.emplace_back(line.substr(fieldStart));
                break;
            }
            fields.emplace_back(line.substr(fieldStart, sep - fieldStart));
            fieldStart = sep + 1;
        }
        rows.push_back(std::move(fields));
    }
    if (rows.empty()) {
        engine::Log::Error("There was no data in this CSV: " + std::string(assetName));
        return std::nullopt;
    }
    return rows;
}

}  // namespace CSV

namespace Input {
namespace {
// The screen position of the last single touch GetTouchPosition saw.
engine::Vec3 lastTouchPos{0, 0, 0};
}  // namespace

int GetTouchCount(const engine::Input& input) {
    return input.touchCount();
}

bool IsTouching(const engine::Input& input) {
    return input.touchCount() == 1;
}

bool JustTouchedDown(const engine::Input& input) {
    return input.touchCount() == 1 && input.GetTouch(0).phase == engine::TouchPhase::Began;
}

bool JustTouchedUp(const engine::Input& input) {
    return input.touchCount() == 0;
}

// Before the first single touch the position is zero. A second finger leaves the remembered value
// as it was.
bool GetTouchPosition(const engine::Input& input, engine::Vec3& _outPosition) {
    if (input.touchCount() == 1) {
        const engine::Vec2 p = input.GetTouch(0).position;
        lastTouchPos = {p.x, p.y, 0};
        _outPosition = lastTouchPos;
        return true;
    }
    _outPosition = lastTouchPos;
    return false;
}

}  // namespace Input

namespace Transforms {

// The local pose is set after the parenting because it is relative to the new parent.
void ParentAndResetTransform(engine::Transform& child, engine::Transform& parent) {
    child.SetParent(&parent, false);
    child.SetLocalRotation(0);
    child.SetLocalPosition(Consts::Vec3Zero);
    child.SetLocalScale(Consts::Vec3One);
}

// The children stay listed under the parent until the deferred destruction runs, so a count taken
// right after this call still includes them.
void RemoveAllChildren(engine::Transform& parent) {
    // Destruction is deferred, so the child list does not change as we walk it.
    for (engine::Transform* child : parent.children()) {
        child->gameObject().world().Destroy(child->gameObject());
    }
}

// Builds the path from the leaf upwards, putting each parent's name in front: "Leaf", "Mid/Leaf",
// "Root/Mid/Leaf".
std::string GetFullName(const engine::Transform* transform) {
    if (!transform) return {};
    std::string name = transform->gameObject().name();
    for (const engine::Transform* t = transform->parent(); t; t = t->parent()) {
        name = t->gameObject().name() + "/" + name;
    }
    return name;
}

// Null is tested here because transform() cannot be called through a null pointer.
std::string GetFullName(const engine::GameObject* object) {
    return object ? GetFullName(&object->transform()) : std::string{};
}

std::string GetFullName(const engine::Component* component) {
    return component ? GetFullName(&component->transform()) : std::string{};
}

// Goes depth first, one nested call for each level of the hierarchy.
void SetLayerRecursively(engine::GameObject& parent, int layer) {
    parent.SetLayer(layer);
    for (engine::Transform* child : parent.transform().children()) {
        SetLayerRecursively(child->gameObject(), layer);
    }
}

}  // namespace Transforms

}  // namespace game::VexaUtils
