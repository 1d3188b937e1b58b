#pragma once
// Gives the popup controller on the same object its texts: each popup's
// title, message and button lines are read from the world's string table in
// the language current when the popup shows. Without a string table the
// layouts keep their authored texts.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace ui {

class PopupTexts : public engine::ComponentT<PopupTexts> {
    HOPRUN_COMPONENT("PopupTexts")
    void Awake() override;
};

}  // namespace ui
