// Localised labels: what each kind shows, markers, defaults, font overrides
// and which labels a language change touches.
#include <gtest/gtest.h>

#include "LocTestWorld.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "localisation/LocalisedImageSwitch.h"
#include "localisation/LocalisedURLOpener.h"
#include "localisation/UILocLabelText.h"
#include "localisation/UILocLabelTextMesh.h"

using namespace localisation;
using loctest::LocWorld;
using loctest::ScopedLocale;

// Apart from the marker test, which calls Substitute alone, these tests drive label components in
// a LocWorld and read back the text, font, sprite or address they end up with. The manager loads
// the table and the overrides when it is added, so assets are written before AddManager, which
// also makes the root the labels hang from. The first frame picks the language, which a
// ScopedLocale can fix beforehand, and fills the labels. After that SetLanguage and SetCSVLineNo
// act at once, with no frame before the check.
TEST(LocLabel, MarkersArePositionalAndAppliedInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> substitutes;
        const char* expected;
    };
    // Substitutes are applied one after the other, each to the whole text so far. In the fifth
    // case element 0 brings in a [1], which element 1 then fills with x. In the sixth, element 0
    // has had its turn once it has put in two new [0] markers, so they stay.
    const Case cases[] = {
        {"[1] before [0]", {"zero", "one"}, "one before zero"},
        {"[0] and [0]", {"twice"}, "twice and twice"},
        {"[0] [2]", {"a"}, "a [2]"},                   // no element: the marker stays
        {"[10] [1]", {"a", "b"}, "[10] b"},            // [10] is not [1]
        {"[0]", {"<[1]>", "x"}, "<x>"},                // a later marker inside a substitute
        {"[0]!", {"[0][0]"}, "[0][0]!"},               // its own marker is not chased
        {"no markers", {"a"}, "no markers"},
    };
    for (const Case& c : cases) EXPECT_EQ(UILocLabelBase::Substitute(c.text, c.substitutes), c.expected) << c.text;
}

TEST(LocLabel, ShowsItsLineWithMarkersDefaultsAndCase) {
    ScopedLocale locale("es_ES.UTF-8");
    LocWorld w;
    w.AddManager();
    auto& marks = w.AddLabel<UILocLabelText>("Marks", 5);
    marks.SetSubstituteStrings({"Ana", "3 llaves"}, false);
    auto& half = w.AddLabel<UILocLabelText>("Half", 4);
    auto& header = w.AddLabel<UILocLabelText>("Header", 1);
    auto& shout = w.AddLabel<UILocLabelText>("Shout", 3);
    shout.forceUpperCase = true;
    w.Frame();

    EXPECT_EQ(marks.textLabel->text(), "Ana tiene 3 llaves");
    // LocManager itself gives this cell back as an empty string; putting MISSING! in its place is
    // the label's doing.
    EXPECT_EQ(half.textLabel->text(), "MISSING!");  // an empty cell is made visible
    EXPECT_EQ(header.textLabel->text(), "Spanish");
    EXPECT_EQ(shout.textLabel->text(), "¡ÁBRELO!");  // accented capitals

    w.manager().SetLanguage(LocLanguages::English);
    // The line is fetched anew but the substitutes are kept as given, so 3 llaves stays Spanish.
    EXPECT_EQ(marks.textLabel->text(), "Ana has 3 llaves");
    EXPECT_EQ(half.textLabel->text(), "Only English");
    EXPECT_EQ(shout.textLabel->text(), "OPEN IT!");

    // Changing the line takes effect at once; substitutions can wait.
    marks.SetSubstituteStrings({"Leo", "a key"}, false);
    EXPECT_EQ(marks.textLabel->text(), "Ana has 3 llaves");
    marks.SetCSVLineNo(LocIDs::FTUE_Hop);
    EXPECT_EQ(marks.textLabel->text(), "open it!");
}

