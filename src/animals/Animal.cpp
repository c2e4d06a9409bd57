/*
 * Runs one caged animal from setup to rescue. Initialise ties the animal to its chamber and looks
 * up its catalogue entry, and releaseAnimal then carries out the whole rescue in one call, leaving
 * timed moves and despawns to finish it. The _released flag lets a release through once, until
 * OnEnable or Initialise clears it for reuse. A missing chamber, burst template, animator or
 * statistics object skips just its own step.
 */
#include "animals/Animal.h"

#include "animals/AnimalManager.h"
#include "persistence/PlayerStats.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Animator.h"
#include "platform/tween/TweenSystem.h"
#include "shared/EngineStatics.h"
#include "shared/GameObjectManager.h"

namespace brisal {

void Animal::OnEnable() {
    // The address of this static is the same for every animal, so repeated enables all register
    // under one key.
    static const char key = 0;
    EngineStatics::ResetAtTeardown(&key, [] { s_freed = 0; });
    // A pooled animal comes back for another chamber.
    _released = false;
}

void Animal::Initialise(const std::string& id, Object* chamber, const TemplateRef& explosion) {
    _animalID = id;
    goChamber = Ref<Object>(chamber);
    explosionTemplate = explosion;
    _released = false;
    if (!chamber) Log::Error("Animal Chamber game object has been set to null!");
    anim = Ref<Animator>(GetComponentInChildren<Animator>());
    // Kept as a value, so CountRescue later needs no second lookup to know the kind.
    _animal = AnimalManager::GetAnimalFromID(id);
}

void Animal::releaseAnimal() {
    if (_released) return;
    _released = true;
    SaturatingIncrement(s_freed);
    // From here on it runs on its own, no longer carried by the chamber.
    transform().SetParent(nullptr, true);
    // Must follow the detaching above: an animal still parented under the chamber would be
    // switched off with it.
    HideChamber();
    ShowBurst();
    RunOff();
    CountRescue();
    SaveDataManager::OnAnimalRescued(_animalID);
}

void Animal::HideChamber() {
    Object* chamber = goChamber.Get();
    if (!chamber) {
        Log::Error("Animal Chamber game object was null!");
        return;
    }
    Log::Info("Releasing animal from chamber: {}", chamber->name());
    chamber->SetActive(false);
}

void Animal::ShowBurst() {
    if (!explosionTemplate) return;
    // The burst appears at the animal's position, not the chamber's, so it must be spawned before
    // the run moves the animal.
    if (Object* fx = GameObjectManager::Spawn(explosionTemplate, transform().position(), Quat(1, 0, 0, 0))) {
        GameObjectManager::StartRecycledParticleSystems(fx);
        GameObjectManager::Despawn(fx, kBurstSeconds);
    }
}

void Animal::RunOff() {
    if (Animator* a = anim.Get()) a->Play(kRunState);
    // The target is fixed at release: from z = 50 the animal runs to z = 30 in six seconds.
    // Removal below uses the same delay, so it goes as the run ends.
    Tweens().Move(&object(), transform().position() + Vec3(0, 0, -kRunDistance), kRunSeconds);
    if (GameObjectManager::IsPooled(&object()))
        GameObjectManager::Despawn(&object(), kRunSeconds);
    else
        Destroy(&object(), kRunSeconds);
}

void Animal::CountRescue() const {
    PlayerStats* stats = PlayerStats::instance();
    if (!stats) return;
    PlayerStatsData& d = stats->data;
    // The total counts every kind, so it can exceed the sum of the five counters below.
    d.totalRescuedAnimals.Add(1);
    switch (AnimalKind()) {
        case AnimalType::Cow:
            d.totalRescuedCows.Add(1);
            break;
        case AnimalType::Camel:
            d.totalRescuedCamels.Add(1);
            break;
        case AnimalType::Bear:
            d.totalRescuedBears.Add(1);
            break;
        case AnimalType::Dog:
            d.totalRescuedDogs.Add(1);
            break;
        case AnimalType::Elephant:
            d.totalRescuedElephants.Add(1);
            break;
        default:
            break;  // the other kinds have no counter of their own
    }
}

void RegisterAnimalFields() {
    TypeRegistry::Get()
        .Component<Animal>("Animal")
        .Field("_animalID", &Animal::_animalID)
        .Field("explosionTemplate", &Animal::explosionTemplate)
        .Method("releaseAnimal", &Animal::releaseAnimal);
}

}  // namespace brisal
