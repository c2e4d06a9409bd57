/*
 * Checks what a sound player does with voices on a device, with no real sound or clock. Time
 * passes only when Advance calls Update on the null device, so a voice ends after a known amount
 * of simulated time. Players in a test share one device, which is where listener volume and the
 * rule of one music tune at a time show. PlayingCount looks at the device as a whole, IsPlaying at
 * one player.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SoundPlayer.h"

namespace brisal {
namespace {

// A clip of the given length; the samples do not matter to the null device.
std::shared_ptr<const AudioClip> ClipOf(double seconds, bool music = false) {
    // 1000 frames a second keeps clips small and the sums easy: 0.5 s is 500 frames, or 1000
    // samples in two channels.
    AudioFormat f{1000, 2};
    auto frames = static_cast<std::size_t>(seconds * f.sampleRate);
    return std::make_shared<const AudioClip>(music ? "Music" : "Effect", f,
                                             std::vector<std::int16_t>(frames * 2, 100), music);
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void Advance(double seconds, int steps = 10) {
        // Splits the time into equal steps, as frames would, so that a voice can end partway
        // through a call.
        for (int i = 0; i < steps; ++i) device_->Update(seconds / steps);
    }

    std::shared_ptr<NullAudioDevice> device_ = std::make_shared<NullAudioDevice>();
    // Has to stay below device_: members are built in this order, and the player is given the
    // device.
    SoundPlayer player_{device_};
};

TEST_F(SoundPlayerTest, PlayRunsForTheClipLengthThenStops) {
    player_.SetClip(ClipOf(0.5));
    EXPECT_FALSE(player_.IsPlaying());
    player_.Play();
    EXPECT_TRUE(player_.IsPlaying());
    Advance(0.45);
    EXPECT_TRUE(player_.IsPlaying());
    Advance(0.1);
    EXPECT_FALSE(player_.IsPlaying());
    EXPECT_EQ(device_->PlayingCount(), 0);
}

TEST_F(SoundPlayerTest, StopEndsPlayAndOneShots) {
    player_.SetClip(ClipOf(1.0));
    player_.SetLoop(true);
    player_.Play();
    player_.PlayOneShot(ClipOf(1.0));
    player_.Stop();
    EXPECT_FALSE(player_.IsPlaying());
    EXPECT_EQ(device_->PlayingCount(), 0);
}

TEST_F(SoundPlayerTest, LoopKeepsPlayingUntilStopped) {
    player_.SetClip(ClipOf(0.2));
    player_.SetLoop(true);
    player_.Play();
    Advance(1.0);
    EXPECT_TRUE(player_.IsPlaying());
    player_.Stop();
    EXPECT_FALSE(player_.IsPlaying());
}

TEST_F(SoundPlayerTest, PlayAgainRestartsRatherThanLayering) {
    player_.SetClip(ClipOf(0.5));
    player_.Play();
    Advance(0.4);
    player_.Play();
    EXPECT_EQ(device_->PlayingCount(), 1);
    Advance(0.4);
    // 0.8 s have passed since the first Play of a 0.5 s clip; it still plays because the second
    // Play went back to the start.
    EXPECT_TRUE(player_.IsPlaying());
}

TEST_F(SoundPlayerTest, OneShotsOverlapNeverLoopAndEndAfterTheirLength) {
    player_.SetLoop(true);
    player_.PlayOneShot(ClipOf(0.3));
    Advance(0.1);
    player_.PlayOneShot(ClipOf(0.3));
    EXPECT_EQ(device_->PlayingCount(), 2);
    EXPECT_EQ(player_.Clip(), nullptr);
    // Now 0.35 s after the first one-shot, which ended at 0.3; the second is 0.25 s in.
    Advance(0.25);
    EXPECT_EQ(device_->PlayingCount(), 1);
    EXPECT_TRUE(player_.IsPlaying());
    Advance(0.1);
    EXPECT_FALSE(player_.IsPlaying());
}

TEST_F(SoundPlayerTest, OneShotVolumeScalesTheSourceVolume) {
    player_.SetVolume(0.5f);
    player_.PlayOneShot(ClipOf(1.0), 0.5f);
    ASSERT_EQ(device_->PlayingCount(), 1);
    // The one-shot is not the main voice, so read it back through the device.
    float mixed = 0.0f;
    // The voice's id is not at hand, so the low ids of the fresh device are tried. The largest
    // volume is the one-shot's 0.5 x 0.5, provided ids without a voice report nothing louder.
    for (VoiceId id = 1; id < 10; ++id) mixed = std::max(mixed, device_->OutputVolume(id));
    EXPECT_FLOAT_EQ(mixed, 0.25f);
}

TEST_F(SoundPlayerTest, MuteSilencesButKeepsPlaying) {
    player_.SetClip(ClipOf(1.0));
    player_.SetVolume(0.8f);
    player_.Play();
    player_.SetMute(true);
    EXPECT_TRUE(player_.IsPlaying());
    EXPECT_FLOAT_EQ(player_.OutputVolume(), 0.0f);
    player_.SetMute(false);
    EXPECT_FLOAT_EQ(player_.OutputVolume(), 0.8f);
    // A muted source starts muted.
    player_.SetMute(true);
    player_.Play();
    EXPECT_FLOAT_EQ(player_.OutputVolume(), 0.0f);
}

TEST_F(SoundPlayerTest, ListenerVolumeAppliesUnlessTheSourceIgnoresIt) {
    SoundPlayer music(device_);
    music.SetIgnoreListenerVolume(true);
    music.SetClip(ClipOf(2.0, true));
    player_.SetClip(ClipOf(2.0));
    music.Play();
    player_.Play();
    // Changed after both players started, so it has to reach voices that are already running.
    device_->SetListenerVolume(0.25f);
    EXPECT_FLOAT_EQ(player_.OutputVolume(), 0.25f);
    EXPECT_FLOAT_EQ(music.OutputVolume(), 1.0f);
    // Flipping the switch on a running source takes effect at once.
    music.SetIgnoreListenerVolume(false);
    EXPECT_FLOAT_EQ(music.OutputVolume(), 0.25f);
}

TEST_F(SoundPlayerTest, MusicLoopsAndANewTuneReplacesTheOld) {
    SoundPlayer menu(device_), level(device_);
    menu.SetClip(ClipOf(0.5, true));
    level.SetClip(ClipOf(0.5, true));
    menu.Play();
    Advance(2.0);
    // Four lengths of the tune have passed without SetLoop: a music clip loops by itself.
    EXPECT_TRUE(menu.IsPlaying());
    level.Play();
    EXPECT_FALSE(menu.IsPlaying());
    EXPECT_TRUE(level.IsPlaying());
}

TEST_F(SoundPlayerTest, SilentOrMissingClipNeverPlays) {
    player_.Play();
    EXPECT_FALSE(player_.IsPlaying());
    player_.SetClip(AudioClip::Silent("Audio/Broken", device_->Format()));
    player_.SetLoop(true);
    player_.Play();
    player_.PlayOneShot(nullptr);
    EXPECT_FALSE(player_.IsPlaying());
}

TEST_F(SoundPlayerTest, ChangingTheClipStopsThePlayingOne) {
    player_.SetClip(ClipOf(1.0));
    player_.Play();
    player_.SetClip(ClipOf(1.0));
    EXPECT_FALSE(player_.IsPlaying());
}

TEST_F(SoundPlayerTest, DestroyedPlayerStopsItsVoicesAndAGoneDeviceIsHarmless) {
    {
        SoundPlayer temporary(device_);
        temporary.SetClip(ClipOf(1.0));
        temporary.SetLoop(true);
        temporary.Play();
        temporary.PlayOneShot(ClipOf(1.0));
        EXPECT_EQ(device_->PlayingCount(), 2);
    }
    EXPECT_EQ(device_->PlayingCount(), 0);

    player_.SetClip(ClipOf(1.0));
    player_.Play();
    // Drops the fixture's reference to the device. The player must not keep it alive, and its
    // calls after this must do nothing instead of reaching a device that is gone.
    device_.reset();
    EXPECT_FALSE(player_.IsPlaying());
    player_.Play();
    player_.SetVolume(0.3f);
    player_.Stop();
}

TEST_F(SoundPlayerTest, MovedPlayerOwnsTheVoices) {
    player_.SetClip(ClipOf(1.0));
    player_.Play();
    SoundPlayer moved(std::move(player_));
    EXPECT_TRUE(moved.IsPlaying());
    // Assigning over a player that is playing has to stop the voices it held; had the move left
    // the voice with player_, it would still count here.
    moved = SoundPlayer(device_);
    EXPECT_EQ(device_->PlayingCount(), 0);
}

}  // namespace
}  // namespace brisal
