// What the player sees and hears for every action, on the booted game in the first level: the
// gun is heard in the frame its first volley leaves, at most two frames after the fire key; a hit
// makes the enemy glow and a kill bursts with its own sound; the ship's death explodes where it
// was, hides the model and silences every enemy gun until the continue; and a busy scene's mix,
// rendered to a buffer through the game's own mixer, never reaches full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "AutopilotRun.h"
#include "GameFixture.h"
#include "KeyEvents.h"
#include "core/StartGame.h"
#include "enemies/Enemy.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OfflineAudioDevice.h"
#include "platform/input/KeyCodes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "shared/GameObjectManager.h"
#include "shared/SoundEffects.h"
#include "ship/Player.h"
#include "weapons/AutoFire.h"
#include "weapons/Bullet.h"
#include "weapons/Guns.h"

namespace brisal::testing {
namespace {

class FeedbackScenarioTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Boot());
    }
    // The first level without the autopilot, past the ready pause.
    Player* EnterLevel() {
        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        Player* ship = Player::UserPlayer();
        if (!ship) return nullptr;
        for (int i = 0; i < 200 && ship->isPaused; ++i) Frames(1);
        ship->isIndestructable = true;  // the scenery does not end these runs
        return ship;
    }
    // Pooled effects of this name (their root carries the sound) that are out with particles alive.
    std::vector<Object*> LiveEffects(const std::string& name) {
        std::vector<Object*> out;
        for (AudioSource* s : engine().FindObjectsOfType<AudioSource>()) {
            if (s->object().name() != name) continue;
            for (ParticleSystem* ps : s->object().GetComponentsInChildren<ParticleSystem>())
                if (ps->IsAlive()) {
                    out.push_back(&s->object());
                    break;
                }
        }
        return out;
    }
    // The effect object named name whose own sound plays, if any is out.
    AudioSource* PlayingSoundOf(const std::string& name) {
        for (AudioSource* s : engine().FindObjectsOfType<AudioSource>())
            if (s->object().name() == name && s->IsPlaying()) return s;
        return nullptr;
    }
    // Enemy shots fired since the unscaled time since.
    int EnemyShotsSince(double since) {
        int n = 0;
        for (Bullet* b : engine().FindObjectsOfType<Bullet>())
            if (b->object().CompareTag("EnemyBullet") && b->timeSpawned > since) ++n;
        return n;
    }
};

TEST_F(FeedbackScenarioTest, TheFirstShotIsHeardWithinTwoFramesOfTheFireKey) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    Guns* guns = ship->GetComponent<Guns>();
    ASSERT_NE(guns, nullptr);
    Frames(30);  // flying, not firing
    const int soundsBefore = SoundEffects::Get()->playCount();
    const size_t bulletsBefore = guns->bullets.size();
    QueueKey(keys::kSpace, true);
    int frames = 0;
    while (frames < 30 && guns->bullets.size() == bulletsBefore) {
        Frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 2) << "the first volley left " << frames << " frames after the key";
    RecordProperty("frames", frames);
    EXPECT_GT(SoundEffects::Get()->playCount(), soundsBefore);
    EXPECT_EQ(SoundEffects::Get()->lastClip(), guns->ShotClip());
    EXPECT_TRUE(SoundEffects::Get()->source()->IsPlaying());
    QueueKey(keys::kSpace, false);
    Frames(1);
}

TEST_F(FeedbackScenarioTest, AHitMakesTheEnemyGlowAndAKillBurstsWithItsOwnSound) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    Enemy* enemy = nullptr;
    for (int i = 0; i < 600 && !enemy; ++i) {
        Frames(1);
        for (Enemy* e : engine().FindObjectsOfType<Enemy>())
            if (!e->isDead && !e->_isImmortal && e->health < 1000) enemy = e;
    }
    ASSERT_NE(enemy, nullptr) << "no enemy in the first level's corridor";
    std::vector<MeshRenderer*> meshes = enemy->object().GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(meshes.empty());
    const Color before = meshes.front()->sharedMaterial()->Emission();

    enemy->OnDamage(0.01f, "gun");
    EXPECT_TRUE(enemy->IsHitFlashing());
    const Color glow = meshes.front()->sharedMaterial()->Emission();
    EXPECT_GT(glow.x + glow.y + glow.z, before.x + before.y + before.z + 2.f) << "the model glows hot white";
    Frames(10);
    EXPECT_FALSE(enemy->IsHitFlashing());
    EXPECT_EQ(meshes.front()->sharedMaterial()->Emission(), before);

    const Vec3 at = enemy->transform().position();
    enemy->OnDamage(100000, "gun");
    Frames(1);
    const std::vector<Object*> bursts = LiveEffects("KillBurst");
    ASSERT_FALSE(bursts.empty());
    EXPECT_LT(glm::distance(bursts.front()->transform().position(), at), 0.01f);
    AudioSource* pop = PlayingSoundOf("KillBurst");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->clip, "Audio/KillBurst");
}

