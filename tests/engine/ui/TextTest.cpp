// UI text: Unicode upper-casing, measurement and wrapping of accented text,
// markup, best fit, and the picture cache.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "engine/ui/TextImage.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace {

using namespace uitest;

// One row of the case table: the input, the language whose rules apply, and the exact UTF-8 text
// expected back.
struct CaseExample {
    const char* text;
    const char* locale;
    const char* upper;
};

// The same word appears under "tr" and "en" because the locale alone must change the result. The
// Turkish row also grows in bytes, from 8 to 9, since the dotted capital takes two bytes where the
// small letter took one, so a conversion written over the input buffer would not have room.
TEST(TextCase, UpperCasingUsesFullUnicodeCaseMapping) {
    const CaseExample cases[] = {
        {"ñandú", "es", "ÑANDÚ"},       {"¿qué tal, señor? ¡vámonos!", "es", "¿QUÉ TAL, SEÑOR? ¡VÁMONOS!"},
        {"pingüino", "es", "PINGÜINO"}, {"straße", "en", "STRASSE"},  // one letter becomes two
        {"istanbul", "tr", "İSTANBUL"},                               // the language's own rules
        {"istanbul", "en", "ISTANBUL"}, {"", "es", ""},
    };
    // The input is streamed into the message so that a failure names its row; EXPECT lets the
    // remaining rows run.
    for (const CaseExample& c : cases) EXPECT_EQ(TextCase::ToUpper(c.text, c.locale), c.upper) << c.text;
}

