// The game's own collision layers (assets/GameData/CollisionLayers.json): they load cleanly, and
// the pairs that cost the most when nobody reads them stay apart.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsWorld.h"

namespace brisal {
namespace {

TEST(CollisionLayersData, LoadsAndKeepsTheCostlyPairsApart) {
    LogCapture log;
    Engine engine;
    ASSERT_TRUE(ApplyCollisionLayers(engine, "GameData/CollisionLayers"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    const LayerMatrix& m = engine.GetSystem<PhysicsWorld>()->layerMatrix();
    const int player = Layers::NameToLayer("Player");
    ASSERT_GE(player, 0);
    // A chunk's view box (IgnoreRaycast) and a pickup meet the ship alone.
    for (const char* only : {"IgnoreRaycast", "Pickup", "Trigger"}) {
        const int layer = Layers::NameToLayer(only);
        ASSERT_GE(layer, 0) << only;
        EXPECT_EQ(m.Row(layer), 1u << player) << only;
    }
    // Scenery never meets scenery, and the ship meets what can hurt it.
    EXPECT_FALSE(m.Meets(Layers::NameToLayer("Environment"), Layers::NameToLayer("Default")));
    EXPECT_FALSE(m.Meets(Layers::NameToLayer("Environment"), Layers::NameToLayer("Environment")));
    for (const char* hurts : {"Default", "Environment", "Enemy", "EnemyBullet"})
        EXPECT_TRUE(m.Meets(player, Layers::NameToLayer(hurts))) << hurts;
    EXPECT_EQ(m.Row(Layers::NameToLayer("UI")), 0u);
}

}  // namespace
}  // namespace brisal
