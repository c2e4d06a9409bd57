#include "animals/AnimalsTypes.h"

#include "animals/AnimalManager.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

void RegisterAnimalsTypes() { TypeRegistry::Get().Component<AnimalManager>("AnimalManager"); }

}  // namespace brisal
