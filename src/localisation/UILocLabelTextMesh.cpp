/*
 * Does for a RichText component what the plain label does for Text: finds it, records its authored
 * font and size, then writes text and swaps fonts on it. The component is looked up at Init or
 * when text is first written, while the font step does nothing until it has been found.
 */
#include "localisation/UILocLabelTextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/TextCase.h"
#include "localisation/FontOverrideScriptable.h"

namespace localisation {

UILocLabelTextMesh::UILocLabelTextMesh(const UILocLabelTextMesh& other)
    : ComponentT(other),
      forceUpperCase(other.forceUpperCase),
      originalFont(other.originalFont),
      originalTextSize(other.originalTextSize),
      m_haveOriginals(other.m_haveOriginals) {}

void UILocLabelTextMesh::Init() {
    textMesh = gameObject().GetComponent<engine::ui::RichText>();
    if (!textMesh) {
        ReportMissingTextComponent();
        return;
    }
    // The record travels with copies, so a copy's Init does not store an override already on show
    // as the authored look.
    if (m_haveOriginals) return;
    m_haveOriginals = true;
    originalFont = textMesh->font();
    originalTextSize = textMesh->size();
}

void UILocLabelTextMesh::SetTextContent(const std::string& text) {
    if (!IsTextInitialised()) Init();
    engine::ui::RichText* label = textMesh.Get();
    if (!label) return;
    label->SetText(forceUpperCase ? engine::ui::TextCase::ToUpperKeepingTags(text, CurrentLocale()) : text);
}

void UILocLabelTextMesh::OverrideFont(const FontOverrideScriptable* fontOverride) {
    engine::ui::RichText* label = textMesh.Get();
    if (!label) return;
    // The rich-text font decides the branch, so an override without one restores the authored
    // look. A size of 22.5 at a factor of 1.5 gives 33.75 and is set as 33.
    if (fontOverride && fontOverride->tmpFont) {
        // Whole units, like the plain kind: the scaled size is truncated.
        label->SetSize(static_cast<float>(static_cast<int>(fontOverride->tmpFontSizePercentage * originalTextSize)));
        label->SetFont(fontOverride->tmpFont.path());
    } else {
        label->SetFont(originalFont);
        label->SetSize(originalTextSize);
    }
}

}  // namespace localisation
