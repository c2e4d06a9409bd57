#include "bot/HazardSense.h"

#include <cmath>

#include "hazards/Mine.h"
#include "hazards/Orb.h"
#include "hazards/ZapperPair.h"
#include "hazards/ZapperPairs.h"
#include "hazards/Zappers.h"
#include "platform/engine/Engine.h"

namespace brisal {
namespace {

// The ship's half width (0.75) and a margin.
constexpr float kShipClearance = 1.1f;
// Beams are the worst: no lane the rays call free is worth flying into one.
constexpr float kBeamWeight = 40.f;
constexpr float kBeamHalfWidth = 0.5f;
// How far along the track a rack's beams reach either side of the rack (and a margin).
constexpr float kBeamHalfLength = 4.5f;
// Under an orb the lightning strikes; within its tracking range it comes after the ship.
constexpr float kOrbWeight = 25.f;
constexpr float kOrbZoneHalfWidth = 1.1f;
constexpr float kOrbChaseReach = 7.f;
constexpr float kMineWeight = 12.f;
constexpr float kMineRadius = 0.65f;

}  // namespace

HazardSense HazardSense::Survey(const Vec3& ship, float lookAhead) {
    HazardSense sense;
    sense.Retake(ship, lookAhead);
    return sense;
}

void HazardSense::Retake(const Vec3& ship, float lookAhead) {
    threats_.clear();  // keeps its room: a survey a frame allocates nothing once it has grown
    shipX_ = ship.x;
    Engine* engine = Engine::Current();
    if (!engine) return;
    const auto ahead = [&](float z, float behind) { return z > ship.z - behind && z < ship.z + lookAhead; };
    engine->ForEachObjectOfType<Zappers>([&](const Zappers& zapper) {
        const ZapperPairs* rack = zapper.pairs.Get();
        if (!zapper.IsEngaged() || !rack ||
            std::fabs(rack->transform().position().z - ship.z) > kBeamHalfLength + 2)
            return;
        // Between the swoop and the first step the rack will light its first step.
        const ZapperPairs::StepLit danger =
            rack->IsShooting()
                ? rack->ThreatenedPairs()
                : ZapperPairs::StepPairs(rack->pattern, static_cast<int>(rack->pairs.size()), 0);
        for (int i : danger)
            if (i >= 0 && i < static_cast<int>(rack->pairs.size()))
                if (const ZapperPair* pair = rack->pairs[static_cast<size_t>(i)].Get())
                    threats_.push_back({pair->transform().position().x, kBeamHalfWidth + kShipClearance,
                                        kBeamHalfWidth + kShipClearance + 0.5f, kBeamWeight,
                                        pair->IsShooting()});
    });
    engine->ForEachObjectOfType<Orb>([&](const Orb& orb) {
        const Vec3 at = orb.transform().position();
        if (orb.isDead || !ahead(at.z, 2.f)) return;
        threats_.push_back({at.x, kOrbZoneHalfWidth + kShipClearance, kOrbChaseReach, kOrbWeight});
    });
    engine->ForEachObjectOfType<Mine>([&](const Mine& mine) {
        const Vec3 at = mine.transform().position();
        if (mine.HasExploded() || !ahead(at.z, 1.f)) return;
        threats_.push_back(
            {at.x, kMineRadius + kShipClearance, kMineRadius + kShipClearance + 0.5f, kMineWeight});
    });
}

float HazardSense::LanePenalty(float x) const {
    float penalty = 0;
    for (const Threat& t : threats_) {
        const float d = std::fabs(x - t.x);
        if (d <= t.halfWidth)
            penalty += t.weight;
        else if (d < t.reach)
            penalty += t.weight * (t.reach - d) / (t.reach - t.halfWidth);
        else if (t.wall && (t.x - shipX_) * (t.x - x) < 0)
            penalty += t.weight;  // across a lit beam
    }
    return penalty;
}

}  // namespace brisal
