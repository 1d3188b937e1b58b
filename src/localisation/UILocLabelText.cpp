/*
 * Shows a label's text on the plain Text component beside it, upper-cased on request, and switches
 * that component between its authored font and a language's override. Init finds the component and
 * records the authored look once; OverrideFont works from that record, so it must run after Init.
 */
#include "localisation/UILocLabelText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/TextCase.h"
#include "localisation/FontOverrideScriptable.h"

namespace localisation {

UILocLabelText::UILocLabelText(const UILocLabelText& other)
    : ComponentT(other),
      forceUpperCase(other.forceUpperCase),
      originalFont(other.originalFont),
      originalTextSize(other.originalTextSize),
      m_haveOriginals(other.m_haveOriginals) {}

void UILocLabelText::Init() {
    textLabel = gameObject().GetComponent<engine::ui::Text>();
    if (!textLabel) {
        ReportMissingTextComponent();
        return;
    }
    // A copied label arrives with the record already made; reading the component again could take
    // an override for the authored font.
    if (m_haveOriginals) return;
    m_haveOriginals = true;
    originalFont = textLabel->font();
    originalTextSize = textLabel->fontSize();
}

void UILocLabelText::SetTextContent(const std::string& text) {
    if (!IsTextInitialised()) Init();
    engine::ui::Text* label = textLabel.Get();
    if (!label) return;
    if (!forceUpperCase) {
        label->SetText(text);
        return;
    }
    const std::string_view locale = CurrentLocale();
    label->SetText(label->supportRichText() ? engine::ui::TextCase::ToUpperKeepingTags(text, locale)
                                            : engine::ui::TextCase::ToUpper(text, locale));
}

void UILocLabelText::OverrideFont(const FontOverrideScriptable* fontOverride) {
    engine::ui::Text* label = textLabel.Get();
    if (!label) return;
    if (fontOverride && fontOverride->font) {
        label->SetFont(fontOverride->font.path());
        // Scaled from the authored size, so repeated refreshes do not compound: 30 at a factor of
        // 0.75 gives 22.5, cut to 22.
        label->SetFontSize(static_cast<int>(fontOverride->fontSizePercentage * static_cast<float>(originalTextSize)));
    } else {
        label->SetFont(originalFont);
        label->SetFontSize(originalTextSize);
    }
}


}  // namespace localisation
