// The game's screens as the real game scene builds them: one template per
// screen, each a panel with a localised title and its way back where it has
// one, driven through the real input path; the interface kept across scene
// loads; a round's end with the screens present.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <fstream>
#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"
#include "localisation/LocIDs.h"
#include "localisation/LocLanguages.h"
#include "localisation/LocManager.h"
#include "localisation/UILocLabelText.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"
#include "ui/framework/AndroidBackButton.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PopupInfo.h"
#include "ui/framework/PopupMessageBase.h"
#include "ui/framework/PanelManager.h"
#include "ui/framework/SuperButton.h"
#include "ui/framework/UiDriver.h"
#include "ui/screens/AudioUITrigger.h"
#include "ui/screens/CurrencyCount.h"
#include "ui/screens/HudButton.h"
#include "game/progression/SaveGame.h"

namespace {

using engine::GameObject;
using ui::PanelID;

// Each test calls Start itself, since nothing exists before it: m_app is null and the accessors go
// straight through it. The game is driven by fixed ticks of 1/60 s, so waits are counted in frames
// and no real time passes.
class ScreensTest : public ::testing::Test {
protected:
    // A headless game with the game scene loaded; `ageGate` is the stored
    // "completedAgeGate".
    void Start(int ageGate = 1) {
        m_app = testsupport::MakeHeadlessGame(m_data.path(), 5);
        ASSERT_TRUE(m_app->Init());
        // Written between Init and the scene load: the storage service has to exist, and the value
        // must be in place before the scene's interface starts up and can read it.
        world().GetService<engine::StorageService>()->store().SetInt("completedAgeGate", ageGate);
        ASSERT_TRUE(world().GetService<engine::Assets>()->LoadScene("Game"));
        ASSERT_NE(ui::PanelManager::Of(world()), nullptr);
        // A third of a second for the first screen to settle before a test touches anything.
        Frames(20);
    }
    // Ends the game while the fixture, and with it the data folder, is still whole.
    void TearDown() override { m_app.reset(); }

    engine::World& world() { return m_app->world(); }
    ui::PanelManager& panels() { return *ui::PanelManager::Of(world()); }
    bool Active(PanelID id) { return panels().IsScreenEnabled(id); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Tick(1.0f / 60);
    }

    testsupport::TempDataDir m_data{"screens"};
    std::unique_ptr<app::GameApp> m_app;
};

// The screens with a back or close button (and the device's back key on it).
const std::set<PanelID> kWithWayBack = {
    PanelID::Settings,      PanelID::Costumes,          PanelID::Shop,      PanelID::Weapons,
    PanelID::WeaponUpgrade, PanelID::DailyRewards,      PanelID::Chest,     PanelID::SuperPowers,
    PanelID::SuperPowerDetails, PanelID::ChestInfo,     PanelID::CostumeInfo, PanelID::Debug,
    PanelID::PrivacyPolicy, PanelID::Pause};
// Screens without a title of their own: the bar of counters and the popups,
// whose layouts show each message's title.
const std::set<PanelID> kUntitled = {PanelID::CurrencyBar, PanelID::Popups};

// Every Text component of a template file writes no text of its own.
void ExpectNoLiteralText(const std::filesystem::path& file) {
    // Reads the template from disk rather than the live objects, because code may already have
    // filled in a live text.
    std::ifstream in(file);
    // Exceptions are turned off, so a missing or malformed file gives a discarded value and fails
    // at the next assertion with the file's name.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << file;
    // A std::function held by name lets the lambda call itself for the children. Missing
    // "components" and "children" count as empty lists, and a Text without a "text" entry passes;
    // one with "text": "Shop" fails.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        for (const auto& c : node.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "Text") {
                EXPECT_EQ(c.value("text", ""), "") << node.value("name", "?") << " shows a text of its own";
            }
        }
        for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
    };
    walk(json);
}

