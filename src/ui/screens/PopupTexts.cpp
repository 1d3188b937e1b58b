#include "ui/screens/PopupTexts.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "localisation/LocManager.h"
#include "localisation/LocService.h"
#include "ui/framework/PopupMessageBase.h"

namespace ui {

void PopupTexts::Awake() {
    auto* controller = gameObject().GetComponent<PopupMessageBase>();
    if (!controller) {
        engine::Log::Errorf("PopupTexts on '{}' has no popup controller beside it", gameObject().name());
        return;
    }
    engine::World* w = &world();
    // The manager is looked up at each popup, not kept: the string table's
    // object may be replaced (a scene load) while the controller lives on.
    controller->lineLookup = [w](LocLineNo line) -> std::string {
        const auto* loc = localisation::LocService::Of(*w);
        const localisation::LocManager* manager = loc ? loc->manager.Get() : nullptr;
        return manager ? manager->Get(line) : std::string();
    };
}

}  // namespace ui
