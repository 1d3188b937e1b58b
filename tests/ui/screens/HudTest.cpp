// The HUD over a live round on the home level: its numbers follow the
// round's counters (coins, a chest of gems, milestones), its strip carries
// one marker per goal and scrolls a step per hop, its hearts follow the
// character, its touch buttons drive the character on touch-down in every
// layout, and the screen's thirds stop standing in for them. The strip
// keeps its markers from round to round, each put back as a fresh copy of
// its template would be.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextImage.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/character/Character.h"
#include "game/level/Pickup.h"
#include "game/level/Round.h"
#include "game/progression/GameTables.h"
#include "game/progression/SaveGame.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"
#include "engine/assets/Assets.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"
#include "ui/framework/UiDriver.h"
#include "ui/screens/HeartDisplay.h"
#include "ui/screens/HudButton.h"
#include "ui/screens/HudPanel.h"
#include "ui/screens/MilestoneUIElement.h"

namespace {

using ui::PanelID;

// The object's path below `root` ("" for the root itself).
std::string PathBelow(const engine::GameObject* object, const engine::GameObject& root) {
    std::string path;
    for (; object != nullptr && object != &root;
         object = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr)
        path = "/" + object->name() + path;
    return object == &root ? path : "<outside>";
}

template <typename T>
std::string Target(const engine::Handle<T>& handle, const engine::GameObject& root) {
    return handle ? PathBelow(&handle->gameObject(), root) : "<none>";
}

const engine::ui::UiNode* NodeOf(engine::ui::UiSystem& ui, const engine::ui::Graphic& graphic) {
    for (const engine::ui::UiNode& n : ui.nodes())
        if (n.graphic == &graphic) return &n;
    return nullptr;
}

bool SamePixels(const engine::ui::TextImage* a, const engine::ui::TextImage* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->width != b->width || a->height != b->height || a->surface == nullptr || b->surface == nullptr)
        return false;
    for (int y = 0; y < a->height; ++y)
        if (std::memcmp(static_cast<const char*>(a->surface->pixels) + y * a->surface->pitch,
                        static_cast<const char*>(b->surface->pixels) + y * b->surface->pitch,
                        static_cast<size_t>(a->width) * 4) != 0)
            return false;
    return true;
}

// What the interface draws for a graphic this frame, as the painter gets it.
void ExpectSameDrawing(engine::ui::UiSystem& ui, engine::ui::Graphic& kept, engine::ui::Graphic& fresh) {
    const engine::ui::UiNode* a = NodeOf(ui, kept);
    const engine::ui::UiNode* b = NodeOf(ui, fresh);
    ASSERT_EQ(a == nullptr, b == nullptr) << "laid out in one tree only";
    if (a == nullptr) return;
    EXPECT_EQ(a->localRect.x, b->localRect.x);
    EXPECT_EQ(a->localRect.y, b->localRect.y);
    EXPECT_EQ(a->localRect.width, b->localRect.width);
    EXPECT_EQ(a->localRect.height, b->localRect.height);
    EXPECT_EQ(a->alpha, b->alpha);
    EXPECT_EQ(a->interactable, b->interactable);
    EXPECT_EQ(a->blocksRaycasts, b->blocksRaycasts);
    EXPECT_EQ(a->clipped, b->clipped);
    engine::ui::UiDrawList drawn[2];
    const engine::ui::UiNode* nodes[2] = {a, b};
    engine::ui::Graphic* graphics[2] = {&kept, &fresh};
    for (int i = 0; i < 2; ++i) {
        engine::ui::GraphicContext ctx;
        ctx.system = &ui;
        ctx.sprites = ui.sprites();
        ctx.rectTransform = nodes[i]->rect;
        ctx.rect = nodes[i]->localRect;
        ctx.alpha = nodes[i]->alpha;
        ctx.clipped = nodes[i]->clipped;
        ctx.clip = nodes[i]->clip;
        ctx.canvasScale = nodes[i]->canvasScale;
        graphics[i]->Populate(drawn[i], ctx);
    }
    ASSERT_EQ(drawn[0].commands().size(), drawn[1].commands().size());
    for (size_t c = 0; c < drawn[0].commands().size(); ++c) {
        const engine::ui::UiDrawCommand& x = drawn[0].commands()[c];
        const engine::ui::UiDrawCommand& y = drawn[1].commands()[c];
        EXPECT_EQ(x.source, y.source);
        EXPECT_EQ(x.art, y.art);
        EXPECT_EQ(x.rasterWidth, y.rasterWidth);
        EXPECT_EQ(x.rasterHeight, y.rasterHeight);
        EXPECT_EQ(x.color, y.color);
        EXPECT_EQ(x.vertexCount, y.vertexCount);
        EXPECT_TRUE(SamePixels(x.text.get(), y.text.get())) << "the label's picture";
        for (int v = 0; v < x.vertexCount && v < y.vertexCount; ++v) {
            EXPECT_EQ(drawn[0].vertices()[static_cast<size_t>(x.firstVertex + v)].position,
                      drawn[1].vertices()[static_cast<size_t>(y.firstVertex + v)].position);
            EXPECT_EQ(drawn[0].vertices()[static_cast<size_t>(x.firstVertex + v)].uv,
                      drawn[1].vertices()[static_cast<size_t>(y.firstVertex + v)].uv);
        }
    }
}

