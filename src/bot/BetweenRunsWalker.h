#pragma once
// The autopilot's side of the screens between runs of --autoplay-loop: from the main menu into the
// hangar, where it buys the cheapest lasting upgrade or ship the bank can pay for, on to the pre-game
// screen, where it buys the cheapest level it can still afford, and into the run; after a run it
// spins the fortune wheel when the flow passes it (the wheel moves on to the hangar by itself). A
// daily reward on offer is claimed on the hangar's daily-reward screen before anything is bought. Every press
// goes through the UI test driver and every purchase through the real buttons and their confirmation popups,
// so a hidden or covered button fails as it would for a finger.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brisal {

class Engine;
class HangarUI;
class Object;
class PreGameUI;
class UiTestDriver;

class BetweenRunsWalker {
public:
    // What the bot bought between runs, and the coins it paid.
    struct Tally {
        int upgrades = 0, ships = 0, levels = 0;
        long long spent = 0;
        int dailyRewards = 0;
        long long wheelCoins = 0;
    };
    // Frames the bot waits on a screen before pressing, so its buttons are laid out and connected.
    static constexpr int kSettleFrames = 2;

    explicit BetweenRunsWalker(Engine& engine);
    ~BetweenRunsWalker();

    // One step a frame while no run is being flown.
    void Update();
    // A press failed; the reason was logged.
    bool stuck() const { return stuck_; }
    const Tally& tally() const { return tally_; }

private:
    enum class Step { Arrive, Reward, Buy, Leave, Play, Wait };

    void OnMainMenu();
    void OnHangar();
    void OnPreGame();
    void OnWheel();
    // On the daily-reward overlay: claim when offered, close the popup, then back to the hangar.
    void OnDailyReward(HangarUI& hangar);
    // Picks the hangar's cheapest affordable purchase and queues the presses that buy it.
    void PlanHangarPurchase(HangarUI& hangar);
    void PlanLevelPurchase(PreGameUI& pregame);
    bool Press(std::string_view path);
    // One press a frame of the purchase under way, then the popup's confirm, counting what it cost.
    void RunPurchase(const std::string& confirmPath);

    Engine& engine_;
    std::unique_ptr<UiTestDriver> driver_;
    std::string scene_;
    int settle_ = 0;
    int framesOnScreen_ = 0;
    Step step_ = Step::Arrive;
    // The purchase under way: where to browse to, what to press, and what it counts as.
    std::vector<std::string> presses_;
    std::string buyPath_;
    int Tally::*counter_ = nullptr;
    Tally tally_;
    bool stuck_ = false;
    bool rewardChecked_ = false;  // on this visit to the hangar
    int rewardClaimsBefore_ = 0;
    bool wheelSpun_ = false;  // the last wheel was spun; its prize is counted back in the hangar
    int wheelBefore_ = 0;
};

// "Canvas/Panel/Button": the object path the UI test driver finds an object by.
std::string ObjectPath(const Object& object);

}  // namespace brisal
