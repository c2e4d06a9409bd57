// Switches with the real content: hit points against the player's bullets, the gate a gate switch
// opens, the chambers a generator frees, and what a freed animal does and leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <glm/geometric.hpp>

#include "AnimalFixture.h"
#include "TestNames.h"
#include "enemies/Switch.h"
#include "level/ObstacleGate.h"
#include "platform/render/Animator.h"
#include "shared/GameObjectManager.h"
#include "weapons/Bullet.h"

namespace brisal::testing {
namespace {

class SwitchTest : public AnimalTest {
protected:
    Switch* MakeSwitch(const char* templ = "Levels/Props/GeneratorSwitch", Vec3 at = Vec3(0, 0, 30)) {
        Object* o = Instantiate(templ, at, Quat(1, 0, 0, 0));
        return o ? o->GetComponent<Switch>() : nullptr;
    }
    // Bullets made right inside the switch's collider: they all meet it in the next physics step.
    void Shoot(const Switch& target, int count, const char* templ = "Weapons/Bullets/bullet_L1") {
        const Vec3 at = target.transform().position() + Vec3(0, 0.6f, 0);
        for (int i = 0; i < count; ++i) Instantiate(templ, at, Quat(1, 0, 0, 0));
    }
    // A chamber that has been given an animal of the given species.
    Object* ChamberWith(const AnimalRuntimeDatum& species, const std::string& name, float x) {
        manager->_levelAnimals = {species};
        Object* c = MakeChamber(name, x);
        return c;
    }
};

struct HitCase {
    const char* name;
    float health;
    std::vector<int> volleys;  // bullets striking together, one volley a step
    const char* bullet;
    bool destroyed;
    float healthLeft;  // when it survives
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class SwitchHitTable : public SwitchTest, public ::testing::WithParamInterface<HitCase> {};

// The first cannon's shells do 2: three hit points take two of them. A volley striking together
// destroys the switch once and frees its animals once.
TEST_P(SwitchHitTable, PlayerBulletsWearItDownAndItIsDestroyedOnce) {
    const HitCase& c = GetParam();
    Object* chamber = ChamberWith(Species("dog", AnimalType::Dog, {}), "Chamber", -6);
    Switch* s = MakeSwitch();
    ASSERT_NE(s, nullptr);
    s->health = c.health;
    s->controllingAnimals.resize(1);
    s->controllingAnimals[0].Set(chamber);
    Ref<Object> switchObject(&s->object());
    Frames(1);
    const int freedBefore = Animal::FreedCount();
    for (int bullets : c.volleys) {
        Shoot(*s, bullets, c.bullet);
        Frames(2);
        if (!switchObject) break;
    }
    EXPECT_EQ(!switchObject, c.destroyed);
    EXPECT_EQ(Stats().destroyedGeneratorGuns.Value(), c.destroyed ? 1 : 0);
    EXPECT_EQ(Achievements().destroyedGenerators.Value(), c.destroyed ? 1 : 0);
    EXPECT_EQ(Animal::FreedCount() - freedBefore, c.destroyed ? 1 : 0);
    EXPECT_EQ(Stats().totalRescuedAnimals.Value(), c.destroyed ? 1 : 0);
    if (!c.destroyed) {
        EXPECT_FLOAT_EQ(s->health, c.healthLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hits, SwitchHitTable,
    ::testing::Values(HitCase{"OneShellLeavesOne", 3, {1}, "Weapons/Bullets/bullet_L1", false, 1},
                      HitCase{"TheSecondShellDestroysIt", 3, {1, 1}, "Weapons/Bullets/bullet_L1", true, 0},
                      HitCase{"AFiveWayVolleyInOneStep", 3, {5}, "Weapons/Bullets/bullet_L1", true, 0},
                      HitCase{"ExactlyToZero", 4, {1, 1}, "Weapons/Bullets/bullet_L1", true, 0},
                      HitCase{"EnemyFireDoesNotHarmIt", 3, {5, 5}, "Weapons/Bullets/enemyBullet", false, 3}),
    test_names::ByName{});

// Missiles, bombs and the airstrike go through Damage; the switch is destroyed once however often
// it is hit after that, and it counts no gunfire kill.
TEST_F(SwitchTest, DamageFromOtherWeaponsDestroysItOnceWithoutAGunKill) {
    Switch* s = MakeSwitch();
    ASSERT_NE(s, nullptr);
    s->controllingAnimals.resize(1);  // a generator whose chamber went with its chunk
    Ref<Object> o(&s->object());
    EXPECT_TRUE(s->IsGenerator());
    EXPECT_FALSE(s->IsGateControl());
    s->Damage(1);
    EXPECT_FALSE(s->IsDead());
    s->Damage(5);
    EXPECT_TRUE(s->IsDead());
    s->Damage(5);
    s->RestoreMaterials();  // the highlighter lets go of it: nothing to undo
    Frames(1);
    EXPECT_FALSE(o);
    EXPECT_EQ(Achievements().destroyedGenerators.Value(), 1);
    EXPECT_EQ(Stats().destroyedGeneratorGuns.Value(), 0);
    EXPECT_TRUE(log_.ContainsSubstring("nothing to free there"));
}

struct GateWorld {
    const char* world;
};
void PrintTo(const GateWorld& c, std::ostream* os) {
    *os << c.world;
}

class GateSwitchTable : public SwitchTest, public ::testing::WithParamInterface<GateWorld> {};

// Every world's gate chunk has a switch before its gate; shooting it opens the gate for good.
TEST_P(GateSwitchTable, ShootingTheGateSwitchOpensTheGate) {
    Object* chunk = Instantiate(std::string("Levels/") + GetParam().world + "/Chunk_Gate", Vec3(0, 0, 40),
                                Quat(1, 0, 0, 0));
    ASSERT_NE(chunk, nullptr);
    Transform* gateT = chunk->transform().Find("Gate");
    Transform* switchT = chunk->transform().Find("GateSwitch");
    ASSERT_TRUE(gateT && switchT);
    Switch* s = switchT->object().GetComponent<Switch>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsGateControl());
    EXPECT_FALSE(s->IsGenerator());
    EXPECT_EQ(s->controllingGate.Get(), &gateT->object());
    EXPECT_LT(switchT->position().z, gateT->position().z) << "the switch stands before its gate";
    Frames(1);
    const Animator* anim = gateT->object().GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsInState(ObstacleGate::kLoopedState));

    Shoot(*s, 2);
    Frames(2);
    EXPECT_TRUE(anim->IsInState(ObstacleGate::kOpenedState));
    EXPECT_EQ(chunk->transform().Find("GateSwitch"), nullptr);
    EXPECT_EQ(Stats().destroyedGates.Value(), 1);
    EXPECT_EQ(Achievements().destroyedGates.Value(), 1);
    EXPECT_EQ(Stats().destroyedGeneratorGuns.Value(), 0);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Worlds, GateSwitchTable,
                         ::testing::Values(GateWorld{"Woods"}, GateWorld{"Desert"}, GateWorld{"Forest"},
                                           GateWorld{"Alien"}, GateWorld{"Test"}),
                         [](const auto& info) { return std::string(info.param.world); });

struct OpenCase {
    const char* world;
    const char* level;
};
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.world;
}

class GeneratorChunkTable : public SwitchTest, public ::testing::WithParamInterface<OpenCase> {};

// Every world's open chunk holds two chambers of its level's species and the generator that
// frees both: the chambers vanish in a burst, the animals run 20 units back along the flight
// path over six seconds and are gone, and each rescue is counted and saved.
TEST_P(GeneratorChunkTable, TheGeneratorFreesBothChambersAndTheAnimalsRunOff) {
    const OpenCase& c = GetParam();
    AnimalManager::CacheResourcesForLevel(c.level);
    ASSERT_FALSE(manager->_levelAnimals.empty());
    Object* chunk =
        Instantiate(std::string("Levels/") + c.world + "/Chunk_Open", Vec3(0, 0, 40), Quat(1, 0, 0, 0));
    ASSERT_NE(chunk, nullptr);
    Frames(1);
    Switch* s = chunk->transform().Find("Generator")->object().GetComponent<Switch>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->controllingAnimals.size(), 2u);
    std::vector<Ref<Object>> chambers, animals;
    std::vector<Vec3> starts;
    for (const ObjectRef& chamber : s->controllingAnimals) {
        ASSERT_NE(chamber.Get(), nullptr);
        chambers.emplace_back(chamber.Get());
        Animal* a = AnimalIn(*chamber.Get());
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(
            std::ranges::any_of(manager->_levelAnimals, [&](const auto& d) { return d._id == a->_animalID; }))
            << a->_animalID << " drawn: " << manager->_levelAnimals[0]._id;
        animals.emplace_back(&a->object());
        starts.push_back(a->transform().position());
    }
    EXPECT_GT(s->transform().position().z, starts[0].z) << "the generator stands beyond its chambers";

