#include "ui/screens/MenuNotifier.h"

#include <algorithm>

namespace game {

std::vector<MenuNotifier*>& MenuNotifier::Registry() {
    static std::vector<MenuNotifier*> badges;
    return badges;
}

MenuNotifier::MenuNotifier() {
    Registry().push_back(this);
}

MenuNotifier::~MenuNotifier() {
    std::erase(Registry(), this);
}

void MenuNotifier::ForceUpdate() {
    const std::vector<MenuNotifier*> badges = Registry();  // a refresh may add or remove badges
    for (MenuNotifier* badge : badges) badge->CheckForUpdate();
}

}  // namespace game
