/*
 * Turns a label's table line into shown text through the hooks that each kind of label overrides.
 * Table text reaches the label through Refresh, which looks up the cell, readies the component,
 * sets the font, fills the markers and then hands the text over. SetTextDirectly goes round that
 * path and sets a flag that makes later refreshes stop after the font.
 */
#include "localisation/UILocLabelBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "localisation/LocManager.h"

namespace localisation {

// With "[0]/[1]" and the substitutes "[1]" and "9", the first pass gives "[1]/[1]" and the second
// gives "9/9".
std::string UILocLabelBase::Substitute(std::string text, const std::vector<std::string>& substitutes) {
    for (size_t i = 0; i < substitutes.size(); ++i) {
        const std::string marker = "[" + std::to_string(i) + "]";
        size_t at = 0;
        while ((at = text.find(marker, at)) != std::string::npos) {
            text.replace(at, marker.size(), substitutes[i]);
            // Past the replacement: a substitute holding its own marker must
            // not loop; later markers inside it are still found by later i.
            at += substitutes[i].size();
        }
    }
    return text;
}

void UILocLabelBase::Refresh() {
    if (!isTranslated) return;
    const LocManager* manager = LocManager::Of(world());
    if (!manager) {
        engine::Log::Errorf("No LocManager in this world to localise '{}'", gameObject().name());
        return;
    }
    std::string text;
    if (!manager->Get(csvLineNo, text)) {
        engine::Log::Errorf("Invalid loc text on '{} CSV Line No '{}')", gameObject().name(), csvLineNo);
        return;
    }
    if (text.empty()) text = DefaultText();
    // Init has to come before the font step: the text kinds record their authored font there, and
    // their OverrideFont does nothing without a component.
    if (!IsTextInitialised()) Init();
    OverrideFont(LocManager::GetOverrideFont(world()));
    if (!substituteStrings.empty()) text = Substitute(std::move(text), substituteStrings);
    if (!setDirectly) SetTextContent(text);
}

void UILocLabelBase::OverrideFont(const FontOverrideScriptable* /*fontOverride*/) {}

void UILocLabelBase::SetCSVLineNo(int csvLine) {
    // Cleared before Refresh, which would otherwise leave the directly written text in place.
    setDirectly = false;
    csvLineNo = csvLine;
    Refresh();
}

void UILocLabelBase::SetSubstituteStrings(std::vector<std::string> substitutes, bool refreshText) {
    substituteStrings = std::move(substitutes);
    if (refreshText) Refresh();
}

void UILocLabelBase::SetTextDirectly(const std::string& text) {
    SetTextContent(text);
    setDirectly = true;
}

std::string_view UILocLabelBase::CurrentLocale() const {
    const LocManager* manager = LocManager::Of(world());
    return LanguageLocale(manager ? manager->currentLanguage : LocLanguages::English);
}

void UILocLabelBase::ReportMissingTextComponent() const {
    engine::Log::Errorf("Could not find Text component attached to '{}'", gameObject().name());
}

void UILocLabelBase::Awake() {
    if (!IsTextInitialised()) Init();
}

void UILocLabelBase::Start() { Refresh(); }

}  // namespace localisation
