#pragma once
// The booted game with its real content, and a way to swap the animal catalogue for a small one
// made in the test, so the species of a level are known exactly.

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "animals/Animal.h"
#include "animals/AnimalManager.h"
#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/ContentRefs.h"

namespace brisal::testing {

class AnimalTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Boot());
        Frames(2);  // the menu's fly-through starts and asks for the first level's animals
        manager = AnimalManager::Get();
        ASSERT_NE(manager, nullptr);
        log_.Clear();
    }

    static AnimalRuntimeDatum Species(const std::string& id, AnimalType type, std::vector<std::string> levels,
                                      std::string templatePath = "Animals/Dog", bool enabled = true) {
        AnimalRuntimeDatum d;
        d._id = id;
        d._type = type;
        d._name = id;
        d._levelsFoundIn = std::move(levels);
        d._templatePath = std::move(templatePath);
        d._enabled = enabled;
        return d;
    }

    // Replaces the loaded catalogue; the level's draw is forgotten.
    void UseCatalogue(std::vector<AnimalRuntimeDatum> entries) {
        auto data = std::make_shared<AnimalRuntimeData>();
        data->_animals = std::move(entries);
        manager->_animalData = data;
        manager->_animals.clear();
        for (const AnimalRuntimeDatum& a : data->_animals) manager->_animals.emplace(a._id, a);
        manager->_levelAnimals.clear();
    }

    // A chamber from the real template at x, its spawner having run.
    Object* MakeChamber(const std::string& name, float x = 0) {
        Object* c = Instantiate("Levels/Props/AnimalChamber", Vec3(x, 0, 20), Quat(1, 0, 0, 0));
        if (c) c->SetName(name);
        return c;
    }
    static Animal* AnimalIn(Object& chamber) { return chamber.GetComponentInChildren<Animal>(true); }

    PlayerStatsData& Stats() { return PlayerStats::instance()->data; }
    AchievementsData& Achievements() { return AchievementsManager::instance()->data; }

    AnimalManager* manager = nullptr;
};

}  // namespace brisal::testing
