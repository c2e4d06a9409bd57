// The catalogue, each level's species, the chambers' spawner and the placeholder species.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "AnimalFixture.h"
#include "TestNames.h"
#include "animals/AnimalSpawner.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Animator.h"

namespace brisal::testing {
namespace {

TEST_F(AnimalTest, TheCatalogueHoldsEverySpeciesOnceWithAModelThatRuns) {
    const AnimalRuntimeData& data = *manager->_animalData;
    ASSERT_EQ(data.Animals().size(), static_cast<size_t>(kAnimalTypeCount));
    EXPECT_EQ(AnimalManager::NumAnimals(), kAnimalTypeCount);
    std::set<int> kinds;
    std::set<std::string> ids, templates;
    for (const AnimalRuntimeDatum& a : data.Animals()) {
        SCOPED_TRACE(a._id);
        kinds.insert(static_cast<int>(a._type));
        ids.insert(a._id);
        templates.insert(a._templatePath);
        EXPECT_EQ(a._name, AnimalTypeName(a._type));
        EXPECT_FALSE(a._levelsFoundIn.empty());
        Object* model = Instantiate(a._templatePath, Vec3(0), Quat(1, 0, 0, 0));
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model->GetComponent<Animal>(), nullptr);
        Animator* anim = model->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        Frames(1);
        anim->Play(Animal::kRunState);
        EXPECT_TRUE(anim->IsInState(Animal::kRunState));
        engine().Destroy(model);
    }
    EXPECT_EQ(kinds.size(), static_cast<size_t>(kAnimalTypeCount));
    EXPECT_EQ(ids.size(), data.Animals().size());
    EXPECT_EQ(templates.size(), data.Animals().size()) << "every species has a model of its own";
    // Every level with animals offers more than the two a run draws.
    for (const char* level : {"generator_0", "generator_1", "generator_2", "generator_3"})
        EXPECT_GE(data.AnimalDataFromLevel(level).size(), 3u) << level;
    EXPECT_GE(data.AnimalDataFromLevel("generator_test").size(), 1u);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0) << "a model lacks a part its animation moves";
}

TEST_F(AnimalTest, ContentNamesKindsAndAnUnknownKindIsAnErrorNamingFileAndField) {
    const std::string dir = dataDir_ + "/content";
    std::filesystem::create_directories(dir + "/GameData");
    std::ofstream(dir + "/GameData/Zoo.json") << R"({"type": "AnimalRuntimeData", "_animals": [
        {"_id": "a", "_type": "Giraffe"}, {"_id": "b", "_type": 20}, {"_id": "c", "_type": "Unicorn"},
        {"_id": "d", "_type": 21}]})";
    Resources resources(dir);
    const auto zoo = resources.LoadAsset<AnimalRuntimeData>("GameData/Zoo");
    ASSERT_NE(zoo, nullptr);
    ASSERT_EQ(zoo->_animals.size(), 4u);
    EXPECT_EQ(zoo->_animals[0]._type, AnimalType::Giraffe);
    EXPECT_EQ(zoo->_animals[1]._type, AnimalType::Zebra);
    EXPECT_EQ(zoo->_animals[2]._type, AnimalType::Cow);  // left at the default
    EXPECT_EQ(zoo->_animals[3]._type, AnimalType::Cow);
    ASSERT_EQ(log_.Errors().size(), 2u);
    EXPECT_NE(log_.Errors()[0].find("GameData/Zoo.json"), std::string::npos) << log_.Errors()[0];
    EXPECT_NE(log_.Errors()[0].find("/_animals/2/_type"), std::string::npos) << log_.Errors()[0];
    EXPECT_NE(log_.Errors()[0].find("Unicorn"), std::string::npos);
}

// ---- species of a level -------------------------------------------------------------------

