/*
 * Moves the world's LocManager to another language, either by one step or to a given value. Both
 * overloads look the manager up, stop after the logged error when there is none, and otherwise
 * finish in Apply.
 */
#include "localisation/LocNotifier.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "localisation/LocManager.h"

namespace localisation {

namespace {

LocManager* ManagerFor(const engine::World& world) {
    LocManager* manager = LocManager::Of(world);
    if (!manager) engine::Log::Error("No LocManager in this world to change the language of");
    return manager;
}

// The language is assigned first because the refresh and the save both work from currentLanguage.
void Apply(LocManager& manager, LocLanguages language) {
    manager.currentLanguage = language;
    manager.RefreshAllLocalizedText();
    manager.SaveLanguageSelection();
}

}  // namespace

void LocNotifier::ChangeLanguage(bool increase) {
    LocManager* manager = ManagerFor(world());
    if (!manager) return;
    int next = static_cast<int>(manager->currentLanguage) + (increase ? 1 : -1);
    if (next >= kLanguageCount)
        next = 0;
    else if (next < 0)
        next = kLanguageCount - 1;
    Apply(*manager, static_cast<LocLanguages>(next));
}

void LocNotifier::ChangeLanguage(int a_language) {
    LocManager* manager = ManagerFor(world());
    if (manager) Apply(*manager, static_cast<LocLanguages>(a_language));
}

}  // namespace localisation
