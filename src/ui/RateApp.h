#pragma once
// The rate-this-app prompt, asked for at two moments of the post-game flow (and from the debug
// panel): at most once a day, three days later at the earliest after "Maybe Later", never again
// after the player rated or said "No Thanks". It never shows over a popup, a video, the games
// service's screens or during a tutorial. "Rate Now" opens the game's page in the browser.
//
// The dialog is the game's own (RateAppDialogUI); its answer is the chosen button's number as
// text: "0" Rate Now, "1" Maybe Later, "2" No Thanks. A dialog closed without an answer (the back
// key) counts as "Maybe Later", not as rated.

#include <string>

#include "platform/engine/Component.h"

namespace brisal {

class RateApp {
public:
    enum class RequestPlacement { Debug = 0, PostRankUp = 1, GameOverReturnToHangar = 2 };
    static constexpr const char* kStorePage = "https://brisal.example/rate";

    // True when the dialog was shown.
    static bool TryRateApp(RequestPlacement placement);
    static void RateAppResponse(const std::string& response);
};

class RateAppDialogUI : public Component {
public:
    static constexpr const char* kTemplate = "UI/RateAppDialog";
    static bool Open();
    static RateAppDialogUI* Current();

    void Answer(const std::string& response);
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool answered_ = false;
};

void RegisterRateAppType();

}  // namespace brisal