// A new PanelID must satisfy this loop: a template file of the same name, a panel in the game
// scene whose object has that name, and an entry in kWithWayBack or kUntitled where it applies.
TEST_F(ScreensTest, EveryScreenIsItsOwnTemplateWithATitleInBothLanguagesAndItsWayBack) {
    Start();
    std::string error;
    const auto rows = localisation::LocManager::GetLanguageStrings(*world().GetService<engine::Assets>(), error);
    ASSERT_EQ(error, "");
    // Counts on the IDs running from 0 without gaps, since each index is cast straight to a
    // PanelID.
    for (int i = 0; i < ui::kPanelIDCount; ++i) {
        const auto id = static_cast<PanelID>(i);
        // The enum's name is the key for the template's file and the screen's object as well as
        // for the failure trace, so renaming an ID means renaming both.
        const std::string name(engine::EnumName(id));
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::filesystem::exists(testsupport::AssetDir() / "UI" / "Screens" / (name + ".json")));
        ui::Panel* panel = panels().panel(id);
        ASSERT_NE(panel, nullptr) << "no panel in the game scene";
        GameObject& screen = panel->gameObject();
        EXPECT_EQ(screen.name(), name);

        // Titles: localised labels whose line has text in both languages.
        auto labels = screen.GetComponentsInChildren<localisation::UILocLabelText>(true);
        // An untitled screen may hold no localised label at all, not even one that is not a title.
        // Inactive children are searched too.
        if (kUntitled.contains(id)) {
            EXPECT_TRUE(labels.empty());
        } else {
            ASSERT_FALSE(labels.empty()) << "no localised title";
        }
        for (auto* label : labels) {
            EXPECT_TRUE(label->isTranslated);
            ASSERT_GE(label->csvLineNo, 2);
            ASSERT_LE(static_cast<size_t>(label->csvLineNo), rows.size() + 1);
            const auto& row = rows[static_cast<size_t>(label->csvLineNo) - 1];
            EXPECT_FALSE(row.Get(localisation::LocLanguages::English).empty());
            EXPECT_FALSE(row.Get(localisation::LocLanguages::Spanish).empty());
        }
        // No literal text in the template: every text is a label's or is
        // written by code (which may have filled it in by now).
        ExpectNoLiteralText(testsupport::AssetDir() / "UI" / "Screens" / (name + ".json"));

        // The way back: a button the device's back key presses, on exactly
        // the screens that have one.
        auto backs = screen.GetComponentsInChildren<ui::AndroidBackButton>(true);
        // Compared in both directions: a listed screen that lost its back button fails, and so
        // does an unlisted one that gained one.
        EXPECT_EQ(!backs.empty(), kWithWayBack.contains(id));
        // The back key's target must be the button on the same object, so the key and a tap take
        // the same route.
        for (auto* back : backs) EXPECT_EQ(back->superButton.Get(), back->gameObject().GetComponent<ui::SuperButton>());

        // Every button plays an interface cue at its press, from its own object.
        for (auto* button : screen.GetComponentsInChildren<ui::SuperButton>(true)) {
            SCOPED_TRACE(button->gameObject().name());
            ASSERT_FALSE(button->onAnimStart.empty());
            // The cue has to be the first entry at the press; the button's real work is looked for
            // in onAnimFinish, which may not be empty. Both lists name their targets by string, so
            // the component's presence is checked separately.
            const auto& cue = button->onAnimStart.entries().front();
            EXPECT_EQ(cue.component, "AudioUITrigger");
            EXPECT_TRUE(cue.method.starts_with("UI_")) << cue.method;
            EXPECT_NE(button->gameObject().GetComponent<ui::AudioUITrigger>(), nullptr);
            EXPECT_FALSE(button->onAnimFinish.empty()) << "a button that does nothing";
        }
    }
}

