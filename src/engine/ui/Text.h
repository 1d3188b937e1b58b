#pragma once
// A label: UTF-8 text drawn with SDL_ttf inside the object's rectangle.
//
// Settings: font (resource path, the bundled DejaVu Sans by default), size in
// canvas units, style, colour, alignment in the rectangle, wrapping (Wrap
// breaks lines at the rectangle's width; Overflow keeps one line per '\n'),
// vertical overflow (Truncate drops lines that do not fit), line spacing,
// best fit (the largest size in resizeTextMinSize..resizeTextMaxSize that
// fits the rectangle), and rich text markup (RichTextParser.h).
//
// Font and size may change at run time (language overrides). Text is laid
// out at the size it appears on screen (font size x canvas scale), so it
// stays sharp in any window. The picture is cached: drawing a label whose
// text, settings, size on screen and colour tags have not changed costs no
// layout and no rasterisation; colour and alpha changes of the label itself
// cost nothing either.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

struct TextImage;

class Text : public ComponentT<Text, Graphic> {
    HOPRUN_COMPONENT("Text")
    Text() = default;
    // A copy has the settings; its cache starts empty.
    Text(const Text& other);

    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    const std::string& font() const { return m_font; }
    // "" or a path that names no font draws with the default font (logged once).
    void SetFont(std::string fontPath);
    void SetFontPath(AssetRef<FontAsset> path) { SetFont(path.path()); }
    int fontSize() const { return static_cast<int>(m_fontSize); }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return m_style; }
    void SetFontStyle(FontStyle style) { m_style = style; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { m_alignment = a; }
    HorizontalWrapMode horizontalOverflow() const { return m_horizontal; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { m_horizontal = m; }
    VerticalWrapMode verticalOverflow() const { return m_vertical; }
    void SetVerticalOverflow(VerticalWrapMode m) { m_vertical = m; }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s) { m_lineSpacing = s; }
    bool supportRichText() const { return m_richText; }
    void SetSupportRichText(bool on) { m_richText = on; }
    bool resizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool on) { m_bestFit = on; }
    int resizeTextMinSize() const { return m_minSize; }
    void SetResizeTextMinSize(int s) { m_minSize = s; }
    int resizeTextMaxSize() const { return m_maxSize; }
    void SetResizeTextMaxSize(int s) { m_maxSize = s; }

    // Size of the text at its font size, in canvas units: one line per '\n'
    // (width), and wrapped at the rectangle's width when wrapping (height).
    float preferredWidth();
    float preferredHeight();
    // The size best fit chose at the last layout (the font size otherwise).
    int fittedSize() const { return m_fittedSize; }
    // Lines shown at the last layout.
    int lineCount() const { return m_lineCount; }

    // The picture drawn at the last frame (tests and tools).
    const std::shared_ptr<const TextImage>& image() const { return m_image; }

    void Populate(UiDrawList& out, const GraphicContext& ctx) override;

protected:
    float m_fontSize = 14;

private:
    struct CacheKey {
        std::string text, font;
        float fontSize = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        float lineSpacing = 1;
        bool richText = true, bestFit = false;
        int minSize = 0, maxSize = 0;
        float scale = 0;
        float width = 0, height = 0;  // rectangle, canvas units
        std::uint32_t tagColour = 0;  // base colour, only when colour tags bake it in
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey MakeKey(float scale, const Rect& rect) const;
    bool KeyMatches(float scale, const Rect& rect) const;
    TextLayoutInput Input(int pixelSize, float scale, float wrapWidth) const;
    FontLibrary* Fonts() const;
    // Lays out (best fit, truncation) for the key; fills m_block.
    void Layout(FontLibrary& fonts, const CacheKey& key);

    std::string m_text;
    std::string m_font{FontLibrary::kDefaultFont};
    FontStyle m_style = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_vertical = VerticalWrapMode::Truncate;
    float m_lineSpacing = 1;
    bool m_richText = true;
    bool m_bestFit = false;
    int m_minSize = 10;
    int m_maxSize = 40;

    CacheKey m_key;
    bool m_keyValid = false;
    TextBlock m_block;
    std::shared_ptr<const TextImage> m_image;
    int m_fittedSize = 14;
    int m_lineCount = 0;
};

// A text label with markup always on and a fractional size, for the
// localised rich-text labels.
class RichText : public ComponentT<RichText, Text> {
    HOPRUN_COMPONENT("RichText")
    RichText() { SetSupportRichText(true); }
    float size() const { return m_fontSize; }
    void SetSize(float size);
};

}  // namespace engine::ui
