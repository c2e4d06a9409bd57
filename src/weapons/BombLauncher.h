#pragma once
// The ship's bomb launcher, a child of the ship. The bomb button opens the choosing state (the
// same highlighting as heat-seeking missiles); the tapped target gets a bomb lobbed from the ship
// on an arc that comes down on it. Where a bomb lands it bursts by its type: single (one blast of
// bombRadius), scatter (that blast, then three smaller ones around it within a second) or radial
// (one blast of three times the radius). Everything an enemy or a switch has inside a blast takes
// overwhelming damage. Bombs and blasts are made and destroyed plainly, not pooled.

#include <vector>

#include "data/PersistentData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class Bomb;
class Highlighter;
class Player;
class ShipDataWrapper;

class BombLauncher : public Component {
public:
    using BOMB_TYPE = PersistentData::BOMB_TYPE;
    static constexpr float kBlastDamage = 10000;
    static constexpr float kBlastSeconds = 4;
    static constexpr float kRadialFactor = 3;
    // A target (nearly) straight below is aimed at from this far, so the flight time is never 0.
    static constexpr float kMinFlatDistance = 1;
    static constexpr float kScatterFirstWait = 0.5f;
    static constexpr float kScatterSpread = 1.5f;  // beyond bombRadius, each way
    static constexpr int kScatterSecondaries = 3;

    TemplateRef bombTemplate_single, bombTemplate_radial, bombTemplate_scatter;
    TemplateRef explosionTemplateSingle, explosionTemplateScatter, explosionTemplateScatterSecondary,
        explosionTemplateRadial;
    int totalBullets = 1;
    int capacity = 10;
    BOMB_TYPE type = BOMB_TYPE::SINGLE;
    float bombRadius = 5;
    float horizotalLaunchSpeed = 11;
    bool tracking = false;
    Ref<Highlighter> highlighter;

    void Setup(const ShipDataWrapper& activeShipData);
    // The bomb button: false when none is left.
    bool OnBombLauncher();
    void incBullets(int value);

    // Throws a bomb from the launcher at the target's position.
    Bomb* LaunchBomb(Object* target);
    // The starting velocity that brings a body from source to target under gravity g (its y,
    // negative) at horizontal speed h.
    static Vec3 CalculateInitialBombVelocity(const Vec3& source, const Vec3& target, float h, float gravityY);
    static float FlightTime(const Vec3& source, const Vec3& target, float h);
    // A bomb came down at its position.
    void OnBombLanded(const Bomb& bomb, const Vec3& at);
    void explode(BOMB_TYPE bombType, const Vec3& center);
    void damageEnemies(const Vec3& center, float radius);
    // The radius of secondary blast i (1 to 3) of a scatter bomb.
    float ScatterRadius(int i) const { return bombRadius / (static_cast<float>(i) * 0.5f); }

    // Bombs thrown since the launcher was made (the autoplay summary counts them).
    int LaunchCount() const { return _launches; }
    int BombsInFlight() const;

    void OnCreate() override;
    void OnUpdate() override;

private:
    void FindParts();
    const TemplateRef& BombTemplate() const;
    void ShowBlast(const TemplateRef& templ, const Vec3& at);
    Routine scatter(Vec3 center);
    Player* ShipPlayer() const;

    std::vector<Ref<Bomb>> _bombs;  // in flight
    int _launches = 0;
};

void RegisterBombFields();

}  // namespace brisal