// Panels are shown one after another at each window shape and their buttons' corners measured,
// both against the screen's edges and against a least size of 96 reference pixels.
TEST_F(ScreensTest, EveryButtonIsWhollyOnScreenAndThumbSizedAtEveryWindowShape) {
    Start();
    auto& uiSystem = *world().GetService<engine::ui::UiSystem>();
    struct Shape {
        float w, h;
    };
    // 16:9, 4:3 and 19.5:9, and a small 16:9 phone.
    for (const Shape shape : {Shape{1280, 720}, Shape{1024, 768}, Shape{1560, 720}, Shape{854, 480}}) {
        uiSystem.SetScreenSize(engine::Vec2{shape.w, shape.h});
        // The layout grows the 1280 x 720 reference to the window's shape,
        // so one reference pixel is this many screen pixels.
        const float scale = std::min(shape.w / 1280, shape.h / 720);
        // For 854 x 480 the scale is about 0.667, so the 96 pixels asked for below come to 64 on
        // screen; for 1560 x 720 the height decides, the scale is 1 and they stay 96.
        for (int i = 0; i < ui::kPanelIDCount; ++i) {
            const auto id = static_cast<PanelID>(i);
            // Shown without its animation, which would otherwise still be shifting or shrinking
            // the buttons while they are measured.
            panels().EnableScreenInstant(id);
            Frames(2);
            uiSystem.UpdateLayout();
            // Menu buttons and the round's touch buttons (every layout).
            std::vector<GameObject*> buttons;
            // Both kinds are gathered with inactive ones included, so a button hidden by the
            // current state is still measured.
            GameObject& screen = panels().panel(id)->gameObject();
            for (auto* b : screen.GetComponentsInChildren<ui::SuperButton>(true)) buttons.push_back(&b->gameObject());
            for (auto* b : screen.GetComponentsInChildren<ui::HudButton>(true)) buttons.push_back(&b->gameObject());
            // Every touch-button layout is measured, not just the chosen one.
            for (GameObject* button : buttons)
                if (button->GetComponent<ui::HudButton>()) button->transform().parent()->gameObject().SetActive(true);
            // A second pass is needed because the touch-button layouts switched on just above were
            // not active during the first.
            uiSystem.UpdateLayout();
            for (GameObject* button : buttons) {
                SCOPED_TRACE(std::string(engine::EnumName(id)) + "/" + button->name() + " at " +
                             std::to_string(static_cast<int>(shape.w)) + "x" + std::to_string(static_cast<int>(shape.h)));
                auto* rt = button->GetComponent<engine::ui::RectTransform>();
                // Stops the test here, as the corners below are read through this pointer.
                ASSERT_NE(rt, nullptr);
                engine::Vec2 c[4];
                rt->GetWorldCorners(c);
                // Corner 0 holds the lowest coordinates and corner 2 the highest, so these four
                // lines check that the button lies within the screen, give or take half a pixel.
                EXPECT_GE(c[0].x, -0.5f);
                EXPECT_GE(c[0].y, -0.5f);
                EXPECT_LE(c[2].x, shape.w + 0.5f);
                EXPECT_LE(c[2].y, shape.h + 0.5f);
                // Dividing by the scale turns screen pixels back into reference pixels, which lets
                // one limit serve the four shapes.
                EXPECT_GE((c[2].x - c[0].x) / scale, 96 - 0.5f);
                EXPECT_GE((c[2].y - c[0].y) / scale, 96 - 0.5f);
            }
            // Put away at once, so the next panel is measured without this one still up.
            panels().TurnOffScreenImmediately(id);
        }
    }
}

// The animations are sampled at two moments: after 4 frames, while they are under way, and after
// 30 more, when they must have ended. A much shorter or longer animation would break the early or
// the late checks.
TEST_F(ScreensTest, ScreensSlideOrPopIntoPlaceAndLeaveTheSameWay) {
    Start();
    auto state = [&](PanelID id) {
        GameObject& go = panels().panel(id)->gameObject();
        // A snapshot by value of the three things the animations move. The panel's CanvasGroup is
        // read unchecked, so a screen passed in here must have one.
        struct {
            float y, scale, alpha;
        } s{go.GetComponent<engine::ui::RectTransform>()->anchoredPosition().y, go.transform().localScale().x,
            go.GetComponent<engine::ui::CanvasGroup>()->alpha};
        return s;
    };
    // Both screens start in the same frame, so a single pair of samples covers the slide and the
    // pop.
    panels().SwitchToScreen(PanelID::MainMenu, PanelID::Shop);
    panels().EnableScreen(PanelID::Settings);
    Frames(4);
    EXPECT_LT(state(PanelID::Shop).y, -20) << "the shop rises from below";
    EXPECT_LT(state(PanelID::Settings).scale, 1) << "settings grows into place";
    // Strictly between 0 and 1: the fade has begun but not finished.
    EXPECT_GT(state(PanelID::Settings).alpha, 0);
    EXPECT_LT(state(PanelID::Settings).alpha, 1);
    Frames(30);
    EXPECT_FLOAT_EQ(state(PanelID::Shop).y, 0);
    EXPECT_FLOAT_EQ(state(PanelID::Shop).alpha, 1);
    EXPECT_FLOAT_EQ(state(PanelID::Settings).scale, 1);
    EXPECT_FALSE(Active(PanelID::MainMenu)) << "the menu's fade-out ends by switching it off";

    panels().DisableScreen(PanelID::Shop);
    Frames(4);
    // A screen being closed stays enabled while it leaves and is switched off when the animation
    // ends, so code asking right after DisableScreen still gets true.
    EXPECT_TRUE(Active(PanelID::Shop));
    EXPECT_LT(state(PanelID::Shop).y, 0) << "the shop drops away";
    Frames(30);
    EXPECT_FALSE(Active(PanelID::Shop));
}

