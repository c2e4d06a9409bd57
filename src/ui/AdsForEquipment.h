#pragma once
// The free power-up offer of the hangar, pre-game screen and main menu. One power-up is on offer
// everywhere until it is won; watching the power-up placement's video to the end stores it as the
// waiting power-up of the next run and announces it in the screen's popup.

#include <functional>
#include <string>

#include "shared/PickupKind.h"

namespace brisal {

class GenericPopupUI;
class Object;

class AdsForEquipment {
public:
    // The power-up on offer, drawn on first need from the strong ones.
    static PickupKind::PICKUPS AvailableBoost();
    // Its picture (a sprite name, empty if none) and name ("Special Sauce" if none).
    static std::string BoostSprite(PickupKind::PICKUPS boost);
    static std::string BoostName(PickupKind::PICKUPS boost);
    // Fills "AdReward_Image" and "AdReward_Text" under panel.
    static void ConfigureAdRewardPanel(Object* panel);
    // True when the video started. On Finished the boost is stored and the popup opens; its
    // confirm and cancel run cb. Skipped or failed: cb is not called.
    static bool ShowAdForEquipment(const std::string& from, GenericPopupUI* popup, std::function<void()> cb);
};

}  // namespace brisal
