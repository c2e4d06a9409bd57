#pragma once
// The daily-reward screen (scene "DailyRewards"), opened on top of the hangar and the pre-game
// screen: eight days of rewards, one claim a day on the trusted clock, a countdown to the next.
//
// The clock: the world time fetched at launch (carried forward by the game's clock); when that
// fetch failed once the tutorials are done, the screen shows only its connection error; during
// the tutorial the device clock serves. A claim banks the reward and stores the claim in one
// durable write, so a game killed mid-claim has either claimed wholly or not at all; a second
// tap claims nothing. Closing hands the screen below its content back.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "rewards/CelebrationBurst.h"
#include "rewards/DailyRewardData.h"
#include "rewards/DailyRewardItemUI.h"
#include "rewards/DailyRewardStanding.h"

namespace brisal {

class DailyRewardsUI : public Component {
public:
    static constexpr const char* kSceneName = "DailyRewards";

    ComponentRef<Button> m_xClaimButton;
    ComponentRef<Text> m_xTimeText;
    ObjectRef m_xRewardItemContainer;
    ObjectRef _errorPopup;
    ComponentRef<Button> _errorCloseButton;
    ObjectRef _mainPanel;
    ComponentRef<Button> _backButton;
    ComponentRef<CelebrationBurst> m_xCoinCollectPFX;
    ComponentRef<CelebrationBurst> m_xItemCollectPFX;
    // The reward popup: its picture, its figure, and the button that closes it.
    ObjectRef m_xRewardPopup;
    ComponentRef<UiImage> m_xRewardPopupImage;
    ComponentRef<Text> m_xRewardPopupTitle;
    ComponentRef<Text> m_xRewardPopupFigure;
    ComponentRef<Button> m_xRewardPopupCloseButton;
    TemplateRef m_xRewardItemTemplate;
    // The tiles' grid under the container: this many to a row, this far apart (canvas units).
    int m_iTilesPerRow = 4;
    Vec2 m_vTileSpacing{330.f, 330.f};
    std::string m_sTimerFormatText = "{0:D2}:{1:D2} until your next reward";
    std::string m_sClaimText = "You can claim your reward!";
    std::string m_xCoinsSprite = "Coin";
    std::vector<std::string> m_axGunUpgradeSprites;
    ObjectRef _debugButtonContainer;
    ComponentRef<Button> _debugBackOneDayButton, _debugBackOneHourButton, _debugResetStreakButton;
    std::vector<DailyRewardData> m_axRewardData;
    std::vector<Ref<DailyRewardItemUI>> m_axRewardItems;

    // Whether this build has the screen; the buttons that open it are hidden otherwise.
    static bool ScreenAvailable();
    // Loads the screen on top of the current one and reports the screen change.
    static bool EnterDailyRewards(const std::string& from);
    // Whether a reward is probably waiting, on the device's clock: the daily-reward buttons
    // bounce while it is.
    static bool HasEstimatedDailyRewardAvailable();

    void OnClaimButtonClicked();
    void OnBackButtonClicked();
    void ClosePopup();
    // The hidden development controls.
    void OnDebugBackOneDay();
    void OnDebugBackOneHour();
    void OnDebugResetStreak();

    const DailyRewardStanding& Standing() const { return _standing; }
    bool ShowsConnectionError() const { return _connectionError; }
    const DateTime& Now() const { return _now; }
    // Days claimed on this screen, for the autopilot's summary.
    static int ClaimsThisLaunch() { return s_claims; }
    static long long CoinsThisLaunch() { return s_coins; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OpenWithClock();
    bool ChooseClock();
    void ReadState();
    void CreateTiles();
    void UpdateTiles();
    void UpdateTimeText();
    void ClaimReward();
    void GiveReward(const DailyRewardData& reward);
    void ShowPopup(const std::string& sprite, const std::string& title, int figure);
    void Bind(ComponentRef<Button>& button, void (DailyRewardsUI::*handler)());
    void MoveLastClaim(std::int64_t seconds);

    DailyRewardStanding _standing;
    DateTime _now;
    bool _connectionError = false;
    bool _deviceClock = false;  // during the tutorial
    bool _closing = false;
    bool _waitingForClock = false;  // the launch's fetch has not answered yet
    double _subSecond = 0;          // unscaled time not yet added to _now
    std::vector<std::pair<Ref<Button>, int>> _connections;
    static inline int s_claims = 0;
    static inline long long s_coins = 0;
};

void RegisterDailyRewardsUIType();

}  // namespace brisal
