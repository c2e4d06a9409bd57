/*
 * Binds the ship's component types and their settable fields to the names content uses for them.
 * Each Component call names a type, and the Field calls chained to it pair a string with a member
 * pointer. The strings stand apart from the C++ names, so renaming a member leaves the content
 * name as it was, while changing a string affects the content that uses it.
 */
#include "ship/ShipTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "ship/CameraFacing.h"
#include "ship/DesktopSteering.h"
#include "ship/FollowCamera.h"
#include "ship/FollowCameraDummy.h"
#include "ship/Player.h"
#include "ship/PlayerBoost.h"
#include "ship/PlayerDummy.h"
#include "ship/PlayerHull.h"
#include "ship/PlayerOuterTrigger.h"
#include "ship/ScreenParticles.h"
#include "ship/SlowMotion.h"

namespace brisal {

// PlayerDamageComponent is not among these types; RegisterPlayerDamageComponentType registers it
// separately.
void RegisterShipTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<Player>("Player")
        .Field("explosionTemplate", &Player::explosionTemplate)
        .Field("boostTemplate", &Player::boostTemplate)
        .Field("regenerationTemplate", &Player::regenerationTemplate)
        .Field("shield", &Player::shield)
        .Field("maxHealth", &Player::maxHealth)
        .Field("maxShield", &Player::maxShield)
        .Field("isIndestructable", &Player::isIndestructable)
        .Field("numSmoothingSamples", &Player::numSmoothingSamples)
        .Field("maxTiltAngle", &Player::maxTiltAngle)
        .Field("tiltSpeed", &Player::tiltSpeed)
        .Field("velocityToTiltMultiplier", &Player::velocityToTiltMultiplier);
    r.Component<PlayerBoost>("PlayerBoost");
    // Has no fields to set, because the hull is given its ship at run time through SetPlayer.
    r.Component<PlayerHull>("PlayerHull");
    r.Component<PlayerOuterTrigger>("PlayerOuterTrigger");
    r.Component<DesktopSteering>("DesktopSteering")
        .Field("pixelsPerSecond", &DesktopSteering::pixelsPerSecond);
    r.Component<SlowMotion>("SlowMotion")
        .Field("slowMoPlayerSpeed", &SlowMotion::slowMoPlayerSpeed)
        .Field("slowMoGameSpeed", &SlowMotion::slowMoGameSpeed)
        .Field("tickInterval", &SlowMotion::tickInterval)
        .Field("uiParticlesOver50", &SlowMotion::uiParticlesOver50)
        .Field("uiParticlesBelow50", &SlowMotion::uiParticlesBelow50);
    // Only the templates are exposed. The two instance references are run-time state, filled by
    // Show and emptied by Hide.
    r.Component<ScreenParticles>("ScreenParticles")
        .Field("sloMoTemplate", &ScreenParticles::sloMoTemplate)
        .Field("boostTemplate", &ScreenParticles::boostTemplate);
    // Three fields carry a range. A perspective view has no finite width at 180 degrees, so the
    // horizontal angle stops at 170.
    r.Component<FollowCamera>("FollowCamera")
        .Field("moveSpeed", &FollowCamera::moveSpeed)
        .Field("moveSpeedMod", &FollowCamera::moveSpeedMod)
        .Field("levelMusic", &FollowCamera::levelMusic)
        .Field("zDifference", &FollowCamera::zDifference)
        .Field("horizontalFieldOfView", &FollowCamera::horizontalFieldOfView, Within<float>{0, 170})
        .Field("minimumVerticalFieldOfView", &FollowCamera::minimumVerticalFieldOfView,
               Within<float>{0, FollowCamera::kMaxVerticalFieldOfView})
        .Field("framedOffset", &FollowCamera::framedOffset)
        .Field("framedHeight", &FollowCamera::framedHeight, Within<float>{0, 0.9f});
    // PlayerDummy reads this speed at every fixed step: at 10 units per second and a step of 0.02
    // seconds it advances 0.2 units.
    r.Component<FollowCameraDummy>("FollowCameraDummy").Field("moveSpeed", &FollowCameraDummy::moveSpeed);
    // Needs no fields, since OnStart looks up both of its references.
    r.Component<PlayerDummy>("PlayerDummy");
    r.Component<CameraFacing>("CameraFacing")
        .Field("referenceCamera", &CameraFacing::referenceCamera)
        .Field("reverseFace", &CameraFacing::reverseFace)
        .Field("axis", &CameraFacing::axis);
}

}  // namespace brisal
