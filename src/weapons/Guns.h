#pragma once
// The ship's guns: while the fire control is held and ammunition lasts, a volley leaves every
// 1 / fireRate seconds (slowed with the ship) from each point of the ship's fire formation, each
// shot bent onto an enemy or switch that the probe fan finds. A volley costs one unit of
// ammunition. Player bullets that fly farther than fireRange from the ship are taken back.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "weapons/FireAdjuster.h"
#include "weapons/FireFormation.h"

namespace brisal {

class Player;
class ShipDataWrapper;
class LineRenderer;
class Highlighter;

class Guns : public Component {
public:
    static constexpr float kStraightAheadTolerance = 1e-4f;

    float fireRate = 2;
    int totalBullets = 50;
    int capacity = 50;
    int gunsType = 0;  // SHIP_GUN_TYPE: guns, lasers, photons
    int gunLevel = 0;  // level 1 to 3, minus one
    float fireRange = 20;
    bool enableShooting = true;
    float bulletSpeed = 15;
    std::vector<Ref<Object>> bullets;
    Ref<Object> parentObj;
    Ref<FireFormation> fireFormation;
    float accumulator = 0;
    FireAdjuster upDownAdjust;

    // Bullet template names, one per gun kind and level, in gun-image order.
    static const std::vector<std::string>& GetBulletResourceNames();
    // The resource path a bullet template name is stored under.
    static std::string BulletTemplatePath(const std::string& name) { return "Weapons/Bullets/" + name; }
    // The name the current gun kind and level fire ("bulletLaser_L2").
    std::string BulletName() const;
    // The sound of one volley of the current gun kind, heard as the volley leaves (names kept
    // short enough to need no heap copy).
    const char* ShotClip() const;
    static constexpr float kShotVolume = 0.7f;

    void Setup(const ShipDataWrapper& activeShipData);
    void incBullets(float capacityFraction);
    void OnContinue() { totalBullets = capacity / 2; }

    FireFormation::FIRE_FORMATION Formation() const;
    FireFormation::FIRE_FORMATION FireFormationType() const { return Formation(); }
    bool HasBehindFire() const;
    bool FiresBehind() const { return HasBehindFire(); }

    // What the straight-ahead probe fan found this frame (where the target marker stands); null
    // when nothing is ahead.
    Object* MarkedTarget() const { return _markedTarget.Get(); }

    // Fires one volley now, whatever the clock says (the physics step calls it when due).
    void FireVolley();

    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;

private:
    std::vector<FirePoint> _points;  // reused for every query
    void TakeBackSpentBullets();
    float SpeedFactor() const;
    const TemplateRef* BulletTemplate(const std::string& name);

    std::map<std::string, TemplateRef> _bulletTemplates;  // only the ones that loaded
    Ref<Object> _markedTarget;
    Ref<Highlighter> _highlighter;
    bool _highlighterLooked = false;
    void ShowTargetMarker(Object* target);
    // The probe rays as lines, while the development switch for them is on.
    void DrawProbeRays();
    std::vector<Ref<LineRenderer>> _probeRayLines;
};

void RegisterGunsFields();

}  // namespace brisal
