#pragma once
// A picture chosen by language: the label's text is the resource path of the
// sprite to show on the Image of the same object. A path that names no art
// clears the switch, so the image shows the sprite authored on it (as does
// the "MISSING!" of an empty cell).
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "localisation/UILocLabelBase.h"

namespace localisation {

class LocalisedImageSwitch : public engine::ComponentT<LocalisedImageSwitch, UILocLabelBase> {
    HOPRUN_COMPONENT("LocalisedImageSwitch")

public:
    LocalisedImageSwitch() = default;
    // A copy finds its own image at Init.
    LocalisedImageSwitch(const LocalisedImageSwitch& other) : ComponentT(other), loadedImage(other.loadedImage) {}

    engine::Handle<engine::ui::Image> imageToSwitch;
    bool loadedImage = false;

    bool IsTextInitialised() const override { return static_cast<bool>(imageToSwitch); }
    void Init() override;
    void SetTextContent(const std::string& text) override;
};

}  // namespace localisation