struct DrawCase {
    const char* name;
    int enabled;   // species of the level that may be drawn
    int disabled;  // species of the level switched off
    size_t slots;  // species drawn for the level
};
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelDrawTable : public AnimalTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(LevelDrawTable, AtMostTwoOfTheLevelsEnabledSpecies) {
    const DrawCase& c = GetParam();
    std::vector<AnimalRuntimeDatum> zoo{Species("elsewhere", AnimalType::Cow, {"other"})};
    for (int i = 0; i < c.enabled; ++i)
        zoo.push_back(Species("on" + std::to_string(i), AnimalType::Dog, {"lvl"}));
    for (int i = 0; i < c.disabled; ++i)
        zoo.push_back(Species("off" + std::to_string(i), AnimalType::Pig, {"lvl"}, "Animals/Pig", false));
    UseCatalogue(zoo);

    AnimalManager::CacheResourcesForLevel("lvl");
    ASSERT_EQ(manager->_levelAnimals.size(), c.slots);
    for (const AnimalRuntimeDatum& a : manager->_levelAnimals) EXPECT_TRUE(a._id.starts_with("on")) << a._id;
    EXPECT_EQ(log_.Contains("Can't find animal for level: lvl"), c.enabled == 0);
    if (c.enabled == 0) {
        // Every chamber of such a level then says so and gets the placeholder.
        EXPECT_EQ(AnimalManager::GetRandomAnimalForLevel()._id, AnimalRuntimeData::kPlaceholderID);
        EXPECT_TRUE(log_.Contains("No Level animals!"));
    } else {
        EXPECT_TRUE(AnimalManager::GetRandomAnimalForLevel()._id.starts_with("on"));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDrawTable,
                         ::testing::Values(DrawCase{"None", 0, 0, 0}, DrawCase{"OnlyDisabled", 0, 2, 0},
                                           DrawCase{"One", 1, 0, 1}, DrawCase{"OneAndADisabledOne", 1, 1, 1},
                                           DrawCase{"Two", 2, 0, 2}, DrawCase{"Three", 3, 0, 2},
                                           DrawCase{"ThreeAndTwoDisabled", 3, 2, 2}),
                         test_names::ByName{});

// The two slots are drawn independently from all candidates: some draws repeat a species, and
// over many draws every candidate turns up.
TEST_F(AnimalTest, DrawsAreIndependentSoASpeciesMayFillBothSlots) {
    UseCatalogue({Species("a", AnimalType::Dog, {"l1", "l2"}), Species("b", AnimalType::Cow, {"l1", "l2"}),
                  Species("c", AnimalType::Pig, {"l1", "l2"})});
    int same = 0, different = 0;
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        AnimalManager::CacheResourcesForLevel(i % 2 ? "l1" : "l2");
        ASSERT_EQ(manager->_levelAnimals.size(), 2u);
        (manager->_levelAnimals[0]._id == manager->_levelAnimals[1]._id ? same : different) += 1;
        for (const auto& a : manager->_levelAnimals) seen.insert(a._id);
    }
    EXPECT_GT(same, 0);
    EXPECT_GT(different, 0);
    EXPECT_EQ(seen.size(), 3u);
}

// The menu asks for the first level's animals and the level asks again when it starts: the
// second ask keeps the first draw. Once a run on the level has been flown (its scene left), the
// next ask draws anew.
TEST_F(AnimalTest, ASecondAskForTheSameLevelKeepsTheFirstDraw) {
    std::vector<AnimalRuntimeDatum> zoo;
    for (int i = 0; i < 40; ++i)
        zoo.push_back(Species("s" + std::to_string(i), AnimalType::Dog, {"lvl", "other"}));
    UseCatalogue(zoo);
    auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& a : manager->_levelAnimals) out.push_back(a._id);
        return out;
    };
    AnimalManager::CacheResourcesForLevel("lvl");
    const std::vector<std::string> first = ids();
    ASSERT_EQ(first.size(), 2u);

    AnimalManager::CacheResourcesForLevel("lvl");
    EXPECT_EQ(ids(), first);
    EXPECT_TRUE(log_.Contains("Animals of lvl already chosen; keeping them"));

    // Another level draws for itself; coming back to the first one is a new draw too.
    AnimalManager::CacheResourcesForLevel("other");
    EXPECT_EQ(manager->cachedLevel(), "other");
    AnimalManager::CacheResourcesForLevel("lvl");
    EXPECT_EQ(manager->cachedLevel(), "lvl");
    const std::vector<std::string> again = ids();

    Scene level("Main");
    engine().scenes().sceneUnloaded.Raise(level);
    AnimalManager::CacheResourcesForLevel("lvl");
    EXPECT_NE(ids(), again) << "a run was flown on the draw: the next one is new";
}

struct SecondsCase {
    const char* name;
    double unscaledTime;
    size_t slot;  // whole seconds mod the number of species
};
void PrintTo(const SecondsCase& c, std::ostream* os) {
    *os << c.name;
}

class ChamberSpeciesTable : public AnimalTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(ChamberSpeciesTable, WholeSecondsOfPlayModTheNumberOfSpecies) {
    const SecondsCase& c = GetParam();
    manager->_levelAnimals = {Species("even", AnimalType::Dog, {}), Species("odd", AnimalType::Cow, {})};
    engine().clock().unscaledTime = c.unscaledTime;
    EXPECT_EQ(AnimalManager::GetRandomAnimalForLevel()._id, manager->_levelAnimals[c.slot]._id);
}