// Covers input that is not plain text. Tag names and attribute values must come through unchanged
// while the letters around them are raised. A byte that does not form a character becomes U+FFFD,
// the three bytes EF BF BD, and its neighbours are kept: the z after the lone C3 still becomes Z.
TEST(TextCase, MarkupSurvivesAndBrokenBytesAreReplaced) {
    EXPECT_EQ(TextCase::ToUpperKeepingTags("<color=#ff8800>ñu</color> <b>sí</b>", "es"),
              "<color=#ff8800>ÑU</color> <b>SÍ</b>");
    // A '<' that starts no tag is ordinary text, so it must not shield the b behind it from
    // upper-casing.
    EXPECT_EQ(TextCase::ToUpperKeepingTags("a < b", "es"), "A < B");
    // A truncated two-byte letter in the middle of a table cell.
    EXPECT_EQ(TextCase::ToUpper("a\xC3z", "es"), "A\xEF\xBF\xBDZ");
    // FF cannot occur in UTF-8 at all, so that one byte gives one replacement character.
    EXPECT_EQ(Utf8::Sanitise("ok\xFF"), "ok\xEF\xBF\xBD");
    // C0 is not a valid first byte and AF cannot stand alone, so each is replaced separately: two
    // bytes in, two replacement characters out.
    EXPECT_EQ(Utf8::Sanitise("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // an overlong '/'
    EXPECT_TRUE(Utf8::IsValid("ñandú ¿¡"));
    // Length counts code points: the word is 7 bytes long, as ñ and ú take two each, but has 5
    // letters.
    EXPECT_EQ(Utf8::Length("ñandú"), 5u);
}

// Google Test builds a new fixture object for each test, so each one starts with its own
// FontLibrary over the test assets.
struct Fonts : testing::Test {
    FontLibrary fonts{testsupport::AssetDir()};
};

TEST_F(Fonts, TheBundledFontHasEverySpanishGlyph) {
    TTF_Font* f = fonts.Get(FontLibrary::kDefaultFont, false, false, 24);
    // ASSERT stops the test here, because the loop below hands this pointer straight to SDL_ttf.
    ASSERT_NE(f, nullptr);
    std::string glyphs = "¿¡ñÑáéíóúÁÉÍÓÚüÜ€ºª«»";
    size_t pos = 0;
    while (pos < glyphs.size()) {
        // Next returns the code point at pos and moves pos past it, by two bytes for ñ and three
        // for €. The loop depends on that advance to reach the end.
        const char32_t cp = Utf8::Next(glyphs, pos);
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
    EXPECT_NE(fonts.Get(FontLibrary::kDefaultFont, true, false, 24), f);  // the bold face
}

TEST_F(Fonts, AccentedTextMeasuresByCharactersNotBytes) {
    const float one = TextLayout::MeasureLine(fonts, "ñ", "", 32).x;
    const float ten = TextLayout::MeasureLine(fonts, "ññññññññññ", "", 32).x;
    // Rules out a width of zero, with which the next check would pass as 0 against 10 * 0.
    ASSERT_GT(one, 5.0f);
    EXPECT_NEAR(ten, 10 * one, 2.0f);
    // This pair separates characters from bytes: ÁÉÍÓÚ is ten bytes and AEIOU five, yet both must
    // come out about equally wide. The ratio of ten to one above would hold for either way of
    // counting.
    const Vec2 accented = TextLayout::MeasureLine(fonts, "ÁÉÍÓÚ", "", 32);
    const Vec2 plain = TextLayout::MeasureLine(fonts, "AEIOU", "", 32);
    EXPECT_NEAR(accented.x, plain.x, 2.0f);  // the accents sit above, they take no width
    EXPECT_EQ(accented.y, plain.y);          // and the line height leaves room for them
}

// Wrapping is checked by putting the text together again: runs are joined into lines and lines
// into the whole, which must equal the input. The width limit and the trimmed line ends are
// checked on the way.
TEST_F(Fonts, WrappingBreaksAtSpacesAndKeepsEveryCharacter) {
    TextLayoutInput in;
    in.text = "¿Dónde está el baño, señor? ¡Allí, junto al ñandú!";
    in.pixelSize = 24;
    in.authoredSize = 24;
    in.wrapWidth = 180;
    const TextBlock block = TextLayout::Build(fonts, in);
    // At least three lines are needed, or the checks below would say little about wrapping.
    ASSERT_GT(block.lines.size(), 2u);
    std::string joined;
    for (const LaidOutLine& line : block.lines) {
        EXPECT_LE(line.width, 180.0f);
        std::string text;
        for (const LaidOutRun& run : line.runs) text += run.text;
        // The space at a break belongs to neither line, so no line may start or end with one.
        EXPECT_NE(text.front(), ' ');
        EXPECT_NE(text.back(), ' ');
        // Puts back the single space that each break took out. A lost or doubled character
        // anywhere would then show up in the comparison with in.text.
        joined += (joined.empty() ? "" : " ") + text;
    }
    EXPECT_EQ(joined, in.text);
    EXPECT_FALSE(block.brokeWord);

    // A word longer than a line is cut between characters, never inside one.
    in.text = "ñññññññññññññññññññññññññññññ";
    // The same input is used again with only its text changed, so the 180 wrap width still applies
    // to a word that has no space to break at.
    const TextBlock cut = TextLayout::Build(fonts, in);
    EXPECT_TRUE(cut.brokeWord);
    for (const LaidOutLine& line : cut.lines) {
        EXPECT_LE(line.width, 180.0f);
        // ñ is the byte pair C3 B1. A cut between the two would leave one line ending and the next
        // beginning with invalid UTF-8.
        EXPECT_TRUE(Utf8::IsValid(line.runs.at(0).text));
    }
}

// Each change of style starts a new run: plain a, bold b, bold red c, d at size 30, the plain
// space, italic e. Nested tags add up, so c is both bold and red, and the closing </I> shows that
// tag names match in either case.
TEST(RichText, TagsMakeRunsAndAnythingElseStaysText) {
    const std::vector<TextRun> runs =
        RichTextParser::Parse("a<b>b<color=#FF0000>c</color></b><size=30>d</size> <i>e</I>");
    // The lines below index up to 5, so a wrong count has to stop the test here.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_TRUE(runs[1].bold && !runs[1].color);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_TRUE(runs[2].bold && runs[2].color == (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[3].size, 30.0f);
    EXPECT_EQ(runs[4].text, " ");
    EXPECT_TRUE(runs[5].italic);
    EXPECT_EQ(runs[5].text, "e");
    // Unknown tags and unmatched closers are shown as written.
    const std::vector<TextRun> tail = RichTextParser::Parse("<x>f</b> <color=nope>g");
    // One run shows that rejected markup does not even split the text. The three rejects differ:
    // an unknown tag, a closer with nothing open, and a colour that cannot be read.
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_EQ(tail[0].text, "<x>f</b> <color=nope>g");
    // With false as the second argument markup is off, and even a known tag stays in the text.
    EXPECT_EQ(RichTextParser::Parse("<b>x", false).at(0).text, "<b>x");
}

// A canvas with one 300x60 label at its centre. The members are initialised in the order written
// and each uses the one before it, so w, canvas, go and text must keep this order.
struct Label {
    UiWorld w;
    GameObject& canvas = w.Canvas();
    GameObject& go = w.Rect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
    Text& text = go.AddComponent<Text>();
    UiDrawList list;
    // A running total for the whole UI system. The tests compare it from one draw to the next, and
    // this label is the only text in the world.
    std::uint64_t Rasterised() const { return w.ui->textRasteriser().rasterisedCount(); }
    void Draw() { w.ui->BuildDrawList(list); }
};

// Follows the rasteriser's total through a series of changes. It may rise by one for a new text,
// font, size or screen scale, and must stand still for repeated draws and colour changes.
TEST(TextLabel, AnUnchangedLabelIsNeverRasterisedAgain) {
    Label l;
    l.text.SetText("¡Hola, ñandú!");
    l.text.SetFontSize(28);
    // Two setters ran before this draw, yet they cost one rasterisation together, because the work
    // waits until the draw list is built.
    l.Draw();
    EXPECT_EQ(l.Rasterised(), 1u);
    ASSERT_TRUE(l.text.image());
    for (int i = 0; i < 10; ++i) l.Draw();
    EXPECT_EQ(l.Rasterised(), 1u);
    // Colour and fades are applied when drawing, not rasterised.
    l.text.color = {1, 0, 0, 0.5f};
    l.Draw();
    EXPECT_EQ(l.Rasterised(), 1u);
    // What changes the pixels does rasterise, once.
    l.text.SetText("¡Adiós!");
    l.Draw();
    l.Draw();
    EXPECT_EQ(l.Rasterised(), 2u);
    l.text.SetFont("Fonts/DejaVuSans-Bold");
    l.Draw();
    EXPECT_EQ(l.Rasterised(), 3u);
    l.text.SetFontSize(20);
    l.Draw();
    EXPECT_EQ(l.Rasterised(), 4u);
    // The height is read before the screen changes, since the next draw replaces the picture.
    const int height = l.text.image()->height;
    l.w.ui->SetScreenSize(Vec2{1920, 1080});  // drawn larger: rasterised at the new size, stays sharp
    l.Draw();
    EXPECT_EQ(l.Rasterised(), 5u);
    // 1920 / 1280 and 1080 / 720 are both 1.5, so the scale is the same whichever side the canvas
    // follows. Two pixels cover rounding.
    EXPECT_NEAR(l.text.image()->height, height * 1.5, 2.0);
}

TEST(TextLabel, BestFitPicksTheLargestSizeThatFitsAndTruncationKeepsTheFirstLine) {
    Label l;
    l.text.SetText("Un texto bastante largo que no cabe");
    l.text.SetResizeTextForBestFit(true);
    l.text.SetResizeTextMinSize(8);
    l.text.SetResizeTextMaxSize(60);
    l.text.SetFontSize(60);
    l.Draw();
    const int fitted = l.text.fittedSize();
    // Strictly between the limits: a result of 8 or 60 could be a bound taken over without any
    // search.
    EXPECT_GT(fitted, 8);
    EXPECT_LT(fitted, 60);
    // One size larger would not fit the 300x60 rectangle.
    FontLibrary& fonts = l.w.ui->fonts();
    // Repeats the layout by hand one size up, with the label's own text and width, to prove that
    // the fitted size is the largest and not just one that fits.
    TextLayoutInput in;
    in.text = l.text.text();
    in.pixelSize = fitted + 1;
    in.authoredSize = 60;
    in.wrapWidth = 300;
    const TextBlock bigger = TextLayout::Build(fonts, in);
    // Either overflow counts as not fitting: taller than the 60 unit box, with half a unit of
    // slack, or a word that had to be cut to stay within 300.
    EXPECT_TRUE(bigger.height > 60.5f || bigger.brokeWord);

    // Without best fit, lines below the rectangle are dropped, but never the first.
    l.text.SetResizeTextForBestFit(false);
    l.text.SetFontSize(40);
    l.Draw();
    EXPECT_EQ(l.text.lineCount(), 1);
    // A height of 10 is less than one line at size 40, and the line must still be drawn.
    RectTransform::Of(l.go)->SetSizeDelta({300, 10});
    l.Draw();
    EXPECT_EQ(l.text.lineCount(), 1);
}

TEST(TextLabel, PreferredSizeFollowsTheTextAndAMissingFontFallsBack) {
    Label l;
    l.text.SetFontSize(30);
    l.text.SetText("Ñandú");
    const float w1 = l.text.preferredWidth();
    l.text.SetText("Ñandú Ñandú");
    const float w2 = l.text.preferredWidth();
    EXPECT_GT(w1, 40.0f);
    // More than double, because the longer text also holds a space.
    EXPECT_GT(w2, 2 * w1);
    l.text.SetText("<b>Ñandú</b>");
    EXPECT_GT(l.text.preferredWidth(), w1);  // bold is wider
    // Set up before the font changes, so that the errors they log are captured.
    LogCapture log;
    l.text.SetText("Ñandú");
    l.text.SetFont("Fonts/NotThere");
    // w1 was measured with the label's initial font, so an equal width shows that the missing font
    // was replaced by that one.
    EXPECT_NEAR(l.text.preferredWidth(), w1, 0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Font 'Fonts/NotThere' not found"));
    // A name that climbs out of the asset folder gets its own error, and the label falls back in
    // the same way.
    l.text.SetFont("../../etc/passwd");
    EXPECT_NEAR(l.text.preferredWidth(), w1, 0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
}

}  // namespace
