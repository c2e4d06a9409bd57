#pragma once
// The animal-rescue service (on "Game Dependencies"). For now the single instance, its creation
// and the per-level cache call; the animals module fills in the catalogue and the species choice.

#include <string>

#include "platform/engine/Component.h"

namespace brisal {

class AnimalManager : public Component {
public:
    static AnimalManager* Get();
    // Adds the manager to dependencies unless one exists.
    static void Initialise(Object* dependencies);
    // Chooses and preloads the species of a level; called when a run is being prepared.
    static void CacheResourcesForLevel(const std::string& levelID);

    void OnCreate() override;
};

}  // namespace brisal
