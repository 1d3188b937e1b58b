#include "ui/screens/MilestoneUIElement.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "localisation/LocIDs.h"
#include "localisation/LocManager.h"

namespace ui {

namespace {
void Show(const engine::Handle<engine::ui::Text>& handle, const std::string& text) {
    if (engine::ui::Text* t = handle.Get()) {
        t->SetText(text);
        t->gameObject().SetActive(true);
    }
}
void Hide(const engine::Handle<engine::ui::Text>& handle) {
    if (engine::ui::Text* t = handle.Get()) t->gameObject().SetActive(false);
}

using engine::Component;
using engine::GameObject;

// The component kinds whose every setting ResetLike copies.
enum class Kind { Layout, Group, Image, Text, Animator, Marker, Unknown };

// Exact types only (a subclass may carry settings of its own); the
// registered name picks the one type to compare with.
Kind KindOf(const Component& c) {
    const std::string_view name = c.TypeName();
    const std::type_info& type = typeid(c);
    if (name == engine::ui::RectTransform::kTypeName && type == typeid(engine::ui::RectTransform))
        return Kind::Layout;
    if (name == engine::ui::CanvasGroup::kTypeName && type == typeid(engine::ui::CanvasGroup))
        return Kind::Group;
    if (name == engine::ui::Image::kTypeName && type == typeid(engine::ui::Image)) return Kind::Image;
    if (name == engine::ui::Text::kTypeName && type == typeid(engine::ui::Text)) return Kind::Text;
    if (name == "Animator" && type == typeid(engine::Animator)) return Kind::Animator;
    if (name == MilestoneUIElement::kTypeName && type == typeid(MilestoneUIElement)) return Kind::Marker;
    return Kind::Unknown;
}

// Where anchored position (0, 0) puts the rectangle's pivot in its parent.
// A copy keeps the one its original last computed, a kept part the one of
// its own last layout; a position Init writes is read against it.
engine::Vec2 AnchorReference(const engine::ui::RectTransform& rt) {
    const engine::Vec2 at = rt.anchoredPosition();  // first: takes over a position written directly
    const engine::Vec3 local = rt.transform().localPosition();
    return engine::Vec2{local.x, local.y} - at;
}

// A kept tree matched part for part against the template's, as
// World::Instantiate walks it (live parts only, in order); it also maps
// the template's parts to the kept ones, as a copy's references are mapped.
struct Matched final : engine::CloneMap {
    std::vector<std::pair<GameObject*, const GameObject*>> objects;
    struct Part {
        Component* kept;
        const Component* from;
        Kind kind;
    };
    std::vector<Part> components;

    Matched() {
        objects.reserve(8);
        components.reserve(24);
    }

    engine::Object* Find(const engine::Object* original) const override {
        for (const auto& [kept, from] : objects)
            if (from == original) return kept;
        for (const Part& part : components)
            if (part.from == original) return part.kept;
        return nullptr;
    }

