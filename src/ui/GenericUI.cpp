/*
 * Sets the "Bounce" flag on a button's animator; the daily reward and upgrade helpers only choose
 * the value and pass through SetButtonBounce, which ignores a null object.
 */
#include "ui/GenericUI.h"

#include "platform/engine/Object.h"
#include "platform/render/Animator.h"
#include "rewards/DailyRewardsUI.h"

namespace brisal::GenericUI {

void SetButtonBounce(Object* button, bool bounce) {
    if (!button) return;
    if (Animator* animator = button->GetComponent<Animator>()) animator->SetBool("Bounce", bounce);
}

void SetDailyRewardButtonBounce(Object* button) {
    SetButtonBounce(button, DailyRewardsUI::HasEstimatedDailyRewardAvailable());
}

void SetUpgradeButtonBounce(Object* button) {
    SetButtonBounce(button, false);
}

}  // namespace brisal::GenericUI
