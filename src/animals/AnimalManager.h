#pragma once
// The animal-rescue service (on "Game Dependencies"): the catalogue by id, the species chosen for
// the level being flown (at most two, their templates loaded ahead), and how many species exist
// and have been brought to the Ark.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalData.h"
#include "platform/engine/Component.h"

namespace brisal {

struct Template;

class AnimalManager : public Component {
public:
    static constexpr int kMaxLevelAnimals = 2;

    std::map<std::string, AnimalRuntimeDatum> _animals;
    std::shared_ptr<AnimalRuntimeData> _animalData;
    std::vector<AnimalRuntimeDatum> _levelAnimals;

    static AnimalManager* Get();
    // Adds the manager to dependencies unless one exists.
    static void Initialise(Object* dependencies);

    // The entry for id; the placeholder (after an error) when the catalogue lacks it.
    static AnimalRuntimeDatum GetAnimalFromID(const std::string& id);
    static int NumAnimals();
    // Distinct species ever rescued, as the save remembers them.
    static int NumAnimalsRescued();
    // Draws the level's species and preloads their templates. Asked for by the menu (for the
    // first level) and again when the level starts: a draw for the same level is kept until a
    // run on it has been flown, so both callers see the same animals.
    static void CacheResourcesForLevel(const std::string& levelID);
    // Parks count instances of each species drawn for the level in the pool, so the chambers of
    // the chunks laid in flight take them rather than build them (an animal is two dozen parts).
    static void PrewarmLevelAnimals(int count);
    // One of the level's species, the same one for every chamber made within the same second.
    static AnimalRuntimeDatum GetRandomAnimalForLevel();

    const std::string& cachedLevel() const { return _cachedLevel; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void LoadCatalogue();
    void Draw(const std::string& levelID);
    Routine LoadAnimalResourcesAsync(std::vector<std::string> paths);

    std::string _cachedLevel;
    bool _drawFlown = false;  // the level scene was left since the draw: the next ask draws anew
    int _sceneUnloadedSlot = 0;
    std::vector<std::shared_ptr<const Template>> _levelTemplates;  // held while the level is flown
};

}  // namespace brisal
