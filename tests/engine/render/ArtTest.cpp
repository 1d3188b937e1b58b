// Art lookup without decoding: SVG and PNG sizes, pivots from the art's
// origin, resource paths that must stay in the asset folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/SpriteLoader.h"

using namespace engine;
using rendertest::TempAssets;

namespace {

// Checks how art is measured from its header text or bytes alone, and how SpriteLoader turns a
// path, a pixel region, a pivot and a scale into sizes and texture coordinates. The header tests
// feed strings straight to the readers, while the loader tests write small files into a temporary
// asset folder. Reading headers ahead must not hide later changes on disk, and paths that can't be
// used must fail on each call but be logged just once.
struct SvgCase {
    const char* text;
    float width, height;
    std::optional<Vec2> pivot;
};

TEST(ArtTest, SvgHeaderSizesAndPivots) {
    // The pivot is where the viewBox origin falls, as a share of the picture, with y counted from
    // the bottom. For "-25 -40 100 40" that is x = 25 / 100 = 0.25 and y = 1 - 40 / 40 = 0, and a
    // width of 50 gives a height of 50 * 40 / 100 = 20. For "10 10 80 60" x would be -0.125,
    // outside the picture, so there is no pivot.
    const SvgCase cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-52 -46 104 92" width="104" height="92">)", 104,
         92, Vec2{0.5f, 0.5f}},
        // Top edge centre: the walking surface of a platform.
        {R"(<svg viewBox="-64 0 128 64" width="128" height="64"></svg>)", 128, 64, Vec2{0.5f, 1}},
        // A viewBox from (0, 0): the top-left corner (backgrounds).
        {R"(<svg viewBox="0 0 2560 720" width="2560" height="720"/>)", 2560, 720, Vec2{0, 1}},
        // Only a viewBox; commas; a bottom-right origin; prolog, comment and doctype first.
        {R"(<?xml version="1.0"?><!-- art --><!DOCTYPE svg><svg viewBox="-40,-20,40,20">)", 40, 20,
         Vec2{1, 0}},
        // "px" units; no viewBox: the origin is the top-left corner.
        {"<svg width='30px' height=\"10px\">", 30, 10, Vec2{0, 1}},
        // One side given: the viewBox keeps the aspect ratio.
        {R"(<svg width="50" viewBox="-25 -40 100 40">)", 50, 20, Vec2{0.25f, 0}},
        // Non-pixel units fall back to the viewBox; an origin outside the picture is no pivot.
        {R"(<svg width="100%" height="10mm" viewBox="10 10 80 60">)", 80, 60, std::nullopt},
        // Quoted '>' inside an attribute does not end the tag.
        {R"(<svg data-x="a>b" width="8" height="4" viewBox="-4 -2 8 4">)", 8, 4, Vec2{0.5f, 0.5f}},
    };
    for (const SvgCase& c : cases) {
        std::string problem;
        auto h = ReadSvgHeader(c.text, problem);
        ASSERT_TRUE(h.has_value()) << c.text << ": " << problem;
        EXPECT_FLOAT_EQ(h->width, c.width) << c.text;
        EXPECT_FLOAT_EQ(h->height, c.height) << c.text;
        // Compared before the values, so a row without a pivot fails when one is reported and
        // neither side is dereferenced empty.
        ASSERT_EQ(h->originPivot.has_value(), c.pivot.has_value()) << c.text;
        if (c.pivot) {
            EXPECT_FLOAT_EQ(h->originPivot->x, c.pivot->x) << c.text;
            EXPECT_FLOAT_EQ(h->originPivot->y, c.pivot->y) << c.text;
        }
    }
}

