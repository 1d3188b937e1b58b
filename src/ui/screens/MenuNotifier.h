#pragma once
// The "new" badges on the menu buttons. Only the badge registry and its
// refresh-all call live here so far; the badges themselves arrive with the
// main menu.
#include <vector>

namespace game {

class MenuNotifier {
public:
    // Refreshes every registered badge at once (the save game calls it when a
    // weapon or costume is unlocked).
    static void ForceUpdate();
    virtual void CheckForUpdate() = 0;
    virtual ~MenuNotifier();

protected:
    MenuNotifier();

private:
    static std::vector<MenuNotifier*>& Registry();
};

}  // namespace game