// Taps and back presses go through the driver rather than through PanelManager calls, so the
// buttons' own wiring is tested along with the navigation.
TEST_F(ScreensTest, TheMenusAreWalkedByTapsAndTheBackKey) {
    Start();
    ui::UiDriver driver(world());
    EXPECT_TRUE(Active(PanelID::MainMenu));
    EXPECT_TRUE(Active(PanelID::CurrencyBar));

    ASSERT_TRUE(driver.Tap(PanelID::MainMenu, "Buttons/ShopButton"));
    // Forty frames, two thirds of a second, cover the button's press animation and the change of
    // screens it sets off.
    Frames(40);
    EXPECT_TRUE(Active(PanelID::Shop));
    EXPECT_FALSE(Active(PanelID::MainMenu));
    EXPECT_TRUE(Active(PanelID::CurrencyBar)) << "the shop keeps the currency bar";

    // The shop is left by the back key and settings, further down, by its close button, so both
    // ways out are exercised.
    ASSERT_TRUE(driver.PressBack());
    Frames(40);
    EXPECT_TRUE(Active(PanelID::MainMenu));
    EXPECT_FALSE(Active(PanelID::Shop));

    // Settings hides the bar while it is open; closing it brings both back.
    Frames(30);  // past the buttons' shared cooldown
    ASSERT_TRUE(driver.Tap(PanelID::MainMenu, "SettingsButton"));
    Frames(40);
    EXPECT_TRUE(Active(PanelID::Settings));
    EXPECT_FALSE(Active(PanelID::CurrencyBar));
    ASSERT_TRUE(driver.Tap(PanelID::Settings, "CloseButton"));
    Frames(40);
    EXPECT_FALSE(Active(PanelID::Settings));
    EXPECT_TRUE(Active(PanelID::MainMenu));
    EXPECT_TRUE(Active(PanelID::CurrencyBar));
    // The main menu is again the latest entry in the history, so the visit to settings leaves
    // nothing behind that a later back press could return to.
    EXPECT_EQ(panels().navHistory().back(), PanelID::MainMenu);
}

TEST_F(ScreensTest, ACardClosesItselfAndLeavesTheScreenUnderIt) {
    Start();
    // Two screens are enabled one over the other, without a switch, so closing the upper has to
    // leave the lower as it was.
    panels().EnableScreen(PanelID::Costumes);
    panels().EnableScreen(PanelID::CostumeInfo);
    Frames(40);
    ui::UiDriver driver(world());
    GameObject* close = driver.Find(PanelID::CostumeInfo, "Frame/CloseButton");
    ASSERT_NE(close, nullptr);
    // Asked before the tap, so a button covered by something else fails here and a button that
    // does nothing fails further down.
    ASSERT_TRUE(driver.WouldReceiveTap(*close));
    ASSERT_TRUE(driver.Tap(*close));
    Frames(40);
    EXPECT_FALSE(Active(PanelID::CostumeInfo));
    EXPECT_TRUE(Active(PanelID::Costumes));
}