TEST(ArtTest, SvgHeaderRefusesWhatIsNotUsable) {
    // The nan row matters because nan is neither below nor equal to zero, so a plain test for
    // sizes <= 0 would let it through.
    const char* bad[] = {
        "",
        "plain text",
        "<html><svg width=\"1\" height=\"1\"></svg></html>",  // the root must be <svg>
        "<svg width=\"10\" height=\"10\"",                    // unterminated tag
        "<svg>",                                              // no size at all
        "<svg width=\"-4\" height=\"4\">",
        "<svg viewBox=\"0 0 0 10\">",
        "<svg viewBox=\"0 0 nan 10\" width=\"nan\">",
        "<!-- never closed <svg width=\"1\" height=\"1\">",
    };
    for (const char* text : bad) {
        // Fresh for each row, so a message found below must come from this call and not from an
        // earlier one.
        std::string problem;
        EXPECT_FALSE(ReadSvgHeader(text, problem).has_value()) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
}

TEST(ArtTest, ReframingAnSvgShowsAWindowOfIt) {
    const std::string svg =
        R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" width="200" )"
        R"(height="100" preserveAspectRatio="xMinYMin" id="root"><rect width="10" height="10"/></svg>)";
    // Shows the right-hand part of a 200 x 100 picture, from x = 50 to 150, as an image of 64 x
    // 64.
    auto framed = ReframeSvg(svg, {50, 0, 100, 100}, 64, 64);
    ASSERT_TRUE(framed);
    std::string problem;
    // The result is read back with the same header reader the loader tests rely on, so it must
    // still be a well-formed root tag.
    auto header = ReadSvgHeader(*framed, problem);
    ASSERT_TRUE(header) << problem;
    EXPECT_EQ(header->width, 64);
    EXPECT_EQ(header->height, 64);
    EXPECT_EQ(header->viewBox.x, 50);
    EXPECT_EQ(header->viewBox.width, 100);
    EXPECT_NE(framed->find(R"(id="root")"), std::string::npos) << "other attributes are kept";
    // With "none" the window fills the new size exactly. The old value must be replaced, as the
    // same attribute twice in one tag isn't valid XML.
    EXPECT_NE(framed->find(R"(preserveAspectRatio="none")"), std::string::npos);
    EXPECT_EQ(framed->find("xMinYMin"), std::string::npos);
    EXPECT_NE(framed->find(R"(<rect width="10" height="10"/></svg>)"), std::string::npos)
        << "content untouched";

    auto selfClosing = ReframeSvg(R"(<svg width="8" height="8"/>)", {0, 0, 4, 8}, 4, 8);
    ASSERT_TRUE(selfClosing);
    // The rewritten tag has to keep its own slash; with a plain ">" the root element would never
    // be closed.
    EXPECT_TRUE(selfClosing->ends_with("/>"));
    EXPECT_FALSE(ReframeSvg("<html/>", {0, 0, 1, 1}, 1, 1));
    // A window with no width can't be scaled to any size.
    EXPECT_FALSE(ReframeSvg(svg, {0, 0, 0, 1}, 1, 1));
}

TEST(ArtTest, PngHeader) {
    // The length of 24 is given because the data contains zero bytes, at which a plain C string
    // would end. Signature, chunk length and "IHDR" take 16 bytes, then width and height follow
    // with 4 each, highest byte first: 0x0102 is 258 and 0x30 is 48.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x02\0\0\0\x30", 24);
    std::string problem;
    auto h = ReadPngHeader(png, problem);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->width, 258);
    EXPECT_EQ(h->height, 48);
    // 20 bytes end right after the width, so the height is missing.
    EXPECT_FALSE(ReadPngHeader(png.substr(0, 20), problem));
    std::string zero = png;
    // Bytes 16 to 19 hold the width; clearing the two that aren't zero leaves a width of 0.
    zero[19] = 0;
    zero[18] = 0;
    EXPECT_FALSE(ReadPngHeader(zero, problem)) << "a zero width";
    // Long enough, but without the signature.
    EXPECT_FALSE(ReadPngHeader(std::string(24, 'x'), problem));
}