INSTANTIATE_TEST_SUITE_P(Times, ChamberSpeciesTable,
                         ::testing::Values(SecondsCase{"Start", 0.0, 0},
                                           SecondsCase{"JustBeforeOne", 0.999, 0}, SecondsCase{"One", 1.0, 1},
                                           SecondsCase{"SameSecondEarly", 37.05, 1},
                                           SecondsCase{"SameSecondLate", 37.95, 1},
                                           SecondsCase{"Long", 7200.5, 0}),
                         test_names::ByName{});

TEST_F(AnimalTest, AnUnknownIdIsThePlaceholderAfterAnError) {
    const AnimalRuntimeDatum p = AnimalManager::GetAnimalFromID("dodo");
    EXPECT_EQ(p._id, "Undiscovered Animal Species");
    EXPECT_EQ(p._type, AnimalType::Cow);
    EXPECT_TRUE(p._templatePath.empty());
    EXPECT_TRUE(log_.Contains("Unknown animal id: dodo"));
    EXPECT_EQ(AnimalManager::GetAnimalFromID("zebra")._type, AnimalType::Zebra);
    // Asked by kind, the catalogue answers in its order; a kind without entries is an error.
    UseCatalogue(
        {Species("x", AnimalType::Dog, {"l"}), Species("y", AnimalType::Dog, {"l"}, "Animals/Dog", false)});
    EXPECT_EQ(manager->_animalData->AnimalDataFromType(AnimalType::Dog).size(), 1u);
    EXPECT_TRUE(manager->_animalData->AnimalDataFromType(AnimalType::Hippo).empty());
    EXPECT_TRUE(log_.Contains("Can't find animal for type: Hippo"));
}

// ---- the chamber's spawner ----------------------------------------------------------------

struct SpawnCase {
    const char* name;
    const char* templatePath;  // of the level's one species; null for a level without any
    bool animal;               // an animal stands in the chamber
    const char* logged;        // a line the case writes
};
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.name;
}

class ChamberSpawnTable : public AnimalTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(ChamberSpawnTable, ThePlacedAnimalOrAnEmptyChamberAndTheSpawnerGoesEitherWay) {
    const SpawnCase& c = GetParam();
    manager->_levelAnimals.clear();
    if (c.templatePath) {
        AnimalRuntimeDatum d = c.templatePath[0] ? Species("camel", AnimalType::Camel, {}, c.templatePath)
                                                 : AnimalRuntimeData::Placeholder();
        manager->_levelAnimals.push_back(d);
    }
    Object* chamber = MakeChamber("Chamber");
    ASSERT_NE(chamber, nullptr);
    Frames(1);
    EXPECT_EQ(chamber->GetComponent<AnimalSpawner>(), nullptr);
    // A case without a line to look for logs whatever it likes (an empty capture has no line to match "").
    if (*c.logged) {
        EXPECT_TRUE(log_.ContainsSubstring(c.logged)) << c.logged;
    }
    Animal* animal = AnimalIn(*chamber);
    ASSERT_EQ(animal != nullptr, c.animal);
    if (!animal) return;
    EXPECT_EQ(animal->_animalID, "camel");
    EXPECT_EQ(animal->AnimalKind(), AnimalType::Camel);
    EXPECT_EQ(animal->goChamber.Get(), chamber);
    EXPECT_EQ(animal->explosionTemplate.path(), "Effects/AnimalFreed");
    EXPECT_EQ(animal->transform().parent(), &chamber->transform());
    EXPECT_NEAR(glm::distance(animal->transform().position(), chamber->transform().position()), 0.f, 1e-4f);
    // Facing back along the flight path, towards the ship.
    EXPECT_NEAR(animal->transform().forward().z, -1.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Species, ChamberSpawnTable,
    ::testing::Values(SpawnCase{"ASpecies", "Animals/Camel", true, ""},
                      SpawnCase{
                          "ThePlaceholderHasNoModel", "", false,
                          "\"Undiscovered Animal Species\" has no model; chamber AnimalChamber stays empty"},
                      SpawnCase{"AModelThatCannotBeMade", "Animals/Unicorn", false, "could not be made"},
                      SpawnCase{"NoSpeciesDrawn", nullptr, false, "No Level animals!"}),
    test_names::ByName{});

}  // namespace
}  // namespace brisal::testing
