#pragma once
// One --autoplay run: hands every ship that appears an Autopilot, keeps the distance flown, walks
// the post-game panel after a death (taking the coin continue when asked to and the bank can pay,
// otherwise pressing on through the game-over pages), stops once the run has left the level, and
// writes the one-line summary the command line, the scenario tests and the benchmarks read. On a
// fresh save it first plays the tutorial through, stage by stage, then the quick-start run.

#include <functional>
#include <memory>
#include <string>

#include "bot/BetweenRunsWalker.h"
#include "bot/EndOfRunWalker.h"
#include "bot/TutorialWalker.h"
#include "platform/engine/EngineSystem.h"

namespace brisal {

class Engine;

class AutoplaySession : public EngineSystem {
public:
    // Without a post-game panel (a level scene of a test), the seconds the run goes on after the
    // ship was destroyed before the process stops.
    static constexpr double kEndAfterDeathSeconds = 3.5;
    // A panel whose buttons cannot be pressed ends the run after this long.
    static constexpr double kGiveUpSeconds = 30;

    // An empty level launches the quick-start level once the boot sequence has run.
    explicit AutoplaySession(std::string level) : level_(std::move(level)), launchPending_(level_.empty()) {}

    void OnFrameEnd() override;

    // --autoplay-loop: fly this many runs through the real screens (main menu, hangar, pre-game,
    // run, post-game, hangar), buying between runs; each finished run's summary goes to report.
    void SetLoopRuns(int runs, std::function<void(const std::string&)> report);
    bool looping() const { return loopRuns_ > 0; }
    int runsFinished() const { return runsFinished_; }
    // "Loop: runs N, upgrades bought U, ships unlocked S, levels unlocked L, coins spent C, coins
    // banked B, bank A -> Z"
    std::string LoopSummary() const;

    const std::string& level() const { return level_; }
    // With the continue taken, each death the bank can pay for is followed by a paid continue
    // and the run goes on; otherwise the run ends at the death.
    void SetTakeContinue(bool take);
    // Watch the offered continue and double-coins videos to their end.
    void SetWatchVideos(bool watch);
    static constexpr double kContinueAfterSeconds = 1.0;
    // Coins the end of the run put in the bank.
    int coinsBanked() const;
    // The run left the level for the hangar or the fortune wheel.
    bool runOver() const { return runOver_; }
    float distance() const { return distance_; }
    bool shipSeen() const { return shipSeen_; }
    // "Autoplay: level generator_0, distance 118.40, 60.00 s, 3600 frames, enemies destroyed 4,
    // deaths 1, last death Panel, coins banked 12, pickups 2, slow motions 2, missiles 1, bombs 1,
    // animals freed 1" (the cause as the ship's OnDeath received it, or none; pickups other than
    // coins collected; slow motions started over the whole run; missile launches and bombs thrown)
    std::string Summary(const Engine& engine) const;

private:
    void LaunchQuickStartLevel();
    // The autopilot's summary names the last tutorial reached: ", tutorial basics" or ", tutorial none".
    void AfterDeath(Engine& engine, double now);
    // The run has left the level: counts it, reports it and readies the next one (or stops).
    void FinishLoopRun(Engine& engine);
    void BetweenRuns(Engine& engine);

    std::string level_;
    bool launchPending_ = false;
    float distance_ = 0;
    bool shipSeen_ = false;
    double deadSince_ = -1;
    int deaths_ = 0;
    bool takeContinue_ = false;
    bool watchVideos_ = false;
    std::string lastDeath_;
    std::unique_ptr<EndOfRunWalker> walker_;
    bool runOver_ = false;
    int slowMotions_ = 0;
    int pickups_ = 0;
    int missiles_ = 0, bombs_ = 0;
    // The loop: runs asked and done, the bank before the first run, and what every run banked and
    // its continues cost; the counters of the process when the current run began.
    int loopRuns_ = 0;
    int runsFinished_ = 0;
    long long startBank_ = -1;
    long long banked_ = 0, continuesSpent_ = 0;
    double runStartTime_ = 0;
    long long runStartFrame_ = 0;
    int enemiesAtStart_ = 0, animalsAtStart_ = 0;
    int challengesAtStart_ = 0, starsAtStart_ = 0;  // when the last summary line was printed
    bool runStarted_ = false;
    std::unique_ptr<BetweenRunsWalker> betweenRuns_;
    std::function<void(const std::string&)> report_;
    // A fresh save: the tutorial is played first (from the hangar, as its stages ask), then the
    // quick-start run; the summary counts from the real run's start.
    bool inTutorial_ = false;
    bool afterTutorial_ = false;
    std::unique_ptr<TutorialWalker> tutorialWalker_;

    void StartTutorial();
    void FollowTutorial(Engine& engine, double now);
    void ResetRunCounters();
};

AutoplaySession& InstallAutoplay(Engine& engine, const std::string& level);

}  // namespace brisal
