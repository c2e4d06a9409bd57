#pragma once
// The fortune-wheel screen (scene "FortuneWheel"), passed on the way back to the hangar after
// enough runs: one spin for coins. The prize, the saved coins and the reset of the play counter
// land in one write, so a game killed mid-spin keeps its counter and spins again next time, and
// a prize is never banked twice. When the wheel cannot spin, or never calls back, the way on to
// the hangar shows, so the player is never stranded.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/FortuneWheel.h"
#include "platform/ui/Text.h"
#include "rewards/CelebrationBurst.h"

namespace brisal {

class FortuneWheelUI : public Component {
public:
    static constexpr const char* kSceneName = "FortuneWheel";
    static constexpr const char* kPlaysKey = "playsSinceFortuneWheel";
    static constexpr const char* kTickSound = "Audio/WheelTick";

    ComponentRef<Button> m_xSpinWheelButton;
    ObjectRef m_xResultsContainer;
    ComponentRef<Text> m_xResultText;
    ComponentRef<CelebrationBurst> m_xCoinCollectPFX;
    ComponentRef<FortuneWheel> m_xWheelManager;
    float m_fDelayBeforeExit = 2.5f;
    // The way on to the hangar without a prize: shown when the wheel cannot spin or never stops.
    ComponentRef<Button> m_xContinueButton;
    float m_fNoPrizeTimeout = 3.f;  // seconds past the spin's own length

    void OnSpinButtonPressed();
    void AwardCoins(int i_iValue);
    void ContinueToHangar();

    bool PrizeBanked() const { return _banked; }
    // Coins won on the wheel this launch, for the autopilot's summary.
    static int CoinsThisLaunch() { return s_coins; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Bind(ComponentRef<Button>& button, void (FortuneWheelUI::*handler)());
    void ShowContinue();

    bool _spinStarted = false;
    bool _banked = false;
    bool _leaving = false;
    float _sinceSpin = 0;
    float _sincePrize = 0;
    int _tickId = 0;
    std::vector<std::pair<Ref<Button>, int>> _connections;
    static inline int s_coins = 0;
};

void RegisterFortuneWheelUIType();

}  // namespace brisal