    Shoot(*s, 2);
    Frames(2);
    for (const Ref<Object>& chamber : chambers) EXPECT_FALSE(chamber->activeSelf());
    for (const Ref<Object>& a : animals) {
        ASSERT_TRUE(a);
        EXPECT_EQ(a->transform().parent(), nullptr);
        EXPECT_TRUE(a->GetComponent<Animator>()->IsInState(Animal::kRunState));
    }
    EXPECT_EQ(Stats().totalRescuedAnimals.Value(), 2);
    for (const Ref<Object>& a : animals)
        EXPECT_TRUE(SaveDataManager::GetAnimalRescued(a->GetComponent<Animal>()->_animalID));
    EXPECT_TRUE(log_.Contains("Releasing animal from chamber: ChamberLeft"));
    EXPECT_TRUE(log_.Contains("Releasing animal from chamber: ChamberRight"));

    Frames(3 * 60 - 2);  // halfway: halfway along
    for (size_t i = 0; i < animals.size(); ++i) {
        ASSERT_TRUE(animals[i]);
        EXPECT_NEAR(animals[i]->transform().position().z, starts[i].z - 10.f, 0.5f);
        EXPECT_NEAR(animals[i]->transform().position().x, starts[i].x, 1e-3f);
    }
    Frames(3 * 60 + 5);
    for (const Ref<Object>& a : animals) EXPECT_TRUE(!a || GameObjectManager::IsInPool(a.Get()));
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Worlds, GeneratorChunkTable,
                         ::testing::Values(OpenCase{"Woods", "generator_0"},
                                           OpenCase{"Desert", "generator_1"},
                                           OpenCase{"Forest", "generator_2"},
                                           OpenCase{"Alien", "generator_3"},
                                           OpenCase{"Test", "generator_test"}),
                         [](const auto& info) { return std::string(info.param.world); });

// One switch on a gate and two chambers opens the gate, frees both and counts one of each. A
// chamber with nothing left in it (empty, or freed by another switch already) is passed over.
TEST_F(SwitchTest, AGateAndChambersTogetherAndChambersWithNothingToFree) {
    Object* gate = Instantiate("Levels/Woods/Props/Gate", Vec3(0, 0, 60), Quat(1, 0, 0, 0));
    Object* a = ChamberWith(Species("dog", AnimalType::Dog, {}), "A", -6);
    Object* b = ChamberWith(Species("cow", AnimalType::Cow, {}, "Animals/Cow"), "B", 6);
    Object* freedAlready = ChamberWith(Species("pig", AnimalType::Pig, {}, "Animals/Pig"), "Freed", 12);
    manager->_levelAnimals = {AnimalRuntimeData::Placeholder()};
    Object* empty = MakeChamber("Empty", -12);
    Frames(1);
    ASSERT_NE(AnimalIn(*freedAlready), nullptr);
    AnimalIn(*freedAlready)->releaseAnimal();
    ASSERT_EQ(AnimalIn(*empty), nullptr);

    Switch* s = MakeSwitch();
    s->controllingGate.Set(gate);
    s->controllingAnimals.resize(4);
    Object* chambers[] = {empty, a, freedAlready, b};
    for (int i = 0; i < 4; ++i) s->controllingAnimals[static_cast<size_t>(i)].Set(chambers[i]);
    s->Damage(3);
    EXPECT_TRUE(gate->GetComponent<Animator>()->IsInState(ObstacleGate::kOpenedState));
    EXPECT_EQ(AnimalIn(*a), nullptr);
    EXPECT_EQ(AnimalIn(*b), nullptr);
    EXPECT_EQ(Stats().totalRescuedAnimals.Value(), 3);  // the pig earlier, the dog and the cow now
    EXPECT_EQ(Achievements().destroyedGenerators.Value(), 1);
    EXPECT_EQ(Achievements().destroyedGates.Value(), 1);
    EXPECT_EQ(Stats().destroyedGates.Value(), 1);
    EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
    EXPECT_TRUE(log_.Contains("Switch GeneratorSwitch: chamber Empty holds no animal"));
    EXPECT_TRUE(log_.Contains("Switch GeneratorSwitch: chamber Freed holds no animal"));
}

// ---- what a rescue counts -----------------------------------------------------------------

struct KindCase {
    const char* name;
    AnimalType type;
    PlayerStat PlayerStatsData::*counter;  // the kind's own counter, or null
};
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class RescueCountTable : public SwitchTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RescueCountTable, EveryRescueCountsAndFiveKindsHaveACounterOfTheirOwn) {
    const KindCase& c = GetParam();
    std::string id(AnimalTypeName(c.type));
    std::ranges::transform(id, id.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    Object* chamber = ChamberWith(AnimalManager::GetAnimalFromID(id), "Chamber", 0);
    Frames(1);
    Animal* animal = AnimalIn(*chamber);
    ASSERT_NE(animal, nullptr);
    animal->releaseAnimal();
    EXPECT_EQ(Stats().totalRescuedAnimals.Value(), 1);
    PlayerStat PlayerStatsData::*kinds[] = {
        &PlayerStatsData::totalRescuedCows, &PlayerStatsData::totalRescuedCamels,
        &PlayerStatsData::totalRescuedBears, &PlayerStatsData::totalRescuedDogs,
        &PlayerStatsData::totalRescuedElephants};
    for (auto k : kinds) EXPECT_EQ((Stats().*k).Value(), k == c.counter ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RescueCountTable,
    ::testing::Values(KindCase{"Cow", AnimalType::Cow, &PlayerStatsData::totalRescuedCows},
                      KindCase{"Camel", AnimalType::Camel, &PlayerStatsData::totalRescuedCamels},
                      KindCase{"Bear", AnimalType::Bear, &PlayerStatsData::totalRescuedBears},
                      KindCase{"Dog", AnimalType::Dog, &PlayerStatsData::totalRescuedDogs},
                      KindCase{"Elephant", AnimalType::Elephant, &PlayerStatsData::totalRescuedElephants},
                      KindCase{"Zebra", AnimalType::Zebra, nullptr},
                      KindCase{"Chicken", AnimalType::Chicken, nullptr}),
    test_names::ByName{});

// The save remembers species, not animals: a second dog changes nothing there, though the
// statistics count both.
TEST_F(SwitchTest, TheSaveHoldsEachRescuedSpeciesOnce) {
    EXPECT_EQ(AnimalManager::NumAnimalsRescued(), 0);
    const AnimalRuntimeDatum dog = AnimalManager::GetAnimalFromID("dog");
    Object* first = ChamberWith(dog, "First", -6);
    Object* second = ChamberWith(dog, "Second", 6);
    Frames(1);
    AnimalIn(*first)->releaseAnimal();
    EXPECT_EQ(AnimalManager::NumAnimalsRescued(), 1);
    EXPECT_FALSE(log_.Contains("Event: OnAnimalRescued: dog"));
    AnimalIn(*second)->releaseAnimal();
    EXPECT_EQ(AnimalManager::NumAnimalsRescued(), 1);
    EXPECT_TRUE(log_.Contains("Event: OnAnimalRescued: dog"));
    EXPECT_EQ(Stats().totalRescuedAnimals.Value(), 2);
    EXPECT_EQ(Stats().totalRescuedDogs.Value(), 2);
    Frames(1);  // the requested save
    Restart();
    ASSERT_TRUE(Boot());
    EXPECT_TRUE(SaveDataManager::GetAnimalRescued("dog"));
    EXPECT_EQ(AnimalManager::NumAnimalsRescued(), 1);
}

}  // namespace
}  // namespace brisal::testing
