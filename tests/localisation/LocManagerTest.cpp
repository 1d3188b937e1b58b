// The manager of one world: lookups, the language chosen on the first frame,
// the language buttons, the font overrides and the fatal set-up errors.
#include <gtest/gtest.h>

#include "LocTestWorld.h"
#include "engine/core/Log.h"
#include "localisation/FontOverrideScriptable.h"
#include "localisation/LocNotifier.h"
#include "localisation/UILocLabelText.h"

using namespace localisation;
using loctest::LocWorld;
using loctest::ScopedLocale;

// Follows LocManager through its life: it loads the table and the font overrides when added, picks
// a language on the first frame, and then answers lookups and passes language changes on to the
// labels. Files and stored values are therefore put in place before AddManager. Get reads
// currentLanguage at the time of the call, so some tests set that field directly and need no
// frame. LocNotifier sits on top: it moves the manager to another language and saves the choice.
// Faults found during set-up are kept in fatalError, not thrown.
TEST(LocManager, LooksUpByLineNumberIdAndName) {
    LocWorld w;
    LocManager& manager = w.AddManager();
    ASSERT_EQ(manager.fatalError(), "");
    ASSERT_EQ(manager.rowCount(), 5);
    manager.currentLanguage = LocLanguages::Spanish;

    // A leftover value, so that the failing lookups below prove they clear the string and do not
    // just leave it alone.
    std::string out = "stale";
    EXPECT_TRUE(manager.Get(2, out));
    EXPECT_EQ(out, "Hola");
    EXPECT_TRUE(manager.Get(5, out));
    EXPECT_EQ(out, "[0] tiene [1]");
    for (int outside : {0, -1, 6}) {
        SCOPED_TRACE(outside);
        out = "stale";
        EXPECT_FALSE(manager.Get(outside, out));
        EXPECT_EQ(out, "");
        EXPECT_EQ(manager.Get(outside), "");
    }
    EXPECT_EQ(manager.Get(1), "Spanish");  // the header row is line 1
    EXPECT_EQ(manager.Get(4), "");         // an empty cell is empty, not missing

    // LocIDs values are line numbers: FTUE_Hop is 3, FTUE_Start 5.
    EXPECT_EQ(manager.Get(LocIDs::FTUE_Hop), "¡ábrelo!");
    EXPECT_EQ(manager.Get(LocIDs::FTUE_Hop, LocLanguages::English), "open it!");
    // The name is looked up among the LocIDs, not in the table: row 5 carries the ID Marks, yet
    // FTUE_Start finds it through its number.
    EXPECT_EQ(manager.Get("FTUE_Start"), "[0] tiene [1]");
    EXPECT_EQ(manager.Get("FTUE_Start", LocLanguages::English), "[0] has [1]");
    EXPECT_EQ(manager.Get("ftue_start"), "");  // names are case-sensitive
    EXPECT_EQ(manager.Get(LocIDs::RateMe_Title), "");  // beyond this table
    EXPECT_EQ(LocManager::GetLater("as is"), "as is");

    // A language without a column (set through the unchecked notifier call)
    // reads as empty cells rather than outside the row.
    manager.currentLanguage = static_cast<LocLanguages>(7);
    EXPECT_TRUE(manager.Get(2, out));
    EXPECT_EQ(out, "");
}

TEST(LocManager, FirstFrameTakesTheStoredLanguageElseTheDevices) {
    struct Case {
        std::optional<int> stored;
        const char* deviceLocale;
        LocLanguages expected;
    };
    // A stored 0 or 1 wins over the device. Otherwise the language part of the locale decides: es
    // and es_ES give Spanish, while pt_BR and C match no column and fall back to English. 9 and -1
    // name no language, so they count as if nothing were stored.
    const Case cases[] = {
        {std::nullopt, "es_ES.UTF-8", LocLanguages::Spanish},
        {std::nullopt, "es", LocLanguages::Spanish},
        {std::nullopt, "en_GB.UTF-8", LocLanguages::English},
        {std::nullopt, "pt_BR.UTF-8", LocLanguages::English},
        {std::nullopt, "C", LocLanguages::English},
        {0, "es_MX.UTF-8", LocLanguages::English},
        {1, "en_US.UTF-8", LocLanguages::Spanish},
        // A stored value that names no language: the device decides.
        {9, "es_AR.UTF-8", LocLanguages::Spanish},
        {-1, "en_US.UTF-8", LocLanguages::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deviceLocale) + " stored " + (c.stored ? std::to_string(*c.stored) : "nothing"));
        ScopedLocale locale(c.deviceLocale);
        LocWorld w;
        if (c.stored) w.store.SetInt("CurrentLanguage", *c.stored);
        LocManager& manager = w.AddManager();
        auto& label = w.AddLabel<UILocLabelText>("Hello", 2);
        w.Frame();
        EXPECT_EQ(manager.currentLanguage, c.expected);
        EXPECT_EQ(label.textLabel->text(), c.expected == LocLanguages::Spanish ? "Hola" : "Hello");
        // Choosing on the first frame is not a choice the player made.
        EXPECT_EQ(w.store.HasKey("CurrentLanguage"), c.stored.has_value());
    }
}

