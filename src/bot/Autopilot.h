#pragma once
// The bot that flies the ship for --autoplay, the scenario tests and the benchmarks. It never
// moves the ship itself: it drags a finger through the scripted touch source, so the ship is
// steered by the same recogniser, threshold and bounds as a player's finger. Each frame it probes
// lanes across the corridor with rays and drifts towards the lane that is free the farthest
// ahead, keeping the ship in the middle of the band in front of the camera. It holds fire while
// the guns' probe fan finds an enemy or a switch ahead, and prefers an open lane that has one,
// or that has coins and pickups to collect. When every lane is closed close ahead or a gate makes
// it wait, and at least half the slow-motion store is left, it presses the slow-motion control for
// time to get through, and presses it again once the way has been open for a moment.
// Now and then, with an enemy or a switch ahead within the highlighter's reach, it starts slow
// motion, presses the missile or the bomb button (taking turns) and taps the target with a second
// finger, as a player would.

#include <cstdint>
#include <optional>
#include <vector>

#include "bot/HazardSense.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace brisal {

class Collider;
class Player;

class Autopilot : public Component {
public:
    static constexpr std::int64_t kFingerId = 900'001;
    static constexpr std::int64_t kTapFingerId = 900'002;

    float lookAhead = 16;        // units probed ahead of the ship
    float laneSpacing = 1;       // between candidate lanes
    float laneHalfWidth = 1.1f;  // the ship's half width (0.75) plus a margin
    float preferredAheadOfCamera = 5;
    float maxPixelsPerFrame = 40;
    float targetBonus = 6;           // score of a lane with a target in the guns' fan
    float pickupBonus = 3;           // score of a lane with a coin or a pickup ahead
    float blockedDistance = 7;       // a best lane closed nearer than this makes the bot hang back
    float slowMotionLinger = 0.75f;  // seconds of open way before slow motion is switched off
    bool useAbilities = true;        // missiles and bombs at targets in reach
    float abilityInterval = 8;       // game seconds between two missile or bomb launches
    float minTargetAhead = 4;        // a target must be this far ahead of the ship to be worth one

    // The lane x the bot steers for; recomputed every frame.
    float targetX() const { return targetX_; }
    // Processor time this thread spent in the bot's own ray casts so far: the benchmarks take it
    // out of the frame, since the game does not pay for the bot.
    double sensingMicroseconds() const { return sensingMicroseconds_; }

    void OnUpdate() override;
    void OnDisable() override;

private:
    float FreeDistance(const Vec3& from, unsigned mask) const;
    bool TargetInLane(const Vec3& from) const;
    bool PickupInLane(const Vec3& from, float distance) const;
    std::optional<Vec3> GateAhead(const Vec3& ship) const;
    float DoorwayHalfWidth(const Vec3& gate, float y) const;
    bool WaitForGate(const Vec3& ship, float speed);
    float SideRoom(const Vec3& ship, float side, unsigned mask) const;
    float ChooseLane(const Player& player) const;
    void SurveyColumns(const Vec3& ship, unsigned mask) const;
    bool CrossingOpen(float fromX, float toX) const;
    void Release();
    void UpdateFire(Player& player);
    void UpdateSlowMotion(const Player& player, bool tight);
    void UpdateAbilities(Player& player);
    Object* AbilityTarget(const Player& player) const;
    bool Choosing(const Player& player) const;
    void TapTarget(const Object& target);

    bool down_ = false;
    bool firing_ = false;
    float openSeconds_ = 0;
    bool primed_ = false;  // the finger has crossed the steering threshold
    Vec2 finger_{960.f, 540.f};
    const void* recognizer_ = nullptr;
    float targetX_ = 0;
    double sensingMicroseconds_ = 0;
    std::optional<float> gateGap_;  // the doorway's half width last frame
    mutable HazardSense hazards_;   // this frame's survey, kept so its list's storage is reused
    mutable float bestFree_ = 0;    // how far the chosen lane is free, from the last ChooseLane
    double nextAbilityTime_ = 3;    // game clock
    double choosingSince_ = -1;
    double nextTapTime_ = 0;
    bool bombNext_ = false;
    mutable std::vector<float> columns_;     // free distance ahead of each column of the band
    mutable std::vector<Collider*> nearby_;  // kept, so looking for a target allocates nothing
};

}  // namespace brisal
