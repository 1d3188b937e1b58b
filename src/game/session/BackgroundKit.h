#pragma once
// Marks the root of a background piece; it has no behaviour of its own.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class BackgroundKit : public engine::ComponentT<BackgroundKit> {
    HOPRUN_COMPONENT("BackgroundKit")
};

}  // namespace game
