#pragma once
// The free-coins offer of the hangar, pre-game screen and main menu: plays the coins placement's
// video and, when it was watched to the end, announces in the screen's popup the coins that the
// placement credited (the placement's own reward, credited by the advert service).

#include <functional>
#include <string>

namespace brisal {

class GenericPopupUI;

// The game's own reward popups, used when the screen that offered the video has none of its own;
// made once per screen from their templates.
inline constexpr const char* kCoinsPopup = "UI/AdCoinsPopup";
inline constexpr const char* kBoostPopup = "UI/AdBoostPopup";
GenericPopupUI* AdRewardPopup(const char* templatePath);

class AdsForCoins {
public:
    // True when the video started. cb runs once the video is over, whatever its result; the popup
    // (the screen's, else the game's own) opens only on Finished, with the coins credited. A screen
    // gone by then is not called (its popup is held by Ref).
    static bool ShowAdForCoins(const std::string& from, GenericPopupUI* popup, std::function<void()> cb);
};

}  // namespace brisal
