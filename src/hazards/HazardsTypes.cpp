/*
 * Ties the hazard components to the type registry: each class gets a name, and chosen fields and
 * methods are bound to strings through member pointers. The strings are literals of their own, so
 * renaming a C++ member leaves its registered name unchanged. Orb and SiloLauncher also name Enemy
 * as their base. State that the components work out while running, such as Orb::isChasing or
 * SiloMissile::oldPos, is not registered.
 */
#include "hazards/HazardsTypes.h"

#include "hazards/Mine.h"
#include "hazards/Orb.h"
#include "hazards/SiloLauncher.h"
#include "hazards/SiloMissile.h"
#include "hazards/ZapperPair.h"
#include "hazards/ZapperPairs.h"
#include "hazards/Zappers.h"
#include "hazards/ZappersBeamScript.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

void RegisterHazardsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<Mine>("Mine").Field("explosionTemplate", &Mine::explosionTemplate).Field("damage", &Mine::damage);
    r.Component<Orb>("Orb")
        .Base<Enemy>()
        .Field("pathName", &Orb::pathName)
        .Field("lightningDamage", &Orb::lightningDamage)
        .Field("baseSpeed", &Orb::baseSpeed)
        .Field("patrolSpeed", &Orb::patrolSpeed)
        .Field("trackingRange", &Orb::trackingRange)
        .Field("activeRange", &Orb::activeRange)
        .Field("trackingBias", &Orb::trackingBias)
        .Method("startPlayerChase", &Orb::startPlayerChase)
        .Method("endPlayerChase", &Orb::endPlayerChase);
    // Launch also schedules OnOpenAnimEnd itself, after the length of the opening animation.
    r.Component<SiloLauncher>("SiloLauncher")
        .Base<Enemy>()
        .Field("siloTemplate", &SiloLauncher::siloTemplate)
        .Method("Launch", &SiloLauncher::Launch)
        .Method("OnOpenAnimEnd", &SiloLauncher::OnOpenAnimEnd)
        .Method("OnDestroyed", &SiloLauncher::OnDestroyed);
    // fallDown has a second caller, the timer that the missile sets in OnStart, and does nothing
    // once the missile has burst.
    r.Component<SiloMissile>("SiloMissile")
        .Field("damage", &SiloMissile::damage)
        .Field("explosionTemplate", &SiloMissile::explosionTemplate)
        .Method("fallDown", &SiloMissile::fallDown);
    // These methods form a chain: onEnterScene schedules startShooting for the end of the swoop,
    // and OnDismiss runs onExitScene and disableCollision. OnDismiss returns at once on a rack
    // that is not active.
    r.Component<Zappers>("Zappers")
        .Field("followingDistance", &Zappers::followingDistance)
        .Method("onEnterScene", &Zappers::onEnterScene)
        .Method("startShooting", &Zappers::startShooting)
        .Method("OnDismiss", &Zappers::OnDismiss)
        .Method("onExitScene", &Zappers::onExitScene)
        .Method("enableCollision", &Zappers::enableCollision)
        .Method("disableCollision", &Zappers::disableCollision);
    // The list of pairs is not a registered field, because CollectPairs fills it from the
    // children.
    r.Component<ZapperPairs>("ZapperPairs")
        .Field("pattern", &ZapperPairs::pattern)
        .Field("laserDuration", &ZapperPairs::laserDuration)
        .Method("startShooting", &ZapperPairs::startShooting)
        .Method("stopShooting", &ZapperPairs::stopShooting);
    // laserCollider is left out here, since FindParts looks it up on the pair's own object.
    r.Component<ZapperPair>("ZapperPair")
        .Field("damage", &ZapperPair::damage)
        .Method("enableShoot", &ZapperPair::enableShoot)
        .Method("disableShoot", &ZapperPair::disableShoot);
    r.Component<ZappersBeamScript>("ZappersBeamScript")
        .Field("beamLineRendererTemplate", &ZappersBeamScript::beamLineRendererTemplate)
        .Field("beamStartTemplate", &ZappersBeamScript::beamStartTemplate)
        .Field("beamEndTemplate", &ZappersBeamScript::beamEndTemplate)
        .Field("currentBeam", &ZappersBeamScript::currentBeam)
        .Field("textureLengthScale", &ZappersBeamScript::textureLengthScale)
        .Field("textureScrollSpeed", &ZappersBeamScript::textureScrollSpeed)
        .Field("beamEndOffset", &ZappersBeamScript::beamEndOffset)
        .Method("nextBeam", &ZappersBeamScript::nextBeam)
        .Method("previousBeam", &ZappersBeamScript::previousBeam)
        .Method("DestroyBeam", &ZappersBeamScript::DestroyBeam);
}

}  // namespace brisal
