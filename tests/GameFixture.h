#pragma once
// A fresh engine per test with the game's types and real assets, its own temporary data directory
// (preferences and saved records), null audio (unless a test asks for another device) and no
// window. Boot() runs the real start-up scene; Restart() tears the engine down and makes a new one
// over the same data directory, as a second launch of the game would.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "app/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/StorageModule.h"
#include "tutorial/TutorialManager.h"

namespace brisal::testing {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = MakeTempDir("brisal-game-");
        MakeEngine();
    }
    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Set before SetUp runs (in a derived fixture's constructor) to read content from elsewhere.
    std::string assetDir_;
    // Likewise, to fly another corridor than the engine's fixed default.
    std::optional<std::uint32_t> seed_;
    // Likewise: false to meet the tutorials a fresh save starts with (most tests fly straight into
    // the corridor, as --skip-tutorial does).
    bool skipTutorial_ = true;
    // Likewise, to hear through another device than the silent one (Offline mixes into a buffer).
    std::optional<AudioBackend> audio_;

    void MakeEngine() {
        EngineOptions options;
        options.assetDir = assetDir_;
        if (seed_) options.seed = *seed_;
        engine_ = std::make_unique<Engine>(options);
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallStorage(*engine_, dataDir_);
        if (audio_) InstallAudio(*engine_, *audio_);
        TutorialManager::SkipTutorialsAtStart(skipTutorial_);
        InstallPlatformSystems(*engine_, PlatformSetup{});
        // Test asset folders without the game's layer data stay on the engine's "Default" alone.
        if (engine_->resources().Exists("GameData/CollisionLayers")) InstallGameLayers(*engine_);
    }
    void Restart() {
        engine_.reset();
        MakeEngine();
    }

    // Loads the boot scene and runs frames until the main menu is the active scene (at most
    // maxFrames). True when it got there.
    bool Boot(int maxFrames = 10) {
        engine_->scenes().LoadScene("Boot");
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            if (ActiveScene() == "MainMenu") return true;
        }
        return false;
    }
    std::string ActiveScene() const {
        Scene* s = engine_->scenes().GetActiveScene();
        return s ? s->name() : std::string();
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine_->Step(dt);
    }
    // Background loads finish in wall-clock time, not in frames: runs frames (with a short real
    // pause between them) until done() holds or the time runs out. True when it held.
    template <typename Done>
    bool FramesUntil(Done done, double maxSeconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    Engine& engine() { return *engine_; }

    std::string dataDir_;
    std::unique_ptr<Engine> engine_;
    LogCapture log_;
};

}  // namespace brisal::testing
