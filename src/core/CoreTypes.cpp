/*
 * Tells the type registry about the core data records and components, tying each type and field to
 * a string name. Records are plain data and components are the types attached to objects; a
 * field's member pointer gives the registry access to the value behind the name.
 */
#include "core/CoreTypes.h"

#include "core/Bootstrap.h"
#include "core/FrameTimeDisplay.h"
#include "core/FrontendMusic.h"
#include "core/IntroMovie.h"
#include "core/IntroSequence.h"
#include "core/QualityController.h"
#include "core/StartGame.h"
#include "data/InGameVFXList.h"
#include "platform/engine/TypeRegistry.h"
#include "shared/LevelSettings.h"
#include "ship/GameManager.h"

namespace brisal {

// Must run before anything looks these types up in the registry by name.
void RegisterCoreTypes() {
    auto& r = TypeRegistry::Get();
    r.Record<LevelSettings>("LevelSettings")
        .Field("generatorName", &LevelSettings::generatorName)
        .Field("unlockPrice", &LevelSettings::unlockPrice)
        .Field("unlockRank", &LevelSettings::unlockRank);
    // The field strings repeat the member names, leading underscores included. Renaming a member
    // need not change its string, and changing the string alters the name the registry knows.
    r.Record<ShipCollisionProperties>("ShipCollisionProperties")
        .Field("_damage", &ShipCollisionProperties::_damage)
        .Field("_minDotHeadOn", &ShipCollisionProperties::_minDotHeadOn)
        .Field("_pushForce", &ShipCollisionProperties::_pushForce)
        .Field("_stunDuration", &ShipCollisionProperties::_stunDuration)
        .Field("_sidewaysPushFactor", &ShipCollisionProperties::_sidewaysPushFactor)
        .Field("_reducedCollisionFactor", &ShipCollisionProperties::_reducedCollisionFactor)
        .Field("_vfxObj", &ShipCollisionProperties::_vfxObj)
        .Field("_vfxTimeToLive", &ShipCollisionProperties::_vfxTimeToLive);
    r.Record<VFXData>("VFXData").Field("_id", &VFXData::_id).Field("_template", &VFXData::_template);
    r.Record<InGameVFXList>("InGameVFXList").Field("_vfxTemplates", &InGameVFXList::_vfxTemplates);

    // Types listed without a Field call are registered by name alone, with no values exposed here.
    r.Component<Bootstrap>("Bootstrap");
    r.Component<StartGame>("StartGame");
    r.Component<GameManager>("GameManager")
        .Field("_shipCollisionProperties", &GameManager::_shipCollisionProperties);
    r.Component<FrontendMusic>("FrontendMusic").Field("m_bInFrontend", &FrontendMusic::m_bInFrontend);
    r.Component<IntroMovie>("IntroMovie").Field("nextSceneName", &IntroMovie::nextSceneName);
    r.Component<IntroSequence>("IntroSequence");
    r.Component<QualityController>("QualityController");
    // This type's registration is kept in its own function, so it has to be called from here.
    RegisterFrameTimeDisplayType();
}

}  // namespace brisal