// A kept marker's tree against a fresh copy's, part by part and field by
// field: what is active, poses, rectangles, groups, colours, texts,
// sprites, state machines and the marker's own parts; and, with `ui`, what
// each graphic draws.
void ExpectSameTree(const engine::GameObject& keptRoot, const engine::GameObject& freshRoot,
                    const engine::GameObject& kept, const engine::GameObject& fresh,
                    engine::ui::UiSystem* ui) {
    SCOPED_TRACE("at " + keptRoot.name() + PathBelow(&kept, keptRoot));
    EXPECT_EQ(kept.name(), fresh.name());
    EXPECT_EQ(kept.tag(), fresh.tag());
    EXPECT_EQ(kept.layer(), fresh.layer());
    EXPECT_EQ(kept.activeSelf(), fresh.activeSelf());
    EXPECT_EQ(kept.activeInHierarchy(), fresh.activeInHierarchy());
    EXPECT_EQ(kept.transform().localPosition(), fresh.transform().localPosition());
    EXPECT_EQ(kept.transform().localRotation(), fresh.transform().localRotation());
    EXPECT_EQ(kept.transform().localScale(), fresh.transform().localScale());
    ASSERT_EQ(kept.components().size(), fresh.components().size());
    for (size_t i = 0; i < kept.components().size(); ++i) {
        engine::Component& a = *kept.components()[i];
        engine::Component& b = *fresh.components()[i];
        SCOPED_TRACE(std::string(a.TypeName()));
        ASSERT_EQ(a.TypeName(), b.TypeName());
        EXPECT_EQ(a.enabled(), b.enabled());
        EXPECT_EQ(a.isActiveAndEnabled(), b.isActiveAndEnabled());
        if (auto* x = dynamic_cast<engine::ui::RectTransform*>(&a)) {
            auto& y = static_cast<engine::ui::RectTransform&>(b);
            EXPECT_EQ(x->anchorMin(), y.anchorMin());
            EXPECT_EQ(x->anchorMax(), y.anchorMax());
            EXPECT_EQ(x->pivot(), y.pivot());
            EXPECT_EQ(x->anchoredPosition(), y.anchoredPosition());
            EXPECT_EQ(x->sizeDelta(), y.sizeDelta());
            EXPECT_EQ(x->rect().width, y.rect().width);
            EXPECT_EQ(x->rect().height, y.rect().height);
        }
        if (auto* x = dynamic_cast<engine::ui::CanvasGroup*>(&a)) {
            auto& y = static_cast<engine::ui::CanvasGroup&>(b);
            EXPECT_EQ(x->alpha, y.alpha);
            EXPECT_EQ(x->interactable, y.interactable);
            EXPECT_EQ(x->blocksRaycasts, y.blocksRaycasts);
            EXPECT_EQ(x->ignoreParentGroups, y.ignoreParentGroups);
        }
        if (auto* x = dynamic_cast<engine::ui::Graphic*>(&a)) {
            auto& y = static_cast<engine::ui::Graphic&>(b);
            EXPECT_EQ(x->color, y.color);
            EXPECT_EQ(x->tint, y.tint);
            EXPECT_EQ(x->raycastTarget, y.raycastTarget);
            if (ui != nullptr) ExpectSameDrawing(*ui, *x, y);
        }
        if (auto* x = dynamic_cast<engine::ui::Image*>(&a)) {
            auto& y = static_cast<engine::ui::Image&>(b);
            EXPECT_TRUE(x->sprite == y.sprite) << x->sprite.path.str() << " against " << y.sprite.path.str();
            EXPECT_TRUE(x->overrideSprite == y.overrideSprite);
            EXPECT_EQ(x->preserveAspect, y.preserveAspect);
            EXPECT_EQ(x->type, y.type);
            EXPECT_EQ(x->fillMethod, y.fillMethod);
            EXPECT_EQ(x->fillOrigin, y.fillOrigin);
            EXPECT_EQ(x->fillAmount, y.fillAmount);
            EXPECT_EQ(x->fillClockwise, y.fillClockwise);
        }
        if (auto* x = dynamic_cast<engine::ui::Text*>(&a)) {
            auto& y = static_cast<engine::ui::Text&>(b);
            EXPECT_EQ(x->text(), y.text());
            EXPECT_EQ(x->font(), y.font());
            EXPECT_EQ(x->fontSize(), y.fontSize());
            EXPECT_EQ(x->fontStyle(), y.fontStyle());
            EXPECT_EQ(x->alignment(), y.alignment());
            EXPECT_EQ(x->horizontalOverflow(), y.horizontalOverflow());
            EXPECT_EQ(x->verticalOverflow(), y.verticalOverflow());
            EXPECT_EQ(x->lineSpacing(), y.lineSpacing());
            EXPECT_EQ(x->supportRichText(), y.supportRichText());
            EXPECT_EQ(x->resizeTextForBestFit(), y.resizeTextForBestFit());
            EXPECT_EQ(x->resizeTextMinSize(), y.resizeTextMinSize());
            EXPECT_EQ(x->resizeTextMaxSize(), y.resizeTextMaxSize());
        }
        if (auto* x = dynamic_cast<engine::Animator*>(&a)) {
            auto& y = static_cast<engine::Animator&>(b);
            ASSERT_EQ(x->controller(), y.controller());
            EXPECT_EQ(x->speed, y.speed);
            EXPECT_EQ(x->updateMode, y.updateMode);
            for (int l = 0; l < x->layerCount(); ++l) {
                EXPECT_EQ(x->GetCurrentStateName(l), y.GetCurrentStateName(l));
                EXPECT_EQ(x->normalisedTime(l), y.normalisedTime(l));
            }
            if (x->controller())
                for (const engine::AnimatorParameter& p : x->controller()->parameters) {
                    SCOPED_TRACE(p.name);
                    switch (p.type) {
                        case engine::AnimatorParameterType::Trigger:
                            EXPECT_EQ(x->IsTriggerSet(p.name), y.IsTriggerSet(p.name));
                            break;
                        case engine::AnimatorParameterType::Bool:
                            EXPECT_EQ(x->GetBool(p.name), y.GetBool(p.name));
                            break;
                        case engine::AnimatorParameterType::Float:
                            EXPECT_EQ(x->GetFloat(p.name), y.GetFloat(p.name));
                            break;
                        case engine::AnimatorParameterType::Int:
                            EXPECT_EQ(x->GetInteger(p.name), y.GetInteger(p.name));
                            break;
                    }
                }
        }
        if (auto* x = dynamic_cast<ui::MilestoneUIElement*>(&a)) {
            auto& y = static_cast<ui::MilestoneUIElement&>(b);
            EXPECT_EQ(x->reached(), y.reached());
            EXPECT_EQ(Target(x->iconImage, keptRoot), Target(y.iconImage, freshRoot));
            EXPECT_EQ(Target(x->stepText, keptRoot), Target(y.stepText, freshRoot));
            EXPECT_EQ(Target(x->rewardTexstGems, keptRoot), Target(y.rewardTexstGems, freshRoot));
            EXPECT_EQ(Target(x->rewardTexstCoins, keptRoot), Target(y.rewardTexstCoins, freshRoot));
            EXPECT_EQ(Target(x->rewardTextKeys, keptRoot), Target(y.rewardTextKeys, freshRoot));
        }
    }
    const auto& kids = kept.transform().children();
    const auto& freshKids = fresh.transform().children();
    ASSERT_EQ(kids.size(), freshKids.size());
    for (size_t i = 0; i < kids.size(); ++i)
        ExpectSameTree(keptRoot, freshRoot, kids[i]->gameObject(), freshKids[i]->gameObject(), ui);
}

