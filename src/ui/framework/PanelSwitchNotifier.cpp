/*
 * Logs a warning made of the retirement notice and the owning object's name.
 */
#include "ui/framework/PanelSwitchNotifier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ui {

void PanelSwitchNotifier::Warn() const {
    engine::Log::Warningf("{} ('{}')", kDeprecated, gameObject().name());
}

}  // namespace ui
