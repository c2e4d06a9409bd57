/*
 * Gathers the ship, the living enemies, the object count and the random generator into a snapshot,
 * and logs it as one line with a hash. InstallStateHash adds the log to the engine; from then on
 * OnFrameEnd watches the clock and takes a snapshot when a new whole second is reached. The fields
 * feed the hash in a fixed order, so reordering them changes the result.
 */
#include "app/StateHash.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <random>

#include "enemies/Enemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "ship/Player.h"

namespace brisal {
namespace {

// FNV-1a over the exact bits of each value: two runs agree only when every bit does.
class Fnv {
public:
    template <typename T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            hash_ ^= bytes[i];
            hash_ *= 1099511628211ull;
        }
    }
    // Component by component: for a Vec3 this overload is chosen over the template.
    void Add(const Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Read from a copy: looking must not draw a number.
std::uint64_t RandomFingerprint() {
    std::mt19937 copy = Random::Generator();
    // Drawn in its own statement, because the order in which | evaluates its operands is
    // unspecified; the first draw must be the high half.
    const std::uint64_t high = copy();
    return (high << 32) | copy();
}

}  // namespace

std::uint64_t StateSnapshot::Hash() const {
    Fnv h;
    h.Add(frame);
    h.Add(hasShip);
    h.Add(ship);
    h.Add(distance);
    h.Add(coins);
    h.Add(deaths);
    h.Add(enemies);
    h.Add(enemyState);
    h.Add(objects);
    h.Add(random);
    return h.value();
}

std::string StateSnapshot::Line() const {
    return fmt::format(
        "State hash: second {}, frame {}, hash {:016x}, ship ({:.3f}, {:.3f}, {:.3f}), distance {:.3f}, "
        "coins {}, "
        "deaths {}, enemies {} ({:016x}), objects {}, random {:016x}",
        second, frame, Hash(), ship.x, ship.y, ship.z, distance, coins, deaths, enemies, enemyState, objects,
        random);
}

StateSnapshot TakeStateSnapshot(const Engine& engine) {
    StateSnapshot s;
    // The small addition lets a clock at 11.9999999 count as second 12; OnFrameEnd rounds the same
    // way.
    s.second = static_cast<long long>(std::floor(engine.clock().time + 1e-6));
    s.frame = engine.clock().frameCount;
    // Without a ship the fields keep their defaults, and hasShip tells that apart from a ship at
    // the origin.
    if (const Player* ship = Player::UserPlayer(); ship && !ship->IsBeingDestroyed()) {
        s.hasShip = true;
        s.ship = ship->transform().position();
        s.distance = ship->PlayerTravelDistance();
        s.coins = ship->GetCarriedCoins();
        s.deaths = ship->NumDeaths;
    }
    Fnv enemies;
    for (const Enemy* e : engine.FindObjectsOfType<Enemy>()) {
        if (e->isDead) continue;
        ++s.enemies;
        enemies.Add(e->transform().position());
        enemies.Add(e->health);
    }
    s.enemyState = enemies.value();
    s.objects = engine.ObjectCount();
    s.random = RandomFingerprint();
    return s;
}

void StateHashLog::OnFrameEnd() {
    const long long second = static_cast<long long>(std::floor(engine_.clock().time + 1e-6));
    // lastSecond_ starts at 0, so second 0 gets no line. A frame that takes the clock from 2.9 to
    // 5.1 logs once, for 5.
    if (second <= lastSecond_) return;
    lastSecond_ = second;
    std::string line = TakeStateSnapshot(engine_).Line();
    Log::Info("{}", line);
    if (lines_.size() < kKeptLines) lines_.push_back(std::move(line));
}

StateHashLog& InstallStateHash(Engine& engine) {
    if (StateHashLog* existing = engine.GetSystem<StateHashLog>()) return *existing;
    return *engine.AddSystem(std::make_unique<StateHashLog>(engine));
}

}  // namespace brisal
