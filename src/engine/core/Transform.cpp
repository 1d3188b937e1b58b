/*
 * Composes world poses down the transform tree and keeps the parent/child links consistent. Local
 * setters write a value and call MarkDirty, which pushes dirtiness down to the descendants; world
 * getters call UpdateWorld, which refreshes ancestors first. Both rely on one invariant:
 * everything below a dirty transform is dirty too, so a clean one has only clean ancestors. Code
 * that writes the local fields of a transform directly, as SetParent does, must call MarkDirty
 * afterwards. Roots are listed in the World instead of in a parent's children, so relinking has to
 * update one list or the other.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
    m_localRotation = degrees;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    m_localScale = s;
    MarkDirty();
}

Transform::~Transform() {
    // Listeners are told from a moved-out list, so one that calls RemoveListener during the
    // callback searches the emptied member and cannot disturb this loop.
    const std::vector<TransformListener*> listeners = std::move(m_listeners);
    m_listeners.clear();
    for (TransformListener* l : listeners) l->OnTransformDestroyed(*this);
}

void Transform::RemoveListener(TransformListener& listener) const {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), &listener);
    // Drops one registration only; a listener added twice needs two removals.
    if (it != m_listeners.end()) m_listeners.erase(it);
}

void Transform::MarkDirty() {
    ++m_changeStamp;
    // This walks the live list, so a callback must not add or remove listeners here. The dirty
    // flag is set only afterwards, so a pose read inside the callback may still be the old cached
    // one.
    for (TransformListener* l : m_listeners) l->OnTransformChanged(*this);
    // An already dirty transform with children still recurses, because each descendant's stamp and
    // listeners must register every change.
    if (m_worldDirty && m_children.empty()) return;
    m_worldDirty = true;
    for (Transform* child : m_children) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!m_worldDirty) return;
    const float rad = m_localRotation * kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine local;
    // (a, b) is the rotated, scaled x axis and (c, d) the y axis. At 90 degrees with scale (2, 3)
    // they are about (0, 2) and (-3, 0).
    local.a = cs * m_localScale.x;
    local.b = sn * m_localScale.x;
    local.c = -sn * m_localScale.y;
    local.d = cs * m_localScale.y;
    local.tx = m_localPosition.x;
    local.ty = m_localPosition.y;
    if (m_parent) {
        m_parent->UpdateWorld();
        const Affine& p = m_parent->m_world;
        // Parent times local: a point passes through the local transform first. With a parent at
        // (10, 0) turned 90 degrees and unscaled, local position (1, 0) lands at about (10, 1).
        m_world.a = p.a * local.a + p.c * local.b;
        m_world.b = p.b * local.a + p.d * local.b;
        m_world.c = p.a * local.c + p.c * local.d;
        m_world.d = p.b * local.c + p.d * local.d;
        m_world.tx = p.a * local.tx + p.c * local.ty + p.tx;
        m_world.ty = p.b * local.tx + p.d * local.ty + p.ty;
        // Angles are summed without wrapping, so 270 under 180 reads 450.
        m_worldRotation = m_parent->m_worldRotation + m_localRotation;
        m_worldScale = Vec3::Scale(m_parent->m_worldScale, m_localScale);
        m_worldZ = m_parent->m_worldZ + m_localPosition.z;
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
        m_worldZ = m_localPosition.z;
    }
    m_worldDirty = false;
}

Vec3 Transform::position() const {
    UpdateWorld();
    return {m_world.tx, m_world.ty, m_worldZ};
}

float Transform::rotation() const {
    UpdateWorld();
    return m_worldRotation;
}

Vec3 Transform::lossyScale() const {
    UpdateWorld();
    return m_worldScale;
}

void Transform::SetPosition(Vec3 worldPosition) {
    if (!m_parent) {
        SetLocalPosition(worldPosition);
        return;
    }
    Vec3 local = m_parent->InverseTransformPoint(worldPosition);
    SetLocalPosition(local);
}

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(m_parent ? worldDegrees - m_parent->rotation() : worldDegrees);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    UpdateWorld();
    return {m_world.a * p.x + m_world.c * p.y + m_world.tx, m_world.b * p.x + m_world.d * p.y + m_world.ty,
            m_worldZ + p.z};
}

Vec2 Transform::TransformDirection(Vec2 v) const {
    // Uses the rotation alone, so scale and position have no effect and the vector keeps its
    // length.
    const float rad = rotation() * kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    UpdateWorld();
    const Affine& m = m_world;
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return {0, 0, p.z - m_worldZ};  // zero scale: no meaningful inverse
    const float x = p.x - m.tx, y = p.y - m.ty;
    // Inverts the 2x2 part through its determinant. With scale 2 and tx 10, world x 14 gives 4 * 2
    // / 4 = 2.
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, p.z - m_worldZ};
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // parenting to itself.
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Leaves the transform in neither a children list nor the roots; a caller that keeps the object
// must link it again.
void Transform::DetachFromParent() {
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    } else {
        m_owner->world().RootRemoved(*m_owner);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before detaching, while it can still be computed through the old
    // parent.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    DetachFromParent();
    ++m_owner->world().m_hierarchyStamp;
    m_parent = newParent;
    if (newParent) {
        newParent->m_children.push_back(this);
    } else {
        m_owner->world().RootAdded(*m_owner);
    }
    if (worldPositionStays) {
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under parent scale 2 becomes local 3; a parent scale near zero leaves the
        // world value undivided.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)};
        m_localRotation = newParent ? worldRot - newParent->rotation() : worldRot;
        m_localPosition = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
    }
    // Needed even when the world pose is kept, since the local fields and the parent were written
    // without the setters.
    MarkDirty();
    m_owner->RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    if (m_parent) {
        auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
        return static_cast<int>(it - m_parent->m_children.begin());
    }
    const auto& roots = m_owner->world().roots();
    auto it = std::find(roots.begin(), roots.end(), m_owner);
    // A root not found in the world's list reports 0, the same as the first root.
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;  // roots keep creation order
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. Clamping
    // lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "Body//Head" equals "Body/Head" and a leading slash has no
        // effect.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Stepping above a root yields null, which ends the loop and is returned.
            current = current->m_parent;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* child : current->m_children) {
            // The first child with the name wins, with no backtracking: if only a second "Body"
            // holds "Head", "Body/Head" is not found.
            if (child->m_owner->name() == part) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
