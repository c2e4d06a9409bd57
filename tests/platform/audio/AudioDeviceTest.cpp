#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/engine/Log.h"

namespace brisal {
namespace {

TEST(AudioDevice, NullBackendIsAskedForAndSaysNothing) {
    LogCapture log;
    auto device = AudioDevice::Open(AudioBackend::Null);
    EXPECT_STREQ(device->BackendName(), "null");
    EXPECT_TRUE(log.Lines().empty());
}

// Whatever this machine has (a sound card, only SDL's dummy driver, or nothing), opening gives a
// working device with at most one warning, and a real clip plays and stops on it.
TEST(AudioDevice, AutoOpensSomethingThatPlays) {
    LogCapture log;
    std::shared_ptr<AudioDevice> device = AudioDevice::Open(AudioBackend::Auto);
    ASSERT_NE(device, nullptr);
    ::testing::Test::RecordProperty("backend", device->BackendName());
    EXPECT_LE(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

    ClipCache cache(BRISAL_ASSET_DIR, device->Format());
    SoundPlayer player(device);
    player.SetClip(cache.Get("Audio/Explosion"));
    player.Play();
    EXPECT_TRUE(player.IsPlaying()) << device->BackendName();
    device->SetListenerVolume(0.5f);
    EXPECT_FLOAT_EQ(player.OutputVolume(), 0.5f);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    device->Update(0.016);
    EXPECT_EQ(device->PlayingCount(), 0);
}

}  // namespace
}  // namespace brisal
