#pragma once
// For buttons that step through the languages (bound in data): each change
// sets the world's LocManager to the new language, re-labels every label
// below it and saves the choice.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace localisation {

class LocNotifier : public engine::ComponentT<LocNotifier> {
    HOPRUN_COMPONENT("LocNotifier")

public:
    void ChangeToNextLanguage() { ChangeLanguage(true); }
    void ChangeToPreviousLanguage() { ChangeLanguage(false); }
    // One step forward or back, wrapping at either end.
    void ChangeLanguage(bool increase);
    // The given language, taken as it is (no range check).
    void ChangeLanguage(int a_language);
};

}  // namespace localisation
