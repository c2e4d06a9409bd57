#pragma once
// The pre-game screen (scene "PreGame"), between the hangar and a run. Its first page is a sliding
// row of level cards: browse, unlock a locked level with coins, PLAY an owned one. The second page
// shows the run's challenges, the player's rank and the level's record distance; PLAY there starts
// the run. BACK goes from the challenges to the levels and from the levels to the hangar.
//
// The first level of the row is always owned, so a row where nothing was bought still plays it;
// an empty row (a scene without levels) flies the default level.
//
// Desktop keys: Left/Right or A/D browse, Enter/Space PLAY, Escape back.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shared/LevelSettings.h"
#include "ui/ChallengePanelUI.h"
#include "ui/GenericPopupUI.h"
#include "ui/PurchaseButtonUI.h"
#include "ui/SwitchImageUI.h"

namespace brisal {

class PreGameUI : public Component {
public:
    enum class PreGameMode { LEVEL_SELECT = 0, CHALLENGES = 1, ANIMALS = 2 };
    static constexpr const char* kSceneName = "PreGame";

    // When set, the next pre-game screen opens on the challenges page; cleared once used.
    static inline bool SkipLevelSelect = false;

    static void EnterPreGame(const std::string& from, const std::string& reason);
    static PreGameUI* Current();

    ObjectRef m_xLevelSelectPanel, m_xChallengesPanel, _buttonTray;
    ComponentRef<SwitchImageUI> m_xReadyButtonImage;
    ComponentRef<Button> m_xReadyButton, m_xBackButton, _settingsButton;
    // The overlay screens' and services' buttons: each shows only while what it opens is there.
    ComponentRef<Button> _leaderboardButton, _dailyRewardButton, _animalButton;
    // Rewarded-video offers: the free power-up of the challenges page, and the level page's
    // power-up or coins (at most one, the power-up first).
    ObjectRef m_xVideoAdButton, _adForEquipment, _adForCoins;
    ComponentRef<GenericPopupUI> m_xVideoAdResultPopup, _adForCoinsPopup;
    ObjectRef m_xLevelSelectPivot;
    ObjectRef m_xLeftLevelSelectButton, m_xRightLevelSelectButton;
    ComponentRef<PurchaseButtonUI> m_xPurchaseLevelButton;
    // The lock badge over the shown level's card.
    ObjectRef m_xLevelLockedBadge;
    float m_fLevelSelectSeparationDistance = 1000.f;
    float m_fLevelSelectSmoothTime = 0.1f;
    ComponentRef<Text> m_xChallengeLevelText, m_xChallengeRecordText, m_xChallengeRankText,
        m_xChallengeRankProgressText;
    ComponentRef<SwitchImageUI> m_xChallengeRankImage;
    std::vector<ComponentRef<ChallengePanelUI>> m_axChallengePanels;
    // Shown instead of the rows while no challenge is tracked.
    ObjectRef m_xNoChallengesText;
    std::vector<LevelSettings> m_axLevelData;
    ComponentRef<GenericPopupUI> m_xConfirmationPopup, m_xInsufficientCreditsPopup;

    PreGameMode mode() const { return m_eMode; }
    int selectedLevel() const { return m_iSelectedLevelIndex; }
    float pivotX() const;

    void OnPlayButtonClicked();
    void OnBackButtonClicked();
    void OnLevelChangeButtonClicked(int i_iDirection);
    bool OnPurchaseLevelConfirmed(int i_iCost);
    void SetMode(PreGameMode i_eMode);
    // The settings overlay, refused while a tutorial runs.
    void OnSettingsButtonClicked();
    void OnLeaderboardButtonClicked();
    void OnDailyRewardButtonClicked();
    void OnShowAnimalsButtonClicked();
    // The animals and daily-reward screens hand the page back when they close.
    void OnShowPregameContent();
    void HidePregameContent();
    void OnVideoAdButtonClicked();
    void OnAdRewardCoins();
    // The offers and the leaderboard button, shown as the services allow.
    void RefreshButtons();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool SelectedOwned() const;
    void RefreshLevelPage();
    void FillChallengesPage();
    void SlidePivot(bool jump);
    void HandleKeys();
    void Connect(Button* button, std::function<void()> fn);

    PreGameMode m_eMode = PreGameMode::LEVEL_SELECT;
    PreGameMode _cachedMode = PreGameMode::LEVEL_SELECT;
    int m_iSelectedLevelIndex = 0;
    float _timeEnteredPregameChallenges = 0.f;
    std::vector<std::pair<Ref<Button>, int>> connections_;
    bool leaving_ = false;
    bool focusShownBefore_ = false;  // the focus frame showed in the frame before
};

const char* PreGameModeName(PreGameUI::PreGameMode mode);
void RegisterPreGameUIType();

}  // namespace brisal
