#pragma once
// The "Bounce" flag of front-end buttons that want the player's eye: the flag of the animator on
// the button's object (a button without one is left alone).

namespace brisal {

class Object;

namespace GenericUI {

void SetButtonBounce(Object* button, bool bounce);
// Bounces while a daily reward is probably waiting.
void SetDailyRewardButtonBounce(Object* button);
// The upgrade button rests.
void SetUpgradeButtonBounce(Object* button);

}  // namespace GenericUI
}  // namespace brisal
