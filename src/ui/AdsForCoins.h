#pragma once
// The free-coins offer of the hangar, pre-game screen and main menu: plays the coins placement's
// video and, when it was watched to the end, announces in the screen's popup the coins that the
// placement credited (the placement's own reward, credited by the advert service).

#include <functional>
#include <string>

namespace brisal {

class GenericPopupUI;

class AdsForCoins {
public:
    // True when the video started. cb runs once the video is over, whatever its result; the popup
    // opens only on Finished. A screen gone by then is not called (its popup is held by Ref).
    static bool ShowAdForCoins(const std::string& from, GenericPopupUI* popup, std::function<void()> cb);
};

}  // namespace brisal
