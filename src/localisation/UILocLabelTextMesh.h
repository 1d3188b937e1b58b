#pragma once
// A localised rich-text label: as UILocLabelText, on the RichText component
// of the same object (markup tags survive upper-casing), with a fractional
// size and the override's rich-text font.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "localisation/UILocLabelBase.h"

namespace localisation {

class UILocLabelTextMesh : public engine::ComponentT<UILocLabelTextMesh, UILocLabelBase> {
    HOPRUN_COMPONENT("UILocLabelTextMesh")

public:
    UILocLabelTextMesh() = default;
    // A copy finds its own text component at Init, but keeps the authored
    // font and size: its text component may already show an override.
    UILocLabelTextMesh(const UILocLabelTextMesh& other);

    engine::Handle<engine::ui::RichText> textMesh;
    bool forceUpperCase = false;
    std::string originalFont;
    float originalTextSize = 0;

    bool IsTextInitialised() const override { return static_cast<bool>(textMesh); }
    void Init() override;
    void SetTextContent(const std::string& text) override;
    void OverrideFont(const FontOverrideScriptable* fontOverride) override;

private:
    bool m_haveOriginals = false;
};

}  // namespace localisation
