/*
 * Lights the zapper pairs in a repeating sequence, where each step waits, fires one or two pairs
 * for laserDuration and darkens them. The pattern sets how far apart the two are, and the static
 * step functions serve both the firing routine and ThreatenedPairs, so the two agree.
 */
#include "hazards/ZapperPairs.h"

#include "hazards/ZapperPair.h"

namespace brisal {
namespace {

int PartnerOffset(ZapperPairs::SHOOTING_PATTERN pattern) {
    switch (pattern) {
        case ZapperPairs::Double:
            return 1;
        case ZapperPairs::Pair:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

int ZapperPairs::StepCount(SHOOTING_PATTERN pattern, int n) {
    if (n <= 0) return 0;
    const int steps = n - PartnerOffset(pattern);
    // Five pairs give 5 steps for Single, 4 for Double and 3 for Pair. Two pairs under Pair would
    // give 0, so it is raised to 1 and the lone step lights only pair 0.
    return steps < 1 ? 1 : steps;
}

ZapperPairs::StepLit ZapperPairs::StepPairs(SHOOTING_PATTERN pattern, int n, int i) {
    const int steps = StepCount(pattern, n);
    if (steps == 0) return {};
    // Wraps negative steps too: with 4 steps, -1 becomes 3.
    i = ((i % steps) + steps) % steps;
    StepLit lit;
    lit.index[lit.count++] = i;
    const int partner = i + PartnerOffset(pattern);
    if (partner != i && partner < n) lit.index[lit.count++] = partner;
    return lit;
}

std::string_view ZapperPairs::RoutineName(SHOOTING_PATTERN pattern) {
    switch (pattern) {
        case Double:
            return "doubleShooting";
        case Pair:
            return "pairShooting";
        default:
            return "singleShooting";
    }
}

void ZapperPairs::CollectPairs() {
    pairs.clear();
    for (ZapperPair* p : object().GetComponentsInChildren<ZapperPair>(true)) pairs.emplace_back(p);
}

void ZapperPairs::OnStart() {
    if (pairs.empty()) CollectPairs();
}

void ZapperPairs::startShooting() {
    if (pairs.empty()) CollectPairs();
    stopShooting();
    StartRoutine(std::string(RoutineName(pattern)), Shooting(pattern));
}

void ZapperPairs::stopShooting() {
    for (const Ref<ZapperPair>& p : pairs)
        if (ZapperPair* pair = p.Get()) pair->disableShoot();
    // All three names are stopped because pattern may have changed since the routine started. A
    // routine stopped mid-beam never reaches its own switch-off, hence the loop above.
    for (SHOOTING_PATTERN p : {Single, Double, Pair}) StopRoutine(RoutineName(p));
    _step = -1;
}

void ZapperPairs::SetStep(const StepLit& lit, bool on) {
    for (int index : lit) {
        if (index < 0 || index >= static_cast<int>(pairs.size())) continue;
        if (ZapperPair* pair = pairs[static_cast<size_t>(index)].Get())
            on ? pair->enableShoot() : pair->disableShoot();
    }
}

Routine ZapperPairs::Shooting(SHOOTING_PATTERN which) {
    const int n = static_cast<int>(pairs.size());
    // Leaving here with no pairs also avoids a remainder by zero in the loop.
    if (StepCount(which, n) == 0) co_return;
    _running = which;
    for (int i = 0;; i = (i + 1) % StepCount(which, n)) {
        // Set before the wait, so ThreatenedPairs already names the pairs about to fire.
        _step = i;
        co_await WaitSeconds(kStepWaitSeconds);
        const StepLit lit = StepPairs(which, n, i);
        SetStep(lit, true);
        co_await WaitSeconds(laserDuration);
        SetStep(lit, false);
    }
}

ZapperPairs::StepLit ZapperPairs::ThreatenedPairs() const {
    if (_step < 0) return {};
    return StepPairs(_running, static_cast<int>(pairs.size()), _step);
}

void ZapperPairs::OnDisable() {
    _step = -1;
}

}  // namespace brisal
