/*
 * Gathers the registration of the feature's types in one call, adding the manager directly as a
 * component without fields and leaving the rest to their own functions.
 */
#include "animals/AnimalsTypes.h"

#include "animals/Animal.h"
#include "animals/AnimalData.h"
#include "animals/AnimalManager.h"
#include "animals/AnimalSpawner.h"
#include "animals/AnimalsUI.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

void RegisterAnimalsTypes() {
    RegisterAnimalData();
    TypeRegistry::Get().Component<AnimalManager>("AnimalManager");
    RegisterAnimalFields();
    RegisterAnimalSpawnerFields();
    RegisterAnimalsUIType();
}

}  // namespace brisal