TEST(LocLabel, BadLineIsLoggedAndTheOldTextStays) {
    LocWorld w;
    w.AddManager();
    auto& label = w.AddLabel<UILocLabelText>("Title", 2);
    w.Frame();
    ASSERT_EQ(label.textLabel->text(), "Hello");
    for (int bad : {0, 6}) {
        engine::LogCapture log;
        label.SetCSVLineNo(bad);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "Invalid loc text on 'Title CSV Line No '" + std::to_string(bad) + "')"));
        EXPECT_EQ(label.textLabel->text(), "Hello");
    }
}

TEST(LocLabel, LanguageChangeReachesInactiveLabelsAndSparesUntranslatedOnes) {
    ScopedLocale locale("en_US.UTF-8");
    LocWorld w;
    w.WriteSpanishOverride(0.9f);
    w.AddManager();
    engine::GameObject& hidden = w.world.CreateGameObject("Hidden", &w.ui->transform());
    // Switched off before the label goes below it, so the label is never woken and cannot set
    // itself up; the manager has to reach it.
    hidden.SetActive(false);
    auto& asleep = w.AddLabel<UILocLabelText>("Asleep", 2, 35, &hidden);
    auto& plain = w.AddLabel<UILocLabelText>("Plain", 2);
    plain.isTranslated = false;
    auto& direct = w.AddLabel<UILocLabelText>("Direct", 2);
    w.Frame();
    direct.SetTextDirectly("1234");

    w.manager().SetLanguage(LocLanguages::Spanish);
    // Never woken, yet relabelled (and initialised on the way).
    EXPECT_EQ(asleep.textLabel->text(), "Hola");
    EXPECT_EQ(asleep.textLabel->fontSize(), 31);  // 0.9 x 35, truncated
    // Not translated: neither text nor font changes.
    EXPECT_EQ(plain.textLabel->text(), "authored");
    EXPECT_EQ(plain.textLabel->font(), engine::ui::FontLibrary::kDefaultFont);
    EXPECT_EQ(plain.textLabel->fontSize(), 35);
    // Set directly: the text stays, the font follows the language.
    EXPECT_EQ(direct.textLabel->text(), "1234");
    EXPECT_EQ(direct.textLabel->font(), "Fonts/Override");
    EXPECT_EQ(direct.textLabel->fontSize(), 31);

    // Back to a language without an override: the authored look returns.
    w.manager().SetLanguage(LocLanguages::English);
    EXPECT_EQ(direct.textLabel->font(), engine::ui::FontLibrary::kDefaultFont);
    EXPECT_EQ(direct.textLabel->fontSize(), 35);
    direct.SetCSVLineNo(2);  // hands the label back to the table
    EXPECT_EQ(direct.textLabel->text(), "Hello");
}

TEST(LocLabel, RichTextKeepsTagsWhenUpperCasedAndScalesItsSize) {
    ScopedLocale locale("es_ES.UTF-8");
    LocWorld w;
    w.Write("CSVs/Loc_Strings.csv", "ID\tEnglish\tSpanish\nTag\t<b>big</b> key\t<b>gran</b> llave\n");
    w.WriteSpanishOverride(0.5f);
    w.AddManager();
    // Built by hand because AddLabel puts a plain Text on the object, and this kind writes to a
    // RichText.
    engine::GameObject& go = w.world.CreateGameObject("Banner", &w.ui->transform());
    auto& rich = go.AddComponent<engine::ui::RichText>();
    rich.SetSize(41);
    auto& label = go.AddComponent<UILocLabelTextMesh>();
    label.isTranslated = true;
    label.csvLineNo = 2;
    label.forceUpperCase = true;
    w.Frame();
    EXPECT_EQ(rich.text(), "<b>GRAN</b> LLAVE");
    EXPECT_FLOAT_EQ(rich.size(), 20);  // 0.5 x 41 = 20.5, whole units
    EXPECT_EQ(rich.font(), "Fonts/Override");
}

