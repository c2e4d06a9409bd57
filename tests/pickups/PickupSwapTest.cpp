// A pickup the ship cannot use trades itself for one it can, a frame after it was enabled: a
// pooled one goes back to its pool (whoever spawned it still holds a live object), one placed
// with its chunk is switched off, and one the player can already see stays as it is. Spawn points
// and enemy drops ask before they spawn.

#include <gtest/gtest.h>

#include <string>

#include "PickupFixture.h"
#include "level/SpawnPoint.h"
#include "platform/render/Camera.h"
#include "shared/GameObjectManager.h"
#include "ship/FollowCamera.h"

namespace brisal::testing {
namespace {

using P = Pickup;

class PickupSwapTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        // The pool is set up before anything is spawned, and the ship exists before its formation
        // is changed.
        GameObjectManager::Initialise();
        MakeShip();
        formation().SetEnableBackFire(true);  // so a rear-fire pickup is worth nothing: ammunition instead
        holder = engine().CreateObject("Chunk");
        holder->transform().SetPosition(Vec3(3, 2, 40));
    }

    // The pickups under the holder, by name, active or not.
    Object* Child(const std::string& name) {
        // Looks at direct children alone and returns the first match. Null means no such pickup,
        // which the in-view test relies on to show that nothing was swapped.
        for (Transform* t : holder->transform().children())
            if (t->object().name() == name) return &t->object();
        return nullptr;
    }

    Object* holder = nullptr;
};

TEST_F(PickupSwapTest, APooledPickupGoesBackToItsPoolAndTheAlternativeTakesItsPlace) {
    const Vec3 at(4, 2, 41);
    Object* behind =
        GameObjectManager::Spawn(TemplateRef("Pickups/Behind"), at, Quat(1, 0, 0, 0), &holder->transform());
    ASSERT_NE(behind, nullptr);
    EXPECT_TRUE(behind->activeInHierarchy()) << "the caller gets its pickup alive";
    Steps(2);
    EXPECT_TRUE(GameObjectManager::IsInPool(behind));
    EXPECT_FALSE(behind->IsBeingDestroyed());
    Object* ammo = Child("Ammo");
    ASSERT_NE(ammo, nullptr);
    EXPECT_TRUE(GameObjectManager::IsPooled(ammo));
    EXPECT_NEAR(glm::distance(ammo->transform().position(), at), 0, 0.05f);
    EXPECT_EQ(ammo->GetComponent<Pickup>()->pickupType, P::Ammo);
    EXPECT_TRUE(log_.Contains("Already spawned pickup not valid for player: Behind"));
}

TEST_F(PickupSwapTest, APickupPlacedWithItsChunkIsSwitchedOffNotPooled) {
    // Instantiate makes a plain copy that no pool owns, as a chunk's own contents are.
    Object* behind = Instantiate("Pickups/Behind", Vec3(4, 2, 41), Quat(1, 0, 0, 0), &holder->transform());
    ASSERT_NE(behind, nullptr);
    Steps(2);
    // The object's own flag is read, because a switched-off parent would also make it inactive in
    // the hierarchy.
    EXPECT_FALSE(behind->activeSelf());
    EXPECT_FALSE(behind->IsBeingDestroyed());
    EXPECT_FALSE(GameObjectManager::IsPooled(behind));
    EXPECT_NE(Child("Ammo"), nullptr);
    // The swap has to tell the two kinds apart before it acts. Trying to despawn first and falling
    // back to switching off would leave this message.
    EXPECT_EQ(log_.Count("Tried to despawn an object that wasnt pooled: Behind"), 0);
}

TEST_F(PickupSwapTest, APickupAlreadyInViewNeverChanges) {
    Object* cam = engine().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    FollowCamera* follow = cam->AddComponent<FollowCamera>();
    Steps(1);
    // The view must be worked out after the step that lets the camera settle and before the spawn,
    // or the pickup would be judged against an old frustum.
    follow->refreshFrustum();
    const Vec3 ahead = cam->transform().position() + Vec3(0, 0, 10);
    // Rear fire is already on from SetUp, so this pickup would be traded if it were out of sight.
    Object* behind = GameObjectManager::Spawn(TemplateRef("Pickups/Behind"), ahead, Quat(1, 0, 0, 0),
                                              &holder->transform());
    Steps(2);
    EXPECT_TRUE(behind->activeInHierarchy());
    EXPECT_EQ(Child("Ammo"), nullptr);
    EXPECT_TRUE(log_.Contains("Can't validate as already in view: Behind"));
}

