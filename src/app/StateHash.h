#pragma once
// A fingerprint of a run's game state once a second, for telling where two runs with the same seed
// and flags part. With --state-hash a headless run logs one "State hash:" line per second of game
// time; the first line that differs between two runs names the second in which they diverged, and
// the fields beside the hash say what differs first (the ship, the coins, the enemies, the random
// numbers drawn).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"

namespace brisal {

class Engine;

struct StateSnapshot {
    long long second = 0;  // whole seconds of game time
    long long frame = 0;
    bool hasShip = false;
    Vec3 ship{0.f};
    float distance = 0;
    int coins = 0;
    int deaths = 0;
    int enemies = 0;               // enemies alive and active
    std::uint64_t enemyState = 0;  // their positions and health, in the engine's order
    int objects = 0;               // every object of the engine, pooled ones included
    std::uint64_t random = 0;      // the next numbers the game's generator would give

    std::uint64_t Hash() const;
    // "State hash: second 12, frame 720, hash 0123456789abcdef, ship (0.00, 1.00, 54.20), ..."
    std::string Line() const;
};

StateSnapshot TakeStateSnapshot(const Engine& engine);

// Logs the snapshot each time game time passes a whole second, and keeps the first kKeptLines
// lines (tests compare them; a run of hours keeps logging without growing).
class StateHashLog : public EngineSystem {
public:
    static constexpr std::size_t kKeptLines = 3600;

    explicit StateHashLog(const Engine& engine) : engine_(engine) {}
    void OnFrameEnd() override;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    const Engine& engine_;
    long long lastSecond_ = 0;
    std::vector<std::string> lines_;
};

StateHashLog& InstallStateHash(Engine& engine);

}  // namespace brisal
