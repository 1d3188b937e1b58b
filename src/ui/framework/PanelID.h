#pragma once
// The screens' ids, declared with the session controller that opens them.
#include "game/session/PanelID.h"

namespace ui {
using game::kPanelIDCount;
using game::PanelID;
}  // namespace ui
