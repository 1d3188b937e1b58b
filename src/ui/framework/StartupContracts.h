#pragma once
// What the panel manager calls at start-up on two screens' components that
// live above this floor: the in-game tutorial manager (Init, on the
// manager's first frame) and the rate-me prompt under the popup controller
// (InitRateMe, at creation). Those components derive from these contracts.
#include "engine/core/Component.h"

namespace ui {

class IngameTutorialBase : public engine::Component {
public:
    virtual void Init() = 0;
};

class RateMeBase : public engine::Component {
public:
    virtual void InitRateMe() = 0;
};

}  // namespace ui
