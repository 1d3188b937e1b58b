// The real game, headless: the language is chosen at start from the device,
// a panel's labels follow a language switch at once, and the saved choice
// wins over the device at the next start.
#include <gtest/gtest.h>

#include "LocTestWorld.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Text.h"
#include "localisation/LocManager.h"
#include "localisation/LocNotifier.h"
#include "localisation/UILocLabelText.h"
#include "support/HeadlessGame.h"

using namespace localisation;
using loctest::ScopedLocale;

namespace {

// A panel as the screens build them: a canvas below the interface root with
// localised texts, lines named by LocIDs.
constexpr const char* kPanel = R"({
  "name": "Panel",
  "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "Title", "components": [ { "type": "Text", "fontSize": 40 },
        { "type": "UILocLabelText", "isTranslated": true, "csvLineNo": "Settings", "forceUpperCase": true } ] },
    { "name": "Play", "components": [ { "type": "Text" },
        { "type": "UILocLabelText", "isTranslated": true, "csvLineNo": "Play" } ] },
    { "name": "Layout", "active": false, "components": [ { "type": "Text" },
        { "type": "UILocLabelText", "isTranslated": true, "csvLineNo": 130 } ] }
  ]
})";

struct Game {
    std::unique_ptr<app::GameApp> app;
    engine::GameObject* panel = nullptr;

    explicit Game(const std::filesystem::path& dataDir) : app(testsupport::MakeHeadlessGame(dataDir, 1)) {
        EXPECT_TRUE(app->Init());
        auto* assets = app->world().GetService<engine::Assets>();
        EXPECT_TRUE(assets->LoadScene("Game"));
        LocManager* manager = LocManager::Of(app->world());
        EXPECT_NE(manager, nullptr);
        if (!manager) return;
        EXPECT_EQ(manager->fatalError(), "");
        auto tpl = assets->ParseTemplate(kPanel, "panel");
        EXPECT_NE(tpl, nullptr);
        if (tpl) panel = assets->Instantiate(*tpl, &manager->gameObject().transform());
        for (int i = 0; i < 3; ++i) app->world().Tick(1.0f / 30);
    }
    LocManager& manager() { return *LocManager::Of(app->world()); }
    std::string Shown(const char* child) {
        for (engine::Transform* t : panel->transform().children())
            if (t->gameObject().name() == child) return t->gameObject().GetComponent<engine::ui::Text>()->text();
        return "<none>";
    }
};

}  // namespace

TEST(LocScenario, SwitchingLanguageRelabelsAnOpenPanelAndIsKeptForTheNextStart) {
    testsupport::TempDataDir data("loc-scenario");
    ScopedLocale device("es_ES.UTF-8");
    {
        Game game(data.path());
        ASSERT_NE(game.panel, nullptr);
        EXPECT_EQ(game.manager().currentLanguage, LocLanguages::Spanish);
        EXPECT_EQ(game.Shown("Title"), "AJUSTES");
        EXPECT_EQ(game.Shown("Play"), "Jugar");
        EXPECT_EQ(game.Shown("Layout"), "Idioma");  // inactive, localised by the manager's first frame

        auto& notifier = game.manager().gameObject().AddComponent<LocNotifier>();
        notifier.ChangeToNextLanguage();
        EXPECT_EQ(game.Shown("Title"), "SETTINGS");
        EXPECT_EQ(game.Shown("Play"), "Play");
        EXPECT_EQ(game.Shown("Layout"), "Language");
    }
    // The saved English beats the Spanish device.
    Game again(data.path());
    ASSERT_NE(again.panel, nullptr);
    EXPECT_EQ(again.manager().currentLanguage, LocLanguages::English);
    EXPECT_EQ(again.Shown("Play"), "Play");
}