TEST(LocNotifier, StepsWrapAroundAndEveryChangeIsSaved) {
    ScopedLocale locale("en_US.UTF-8");
    LocWorld w;
    LocManager& manager = w.AddManager();
    auto& label = w.AddLabel<UILocLabelText>("Hello", 2);
    auto& notifier = w.ui->AddComponent<LocNotifier>();
    w.Frame();
    ASSERT_EQ(manager.currentLanguage, LocLanguages::English);

    // With two languages, 0 and 1, a step back from 0 has to come round to 1 and not reach -1.
    notifier.ChangeToPreviousLanguage();  // English wraps back to the last language
    EXPECT_EQ(manager.currentLanguage, LocLanguages::Spanish);
    EXPECT_EQ(label.textLabel->text(), "Hola");
    EXPECT_EQ(w.store.GetInt("CurrentLanguage", -1), 1);

    notifier.ChangeToNextLanguage();  // Spanish wraps forward to the first
    EXPECT_EQ(manager.currentLanguage, LocLanguages::English);
    EXPECT_EQ(label.textLabel->text(), "Hello");
    EXPECT_EQ(w.store.GetInt("CurrentLanguage", -1), 0);

    notifier.ChangeLanguage(1);
    EXPECT_EQ(label.textLabel->text(), "Hola");
    EXPECT_EQ(w.store.GetInt("CurrentLanguage", -1), 1);

    // SetLanguage re-labels but leaves the saved choice alone.
    manager.SetLanguage(LocLanguages::English);
    EXPECT_EQ(label.textLabel->text(), "Hello");
    // Still the 1 from ChangeLanguage, while the manager now shows English: the stored and the
    // current language may differ.
    EXPECT_EQ(w.store.GetInt("CurrentLanguage", -1), 1);
}

TEST(LocManager, FontOverridesAreLoadedPerLanguageAndOnlyLaterLanguagesAreMissed) {
    {
        LocWorld w;
        engine::LogCapture log;
        LocManager& manager = w.AddManager();
        // One slot for each language, null where no override was found, so a language's number is
        // its index. The size is asserted first because the lines below index into the list.
        ASSERT_EQ(manager.fontOverrides.size(), 2u);
        EXPECT_EQ(manager.fontOverrides[0], nullptr);
        EXPECT_EQ(manager.fontOverrides[1], nullptr);
        // The list begins with its separator; a missing English is not named.
        int warnings = 0;
        for (const auto& e : log.Entries()) {
            if (e.message.find("FontOverride") == std::string::npos) continue;
            ++warnings;
            EXPECT_EQ(e.level, engine::LogLevel::Warning);
            EXPECT_EQ(e.message, "No FontOverride found for , Spanish");
        }
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    {
        LocWorld w;
        w.WriteSpanishOverride(0.9f);
        engine::LogCapture log;
        LocManager& manager = w.AddManager();
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "FontOverride"));
        ASSERT_NE(manager.fontOverrides[1], nullptr);
        EXPECT_FLOAT_EQ(manager.fontOverrides[1]->fontSizePercentage, 0.9f);
        manager.currentLanguage = LocLanguages::Spanish;
        EXPECT_EQ(LocManager::GetLanguageOverrideFont(w.world), "Fonts/Override");
        EXPECT_EQ(LocManager::GetLanguageOverrideTMPFont(w.world), "Fonts/Override");
        manager.currentLanguage = LocLanguages::English;
        EXPECT_EQ(LocManager::GetOverrideFont(w.world), nullptr);
    }
}

TEST(LocManager, SetUpFaultsAreFatalWithTheirMessages) {
    {
        LocWorld w;
        std::filesystem::remove(w.root / "CSVs" / "Loc_Strings.csv");
        engine::LogCapture log;
        LocManager& manager = w.AddManager();
        // A search that starts and ends at position 0 is a starts-with test; the message goes on
        // after this part.
        EXPECT_EQ(manager.fatalError().rfind("Could not open CSV file Resources/CSVs/Loc_Strings. Re-import", 0), 0u)
            << manager.fatalError();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not open CSV file Resources/CSVs/Loc_Strings"));
        EXPECT_EQ(manager.rowCount(), 0);
    }
    {
        LocWorld w;
        w.Write("CSVs/Loc_Strings.csv", "ID\tEnglish\tSpanish\nBroken\tEnglish only\n");
        LocManager& manager = w.AddManager();
        EXPECT_EQ(manager.fatalError(),
                  "Error parsing 'Loc_Strings.csv' line 1: Incorrect number of columns (has 1, expected 2\n"
                  "Broken\tEnglish only");
        // One bad row costs the whole table, the header included.
        EXPECT_EQ(manager.rowCount(), 0);
    }
    {
        LocWorld w;
        LocManager& first = w.AddManager();
        engine::GameObject& other = w.world.CreateGameObject("Second UI");
        auto& second = other.AddComponent<LocManager>();
        EXPECT_EQ(second.fatalError(), "Singleton instance already created");
        EXPECT_EQ(LocManager::Of(w.world), &first);
        // Once the first is gone, the world has no manager until a new one wakes.
        w.world.Destroy(*w.ui);
        w.world.FlushDestroyed();
        EXPECT_EQ(LocManager::Of(w.world), nullptr);
    }
}

TEST(LocManager, TwoWorldsKeepTheirOwnLanguage) {
    ScopedLocale locale("en_US.UTF-8");
    // Both live at once, each with its own asset folder and store, so a manager or language shared
    // by the whole process would show here.
    LocWorld a, b;
    LocManager& first = a.AddManager();
    LocManager& second = b.AddManager();
    EXPECT_EQ(second.fatalError(), "");
    a.Frame();
    b.Frame();
    first.SetLanguage(LocLanguages::Spanish);
    EXPECT_EQ(LocManager::Of(a.world)->currentLanguage, LocLanguages::Spanish);
    EXPECT_EQ(LocManager::Of(b.world)->currentLanguage, LocLanguages::English);
}
