#pragma once
// The ship's missile launcher, a child of the ship. Straight missiles leave at once from every
// point of the gun formation, aimed by the guns' probe fan, one missile each. Heat-seeking and
// double missiles first open the choosing state (the highlighter marks what is in reach, slow
// motion stays on); the tapped target then gets a missile from every fire point for the cost of
// one. Launching ends slow motion.
//
// The display's missile button (and the desktop key) call OnShootMissile, only while slow motion
// runs; the autopilot does the same.

#include <vector>

#include "data/PersistentData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "weapons/FireAdjuster.h"
#include "weapons/FireFormation.h"

namespace brisal {

class Highlighter;
class Player;
class ShipDataWrapper;

class MissileLauncher : public Component {
public:
    using MISSILE_TYPE = PersistentData::MISSILE_TYPE;

    TemplateRef missileTemplateStraight;
    TemplateRef missileTemplateHeatSeeking;
    TemplateRef missileTemplateHeatSeekingX2;
    int totalBullets = 1;
    int capacity = 10;
    MISSILE_TYPE type = MISSILE_TYPE::STRAIGHT;
    bool startTracking = false;
    Ref<FireFormation> fireFormation;
    Ref<Highlighter> highlighter;
    FireAdjuster upDownAdjust;

    // The active ship's missile type, capacity and stock; finds the highlighter and the formation.
    void Setup(const ShipDataWrapper& activeShipData);
    // The missile button: false when none is left.
    bool OnShootMissile();
    void incBullets(int value);
    bool IsHoming() const { return type == MISSILE_TYPE::HEAT || type == MISSILE_TYPE::DOUBLE; }

    void shootStraightMissiles();
    void shootTrackingMissiles(Object* target);

    // Launches (one per straight volley or homing shot) since the launcher was made.
    int LaunchCount() const { return _launches; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    void FindParts();
    Object* SpawnMissile(const TemplateRef& templ, const Vec3& at, const Vec3& direction, Object* target,
                         float damageMultiplier);
    Player* ShipPlayer() const;
    std::vector<FirePoint> _points;
    int _launches = 0;
};

void RegisterMissileLauncherFields();

}  // namespace brisal