TEST_F(PickupSwapTest, SpawnPointsAndDropsAskBeforeTheySpawn) {
    log_.Clear();
    const TemplateRef single("Pickups/BombSingle");
    // The alternative is drawn at random, so either bomb is accepted each time. The count of 20
    // below shows one message per question asked.
    for (int i = 0; i < 20; ++i) {
        const std::string path = PlayerPickup::ValidSpawnTemplate(single).path();
        EXPECT_TRUE(path == "Pickups/BombRadial" || path == "Pickups/BombScatter") << path;
    }
    EXPECT_EQ(log_.Count("Pickup not valid for player: BombSingle"), 20);
    // Neither of these is traded: the same path comes back.
    EXPECT_EQ(PlayerPickup::ValidSpawnTemplate(TemplateRef("Levels/Props/Coin")).path(), "Levels/Props/Coin");
    EXPECT_EQ(PlayerPickup::ValidSpawnTemplate(TemplateRef("spawnCollectables")).path(), "spawnCollectables");

    // The spawn point is given a template the ship cannot use. All three children must then be
    // ammunition, with the spawn point's Origin passed on to them; a rear-fire pickup left under
    // the holder would fail the type check.
    SpawnPoint* ring = holder->AddComponent<SpawnPoint>();
    ring->pickupTemplates = {TemplateRef("Pickups/Behind")};
    ring->totalSpawns = 3;
    ring->Origin = "Turret";
    Steps(2);
    int ammo = 0;
    for (Transform* t : holder->transform().children()) {
        const Pickup* p = t->object().GetComponent<Pickup>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pickupType, P::Ammo);
        EXPECT_EQ(p->Origin, "Turret");
        ++ammo;
    }
    EXPECT_EQ(ammo, 3);
}

TEST_F(PickupSwapTest, EveryKindHasATemplateThatCarriesIt) {
    // Relies on the kinds running without gaps from 0 up to Invalid. A kind added before Invalid
    // is covered at once, and fails here until it has a template.
    for (int i = 0; i < P::Invalid; ++i) {
        const auto kind = static_cast<P::PICKUPS>(i);
        SCOPED_TRACE(std::string(P::Name(kind)));
        const TemplateRef templ = PlayerPickup::GetSpawnTemplateFromPickup(kind);
        ASSERT_TRUE(templ.IsSet());
        EXPECT_EQ(P::TemplatePickupType(templ), kind);
    }
    EXPECT_FALSE(PlayerPickup::GetSpawnTemplateFromPickup(P::Invalid).IsSet());
    EXPECT_TRUE(log_.Contains("No spawn template for pickup: Invalid"));
}

// Entries of the pickup table that name no kind are reported and left out; the rest still serve.
TEST_F(PickupTest, PickupTableEntriesWithoutAKindAreLeftOut) {
    ASSERT_TRUE(
        engine().resources().AddFromBytes("GameData/PickupData", R"({"type": "PickupData", "_pickups": [
        {"_type": 99, "_spawnTemplate": "Pickups/Gem"}, {"_type": -1, "_spawnTemplate": "Pickups/Gem"},
        {"_type": 24, "_spawnTemplate": "Pickups/Gem"}, {"_type": 4, "_spawnTemplate": "Levels/Props/Coin"}]})"));
    EXPECT_EQ(P::TemplatePickupType(PlayerPickup::GetSpawnTemplateFromPickup(P::Coin)), P::Coin);
    EXPECT_FALSE(PlayerPickup::GetSpawnTemplateFromPickup(P::Gem).IsSet());
    // Kinds outside the enumeration are replaced by Invalid as they are read, then left out with it.
    for (const char* entry : {"0/_type: expected an integer from 0 to 24, got 99; using 24",
                              "1/_type: expected an integer from 0 to 24, got -1; using 24",
                              "0/_type: 24 is no kind of pickup; the entry is ignored",
                              "1/_type: 24 is no kind of pickup; the entry is ignored",
                              "2/_type: 24 is no kind of pickup; the entry is ignored"}) {
        const std::string line = std::string("GameData/PickupData.json: /_pickups/") + entry;
        EXPECT_TRUE(log_.Contains(line)) << line;
    }
}

}  // namespace
}  // namespace brisal::testing
