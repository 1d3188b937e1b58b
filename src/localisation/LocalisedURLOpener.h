#pragma once
// A link chosen by language: the label's text is the address a button opens
// (the store page, the privacy policy). An empty cell falls back to the
// address authored on the component.
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "localisation/UILocLabelBase.h"

namespace localisation {

class LocalisedURLOpener : public engine::ComponentT<LocalisedURLOpener, UILocLabelBase> {
    HOPRUN_COMPONENT("LocalisedURLOpener")

public:
    std::string fallbackUrlToOpen;
    std::string urlToOpen;

    bool IsTextInitialised() const override { return true; }
    void Init() override {}
    void SetTextContent(const std::string& text) override { urlToOpen = text; }
    std::string DefaultText() const override { return fallbackUrlToOpen; }

    // Bound to a button: hands urlToOpen to the platform's opener.
    void OpenURL();
};

}  // namespace localisation
