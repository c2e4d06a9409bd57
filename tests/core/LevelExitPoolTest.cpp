// Leaving the level scene by any way empties the pool: nothing pooled in the old run (parked,
// handed out, or waiting for a delayed despawn) is still there once the next screen is up, and
// the next run makes its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/pool/ObjectPool.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"
#include "ui/PauseMenuUI.h"

namespace brisal::testing {
namespace {

class LevelExitPoolTest : public GameTest {
protected:
    bool EnterLevel() {
        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        return Player::UserPlayer() != nullptr;
    }
    // Effects as a run leaves them: one parked, one still out, one waiting for its delay.
    std::vector<Ref<Object>> SpawnRunLeftovers() {
        const TemplateRef fx("Effects/BulletImpact");
        Object* parked = GameObjectManager::Spawn(fx, Vec3(0), Quat(1, 0, 0, 0));
        Object* out = GameObjectManager::Spawn(fx, Vec3(1), Quat(1, 0, 0, 0));
        Object* waiting = GameObjectManager::Spawn(fx, Vec3(2), Quat(1, 0, 0, 0));
        GameObjectManager::Despawn(parked, 0);
        GameObjectManager::Despawn(waiting, 30);
        return {Ref<Object>(parked), Ref<Object>(out), Ref<Object>(waiting)};
    }
};

TEST_F(LevelExitPoolTest, EveryWayOutOfTheLevelEmptiesThePool) {
    struct Exit {
        const char* name;
        std::function<void()> leave;
        const char* arrivesAt;
    };
    const std::vector<Exit> exits = {
        {"hangar", [&] { engine().scenes().LoadScene("Hangar"); }, "Hangar"},
        {"retry", [&] { StartGame::EnterGame("PostGame", "Restart"); }, "Main"},
        {"quit to menu", [&] { engine().FindObjectOfType<PauseMenuUI>()->QuitToMenu(); }, "MainMenu"},
        {"fortune wheel", [&] { engine().scenes().LoadScene("FortuneWheel"); }, "FortuneWheel"},
    };
    ASSERT_TRUE(Boot());
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.name);
        ASSERT_TRUE(EnterLevel());
        const std::vector<Ref<Object>> leftovers = SpawnRunLeftovers();
        ASSERT_GT(GameObjectManager::PooledCount(), 0);
        log_.Clear();
        exit.leave();
        for (int i = 0; i < 10 && ActiveScene() != exit.arrivesAt; ++i) Frames(1);
        ASSERT_EQ(ActiveScene(), exit.arrivesAt);
        Frames(2);
        EXPECT_TRUE(log_.Contains("Left the level: the pool is emptied"));
        for (const Ref<Object>& o : leftovers) EXPECT_FALSE(o) << "a pooled object of the old run survived";
        EXPECT_EQ(GameObjectManager::DelayedCount(), 0);
        for (const Ref<Object>& o : leftovers) EXPECT_FALSE(GameObjectManager::IsPooled(o.Get()));
        // The menu's fly-through and a new run fill pools of their own; the stand-in screens none.
        if (std::string(exit.arrivesAt) == "Hangar" || std::string(exit.arrivesAt) == "FortuneWheel") {
            EXPECT_EQ(GameObjectManager::PooledCount(), 0);
            EXPECT_EQ(Pool().PoolCount(), 0);
        }
        engine().scenes().LoadScene("MainMenu");
        Frames(2);
    }
}

// An overlay opened and closed in a run is not a way out: the run's pool stays as it is.
TEST_F(LevelExitPoolTest, AnOverlayClosingInARunKeepsThePool) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(EnterLevel());
    const std::vector<Ref<Object>> pooled = SpawnRunLeftovers();
    engine().scenes().LoadScene("Settings", LoadSceneMode::Additive);
    Frames(2);
    engine().scenes().UnloadScene("Settings");
    Frames(2);
    EXPECT_FALSE(log_.Contains("Left the level: the pool is emptied"));
    for (const Ref<Object>& o : pooled) EXPECT_TRUE(o);
    EXPECT_TRUE(GameObjectManager::IsInPool(pooled[0].Get()));
}

}  // namespace
}  // namespace brisal::testing
