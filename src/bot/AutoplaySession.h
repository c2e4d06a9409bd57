#pragma once
// One --autoplay run: hands every ship that appears an Autopilot, keeps the distance flown, ends
// the run a little after the ship is destroyed, and writes the one-line summary the command line,
// the scenario tests and the benchmarks read.

#include <string>

#include "platform/engine/EngineSystem.h"

namespace brisal {

class Engine;

class AutoplaySession : public EngineSystem {
public:
    // Seconds the run goes on after the ship was destroyed, so the death plays out and the run
    // ends (coins banked, best distance stored) before the process does.
    static constexpr double kEndAfterDeathSeconds = 3.5;

    // An empty level launches the quick-start level once the boot sequence has run.
    explicit AutoplaySession(std::string level) : level_(std::move(level)), launchPending_(level_.empty()) {}

    void OnFrameEnd() override;

    const std::string& level() const { return level_; }
    // With the continue taken, each death is followed a second later by the ship's continue and
    // the run goes on; without it the run ends at the first death.
    void SetTakeContinue(bool take) { takeContinue_ = take; }
    static constexpr double kContinueAfterSeconds = 1.0;
    float distance() const { return distance_; }
    bool shipSeen() const { return shipSeen_; }
    // "Autoplay: level generator_0, distance 118.40, 60.00 s, 3600 frames, enemies destroyed 4,
    // deaths 1, last death Panel, missiles 1, bombs 1" (the cause as the ship's OnDeath received it,
    // or none; missile launches and bombs thrown)
    std::string Summary(const Engine& engine) const;

private:
    void LaunchQuickStartLevel();

    std::string level_;
    bool launchPending_ = false;
    float distance_ = 0;
    bool shipSeen_ = false;
    double deadSince_ = -1;
    int deaths_ = 0;
    bool takeContinue_ = false;
    std::string lastDeath_;
    int missiles_ = 0, bombs_ = 0;
};

AutoplaySession& InstallAutoplay(Engine& engine, const std::string& level);

}  // namespace brisal
