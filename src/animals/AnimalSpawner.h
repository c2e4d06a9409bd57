#pragma once
// Stands on each glass chamber of a level chunk: when the chamber is made it puts one of the
// level's species inside, facing the oncoming ship, and then removes itself. A species without a
// model (the placeholder) leaves the chamber empty.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class AnimalSpawner : public Component {
public:
    TemplateRef _explosionTemplate;

    void OnCreate() override;

private:
    void SpawnAnimal();
};

void RegisterAnimalSpawnerFields();

}  // namespace brisal
