// The level camera plays the level's music only while the music setting is on, and follows the
// setting at once when the player switches it in a run.

#include <gtest/gtest.h>

#include "persistence/SaveFixture.h"
#include "platform/audio/AudioSource.h"
#include "ship/FollowCamera.h"

namespace brisal::testing {
namespace {

class CameraMusicTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        UseCatalogue({"A"});
        StartManager();
    }
    FollowCamera* MakeCamera() {
        Object* cam = engine().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        return cam->AddComponent<FollowCamera>();
    }
    static constexpr const char* kMusic = "Audio/LevelMusic_0";
};

TEST_F(CameraMusicTest, LevelMusicFollowsTheMusicSetting) {
    SaveDataManager::SetMusicEnabled(false);
    FollowCamera* camera = MakeCamera();
    camera->SetMusic(kMusic);
    AudioSource* music = camera->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, kMusic);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->ignoreListenerVolume);
    EXPECT_FALSE(music->IsPlaying()) << "music is off: the level starts silent";

    struct Switch {
        bool musicOn;
        bool playing;
    };
    for (const Switch& s :
         {Switch{true, true}, Switch{true, true}, Switch{false, false}, Switch{true, true}}) {
        SCOPED_TRACE(s.musicOn ? "switched on" : "switched off");
        SaveDataManager::SetMusicEnabled(s.musicOn);
        EXPECT_EQ(music->IsPlaying(), s.playing);
        Frames(30);  // and it keeps to it
        EXPECT_EQ(music->IsPlaying(), s.playing);
    }
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(CameraMusicTest, WithMusicOnTheLevelMusicStartsAtOnceAndAGoneCameraHearsNoMore) {
    SaveDataManager::SetMusicEnabled(true);
    FollowCamera* camera = MakeCamera();
    camera->SetMusic(kMusic);
    EXPECT_TRUE(camera->GetComponent<AudioSource>()->IsPlaying());

    Destroy(&camera->object());
    Frames(1);
    // Reaches no destroyed camera (a call into one shows under the sanitiser).
    SaveDataManager::SetMusicEnabled(false);
    SaveDataManager::SetMusicEnabled(true);
    EXPECT_EQ(FollowCamera::MainCamera(), nullptr);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

}  // namespace
}  // namespace brisal::testing