TEST(LocLabel, TextKindWithoutItsTextIsAFatalSetUpError) {
    LocWorld w;
    w.AddManager();
    engine::GameObject& go = w.world.CreateGameObject("Bare", &w.ui->transform());
    // Opened before the component is added, since the error is logged during AddComponent and not
    // at the first frame.
    engine::LogCapture log;
    auto& label = go.AddComponent<UILocLabelText>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not find Text component attached to 'Bare'"));
    label.isTranslated = true;
    label.csvLineNo = 2;
    w.Frame();  // refreshing it again must not crash
    EXPECT_FALSE(label.IsTextInitialised());
}

TEST(LocLabel, ImageAndLinkKindsFollowTheLanguage) {
    ScopedLocale locale("en_US.UTF-8");
    LocWorld w;
    w.Write("CSVs/Loc_Strings.csv",
            "ID\tEnglish\tSpanish\n"
            "Logo\tArt/Logo_en\tArt/Logo_es\n"
            "Link\thttps://example.org/en\t\n");
    w.Write("Art/Logo_en.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    w.AddManager();
    engine::GameObject& logo = w.world.CreateGameObject("Logo", &w.ui->transform());
    auto& image = logo.AddComponent<engine::ui::Image>();
    image.sprite = engine::Sprite(engine::SpritePath("Art/Authored"));
    auto& switcher = logo.AddComponent<LocalisedImageSwitch>();
    switcher.isTranslated = true;
    switcher.csvLineNo = 2;
    engine::GameObject& link = w.world.CreateGameObject("Link", &w.ui->transform());
    auto& opener = link.AddComponent<LocalisedURLOpener>();
    opener.isTranslated = true;
    opener.csvLineNo = 3;
    opener.fallbackUrlToOpen = "https://example.org/";
    w.Frame();

    EXPECT_EQ(image.activeSprite().path, "Art/Logo_en");
    EXPECT_TRUE(switcher.loadedImage);
    EXPECT_EQ(opener.urlToOpen, "https://example.org/en");

    w.manager().SetLanguage(LocLanguages::Spanish);
    // No Spanish art: the authored sprite shows again.
    EXPECT_EQ(image.activeSprite().path, "Art/Authored");
    EXPECT_FALSE(switcher.loadedImage);
    // An empty cell on a link is the authored address.
    EXPECT_EQ(opener.urlToOpen, "https://example.org/");
}

TEST(LocLabel, ACopiedLabelWritesItsOwnTextAndKeepsTheAuthoredSize) {
    ScopedLocale locale("es_ES.UTF-8");
    LocWorld w;
    w.WriteSpanishOverride(0.9f);
    w.AddManager();
    auto& original = w.AddLabel<UILocLabelText>("Row", 2);
    w.Frame();
    // The copy has to be made from a row that is already scaled: 0.9 x 35 is 31.5, cut to 31. From
    // an unscaled row the size checks below would prove nothing.
    ASSERT_EQ(original.textLabel->fontSize(), 31);

    // A list copies a live row (already shown with the override).
    engine::GameObject* copy = w.world.Instantiate(original.gameObject(), &w.ui->transform());
    auto* copied = copy->GetComponent<UILocLabelText>();
    w.Frame();
    copied->SetCSVLineNo(3);
    // The copy must find the Text on its own object; had it kept the original's, the new line
    // would have landed in the original row.
    EXPECT_EQ(copy->GetComponent<engine::ui::Text>()->text(), "¡ábrelo!");
    EXPECT_EQ(original.textLabel->text(), "Hola");
    // Not 0.9 x 31: the copy scales the authored 35 too.
    EXPECT_EQ(copy->GetComponent<engine::ui::Text>()->fontSize(), 31);
    w.manager().SetLanguage(LocLanguages::English);
    // A 31 here would mean that the copy had taken the scaled size for the authored one.
    EXPECT_EQ(copy->GetComponent<engine::ui::Text>()->fontSize(), 35);
}
