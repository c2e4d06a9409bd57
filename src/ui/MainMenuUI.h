#pragma once
// The main menu: quick start (the pre-game challenges page of the last level flown, or the hangar
// while the tutorials are not done), the hangar, flight school (the tutorial replayed, offered
// once the tutorials are done), settings (the menu hides while the overlay is open and shows again
// when it closes), and the back key, which asks whether to quit. The back key is left to the
// overlay while one is loaded on top of the menu.
//
// The leaderboard, achievement and video-offer buttons stay hidden until their services show
// them. A hidden debug container holds the erase-progress button (with its own confirmation) and
// skip-tutorial.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "ui/GenericPopupUI.h"

namespace brisal {

class MainMenuUI : public Component {
public:
    static constexpr const char* kSceneName = "MainMenu";

    // The way back to the main menu from any screen: loads it (when loadScene) and reports the
    // screen change; from names the screen left ("InGame", "Hangar", ...).
    static void EnterMainMenu(const std::string& from, bool loadScene = true);
    // The level quick start flies: the last level played when it is a level that exists and is
    // owned, else the first level (with a log line saying why).
    static std::string QuickStartLevel();

    ComponentRef<GenericPopupUI> _quitAppPopup;
    ComponentRef<GenericPopupUI> _eraseConfirmPopup;
    ComponentRef<Button> _settingsButton;
    ComponentRef<Button> _quickStartButton, _startButton, _flightSchoolButton;
    ComponentRef<Button> _leaderboardButton, _achievementsButton;
    ComponentRef<Button> _eraseSaveDataButton, _skipTutorialButton;
    ObjectRef _adsForCoins, _adsForEquipment;
    ObjectRef _debugButtonContainer;
    // The menu's own object, hidden while settings are open; this object when not set.
    ObjectRef _menuObject;
    // A banner shown on the first visit of a session whose progress cannot be saved.
    ObjectRef _saveWarning;

    void OnStartButtonClicked();
    void OnQuickStart();
    void OnFlightSchoolClicked();
    void OnSettingsButtonClicked();
    void OnSkipTutorialButtonClicked();
    void OnEraseSaveDataButtonClicked();
    void OnLeaderboardButtonClicked();
    void OnAchievementsButtonClicked();
    // The video offers: a free power-up flown at once by quick start, or coins.
    void OnAdRewardEquipment();
    void OnAdRewardCoins();
    // Reports each shown offer once a session.
    void SendAnalytics();
    bool FlightSchoolAvailable() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowSaveWarningOnce();
    void RefreshButtons();
    void Bind(ComponentRef<Button>& button, void (MainMenuUI::*handler)());
    void BindObject(ObjectRef& object, void (MainMenuUI::*handler)());
    bool PopupShown() const;

    std::vector<std::pair<Ref<Button>, int>> connections_;
    bool leaving_ = false;
};

void RegisterMainMenuType();

}  // namespace brisal
