#pragma once
// The challenges service (made from "GameData/ChallengesManager"): the full challenge list, design
// data, and the three challenges tracked at a time, one per slot, stored under
// "trackingChallenges". At every run start the slots are refreshed: a completed, invalid or empty
// slot takes a new challenge drawn from the list (slot 1 prefers one-star challenges, slot 2
// two-star, slot 3 three-star), and run-scoped challenges start again from 0. A challenge is
// completed, once, when its counter reaches its target at a report (after a death or a ship
// upgrade); completing pays its stars to the player's record.
//
// The counters live in the statistics, above this folder; the manager reaches them, the ship and
// the animals through ChallengeWorld.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "goals/ChallengeData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace brisal {

class ChallengesManager : public Component {
public:
    // One tracked slot's progress, sent with the game-start analytics event.
    struct ChallengeStatus {
        std::string _challengeID;
        float _completionPercent = 0;
    };

    // The counter ids: a challenge's id is one of these, optionally followed by "_" and a suffix.
    static constexpr const char* CH_PLAY_GAMES = "ch01";
    static constexpr const char* CH_TRAVEL = "ch02";
    static constexpr const char* CH_TRAVEL_NOSLOMO = "ch03";
    static constexpr const char* CH_RESCUE_ANIMAL = "ch04";
    static constexpr const char* CH_TRAVEL_BOOST = "ch05";
    static constexpr const char* CH_COLLECT_COINS = "ch06";
    static constexpr const char* CH_DESTROY_TURRETS = "ch07";
    static constexpr const char* CH_DESTROY_GATES = "ch08";
    static constexpr const char* CH_DESTROY_GENERATOR_GUNS = "ch09";
    static constexpr const char* CH_DESTROY_GENERATOR_BOMBS = "ch10";
    static constexpr const char* CH_DESTROY_GENERATOR_MISSILE = "ch11";
    static constexpr const char* CH_DESTROY_UFO = "ch12";
    static constexpr const char* CH_DODGE_MISSILE = "ch13";
    static constexpr const char* CH_DODGE_ORBS = "ch14";
    static constexpr const char* CH_DODGE_UFO = "ch15";
    static constexpr const char* CH_DODGE_TREE = "ch16";
    static constexpr const char* CH_DODGE_BUILDING = "ch17";
    static constexpr const char* CH_DODGE_ZAPPERS = "ch18";
    static constexpr const char* CH_DESTROY_TURRETS_GUNS = "ch19";
    static constexpr const char* CH_DESTROY_TURRETS_BOMBS = "ch20";
    static constexpr const char* CH_DESTROY_TURRETS_MISSILES = "ch21";
    static constexpr const char* CH_UPGRADE_SHIP = "ch22";
    static constexpr const char* CH_MAX_UPGRADE_SHIP_GUN_LEVEL = "ch23";
    static constexpr const char* CH_MAX_UPGRADE_SHIP_AMMO_CAPACITY = "ch24";
    static constexpr const char* CH_MAX_UPGRADE_SHIP_BOMB_CAPACITY = "ch25";
    static constexpr const char* CH_MAX_UPGRADE_SHIP_MISSLE_CAPACITY = "ch26";
    static constexpr const char* CH_RESCUE_ANIMALS_BEARS = "ch27";
    static constexpr const char* CH_RESCUE_ANIMALS_CAMELS = "ch28";
    static constexpr const char* CH_RESCUE_ANIMALS_COWS = "ch29";
    static constexpr const char* CH_RESCUE_ANIMALS_DOGS = "ch30";
    static constexpr const char* CH_RESCUE_ANIMALS_ELEPHANTS = "ch31";
    static constexpr int kNumCounters = 31;
    static constexpr int kNumSlots = 3;
    static constexpr const char* kRecordKey = "trackingChallenges";

    using Slots = std::array<ChallengeData, kNumSlots>;

    // The full list (design data). Entries whose id names no counter are refused when the list
    // is read and dropped here.
    std::vector<ChallengeData> data;
    Slots trackingChallenges;

    // Raised when the counter of a tracked challenge changes (the in-level banner listens).
    Signal<const ChallengeData&> OnChallengeProgressUpdated;
    // Raised once per challenge, when it completes.
    Signal<const ChallengeData&> OnChallengeCompleted;

    static ChallengesManager* instance();
    // A challenge id without its suffix: the part before the first "_" ("ch07_b" reads "ch07").
    static std::string_view normalizeChallengeID(std::string_view chID);
    // 1 for "ch01" ... 31 for "ch31" (suffix ignored); 0 for an id that names no counter.
    static int CounterNumber(std::string_view chID);

    // Refreshes the slots; called when the pre-game shows the run's challenges and at every run
    // start.
    void nextTrackingChallenges();
    // Marks the tracked challenge of that exact id complete and pays its stars, unless it is
    // complete already.
    void completeChallenge(std::string_view name);
    const ChallengeData* challengeByID(std::string_view id) const;
    const Slots& getTrackingChallenges() const { return trackingChallenges; }
    // The first non-empty slot measured by that counter, or null.
    const ChallengeData* trackingChallengeByCounter(int counter) const;
    // Complete once marked so or once its counter reached the target.
    static bool isChallengeComplete(const ChallengeData& c);
    // A tracked counter changed: tells the listeners about its challenge.
    void OnStatUpdated(int counter);
    // One entry per non-empty slot: its id and how far its counter is, in percent of the target.
    static std::vector<ChallengeStatus> GetActiveChallengesStatus();

    bool ChallengeIsValid(const ChallengeData& c) const;
    // A new challenge for a slot (empty when the list has nothing left to offer).
    // The pick is uniform, from a stream of the manager's own seeded by _drawSeed, the games
    // played and the draws so far.
    ChallengeData nextChallenge(int requiredStars);
    void resetChallenges();
    // True when the slots hold target itself or a challenge on the same counter.
    static bool IsChallengeContained(const Slots& challenges, const ChallengeData& target);
    static bool CheckUpgradeChallengeIsValidForShip(const ChallengeData& c);
    static bool ChallengeIsAnimalRescue(const ChallengeData& c);
    static bool CheckAnimalRescueChallengeValid(const ChallengeData& c);

    // Completed this session, and the stars they paid (the autopilot's summary).
    int completedCount() const { return _completedCount; }
    int starsAwarded() const { return _starsAwarded; }
    // Starts the challenge draws afresh from seed (tests).
    void SeedDraws(std::uint32_t seed) {
        _drawSeed = seed;
        _draws = 0;
    }

    void OnCreate() override;

private:
    void DropUnusableEntries();
    void LoadSlots();
    void StoreSlots();
    // Completes each slot whose counter reached its target (a run cut short before its report).
    void SettleSlots();

    nlohmann::json _storedSlots;  // as last read or written
    std::uint32_t _drawSeed = 0x2545f491u;
    std::uint32_t _draws = 0;
    int _completedCount = 0;
    int _starsAwarded = 0;
};

}  // namespace brisal
