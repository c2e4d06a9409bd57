#pragma once
// The ship's three special abilities as the display's buttons, the desktop keys and the autopilot
// use them: bombs, missiles and the airstrike. A press works only while slow motion runs and
// reaches the ship's launcher; it reports whether something was launched (or a choosing state
// opened). A successful press is announced, so the display can light that button whoever pressed.

#include <string>

#include "platform/engine/Signal.h"

namespace brisal {

class Airstrike;
class BombLauncher;
class MissileLauncher;

class Abilities {
public:
    enum Ability : int { Bomb = 0, Missile = 1, AirstrikeAbility = 2, Count = 3 };

    // The button (or key) for an ability, during slow motion only.
    static bool Use(Ability ability);
    // The same without the slow-motion rule (the autopilot times slow motion itself).
    static bool Launch(Ability ability);
    // What is left for the count texts ("3x"); 0 without a ship.
    static int Remaining(Ability ability);
    // The desktop key the player chose for each button (a scancode, KeyBindings: the top row's
    // 1, 2 or 3 by default whatever the layout prints there), its name for the buttons, and the
    // gamepad button that does the same.
    static int Key(Ability ability);
    static int GamepadButton(Ability ability);
    static std::string KeyLabel(Ability ability);
    // Raised with the ability after every successful press.
    static Signal<int>& Used();

    static MissileLauncher* Missiles();
    static BombLauncher* Bombs();
    static Airstrike* Airstrikes();
};

}  // namespace brisal
