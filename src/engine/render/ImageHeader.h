#pragma once
// Picture sizes read from art files without decoding them, so headless runs
// know every sprite's size (for bounds and visibility) at the cost of reading
// a few bytes.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// The largest picture side accepted, in art pixels. Rasterising grows with
// the area (a 16384-pixel square would be a gigabyte of pixels); the game's
// largest backgrounds are a few thousand wide.
constexpr float kMaxArtSide = 8192;

struct ImageHeader {
    float width = 0, height = 0;  // art pixels (SVG user units of the viewBox)
    // Where the art's own origin lies, as a fraction of the picture from its
    // bottom-left corner; unset when the picture has no such origin.
    std::optional<Vec2> originPivot;
    // The picture's extent in SVG user units (the viewBox, or 0 0 width
    // height without one); PNG: its pixels.
    Rect viewBox{};
};

// The root <svg> element's size: width/height (px or unitless), else the
// viewBox's. The origin pivot is the user-space point (0, 0) (the top-left
// corner without a viewBox) when it lies inside the picture. Nothing (with
// `problem` set) when the text has no usable <svg> root.
std::optional<ImageHeader> ReadSvgHeader(std::string_view text, std::string& problem);
// The same SVG text with its root reframed to show only `window` (user
// units, y down as in SVG) at pixelWidth x pixelHeight pixels; nothing when
// the root cannot be found. Lets one large picture be rasterised as strips
// on several threads.
std::optional<std::string> ReframeSvg(std::string_view text, Rect window, int pixelWidth, int pixelHeight);

// The IHDR size of a PNG file's first bytes.
std::optional<ImageHeader> ReadPngHeader(std::string_view bytes, std::string& problem);

}  // namespace engine
