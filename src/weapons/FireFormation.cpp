/*
 * Turns the current formation into a list of fire points: world positions with directions, taken
 * from emitter nodes on the model. FindEmitters must have filled the node references first;
 * getFirePoints then reads them afresh on each call, so the points follow the model as it moves
 * and turns. Directions may be shorter than unit length or even zero, and the caller has to deal
 * with that.
 */
#include "weapons/FireFormation.h"

#include <glm/geometric.hpp>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "weapons/Helper.h"

namespace brisal {
namespace {

// Not normalised again: a slanted vector comes out shorter than one, and a vertical one comes out
// as zero.
Vec3 Flat(Vec3 v) {
    return Vec3(v.x, 0.f, v.z);
}

}  // namespace

void FireFormation::FindEmitters() {
    auto find = [&](const char* name) {
        Transform* t = Helper::FindDeepChild(transform(), name);
        return Ref<Object>(t ? &t->object() : nullptr);
    };
    trSingleEmitter = find("Single_Fire");
    trDownEmitter = find("Fire_Down");
    trTwinFire01 = find("Twin_Fire01");
    trTwinFire02 = find("Twin_Fire02");
    trSidewayFire01 = find("SideWay_Fire01");
    trSidewayFire02 = find("SideWay_Fire02");
    trBehindEmitter = find("Behind_Fire");
    for (int i = 0; i < 6; ++i) trSixMissiles[i] = find(("Six_Missiles0" + std::to_string(i + 1)).c_str());
}

// Unit vector in world space from this component's object to the node; zero when the two coincide.
Vec3 FireFormation::OffsetDirection(const Object& node) const {
    const Vec3 d = node.transform().position() - transform().position();
    const float len = glm::length(d);
    return len > 0 ? d / len : Vec3(0.f);
}

// A model without the node simply fires no shot from it.
void FireFormation::Add(std::vector<FirePoint>& out, const Ref<Object>& node, const Vec3& direction) const {
    if (!node) return;
    out.push_back(FirePoint{node->transform().position(), direction, {}});
}

std::vector<FirePoint> FireFormation::getFirePoints() const {
    std::vector<FirePoint> out;
    getFirePoints(out);
    return out;
}

void FireFormation::getFirePoints(std::vector<FirePoint>& out) const {
    out.clear();
    // The lean scales only the world x part: an offset of (0.6, 0, 0.8) at 0.25 becomes (0.15, 0,
    // 0.8), about 11 degrees off z instead of 37.
    auto fan = [&](float twinLean) {
        if (trSingleEmitter) Add(out, trSingleEmitter, trSingleEmitter->transform().forward());
        if (trTwinFire01) {
            const Vec3 o1 = OffsetDirection(*trTwinFire01);
            Add(out, trTwinFire01, Vec3(twinLean * o1.x, 0.f, o1.z));
        }
        if (trTwinFire02) {
            const Vec3 o2 = OffsetDirection(*trTwinFire02);
            Add(out, trTwinFire02, Vec3(twinLean * o2.x, 0.f, o2.z));
        }
    };
    switch (fireFormation) {
        case SINGLE:
            if (trSingleEmitter) Add(out, trSingleEmitter, trSingleEmitter->transform().forward());
            break;
        case DOWN:
            if (trDownEmitter) Add(out, trDownEmitter, -trDownEmitter->transform().up());
            break;
        case TWIN:
            if (trTwinFire01) {
                // Both barrels take the first one's forward, so the shots fly parallel.
                const Vec3 f = trTwinFire01->transform().forward();
                Add(out, trTwinFire01, f);
                Add(out, trTwinFire02, f);
            }
            break;
        case THREEWAY:
            fan(0.25f);
            break;
        case FIVEWAY:
            fan(0.25f);
            if (trSidewayFire01) Add(out, trSidewayFire01, Flat(OffsetDirection(*trSidewayFire01)));
            if (trSidewayFire02) Add(out, trSidewayFire02, Flat(OffsetDirection(*trSidewayFire02)));
            break;
        case SIX_MISSILES: {
            const int k = Random::Range(2, 6);  // 2 to 5 inclusive
            // This break leaves only the switch, so the shot backwards below is still added.
            if (!trSixMissiles[0]) break;
            const Vec3 f = Flat(trSixMissiles[0]->transform().forward());
            for (int i = 0; i < k; ++i) Add(out, trSixMissiles[i], f);
            break;
        }
        default:
            break;
    }
    if (enableBehind && trBehindEmitter) Add(out, trBehindEmitter, Flat(OffsetDirection(*trBehindEmitter)));
}

}  // namespace brisal