    bool Match(GameObject& kept, const GameObject& original) {
        if (kept.IsDestroyPending()) return false;
        objects.emplace_back(&kept, &original);
        const auto& mine = kept.components();
        size_t next = 0;
        for (const auto& part : original.components()) {
            const Component& from = *part;
            if (from.IsDestroyPending()) continue;
            if (next == mine.size()) return false;
            Component& to = *mine[next++];
            const Kind kind = KindOf(from);
            if (kind == Kind::Unknown || to.IsDestroyPending() || KindOf(to) != kind) return false;
            if (kind == Kind::Layout) {
                const auto& a = static_cast<const engine::ui::RectTransform&>(from);
                const auto& b = static_cast<const engine::ui::RectTransform&>(to);
                if (a.isDrivenRoot() || b.isDrivenRoot() || !(AnchorReference(a) == AnchorReference(b)))
                    return false;
            }
            components.push_back({&to, &from, kind});
        }
        if (next != mine.size()) return false;
        const std::vector<engine::Transform*>& children = kept.transform().children();
        size_t child = 0;
        for (const engine::Transform* from : original.transform().children()) {
            if (from->gameObject().IsDestroyPending()) continue;
            if (child == children.size() || !Match(children[child++]->gameObject(), from->gameObject()))
                return false;
        }
        return child == children.size();
    }
};

void CopyObject(GameObject& to, const GameObject& from) {
    if (to.name() != from.name()) to.SetName(from.name());
    if (to.tag() != from.tag()) to.SetTag(from.tag());
    if (to.layer() != from.layer()) to.SetLayer(from.layer());
    engine::Transform& t = to.transform();
    const engine::Transform& f = from.transform();
    if (!(t.localPosition() == f.localPosition())) t.SetLocalPosition(f.localPosition());
    if (t.localRotation() != f.localRotation()) t.SetLocalRotation(f.localRotation());
    if (!(t.localScale() == f.localScale())) t.SetLocalScale(f.localScale());
    if (to.activeSelf() != from.activeSelf()) to.SetActive(from.activeSelf());
}

void CopyLayout(engine::ui::RectTransform& to, const engine::ui::RectTransform& from) {
    // The pose is the template's already, and with the same anchor
    // reference each setter leaves the local position where the template's
    // is; a value already equal needs no setter (each one lays the
    // rectangle out in its parent's again).
    if (!(to.anchorMin() == from.anchorMin()) || !(to.anchorMax() == from.anchorMax()))
        to.SetAnchors(from.anchorMin(), from.anchorMax());
    if (!(to.pivot() == from.pivot())) to.SetPivot(from.pivot());
    if (!(to.sizeDelta() == from.sizeDelta())) to.SetSizeDelta(from.sizeDelta());
    // Read first: takes over the pose just copied.
    if (!(to.anchoredPosition() == from.anchoredPosition())) to.SetAnchoredPosition(from.anchoredPosition());
}

void CopyGroup(engine::ui::CanvasGroup& to, const engine::ui::CanvasGroup& from) {
    to.alpha = from.alpha;
    to.interactable = from.interactable;
    to.blocksRaycasts = from.blocksRaycasts;
    to.ignoreParentGroups = from.ignoreParentGroups;
}

void CopyGraphic(engine::ui::Graphic& to, const engine::ui::Graphic& from) {
    to.color = from.color;
    to.raycastTarget = from.raycastTarget;
    // A control's tint is not copied: a copy starts untinted.
    to.tint = engine::Color::White();
}

void CopyImage(engine::ui::Image& to, const engine::ui::Image& from) {
    CopyGraphic(to, from);
    // Assigned only when different: each assignment counts as a new
    // picture for the drawing's caches.
    if (!(to.sprite == from.sprite)) to.sprite = from.sprite;
    if (!(to.overrideSprite == from.overrideSprite)) to.overrideSprite = from.overrideSprite;
    to.preserveAspect = from.preserveAspect;
    to.type = from.type;
    to.fillMethod = from.fillMethod;
    to.fillOrigin = from.fillOrigin;
    to.fillAmount = from.fillAmount;
    to.fillClockwise = from.fillClockwise;
}

// The label's picture cache is left alone: it is keyed on every one of
// these settings (and the text), so it redraws whatever differs.
void CopyText(engine::ui::Text& to, const engine::ui::Text& from) {
    CopyGraphic(to, from);
    if (to.text() != from.text()) to.SetText(from.text());
    if (to.font() != from.font()) to.SetFont(from.font());
    to.SetFontSize(from.fontSize());
    to.SetFontStyle(from.fontStyle());
    to.SetAlignment(from.alignment());
    to.SetHorizontalOverflow(from.horizontalOverflow());
    to.SetVerticalOverflow(from.verticalOverflow());
    to.SetLineSpacing(from.lineSpacing());
    to.SetSupportRichText(from.supportRichText());
    to.SetResizeTextForBestFit(from.resizeTextForBestFit());
    to.SetResizeTextMinSize(from.resizeTextMinSize());
    to.SetResizeTextMaxSize(from.resizeTextMaxSize());
}

void CopyAnimator(engine::Animator& to, const engine::Animator& from) {
    to.speed = from.speed;
    to.updateMode = from.updateMode;
    to.controllerPath = from.controllerPath;
    // A copy plays the template's state machine, or (a template that never
    // woke has none) the one its path names, loaded when the copy wakes.
    std::shared_ptr<const engine::AnimatorController> controller = from.controller();
    if (!controller && !from.controllerPath.empty())
        if (auto* system = to.world().GetService<engine::AnimatorSystem>())
            controller = system->controllers().Get(from.controllerPath);
    // Every layer at its default state from its start, parameters at their
    // defaults, the tracks bound again on first use.
    to.SetController(controller);
    if (!controller || from.controller() != controller) return;
    // A copy of a template that plays this machine takes its parameter
    // values, triggers excepted.
    for (const engine::AnimatorParameter& p : controller->parameters) {
        switch (p.type) {
            case engine::AnimatorParameterType::Float:
                to.SetFloat(p.name, from.GetFloat(p.name));
                break;
            case engine::AnimatorParameterType::Int:
                to.SetInteger(p.name, from.GetInteger(p.name));
                break;
            case engine::AnimatorParameterType::Bool:
                to.SetBool(p.name, from.GetBool(p.name));
                break;
            case engine::AnimatorParameterType::Trigger:
                break;
        }
    }
}
}  // namespace

bool MilestoneUIElement::ResetLike(const MilestoneUIElement& original) {
    Matched parts;
    if (&original == this || !parts.Match(gameObject(), original.gameObject())) return false;
    // The root first: a copy starts as its template (hidden) and is switched
    // on by the caller, so its animator starts over at that activation as a
    // copy's does at its first.
    GameObject& root = gameObject();
    if (root.activeSelf() != original.gameObject().activeSelf())
        root.SetActive(original.gameObject().activeSelf());
    for (const auto& [to, from] : parts.objects) CopyObject(*to, *from);
    for (const Matched::Part& part : parts.components) {
        Component& to = *part.kept;
        const Component& from = *part.from;
        if (to.enabled() != from.enabled()) to.SetEnabled(from.enabled());
        switch (part.kind) {
            case Kind::Layout:
                CopyLayout(static_cast<engine::ui::RectTransform&>(to),
                           static_cast<const engine::ui::RectTransform&>(from));
                break;
            case Kind::Group:
                CopyGroup(static_cast<engine::ui::CanvasGroup&>(to),
                          static_cast<const engine::ui::CanvasGroup&>(from));
                break;
            case Kind::Image:
                CopyImage(static_cast<engine::ui::Image&>(to), static_cast<const engine::ui::Image&>(from));
                break;
            case Kind::Text:
                CopyText(static_cast<engine::ui::Text&>(to), static_cast<const engine::ui::Text&>(from));
                break;
            case Kind::Animator:
                CopyAnimator(static_cast<engine::Animator&>(to), static_cast<const engine::Animator&>(from));
                break;
            case Kind::Marker: {
                auto& marker = static_cast<MilestoneUIElement&>(to);
                const auto& templ = static_cast<const MilestoneUIElement&>(from);
                marker.iconImage = templ.iconImage;
                marker.stepText = templ.stepText;
                marker.rewardTexstGems = templ.rewardTexstGems;
                marker.rewardTexstCoins = templ.rewardTexstCoins;
                marker.rewardTextKeys = templ.rewardTextKeys;
                marker.RemapReferences(parts);
                marker.m_reached = templ.m_reached;
                break;
            }
            case Kind::Unknown:
                break;  // refused by Match
        }
    }
    return true;
}

void MilestoneUIElement::Init(game::Milestone& milestone, engine::Vec3 refPos, int stepLength,
                              const engine::Sprite& rewardSprite) {
    using game::MilestoneReward;
    m_reached = false;
    transform().SetLocalPosition(refPos + engine::Vec3{static_cast<float>(stepLength * milestone.stepCount), 0, 0});
    if (engine::ui::Text* step = stepText.Get()) step->SetText(std::to_string(milestone.stepCount));
    Hide(rewardTexstGems);
    Hide(rewardTexstCoins);
    Hide(rewardTextKeys);

    const int amounts = static_cast<int>(milestone.rewardValue.size());
    if (milestone.timesAchieved >= amounts) {
        if (milestone.repeatableForever) {
            milestone.timesAchieved = amounts - 1;
        } else {
            milestone.completed = true;
            ShowReached();
            return;
        }
    }
    const auto amount = std::to_string(milestone.rewardValue[static_cast<size_t>(std::max(0, milestone.timesAchieved))]);
    switch (milestone.reward) {
        case MilestoneReward::Coins:
            Show(rewardTexstCoins, amount);
            break;
        case MilestoneReward::Gems:
            Show(rewardTexstGems, amount);
            break;
        case MilestoneReward::StandardKey:
        case MilestoneReward::SpecialKey:
            if (milestone.timesAchieved >= 1) {
                milestone.completed = true;
                ShowReached();
                return;
            }
            break;
        case MilestoneReward::LevelUnlock: {
            if (milestone.timesAchieved >= 1) {
                milestone.completed = true;
                ShowReached();
                return;
            }
            // The table holds the level's index; players count from 1.
            const int level = milestone.rewardValue[0];
            if (level > 0) {
                const localisation::LocManager* loc = localisation::LocManager::Of(world());
                const std::string word = loc != nullptr ? loc->Get(localisation::LocIDs::Level) : std::string();
                Show(rewardTextKeys, (word.empty() ? std::string("Level") : word) + " " + std::to_string(level + 1));
            }
            break;
        }
        default:
            break;
    }
    if (engine::ui::Image* icon = iconImage.Get()) icon->SetSprite(rewardSprite);
}

void MilestoneUIElement::RemapReferences(const engine::CloneMap& map) {
    map.Remap(iconImage);
    map.Remap(stepText);
    map.Remap(rewardTexstGems);
    map.Remap(rewardTexstCoins);
    map.Remap(rewardTextKeys);
}

void MilestoneUIElement::ShowReached() {
    m_reached = true;
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("Goal");
}

}  // namespace ui
