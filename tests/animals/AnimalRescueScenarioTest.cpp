// The booted game: the autopilot flies the alien level, shoots a generator switch and frees at
// least one animal; the next launch of the game reads the rescued species back from the save.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../level/AutopilotRun.h"
#include "GameFixture.h"
#include "animals/Animal.h"
#include "animals/AnimalManager.h"
#include "persistence/SaveDataManager.h"
#include "ship/Player.h"

namespace brisal::testing {
namespace {

// A corridor whose open chunks, with their chambers and generators, lie on the bot's way early
// (on the default one it steers round the generators for minutes).
class AnimalRescueScenarioTest : public GameTest {
protected:
    AnimalRescueScenarioTest() { seed_ = 1; }
};

TEST_F(AnimalRescueScenarioTest, TheAutopilotFreesAnAnimalAndTheNextLaunchRemembersIt) {
    ASSERT_TRUE(Boot());
    AutopilotRun run(engine());
    ASSERT_TRUE(run.Enter("generator_3"));
    const std::set<std::string> species = [] {
        std::set<std::string> ids;
        for (const auto& a : AnimalManager::Get()->_levelAnimals) ids.insert(a._id);
        return ids;
    }();
    ASSERT_FALSE(species.empty());
    // The run is about the rescue: a crash must not end it first (held each frame, so the ship's
    // own start cannot undo it).
    while (Animal::FreedCount() == 0 && run.FlownSeconds() < 120) {
        if (Player* ship = run.ship()) ship->setIndestructable(true);
        Frames(1);
    }
    ASSERT_GE(Animal::FreedCount(), 1) << "no animal freed in " << run.FlownSeconds() << " s";
    Frames(2);  // the save asked for by the rescue is written on the next frame

    std::set<std::string> rescued;
    for (const std::string& id : species)
        if (SaveDataManager::GetAnimalRescued(id)) rescued.insert(id);
    ASSERT_FALSE(rescued.empty());
    const AutoplaySession* session = engine().GetSystem<AutoplaySession>();
    ASSERT_NE(session, nullptr);
    EXPECT_NE(session->Summary(engine()).find(", animals freed " + std::to_string(Animal::FreedCount())),
              std::string::npos)
        << session->Summary(engine());

    Restart();
    ASSERT_TRUE(Boot());
    for (const std::string& id : rescued) EXPECT_TRUE(SaveDataManager::GetAnimalRescued(id)) << id;
    EXPECT_EQ(AnimalManager::NumAnimalsRescued(), static_cast<int>(rescued.size()));
    EXPECT_TRUE(log_.ContainsSubstring("Animals Rescued Count: " + std::to_string(rescued.size())));
}

}  // namespace
}  // namespace brisal::testing