TEST_F(FeedbackScenarioTest, TheShipExplodesAndTheEnemiesHoldFireUntilTheContinue) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    // On into the corridor, where turrets and saucers have the ship in range.
    const double start = Time::unscaledTime();
    for (int i = 0; i < 60 * 30 && EnemyShotsSince(start) == 0; ++i) Frames(1);
    ASSERT_GT(EnemyShotsSince(start), 0) << "no enemy fired in 30 s";

    const Vec3 at = ship->transform().position();
    ship->isIndestructable = false;
    ship->OnDeath("Test");
    Frames(1);
    const std::vector<Object*> explosions = LiveEffects("Explosion");
    ASSERT_FALSE(explosions.empty());
    EXPECT_LT(glm::distance(explosions.front()->transform().position(), at), 0.01f);
    ASSERT_NE(PlayingSoundOf("Explosion"), nullptr);
    EXPECT_EQ(PlayingSoundOf("Explosion")->clip, "Audio/Explosion");
    for (MeshRenderer* mr : ship->object().GetComponentsInChildren<MeshRenderer>(true))
        EXPECT_FALSE(mr->enabled()) << mr->object().name() << " still shows";

    const double death = Time::unscaledTime();
    Frames(60 * 3);
    EXPECT_EQ(EnemyShotsSince(death), 0);
    // A gun that comes to life while the ship lies dead holds its fire too.
    for (AutoFire* gun : engine().FindObjectsOfType<AutoFire>()) {
        gun->object().SetActive(false);
        gun->object().SetActive(true);
        gun->inRange = true;
        gun->Fire();
    }
    Frames(1);
    EXPECT_EQ(EnemyShotsSince(death), 0);

    ship->OnContinue();
    const double back = Time::unscaledTime();
    for (int i = 0; i < 60 * 30 && EnemyShotsSince(back) == 0; ++i) Frames(1);
    EXPECT_GT(EnemyShotsSince(back), 0) << "the enemies never fired again after the continue";
}

// Rendered through the offline device: the game's own mixer, as the sound card would get it.
class BusyMixTest : public FeedbackScenarioTest {
protected:
    void SetUp() override {
        audio_ = AudioBackend::Offline;
        FeedbackScenarioTest::SetUp();
    }
};

TEST_F(BusyMixTest, EverythingFiringAtOnceNeverReachesFullScale) {
    auto* device = dynamic_cast<OfflineAudioDevice*>(Audio().device().get());
    ASSERT_NE(device, nullptr);
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    QueueKey(keys::kSpace, true);
    int loudest = 0;
    for (int second = 0; second < 5; ++second) {
        Frames(60);
        // Every second a pile-up on top of the guns, the music and the level's own sounds: kills,
        // explosions, hits, a death cry and clicks, all in the same frame.
        for (int i = 0; i < 4; ++i) {
            for (const char* fx : {"Effects/KillBurst", "Effects/Explosion", "Effects/EnemyHitFlash"})
                if (Object* o = GameObjectManager::Spawn(TemplateRef(fx), ship->transform().position(),
                                                         Quat(1, 0, 0, 0))) {
                    GameObjectManager::StartRecycledParticleSystems(o);
                    GameObjectManager::Despawn(o, 4.f);
                }
        }
        for (const char* clip :
             {SoundEffects::kShipDeath, SoundEffects::kShipHit, SoundEffects::kCoin, SoundEffects::kUIClick,
              "Audio/SiloLaunch", "Audio/Missile", "Audio/BombBlast"})
            SoundEffects::Play(clip);
        loudest = std::max(loudest, device->PlayingCount());
    }
    QueueKey(keys::kSpace, false);
    Frames(30);
    EXPECT_GE(loudest, 20) << "the scene was not busy";
    EXPECT_GT(device->SecondsRendered(), 5.0);
    EXPECT_GT(device->Peak(), 16000) << "the scene was not loud";
    EXPECT_EQ(device->FullScaleSamples(), 0);
    EXPECT_LT(device->Peak(), 32767);
    RecordProperty("peak", device->Peak());
    RecordProperty("voices", loudest);
}

}  // namespace
}  // namespace brisal::testing
