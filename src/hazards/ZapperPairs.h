#pragma once
// A zapper rack: its emitter pairs (in hierarchy order) and the pattern they fire in. Each step
// waits half a second, switches the step's pairs on for laserDuration and off again, then moves on
// to the next step. Single lights pair i, Double pairs i and i + 1, Pair pairs i and i + 2; a
// partner that would lie past the end of a short rack is left out, so no step reaches outside it.

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EnumRange.h"

namespace brisal {

class ZapperPair;

class ZapperPairs : public Component {
public:
    enum SHOOTING_PATTERN : int { Single = 0, Double = 1, Pair = 2 };
    static constexpr float kStepWaitSeconds = 0.5f;

    SHOOTING_PATTERN pattern = Single;
    std::vector<Ref<ZapperPair>> pairs;
    float laserDuration = 1.5f;

    // The pairs one step lights: a pair, or a pair and its partner. Held by value, so asking what a
    // rack lights (the autopilot does every frame) costs no allocation.
    struct StepLit {
        std::array<int, 2> index{};
        int count = 0;
        const int* begin() const { return index.data(); }
        const int* end() const { return index.data() + count; }
        bool empty() const { return count == 0; }
    };

    // The pairs lit at step i of a rack of n pairs, and how many steps make one sweep (0 for an
    // empty rack).
    static StepLit StepPairs(SHOOTING_PATTERN pattern, int n, int i);
    static int StepCount(SHOOTING_PATTERN pattern, int n);
    static std::string_view RoutineName(SHOOTING_PATTERN pattern);

    void startShooting();
    void stopShooting();
    // The pairs lit now, or those the next step lights while the rack waits between steps: where
    // the ship should not be.
    StepLit ThreatenedPairs() const;
    bool IsShooting() const { return _step >= 0; }

    void OnStart() override;
    void OnDisable() override;

private:
    void CollectPairs();
    Routine Shooting(SHOOTING_PATTERN which);
    void SetStep(const StepLit& lit, bool on);
    int _step = -1;  // the step running (waiting or lit), -1 while not shooting
    SHOOTING_PATTERN _running = Single;
};

template <>
struct EnumRange<ZapperPairs::SHOOTING_PATTERN> {
    static constexpr auto first = ZapperPairs::Single, last = ZapperPairs::Pair,
                          fallback = ZapperPairs::Single;
};

}  // namespace brisal
