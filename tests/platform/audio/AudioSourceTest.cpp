/*
 * Plays a 0.2 second beep through an AudioSource on the null backend, once from a content file and
 * once from code. SetUp registers the audio types so that content can name the component, writes
 * the clip both tests use, and installs audio on the engine before a test makes its source.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {
namespace {

class AudioSourceTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAudioTypes();
        WriteAsset("Audio/Beep", R"({"layers": [{"wave": "sine", "duration": 0.2, "frequency": 440}]})");
        InstallAudio(engine(), AudioBackend::Null);
    }
};

TEST_F(AudioSourceTest, PlaysFromContentAndStopsWhenDisabled) {
    WriteAsset(
        "Speaker",
        R"({"components": [{"type": "AudioSource", "clip": "Audio/Beep", "playOnAwake": true, "loop": true}]})");
    Object* o = Instantiate("Speaker");
    auto* source = o->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    // Half a second at 60 frames a second, two and a half times the clip's length.
    Frames(30);  // looping: still playing after its length
    EXPECT_TRUE(source->IsPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLength) {
    auto* source = engine().CreateObject("S")->AddComponent<AudioSource>();
    source->PlayOneShot("Audio/Beep");
    EXPECT_TRUE(source->IsPlaying());
    Frames(20);  // a third of a second
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace brisal
