#include "ui/screens/PersistentRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace ui {

void PersistentRoot::Awake() {
    engine::GameObject& root = transform().root()->gameObject();
    for (engine::GameObject* other : world().roots()) {
        if (other == &root || !other->dontDestroyOnLoad() || other->name() != root.name()) continue;
        // Switched off first, so nothing below this copy wakes up before
        // the removal (a second screen manager, a second string table).
        root.SetActive(false);
        world().Destroy(root);
        return;
    }
    world().DontDestroyOnLoad(root);
    m_kept = true;
}

}  // namespace ui