TEST(ArtTest, SpritesResolveToWorldSizePivotAndRegion) {
    TempAssets assets;
    // The last two numbers put the origin at (52, 46), the middle of the picture, which gives the
    // pivot (0.5, 0.5) below.
    assets.Write("Art/head.svg", rendertest::SolidSvg(104, 92, "#fff", 52, 46));
    SpriteLoader loader(assets.root());

    Sprite head{"Art/head"};
    ResolvedSprite r;
    ASSERT_TRUE(loader.Resolve(head, r));
    // Without a scale of its own, a sprite counts 128 pixels to one world unit.
    EXPECT_FLOAT_EQ(r.size.x, 104.0f / 128);
    EXPECT_FLOAT_EQ(r.size.y, 92.0f / 128);
    EXPECT_FLOAT_EQ(r.pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(r.pivot.y, 0.5f);

    // The same art with an extension finds the same file; an explicit pivot
    // and pixels per unit win.
    Sprite region{"Art/head.svg", {52, 0, 52, 46}, Vec2{0, 0}, 52};
    ASSERT_TRUE(loader.Resolve(region, r));
    // The region is 52 pixels wide at 52 pixels per unit, so 1 unit. It starts at pixel 52 of 104,
    // hence u from 0.5 to 1.
    EXPECT_FLOAT_EQ(r.size.x, 1);
    EXPECT_FLOAT_EQ(r.size.y, 46.0f / 52);
    EXPECT_FLOAT_EQ(r.u0, 0.5f);
    EXPECT_FLOAT_EQ(r.u1, 1);
    EXPECT_FLOAT_EQ(r.v0, 0);
    // v is counted from the top edge: the region covers rows 0 to 46 of 92.
    EXPECT_FLOAT_EQ(r.v1, 0.5f);
    EXPECT_FLOAT_EQ(r.pivot.x, 0);

    // A region partly outside is clipped; one wholly outside shows nothing.
    ASSERT_TRUE(loader.Resolve(Sprite{"Art/head", {100, 80, 50, 50}}, r));
    // The region asks for x = 100 to 150, but the picture ends at 104, so 4 pixels are left.
    EXPECT_FLOAT_EQ(r.size.x, 4.0f / 128);
    EXPECT_FALSE(loader.Resolve(Sprite{"Art/head", {200, 0, 10, 10}}, r));
}

TEST(ArtTest, HeadersReadAheadGiveWayToFilesChangedSince) {
    TempAssets assets;
    assets.Write("Art/kept.svg", rendertest::SolidSvg(104, 92, "#fff", 52, 46));
    assets.Write("Art/redrawn.svg", rendertest::SolidSvg(10, 10, "#fff"));
    assets.Write("Art/gone.svg", rendertest::SolidSvg(10, 10, "#fff"));
    SpriteLoader loader(assets.root());
    // The reading goes on while this thread continues, so the test has to wait for it. Changing
    // the files earlier could let the new contents be read ahead, and nothing stale would be left
    // to detect.
    loader.PrefetchHeaders();
    // Gives up after 5000 rounds of at least 1 ms, so a prefetch that never ends fails the test
    // and doesn't hang it.
    for (int i = 0; i < 5000 && !loader.headersPrefetched(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(loader.headersPrefetched());

    // The size on record is now 10 x 10 while the file says 300 x 20.
    assets.Write("Art/redrawn.svg", rendertest::SolidSvg(300, 20, "#fff"));
    std::filesystem::remove(assets.root() / "Art/gone.svg");
    LogCapture log;
    const ArtImage* kept = loader.Find("Art/kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->width, 104);
    EXPECT_EQ(kept->height, 92);
    EXPECT_FLOAT_EQ(kept->pivot.x, 0.5f);
    const ArtImage* redrawn = loader.Find("Art/redrawn");
    ASSERT_NE(redrawn, nullptr);
    // The header read ahead would have answered 10 here.
    EXPECT_EQ(redrawn->width, 300);
    EXPECT_EQ(redrawn->height, 20);
    // A header read ahead must not stand in for a file that no longer exists.
    EXPECT_EQ(loader.Find("Art/gone"), nullptr);
}

TEST(ArtTest, BadPathsAreRefusedAndLoggedOnce) {
    TempAssets assets;
    assets.Write("Art/broken.svg", "<svg>");
    assets.Write("secret.svg", rendertest::SolidSvg(4, 4, "#000"));
    // Rooted one folder below the files, so "../secret" names a file that does exist. It has to be
    // refused for leaving the root, not for being missing.
    SpriteLoader loader(assets.root() / "sub");
    LogCapture log;
    ResolvedSprite r;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(loader.Resolve(Sprite{"../secret"}, r));
        EXPECT_FALSE(loader.Resolve(Sprite{"/etc/passwd"}, r));
        EXPECT_FALSE(loader.Resolve(Sprite{"Art\\x"}, r));
        EXPECT_FALSE(loader.Resolve(Sprite{"Art/missing"}, r));
        EXPECT_FALSE(loader.Resolve(Sprite{""}, r));
    }
    // Five paths in three rounds make 15 failed calls but four lines, so repeats are silent and
    // one of the five paths fails without a line.
    EXPECT_EQ(log.Count(LogLevel::Error), 4) << "one line per bad path, not per frame";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "must stay inside the asset folder"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Art/missing"));

    // A loader with the proper root finds broken.svg, so this failure comes from its contents: the
    // tag has no size to read.
    SpriteLoader real(assets.root());
    EXPECT_FALSE(real.Resolve(Sprite{"Art/broken"}, r));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "neither a pixel width/height nor a viewBox"));
}

}  // namespace
