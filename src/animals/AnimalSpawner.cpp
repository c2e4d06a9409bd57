/*
 * Fills one chamber with an animal as soon as the spawner component is created, then removes the
 * component. The species comes from the manager's current draw, the object from GameObjectManager,
 * and the Animal script on it is told its id, its chamber and the explosion template. Each failed
 * step logs a warning and leaves the chamber empty.
 */
#include "animals/AnimalSpawner.h"

#include "animals/Animal.h"
#include "animals/AnimalManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "shared/GameObjectManager.h"

namespace brisal {

void AnimalSpawner::OnCreate() {
    SpawnAnimal();
    // Its work is done once, whether or not an animal could be placed.
    Destroy(this);
}

void AnimalSpawner::SpawnAnimal() {
    if (!AnimalManager::Get()) {
        Log::Warning("AnimalSpawner: no animal manager; chamber {} stays empty", name());
        return;
    }
    const AnimalRuntimeDatum entry = AnimalManager::GetRandomAnimalForLevel();
    if (entry._templatePath.empty()) {
        Log::Warning("AnimalSpawner: \"{}\" has no model; chamber {} stays empty", entry._id, name());
        return;
    }
    const Vec3 at = transform().position();
    Object* animal =
        GameObjectManager::Spawn(TemplateRef(entry._templatePath), at, transform().rotation(), &transform());
    if (!animal) {
        Log::Warning("AnimalSpawner: the model {} could not be made; chamber {} stays empty",
                     entry._templatePath, name());
        return;
    }
    // Facing back along the flight path, towards the ship.
    animal->transform().SetPositionAndRotation(at, EulerToQuat(Vec3(0, 180, 0)));
    // A spawned object may already carry the script, for instance when it is reused, so one is
    // added only if none is found. Initialise runs in both cases, giving the script this chamber's
    // values.
    Animal* script = animal->GetComponent<Animal>();
    if (!script) script = animal->AddComponent<Animal>();
    script->Initialise(entry._id, &object(), _explosionTemplate);
}

void RegisterAnimalSpawnerFields() {
    TypeRegistry::Get()
        .Component<AnimalSpawner>("AnimalSpawner")
        .Field("_explosionTemplate", &AnimalSpawner::_explosionTemplate);
}

}  // namespace brisal