TEST_F(ScreensTest, APopupShowsItsLinesAndItsButtonsAnswerIt) {
    Start();
    ui::PopupMessageBase* popups = ui::PopupMessageBase::Of(panels());
    ASSERT_NE(popups, nullptr);
    using localisation::LocIDs;
    int confirmed = 0, cancelled = 0;
    // Builds a new popup at each call. The Yes label and its callback are matching one-element
    // lists, and the last argument answers Cancel. Both popups feed the same two counters, so the
    // totals show which answers were given.
    auto question = [&] {
        ui::PopupInfo info(static_cast<int>(LocIDs::Settings), "", static_cast<int>(LocIDs::WeaponPurchase),
                           {static_cast<int>(LocIDs::Yes)}, ui::PopupIDs::YesNo, {}, {[&] { ++confirmed; }}, {},
                           [&] { ++cancelled; });
        info.cancelLabelsID = static_cast<int>(LocIDs::No);
        return info;
    };
    // Two at once: the first is shown and the second has to wait its turn.
    popups->PopupOrQueue(question());
    popups->PopupOrQueue(question());
    Frames(30);
    ASSERT_TRUE(Active(PanelID::Popups));
    ui::UiDriver driver(world());
    // The YesNo popup is shown by the "Question" layout, whose texts and buttons are reached by
    // paths below the Popups panel.
    GameObject* layout = driver.Find(PanelID::Popups, "Controller/Question");
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(layout->activeSelf());
    // Finds a text by its path under the layout, with no null check, so the object names used
    // below are part of what the test relies on.
    auto text = [&](const char* path) {
        return layout->transform().Find(path)->gameObject().GetComponent<engine::ui::Text>()->text();
    };
    EXPECT_EQ(text("Title"), "Settings");
    EXPECT_FALSE(text("Message").empty());
    EXPECT_EQ(text("Confirm/Label"), "Yes");
    EXPECT_EQ(text("Cancel/Label"), "No");

    // The popup covers the menu: a tap on the menu's button does not reach it.
    GameObject* shop = driver.Find(PanelID::MainMenu, "Buttons/ShopButton");
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(driver.WouldReceiveTap(*shop));

    ASSERT_TRUE(driver.Tap(PanelID::Popups, "Controller/Question/Confirm"));
    // Time for the first question to close and the queued one to take its place. The panel stays
    // enabled, and the next tap falls on the same layout.
    Frames(40);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(Active(PanelID::Popups)) << "the queued question comes next";
    // The second question is answered the other way, which shows that each answer runs its own
    // callback once and leaves the other count alone.
    ASSERT_TRUE(driver.Tap(PanelID::Popups, "Controller/Question/Cancel"));
    Frames(60);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Active(PanelID::Popups));
    // With the queue empty the popup must also stop blocking taps; the same menu button that was
    // covered above is reachable again.
    EXPECT_TRUE(driver.WouldReceiveTap(*shop));
}

// The look is checked straight after each SetInteractable with no frame between, so the switch has
// to happen inside the call.
TEST_F(ScreensTest, AButtonThatCannotBePressedWearsTheDisabledLook) {
    Start();
    ui::UiDriver driver(world());
    GameObject* shop = driver.Find(PanelID::MainMenu, "Buttons/ShopButton");
    ASSERT_NE(shop, nullptr);
    // A child of the button that is switched on to show the disabled state; it has to start
    // switched off, because the button starts usable.
    GameObject& look = shop->transform().Find("DisabledFace")->gameObject();
    EXPECT_FALSE(look.activeSelf());
    shop->GetComponent<ui::SuperButton>()->SetInteractable(false);
    EXPECT_TRUE(look.activeSelf());
    // Looking disabled is not enough: the button must also stop taking taps.
    EXPECT_FALSE(driver.WouldReceiveTap(*shop));
    shop->GetComponent<ui::SuperButton>()->SetInteractable(true);
    EXPECT_FALSE(look.activeSelf());
}

