/*
 * Enters each hazard component in the shared type registry under a text name and binds further
 * text names to pointers to its fields and methods. Some fields also get a check, NotEmpty or
 * AboveZero, passed along with the pointer. The strings are separate from the C++ identifiers, so
 * renaming a member in its class leaves its registered name as it was until the string is edited
 * too.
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
    // The number handed to AboveZero repeats the initial value in the class, 10 for a mine's
    // damage, so a change to one belongs in the other as well.
    r.Component<Mine>("Mine")
        .Field("explosionTemplate", &Mine::explosionTemplate, NotEmpty<TemplateRef>())
        .Field("damage", &Mine::damage, AboveZero(10.f));
    // Enemy is named as the base, as in the class itself. The follower, beam and start position
    // are left out because OnStart fills them in; the two ranges and the bias are registered
    // without a check.
    r.Component<Orb>("Orb")
        .Base<Enemy>()
        .Field("pathName", &Orb::pathName, NotEmpty<std::string>())
        .Field("lightningDamage", &Orb::lightningDamage, AboveZero(10.f))
        .Field("baseSpeed", &Orb::baseSpeed, AboveZero(10.f))
        .Field("patrolSpeed", &Orb::patrolSpeed, AboveZero(2.f))
        .Field("trackingRange", &Orb::trackingRange)
        .Field("activeRange", &Orb::activeRange)
        .Field("trackingBias", &Orb::trackingBias)
        .Method("startPlayerChase", &Orb::startPlayerChase)
        .Method("endPlayerChase", &Orb::endPlayerChase);
    r.Component<SiloLauncher>("SiloLauncher")
        .Base<Enemy>()
        .Field("siloTemplate", &SiloLauncher::siloTemplate, NotEmpty<TemplateRef>())
        .Method("Launch", &SiloLauncher::Launch)
        .Method("OnOpenAnimEnd", &SiloLauncher::OnOpenAnimEnd)
        .Method("OnDestroyed", &SiloLauncher::OnDestroyed);
    // Neither the ship reference nor the last position is registered: OnStart sets both when the
    // missile appears.
    r.Component<SiloMissile>("SiloMissile")
        .Field("damage", &SiloMissile::damage, AboveZero(30.f))
        .Field("explosionTemplate", &SiloMissile::explosionTemplate, NotEmpty<TemplateRef>())
        .Method("fallDown", &SiloMissile::fallDown);
    r.Component<Zappers>("Zappers")
        .Field("followingDistance", &Zappers::followingDistance)
        .Method("onEnterScene", &Zappers::onEnterScene)
        .Method("startShooting", &Zappers::startShooting)
        .Method("OnDismiss", &Zappers::OnDismiss)
        .Method("onExitScene", &Zappers::onExitScene)
        .Method("enableCollision", &Zappers::enableCollision)
        .Method("disableCollision", &Zappers::disableCollision);
    // The list of pairs is not a field here, since it is gathered from the child objects at run
    // time.
    r.Component<ZapperPairs>("ZapperPairs")
        .Field("pattern", &ZapperPairs::pattern)
        .Field("laserDuration", &ZapperPairs::laserDuration, AboveZero(1.5f))
        .Method("startShooting", &ZapperPairs::startShooting)
        .Method("stopShooting", &ZapperPairs::stopShooting);
    r.Component<ZapperPair>("ZapperPair")
        .Field("damage", &ZapperPair::damage, AboveZero(5.f))
        .Method("enableShoot", &ZapperPair::enableShoot)
        .Method("disableShoot", &ZapperPair::disableShoot);
    // No field of this component carries a check, so its beam templates lack the NotEmpty that the
    // blast templates above have.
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
