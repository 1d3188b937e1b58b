/*
 * Populate draws the label as one textured quad, and lays out and rasterises again when the cached
 * key no longer matches. The setters just store their value; the comparison at the next Populate
 * finds the change. Layout works in screen pixels, while the quad is placed in canvas units, so
 * sizes are multiplied by the scale on the way in and divided by it on the way out. The preferred
 * sizes build their own layout at scale 1 and leave the cache alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextImage.h"
#include "engine/ui/TextRasteriser.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// Alpha is left out because it is applied when drawing; fading a label with colour tags therefore
// keeps its picture.
std::uint32_t Pack(const Color& c) {
    return (std::uint32_t{c.R8()} << 16) | (std::uint32_t{c.G8()} << 8) | std::uint32_t{c.B8()};
}

int PixelSize(float size, float scale) {
    return std::clamp(static_cast<int>(std::lround(size * scale)), FontLibrary::kMinPixelSize,
                      FontLibrary::kMaxPixelSize);
}

}  // namespace

// With m_keyValid left false, the first Populate of a copy builds its own picture. A new setting
// belongs here, in MakeKey and in KeyMatches; if the key lacks it, changing it leaves the old
// picture on screen.
Text::Text(const Text& other)
    : ComponentT<Text, Graphic>(other),
      m_fontSize(other.m_fontSize),
      m_text(other.m_text),
      m_font(other.m_font),
      m_style(other.m_style),
      m_alignment(other.m_alignment),
      m_horizontal(other.m_horizontal),
      m_vertical(other.m_vertical),
      m_lineSpacing(other.m_lineSpacing),
      m_richText(other.m_richText),
      m_bestFit(other.m_bestFit),
      m_minSize(other.m_minSize),
      m_maxSize(other.m_maxSize) {}

void Text::SetText(std::string text) {
    m_text = std::move(text);
}

void Text::SetFont(std::string fontPath) {
    m_font = fontPath.empty() ? std::string(FontLibrary::kDefaultFont) : std::move(fontPath);
}

void Text::SetFontSize(int size) {
    m_fontSize = static_cast<float>(std::max(0, size));
}

// Keeps the fraction, which the whole-number SetFontSize cannot carry.
void RichText::SetSize(float size) {
    m_fontSize = std::max(0.0f, size);
}

// Null when the world has no UiSystem; the preferred sizes are then 0.
FontLibrary* Text::Fonts() const {
    UiSystem* system = world().GetService<UiSystem>();
    return system ? &system->fonts() : nullptr;
}

TextLayoutInput Text::Input(int pixelSize, float scale, float wrapWidth) const {
    TextLayoutInput in;
    in.text = m_text;
    in.richText = m_richText;
    in.font = m_font;
    in.bold = m_style == FontStyle::Bold || m_style == FontStyle::BoldAndItalic;
    in.italic = m_style == FontStyle::Italic || m_style == FontStyle::BoldAndItalic;
    in.pixelSize = pixelSize;
    // The font size before rounding and clamping: 14.3 at scale 1 gives pixelSize 14 but
    // authoredSize 14.3. It stays the same while best fit tries other pixel sizes.
    in.authoredSize = m_fontSize > 0 ? m_fontSize * scale : static_cast<float>(pixelSize);
    in.wrapWidth = wrapWidth;
    in.lineSpacing = m_lineSpacing;
    in.horizontalAlign = HorizontalPart(m_alignment);
    return in;
}

float Text::preferredWidth() {
    FontLibrary* fonts = Fonts();
    if (!fonts || m_fontSize <= 0) return 0;
    // At scale 1 a pixel equals a canvas unit, so the result needs no conversion. The wrap width 0
    // means lines are not wrapped.
    return TextLayout::Build(*fonts, Input(PixelSize(m_fontSize, 1), 1, 0)).width;
}

float Text::preferredHeight() {
    FontLibrary* fonts = Fonts();
    if (!fonts || m_fontSize <= 0) return 0;
    float wrap = 0;
    if (m_horizontal == HorizontalWrapMode::Wrap) {
        // Held at 1 or more, since a width of 0 would turn wrapping off.
        if (RectTransform* rt = RectTransform::Of(gameObject())) wrap = std::max(1.0f, rt->rect().width);
    }
    return TextLayout::Build(*fonts, Input(PixelSize(m_fontSize, 1), 1, wrap)).height;
}

Text::CacheKey Text::MakeKey(float scale, const Rect& rect) const {
    CacheKey k;
    k.text = m_text;
    k.font = m_font;
    k.fontSize = m_fontSize;
    k.style = m_style;
    k.alignment = m_alignment;
    k.horizontal = m_horizontal;
    k.vertical = m_vertical;
    k.lineSpacing = m_lineSpacing;
    k.richText = m_richText;
    k.bestFit = m_bestFit;
    k.minSize = m_minSize;
    k.maxSize = m_maxSize;
    k.scale = scale;
    k.width = rect.width;
    k.height = rect.height;
    return k;
}

// The colour test relies on hasColorTags from the last layout. That holds because a change of text
// or markup flag fails the match by itself. The strings come last, so a differing number ends the
// comparison before they are read.
bool Text::KeyMatches(float scale, const Rect& rect) const {
    const CacheKey& k = m_key;
    // Compared in place, so an unchanged label copies no text per frame.
    return m_keyValid && k.scale == scale && k.width == rect.width && k.height == rect.height &&
           k.fontSize == m_fontSize && k.style == m_style && k.alignment == m_alignment &&
           k.horizontal == m_horizontal && k.vertical == m_vertical && k.lineSpacing == m_lineSpacing &&
           k.richText == m_richText && k.bestFit == m_bestFit && k.minSize == m_minSize &&
           k.maxSize == m_maxSize && k.tagColour == (m_block.hasColorTags ? Pack(color) : 0u) &&
           k.font == m_font && k.text == m_text;
}

void Text::Layout(FontLibrary& fonts, const CacheKey& key) {
    const float scale = key.scale;
    const float wrap = m_horizontal == HorizontalWrapMode::Wrap ? std::max(1.0f, key.width * scale) : 0;
    const float roomW = key.width * scale, roomH = key.height * scale;
    int size = static_cast<int>(m_fontSize);
    if (m_bestFit) {
        // The largest size whose lines fit the rectangle, words kept whole.
        int lo = std::max(1, std::min(m_minSize, m_maxSize)), hi = std::max(lo, m_maxSize);
        // Room and block are both in pixels, with half a pixel of slack for rounding. Width is
        // tested even when the text does not wrap.
        auto fits = [&](int s) {
            const TextBlock b =
                TextLayout::Build(fonts, Input(PixelSize(static_cast<float>(s), scale), scale, wrap));
            return b.height <= roomH + 0.5f && b.width <= roomW + 0.5f && !b.brokeWord;
        };
        // If no size fits, the smallest one is used.
        int best = lo;
        // Binary search, which relies on a larger size never fitting where a smaller one fails.
        // For 10 to 40 it tries 25 first, then 33 if that fits or 17 if not.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    m_fittedSize = size;
    // Built once more because the search keeps just the size, not the block.
    m_block = TextLayout::Build(fonts, Input(PixelSize(static_cast<float>(size), scale), scale, wrap));
    if (m_vertical == VerticalWrapMode::Truncate && m_block.lines.size() > 1) {
        // Lines that would stick out below are dropped; the first always stays
        // so a label a little too short still reads.
        size_t keep = 1;
        while (keep < m_block.lines.size() &&
               m_block.lines[keep].top + m_block.lines[keep].height <= roomH + 0.5f)
            ++keep;
        if (keep < m_block.lines.size()) {
            m_block.lines.resize(keep);
            m_block.height = m_block.lines.back().top + m_block.lines.back().height;
            float w = 0;
            for (const LaidOutLine& l : m_block.lines) w = std::max(w, l.width);
            // Re-align what is left to the narrower block.
            m_block.width = w;
            for (LaidOutLine& l : m_block.lines) {
                const int h = HorizontalPart(m_alignment);
                const float spare = w - l.width;
                // If the widest line left is 80 and this one is 60, spare is 20: x becomes 10
                // centred or 20 right-aligned. The floor keeps centred lines on whole pixels.
                l.x = h == 1 ? std::floor(spare * 0.5f) : h == 2 ? spare : 0;
            }
        }
    }
    m_lineCount = static_cast<int>(m_block.lines.size());
}

void Text::Populate(UiDrawList& out, const GraphicContext& ctx) {
    if (!ctx.system) return;
    // A scale of 0 or less is replaced by 1, as the sizes below are divided by it.
    const float scale = ctx.canvasScale > 0 ? ctx.canvasScale : 1;
    if (!KeyMatches(scale, ctx.rect)) {
        CacheKey key = MakeKey(scale, ctx.rect);
        Layout(ctx.system->fonts(), key);
        // Set after Layout, which is what finds out whether the text has colour tags.
        if (m_block.hasColorTags) key.tagColour = Pack(color);
        m_image = ctx.system->textRasteriser().Rasterise(m_block, m_font, color);
        m_key = std::move(key);
        // The key counts as valid even if no picture came back, so a failed attempt is not
        // repeated every frame.
        m_keyValid = true;
    }
    if (!m_image) return;

    UiDrawCommand proto;
    proto.source = UiDrawCommand::Source::Text;
    proto.text = m_image;
    proto.color = FinalColor(ctx);
    // A coloured picture already contains its colours; multiplying by the label's colour would
    // apply it twice, so just the alpha is kept.
    if (m_image->coloured) proto.color = {1, 1, 1, proto.color.a};
    if (proto.color.a <= 0) return;
    proto.clipped = ctx.clipped;
    proto.clip = ctx.clip;

    const Rect& r = ctx.rect;
    const float bw = static_cast<float>(m_image->width) / scale,
                bh = static_cast<float>(m_image->height) / scale;
    const int h = HorizontalPart(m_alignment), v = VerticalPart(m_alignment);
    // h counts halves of the spare width: with 40 units spare, the offset is 0, 20 or 40.
    const float x = r.x + (r.width - bw) * 0.5f * static_cast<float>(h);
    // y grows upwards and this is the block's top edge. For a rectangle from 0 to 100 and a block
    // 20 high, the top is at 100, 60 or 20.
    const float top = v == 0 ? r.y + r.height : v == 1 ? r.y + (r.height + bh) * 0.5f : r.y + bh;
    out.Begin(proto).quad = true;
    AddQuad(out, ctx, {x, top - bh, bw, bh}, {0, 0}, {1, 1});
}

}  // namespace engine::ui
