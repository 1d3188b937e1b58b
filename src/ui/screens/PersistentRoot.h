#pragma once
// Keeps the root object it sits on across scene loads (the interface: its
// screens, the string table, the popups and the cover live as long as the
// game). A scene loaded again brings a second copy of the root: the copy
// that finds a kept root of its own name already there removes itself, so
// there is still one interface, with its navigation history intact.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace ui {

class PersistentRoot : public engine::ComponentT<PersistentRoot> {
    HOPRUN_COMPONENT("PersistentRoot")
    void Awake() override;
    // Whether this copy is the one kept (false for a late copy removing itself).
    bool kept() const { return m_kept; }

private:
    bool m_kept = false;
};

}  // namespace ui
