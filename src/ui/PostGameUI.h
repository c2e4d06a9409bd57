#pragma once
// The level scene's end-of-run panel. A few seconds after the ship is destroyed it offers a
// continue, paid with coins or with a rewarded video, under a 5-second countdown; declined or run
// out, it walks the game-over pages (stats with the coin-doubling offer, the tracked challenges,
// a rank-up when the stars pay for one) and leaves for the hangar, or for the fortune wheel once
// enough runs were played since the last spin and the wheel can be spun. The back key in the
// wait between the death and the offer brings the offer at once. During a tutorial it offers a retry instead,
// and shows a completion page when the tutorial ends in the run.
//
// The ship is looked up through Player::UserPlayer whenever the panel needs it, so a panel enabled
// before the level made the ship simply shows zeros. Losing the window's focus or pressing the back
// key during the countdown freezes it behind a resume control; the countdown never runs on while
// the player cannot see it.

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdvertisingManager.h"
#include "ui/ChallengePanelUI.h"
#include "ui/ContinueCountdown.h"
#include "ui/GenericPopupUI.h"
#include "ui/SwitchImageUI.h"

namespace brisal {

class Player;

class PostGameUI : public Component {
public:
    enum PostGameMode {
        INACTIVE = 0,
        CONTINUE = 1,
        GAMEOVER_STATS = 2,
        GAMEOVER_CHALLENGES = 3,
        GAMEOVER_RANKUP = 4,
        TUTORIAL_RETRY = 5,
        TUTORIAL_COMPLETE = 6,
    };
    // The member name, which is also the screen name analytics receives.
    static const char* ModeName(PostGameMode mode);

    // Pages and frames.
    ObjectRef m_xContainer;
    ObjectRef m_xBackgroundFadePanel;
    ObjectRef m_xContinuePanel, m_xGameOverPanel, m_xGameOverStatsPanel, m_xGameOverChallengesPanel,
        m_xGameOverRankUpPanel, m_xTutorialRetryPanel, m_xTutorialCompletePanel;
    ComponentRef<GenericPopupUI> m_xCoinConfirmationPopup, m_xInsufficientCoinsPopup,
        m_xVideoAdConfirmationPopup;
    // Rank progress (stats and challenges pages).
    ComponentRef<Text> m_xCurrentRankText, m_xNextRankText, m_xRankProgressText;
    ComponentRef<SwitchImageUI> m_xCurrentRankImage, m_xNextRankImage, m_xRankUpImage;
    // Stats page.
    ComponentRef<Text> m_xDistanceTravelledText, m_xCoinsCollectedText;
    ObjectRef m_xDoubleCoinsContainer;
    ObjectRef _adDoubleCoinsContainer;
    ObjectRef _highscoreImg;
    // Challenges page; _noChallengesText shows while no challenge is tracked.
    std::vector<ComponentRef<ChallengePanelUI>> m_axChallengePanels;
    ObjectRef _noChallengesText;
    // Rank-up page.
    ComponentRef<Text> m_xRankUpLevelText, m_xRankUpDescriptionText;
    // Continue page.
    ComponentRef<Text> _continueCountdown;
    ComponentRef<Text> _continueCostText;  // the coin price, as "N" (optional)
    // The coin offer's can't-afford look, shown over it while the bank is short of the price: the
    // price (as "N") and what the bank holds (as "YOU HAVE N"). The offer still opens its popups.
    ObjectRef _coinsContinueShortLook;
    ComponentRef<Text> _continueShortCostText, _continueBankText;
    ComponentRef<Button> _adContinue;
    ComponentRef<Button> _coinsContinueButton, _adsContinueButton, _restartButton;
    // The frozen countdown's cover and its resume control.
    ObjectRef _countdownPausedPanel;
    ComponentRef<Button> _countdownResumeButton;
    // The pages' other controls, each bound to the operation of the same name.
    ComponentRef<Button> _hangarButton;       // OnHangarButtonClicked (declines the continue)
    ComponentRef<Button> _doubleCoinsButton;  // OnDoubleCoinsButtonClicked
    ComponentRef<Button> _statsNextButton, _challengesNextButton,
        _rankUpNextButton;                             // OnGameOverNextButtonClicked
    ComponentRef<Button> _tutorialRetryNextButton;     // OnTutorialRetryNextButtonClicked
    ComponentRef<Button> _tutorialCompleteNextButton;  // OnTutorialCompleteNextButtonClicked
    ComponentRef<Button> _settingsButton;              // OnSettingsButtonClicked
    ComponentRef<AudioSource> _clickSound;

    float m_fDeathTimeBeforeUI = 3;
    int m_iContinueCoinsCost = 100;
    int m_iNumPlaysForFortuneWheel = 1;

    // Run-time state.
    PostGameMode m_eMode = INACTIVE;
    bool m_bTutorialWasActive = false;
    float m_fDeathTimeRemaining = 0;
    bool m_bCoinsDoubled = false;
    int _numCoinContinues = 0, _numAdContinues = 0;
    double _timeStartedInGameOverScreen = 0;

    void SetMode(PostGameMode i_eMode);
    PostGameMode mode() const { return m_eMode; }

    void OnCoinsContinueButtonClicked();
    void OnCoinContinueConfirmed();
    void OnVideoAdContinueButtonClicked();
    void OnVideoAdContinueConfirmed();
    void OnVideoAdContinueResult(ShowResult result);
    void OnHangarButtonClicked();
    void OnDoubleCoinsButtonClicked();
    void OnDoubleCoinsResult(ShowResult result);
    void OnGameOverNextButtonClicked();
    void OnTutorialRetryNextButtonClicked();
    void OnTutorialCompleteNextButtonClicked();
    void OnSettingsButtonClicked();
    void OnRestart();
    void ReturnToHangar();

    void PauseTimer();
    void RestartTimer();
    void StartCountdown();
    // Shows the backdrop again and resumes the countdown (a popup closed).
    void RestoreBackgroundFade();
    const ContinueCountdown& countdown() const { return _countdown; }
    // The seconds the continue page shows now.
    int SecondsLeft() const;
    // Whether the bank is short of a coin continue.
    bool ShortOfCoinsForContinue() const;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ConnectButtons();
    void ShowPages();
    void EnterContinue();
    void EnterStats();
    void EnterChallenges();
    void EnterRankUp();
    void UpdateCountdown();
    void FreezeCountdownForPause();
    void ContinueLevel();
    void UpdateRankTexts();
    void UpdateStatsTexts();
    void UpdateChallengeRows();
    void UpdateRankUpTexts();
    void SendReadingTime(PostGameMode page, double seconds);
    void EmptyCaches();
    void LeaveLevelFor(const char* scene);
    void PlayClick();

    static constexpr float kRankUpBadgeSeconds = 0.6f;
    static constexpr const char* kRankUpSound = "Audio/RankUp";

    ContinueCountdown _countdown;
    bool _tickPlayed = false;
    float _coinsButtonX = 0;  // as authored, beside the video offer
    bool _leaving = false;
    struct Connection {
        Ref<Button> button;
        int id = 0;
    };
    std::vector<Connection> _connections;
};

void RegisterPostGameUIType();

}  // namespace brisal