TEST_F(ScreensTest, AButtonsTapPlaysItsCueAndTheMutesReachTheirCategoriesOnly) {
    Start();
    auto& audio = *world().GetService<engine::audio::AudioSystem>();
    ui::UiDriver driver(world());
    ASSERT_TRUE(driver.Tap(PanelID::MainMenu, "SettingsButton"));
    // Two frames only, so the cue is looked for while it is still sounding.
    Frames(2);
    EXPECT_TRUE(audio.IsPlaying("UI_In"));

    GameObject* button = driver.Find(PanelID::Settings, "CloseButton");
    ASSERT_NE(button, nullptr);
    // The trigger is called directly here, without taps. Its mutes act on the shared audio
    // system's categories, so it does not matter that the settings screen is open.
    auto& trigger = *button->GetComponent<ui::AudioUITrigger>();
    trigger.MuteGameplaySFX();
    // The gameplay mute covers three of the effect categories. Pickups, interface sounds and music
    // keep their full volume of 1.
    for (const char* c : {"SFX_Enemies", "SFX_Obstacles", "SFX_Player"}) EXPECT_EQ(audio.CategoryVolume(c), 0) << c;
    for (const char* c : {"SFX_Pickups", "UI", "MUS"}) EXPECT_EQ(audio.CategoryVolume(c), 1) << c;
    trigger.MuteAllSFX();
    // The wider mute now reaches the interface sounds as well, which the gameplay mute had left at
    // 1.
    EXPECT_EQ(audio.CategoryVolume("UI"), 0);
    EXPECT_EQ(audio.CategoryVolume("MUS"), 1) << "the music is not a sound effect";
    // While this flag is set, the unmute has to leave the volume at 0; the same call goes through
    // once the flag is cleared.
    trigger.ignore = true;
    trigger.UnMuteAllSFX();
    EXPECT_EQ(audio.CategoryVolume("UI"), 0) << "an ignoring trigger changes nothing";
    trigger.ignore = false;
    trigger.UnMuteAllSFX();
    EXPECT_EQ(audio.CategoryVolume("SFX_Player"), 1);
}

TEST_F(ScreensTest, TheCurrencyBarShowsTheSavedBalancesAndFollowsThem) {
    Start();
    auto* save = world().GetService<game::SaveGame>();
    ASSERT_NE(save, nullptr);
    // The record is changed in place and nobody is told, so the bar has to pick up the new
    // balances by itself within the one frame that follows.
    save->record().coins = 1234;
    save->record().specialKeys = 3;
    Frames(1);
    GameObject& bar = panels().panel(PanelID::CurrencyBar)->gameObject();
    auto text = [&](const char* counter) {
        // For "Coins" this reads Counters/Coins/Count; the counters' object names are part of the
        // path.
        return bar.transform().Find(std::string("Counters/") + counter + "/Count")->gameObject().GetComponent<engine::ui::Text>()->text();
    };
    EXPECT_EQ(text("Coins"), "1234");
    // The gems were not set above, so the expected text comes from the record itself.
    EXPECT_EQ(text("Gems"), std::to_string(save->record().gems));
    EXPECT_EQ(text("SpecialKeys"), "3");
}

TEST_F(ScreensTest, TheInterfaceOutlivesASceneLoadWithItsHistory) {
    Start();
    panels().EnableScreen(PanelID::Shop);
    Frames(30);
    // The address is kept so that the check after the load can tell the same manager from a new
    // one built to look alike.
    ui::PanelManager* before = &panels();
    // Taken as a copy, since it must hold the state from before the load for the comparison.
    const auto history = panels().navHistory();
    // Loads the scene that brought the interface in the first place, so a second copy of it could
    // appear.
    ASSERT_TRUE(world().GetService<engine::Assets>()->LoadScene("Game"));
    Frames(5);
    EXPECT_EQ(ui::PanelManager::Of(world()), before);
    EXPECT_EQ(panels().navHistory(), history);
    int interfaces = 0;
    // Roots already marked for destruction are left out, so a duplicate on its way out does not
    // count; exactly one living "UI" root must remain.
    for (GameObject* root : world().roots())
        if (root->name() == "UI" && !root->IsDestroyPending()) ++interfaces;
    EXPECT_EQ(interfaces, 1);
    EXPECT_TRUE(Active(PanelID::Shop));
}