class HudTest : public ::testing::Test {
protected:
    // The game scene with a round of the home level under the HUD.
    void StartRound(int hudLayout = 0) {
        m_app = testsupport::MakeHeadlessGame(m_data.path(), 7);
        ASSERT_TRUE(m_app->Init());
        world().GetService<game::SaveGame>()->record().hudLayout = hudLayout;
        ASSERT_TRUE(world().GetService<engine::Assets>()->LoadScene("Game"));
        logic = game::Session::Of(world())->gameLogic.Get();
        ASSERT_NE(logic, nullptr);
        logic->BeginLoad();
        for (int i = 0; i < 2000 && logic->isLoading(); ++i) world().Tick(0);
        ASSERT_FALSE(logic->isLoading());
        ui::PanelManager::Of(world())->EnableOnlyScreen(PanelID::HUD);
        logic->StartGame();
        Frames(40);
        ASSERT_NE(character(), nullptr);
        hud = ui::PanelManager::Of(world())->panel(PanelID::HUD)->gameObject().GetComponent<ui::HudPanel>();
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override { m_app.reset(); }
    engine::World& world() { return m_app->world(); }
    game::Round& round() { return *game::Round::Of(world()); }
    game::Character* character() { return game::Session::Of(world())->character(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Tick(1.0f / 60);
    }
    std::string Shown(const engine::Handle<engine::ui::Text>& t) { return t ? t->text() : "<none>"; }
    void HopAndLand() {
        const int before = round().stats.distance;
        character()->TriggerHop();
        for (int i = 0; i < 120 && round().stats.distance == before; ++i) Frames(1);
        Frames(2);
    }

    testsupport::TempDataDir m_data{"hud"};
    std::unique_ptr<app::GameApp> m_app;
    game::GameLogic* logic = nullptr;
    ui::HudPanel* hud = nullptr;
};

TEST_F(HudTest, TheNumbersFollowTheRoundsCountersAndTheStripItsGoals) {
    StartRound();
    const auto& goals = world().GetService<game::GameTables>()->milestones;
    ASSERT_FALSE(goals.empty());
    ASSERT_EQ(hud->milestoneUIElements().size(), goals.size()) << "one marker per goal";
    EXPECT_FALSE(hud->rewardElement->gameObject().activeSelf()) << "the template hides again";
    // Each marker writes into its own parts: its goal's distance, sitting
    // that many steps along the strip.
    for (size_t i = 0; i < goals.size(); ++i) {
        ui::MilestoneUIElement& marker = *hud->milestoneUIElements()[i];
        ASSERT_TRUE(marker.stepText);
        EXPECT_EQ(&marker.stepText->gameObject().transform().parent()->gameObject(), &marker.gameObject());
        EXPECT_EQ(marker.stepText->text(), std::to_string(goals[i].stepCount));
        EXPECT_FLOAT_EQ(marker.transform().localPosition().x,
                        hud->rewardElement->transform().localPosition().x +
                            static_cast<float>(hud->stepSizeInPixels * goals[i].stepCount));
    }
    const float startX = hud->currentMilestonePosition().x;

    // Coins picked up, a chest of gems and a giant orb: what gameplay tells
    // the round reaches the HUD's labels.
    round().stats.coinsCollected += 7;
    round().events.CoinsChanged(round().stats.coinsCollected);
    round().stats.gemsCollected += 3;
    round().events.GemsChanged(round().stats.gemsCollected);
    EXPECT_EQ(Shown(hud->coinText), std::to_string(round().stats.coinsCollected));
    EXPECT_EQ(Shown(hud->gemText), std::to_string(round().stats.gemsCollected));

    // Hops scroll the strip one step each and the score follows the landing.
    HopAndLand();
    HopAndLand();
    EXPECT_EQ(Shown(hud->scoreText), std::to_string(round().stats.distance));
    // (A landing may leave the last step's progress a hair past one hop.)
    EXPECT_NEAR(startX - hud->currentMilestonePosition().x,
                static_cast<float>(hud->stepSizeInPixels * round().stats.distance), 0.05f * hud->stepSizeInPixels);

    // The home level's first goal pays coins at 10 hops: the label shows
    // the new total and its marker plays its goal.
    const int coins = round().stats.coinsCollected;
    character()->CheckForMilestone(goals.front().stepCount);
    EXPECT_GT(round().stats.coinsCollected, coins);
    EXPECT_EQ(Shown(hud->coinText), std::to_string(round().stats.coinsCollected));
    EXPECT_TRUE(hud->milestoneUIElements().front()->reached());

    // Hearts follow the character's health within a frame.
    auto* hearts = hud->gameObject().GetComponentInChildren<ui::HeartDisplay>(true);
    ASSERT_NE(hearts, nullptr);
    Frames(1);
    EXPECT_EQ(hearts->shownHealth(), character()->currentHealth());
    character()->TakeDamage(1, false);
    Frames(1);
    EXPECT_EQ(hearts->shownHealth(), character()->currentHealth());
}

TEST_F(HudTest, AGoalReachedInAnEarlierRoundShowsAsDoneAtTheNextStart) {
    StartRound();
    auto& goals = world().GetService<game::GameTables>()->milestones;
    // Find a key or level goal: reached once, it pays nothing more.
    size_t once = goals.size();
    for (size_t i = 0; i < goals.size(); ++i)
        if (goals[i].reward == game::MilestoneReward::StandardKey || goals[i].reward == game::MilestoneReward::LevelUnlock) once = i;
    ASSERT_LT(once, goals.size()) << "the home table has a key or level goal";
    goals[once].timesAchieved = 1;
    goals[once].completed = false;
    hud->SpawnMilestones();
    EXPECT_TRUE(goals[once].completed);
    EXPECT_TRUE(hud->milestoneUIElements()[once]->reached());
    EXPECT_FALSE(hud->milestoneUIElements().front()->reached());
}

// A round plays several goals out and scrolls the strip; the next round's
// start keeps every marker (nothing cloned, nothing destroyed) and each one
// is then what a fresh copy of the template filled for the same goal is,
// at once and after the round's first frames have played its animation;
// a longer or shorter table gets one marker per goal.
TEST_F(HudTest, TheNextRoundKeepsTheMarkersAsFreshCopiesWouldBe) {
    StartRound();
    auto& goals = world().GetService<game::GameTables>()->milestones;
    ASSERT_GE(goals.size(), 6u);
    // The first goals, and every key and level goal: paid once, those show
    // as done from the next start on (their labels and icons left as the
    // template has them).
    int once = 0;
    for (size_t i = 0; i < goals.size(); ++i) {
        const bool single = goals[i].reward == game::MilestoneReward::StandardKey ||
                            goals[i].reward == game::MilestoneReward::SpecialKey ||
                            goals[i].reward == game::MilestoneReward::LevelUnlock;
        once += single ? 1 : 0;
        if (i < 4 || single) character()->CheckForMilestone(goals[i].stepCount);
    }
    ASSERT_GT(once, 0);
    HopAndLand();
    HopAndLand();
    Frames(45);
    const auto played = [&](size_t i) {
        const auto* group =
            hud->milestoneUIElements()[i]->gameObject().GetComponent<engine::ui::CanvasGroup>();
        return hud->milestoneUIElements()[i]->reached() && group != nullptr && group->alpha < 1;
    };
    ASSERT_TRUE(played(0) && played(1)) << "the first goals played their animation out";
    std::vector<engine::GameObject*> before;
    for (const auto& m : hud->milestoneUIElements()) before.push_back(&m->gameObject());

    // The round ends on its screen and the next one starts as Play Again
    // starts it, the HUD hidden in between.
    logic->LeaveEndOfRound(false);
    Frames(2);
    ui::PanelManager::Of(world())->EnableOnlyScreen(PanelID::HUD);
    logic->StartGame();
    ASSERT_EQ(hud->milestoneUIElements().size(), goals.size());
    int done = 0;
    for (const game::Milestone& goal : goals) done += goal.completed ? 1 : 0;
    EXPECT_GE(done, once) << "the goals paid once are done now";
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(&hud->milestoneUIElements()[i]->gameObject(), before[i]) << "marker " << i << " kept";
        EXPECT_FALSE(before[i]->IsDestroyPending());
    }

    ui::MilestoneUIElement& templ = *hud->rewardElement;
    std::vector<engine::GameObject*> fresh;
    for (const game::Milestone& goal : goals) {
        engine::GameObject* copy = world().Instantiate(templ.gameObject(), templ.transform().parent());
        ASSERT_NE(copy, nullptr);
        copy->SetActive(true);
        game::Milestone same = goal;
        const int kind = static_cast<int>(goal.reward) - 1;
        copy->GetComponent<ui::MilestoneUIElement>()->Init(
            same, templ.transform().localPosition(), hud->stepSizeInPixels,
            kind >= 0 && kind < static_cast<int>(hud->rewardSprites.size())
                ? hud->rewardSprites[static_cast<size_t>(kind)]
                : engine::Sprite{});
        fresh.push_back(copy);
    }
    auto compare = [&](engine::ui::UiSystem* ui) {
        for (size_t i = 0; i < fresh.size(); ++i) {
            SCOPED_TRACE("marker " + std::to_string(i));
            const engine::GameObject& kept = hud->milestoneUIElements()[i]->gameObject();
            ExpectSameTree(kept, *fresh[i], kept, *fresh[i], ui);
        }
    };
    {
        SCOPED_TRACE("filled");
        compare(nullptr);
    }
    Frames(1);
    {
        SCOPED_TRACE("the first frame");
        compare(world().GetService<engine::ui::UiSystem>());
    }
    Frames(40);
    {
        SCOPED_TRACE("animations played");
        compare(world().GetService<engine::ui::UiSystem>());
    }
    for (engine::GameObject* copy : fresh) world().Destroy(*copy);
    Frames(1);

    // A goal more, then three fewer: the table's length, the kept ones first.
    struct Case {
        int change;
    };
    for (const Case c : {Case{1}, Case{-3}}) {
        SCOPED_TRACE("table changed by " + std::to_string(c.change));
        std::vector<engine::GameObject*> had;
        for (const auto& m : hud->milestoneUIElements()) had.push_back(&m->gameObject());
        if (c.change > 0) {
            game::Milestone more = goals.back();
            more.stepCount += 7;
            goals.push_back(more);
        } else {
            goals.resize(goals.size() - static_cast<size_t>(-c.change));
        }
        logic->StartGame();
        const auto& markers = hud->milestoneUIElements();
        ASSERT_EQ(markers.size(), goals.size());
        for (size_t i = 0; i < markers.size(); ++i) {
            ASSERT_TRUE(markers[i]);
            EXPECT_EQ(markers[i]->stepText->text(), std::to_string(goals[i].stepCount));
            if (i < had.size()) {
                EXPECT_EQ(&markers[i]->gameObject(), had[i]) << "marker " << i << " kept";
            }
        }
        for (size_t i = markers.size(); i < had.size(); ++i) EXPECT_TRUE(had[i]->IsDestroyPending()) << i;
        Frames(1);
    }
}

// What the level pays tells the HUD at once: a coin, a chest of gems (kept
// by a super power, whose banner then shows) and a giant orb.
TEST_F(HudTest, PickupsTellTheHudAndAPowerThatKeptAChestShowsItsBanner) {
    StartRound();
    round().loadout.EquipPowerup(game::PowerupType::ChestsMoreFrequent);
    engine::Assets& assets = *world().GetService<engine::Assets>();
    auto make = [&](const char* path) -> game::Pickup& {
        auto tpl = assets.LoadTemplate(path);
        EXPECT_TRUE(tpl) << path;
        // Right on the character, so the next physics step touches it.
        engine::GameObject* go = assets.Instantiate(*tpl, character()->transform().position() + engine::Vec3{0, 0.5f, 0});
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<game::Pickup>();
    };
    auto* banner = hud->superpowerPanel.Get();
    ASSERT_NE(banner, nullptr);
    banner->SetActive(false);

    game::Pickup* pickups[] = {&make("Kits/Pickups/Coin"), &make("Kits/Pickups/Chest_Gems"), &make("Kits/Pickups/Giant")};
    for (int i = 0; i < 30 && !(pickups[0]->collected && pickups[1]->collected && pickups[2]->collected); ++i) Frames(1);
    for (game::Pickup* p : pickups) EXPECT_TRUE(p->collected) << p->gameObject().name();
    EXPECT_GT(round().stats.coinsCollected, 0);
    EXPECT_GT(round().stats.gemsCollected, 0);
    EXPECT_TRUE(character()->IsHuge());
    EXPECT_EQ(Shown(hud->coinText), std::to_string(round().stats.coinsCollected));
    EXPECT_EQ(Shown(hud->gemText), std::to_string(round().stats.gemsCollected));
    EXPECT_TRUE(banner->activeSelf()) << "the chest was kept by ChestsMoreFrequent";
}

// Each layout's buttons, pressed through the interface as a finger would.
TEST_F(HudTest, EveryLayoutsButtonsActOnTouchDownAndTheThirdsStandAside) {
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        StartRound(layout);
        ASSERT_EQ(hud->hudLayouts.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(hud->hudLayouts[static_cast<size_t>(i)]->activeSelf(), i == layout);
        EXPECT_TRUE(round().touchButtonsShown);

        ui::HudButton* hop = nullptr;
        for (auto* b : hud->hudLayouts[static_cast<size_t>(layout)]->GetComponentsInChildren<ui::HudButton>())
            if (b->type == ui::HudButtonType::Hop) hop = b;
        ASSERT_NE(hop, nullptr);
        ui::UiDriver driver(world());
        ASSERT_TRUE(driver.WouldReceiveTap(hop->gameObject()));
        // Down only: the hop starts before the finger lifts.
        const auto centre = driver.Centre(hop->gameObject());
        ASSERT_TRUE(centre);
        const engine::Vec2 at = *centre;
        engine::ScriptedInputSource* source = m_app->scriptedInput();
        ASSERT_NE(source, nullptr);
        source->Press(0, at);
        Frames(2);
        EXPECT_TRUE(character()->isHopping());
        source->Release(0, at);
        Frames(90);

        // A touch on the right third, away from every button, no longer hops.
        const int distance = round().stats.distance;
        source->Press(1, {1000, 360});
        Frames(2);
        source->Release(1, {1000, 360});
        Frames(60);
        EXPECT_EQ(round().stats.distance, distance);
        m_app.reset();
    }
}

}  // namespace
