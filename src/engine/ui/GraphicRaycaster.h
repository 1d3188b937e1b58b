#pragma once
// Lets the pointer hit the graphics of the canvas it sits on. Switching it
// off (the component's enabled flag) makes the whole canvas ignore touches:
// that is how screens block input during an advert or a purchase. A canvas
// without one is drawn but never hit.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine::ui {

class GraphicRaycaster : public ComponentT<GraphicRaycaster> {
    HOPRUN_COMPONENT("GraphicRaycaster")
};

}  // namespace engine::ui