TEST_F(ScreensTest, ARoundsEndOpensItsScreenUnlessADriverTakesIt) {
    Start();
    game::GameLogic* logic = game::Session::Of(world())->gameLogic.Get();
    ASSERT_NE(logic, nullptr);
    // Asked for before the round's end is shown, so the test follows the game's own choice of
    // screen instead of assuming one.
    const PanelID chosen = logic->ChooseEORScreen();
    int handed = 0;
    // With this callback set, the logic hands the round's end over and opens nothing. It captures
    // a local counter by reference and is cleared further down, before the second ShowEOR.
    logic->onRoundOverWithoutScreens = [&](game::PanelID) { ++handed; };
    logic->ShowEOR();
    Frames(2);
    EXPECT_EQ(handed, 1);
    EXPECT_FALSE(Active(chosen)) << "a driver's round end opens no screen";

    // Without a driver, the game scene's screens take the round's end.
    logic->onRoundOverWithoutScreens = nullptr;
    ASSERT_TRUE(logic->roundEndScreens);
    logic->ShowEOR();
    Frames(2);
    // Still 1 from the first round's end, so the cleared callback had no part in the second.
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(Active(chosen));
}

}  // namespace

namespace {

// Runs without the ScreensTest fixture because the game has to be given a data path that cannot
// work from the very start.
TEST(ProgressNoticeTest, APlayerWhoseProgressCannotBeKeptIsToldOnceWithAPopup) {
    // A data folder where a file stands in the way: the store can only live
    // in memory, so nothing the player wins reaches the disk.
    testsupport::TempDataDir folder("progress-notice");
    std::filesystem::create_directories(folder.path());
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the game starts.
    std::ofstream(folder.path() / "blocker") << "x";
    // The path runs through "blocker", which is a file, so no folder can be made beneath it. Init
    // must succeed all the same.
    auto game = testsupport::MakeHeadlessGame(folder.path() / "blocker" / "data", 5);
    ASSERT_TRUE(game->Init());
    engine::World& world = game->world();
    auto& save = *world.GetService<game::SaveGame>();
    ASSERT_TRUE(save.cannotKeepProgress());
    // The store takes the value although it lives in memory, and that is enough for this run.
    world.GetService<engine::StorageService>()->store().SetInt("completedAgeGate", 1);
    ASSERT_TRUE(world.GetService<engine::Assets>()->LoadScene("Game"));
    // The notice needs the scene's popup panel, so it can only be seen once the scene is loaded
    // and some frames have run.
    for (int i = 0; i < 20; ++i) world.Tick(1.0f / 60);

    ui::PanelManager& panels = *ui::PanelManager::Of(world);
    ASSERT_TRUE(panels.IsScreenEnabled(ui::PanelID::Popups));
    const ui::PopupMessageBase* popups = ui::PopupMessageBase::Of(*world.GetService<game::Session>()->gameLogic);
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(popups->current(), nullptr);
    // The message is compared by its label's ID, so the test does not depend on the language or
    // the wording.
    EXPECT_EQ(popups->current()->messageLabelsID, static_cast<int>(localisation::LocIDs::ProgressNotKeptMessage));

    // Another save that fails tells nobody again.
    const size_t queued = popups->queued();
    // Save reports the failure through its result. The queue's length is compared with what it was
    // just before, so other popups that may be waiting do not disturb the check.
    EXPECT_FALSE(save.Save());
    for (int i = 0; i < 5; ++i) world.Tick(1.0f / 60);
    EXPECT_EQ(popups->queued(), queued);
}

// The counterpart with a usable folder and otherwise the same steps, which shows that the notice
// comes from the failed storage and not from an ordinary start.
TEST(ProgressNoticeTest, APlayerWhoseProgressIsKeptSeesNoNotice) {
    testsupport::TempDataDir folder("progress-kept");
    auto game = testsupport::MakeHeadlessGame(folder.path(), 5);
    ASSERT_TRUE(game->Init());
    engine::World& world = game->world();
    world.GetService<engine::StorageService>()->store().SetInt("completedAgeGate", 1);
    ASSERT_TRUE(world.GetService<engine::Assets>()->LoadScene("Game"));
    for (int i = 0; i < 20; ++i) world.Tick(1.0f / 60);
    const ui::PopupMessageBase* popups = ui::PopupMessageBase::Of(*world.GetService<game::Session>()->gameLogic);
    ASSERT_NE(popups, nullptr);
    // Nothing is being shown, and the panel itself is off as well, so no empty popup covers the
    // menu.
    EXPECT_EQ(popups->current(), nullptr);
    EXPECT_FALSE(ui::PanelManager::Of(world)->IsScreenEnabled(ui::PanelID::Popups));
}

}  // namespace
