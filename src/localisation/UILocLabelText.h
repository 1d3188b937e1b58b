#pragma once
// A localised plain UI text: shows its line on the Text component of the same
// object, in capitals when forceUpperCase is set (full Unicode case mapping
// of the current language, so "¡Ábrelo!" becomes "¡ÁBRELO!"). The authored
// font and size are remembered at Init; a language with a font override
// swaps the font and scales the size, any other gets them back.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "localisation/UILocLabelBase.h"

namespace localisation {

class UILocLabelText : public engine::ComponentT<UILocLabelText, UILocLabelBase> {
    HOPRUN_COMPONENT("UILocLabelText")

public:
    UILocLabelText() = default;
    // A copy finds its own text component at Init, but keeps the authored
    // font and size: its text component may already show an override.
    UILocLabelText(const UILocLabelText& other);

    engine::Handle<engine::ui::Text> textLabel;
    bool forceUpperCase = false;
    std::string originalFont;
    std::int32_t originalTextSize = 0;

    bool IsTextInitialised() const override { return static_cast<bool>(textLabel); }
    void Init() override;
    void SetTextContent(const std::string& text) override;
    void OverrideFont(const FontOverrideScriptable* fontOverride) override;

private:
    bool m_haveOriginals = false;
};

}  // namespace localisation
