#pragma once
// A fresh engine per test, with its own temporary asset folder that tests can write content into
// (holding the game's fonts).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"

namespace brisal::testing {

inline std::string MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

// Every asset folder carries the game's fonts; a test's own folder links them in.
inline void LinkGameFonts(const std::string& assetDir) {
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::string(BRISAL_ASSET_DIR) + "/Fonts",
                                              std::filesystem::path(assetDir) / "Fonts", ec);
}

// The layers the engine tests name, as a game would declare them.
inline void DeclareTestLayers() {
    Layers::Declare({"Default", "UI", "IgnoreRaycast", "Player", "Enemy", "Switch", "Pickup", "Bullet",
                     "EnemyBullet", "Environment", "Trigger", "Hangar", "Effects", "PlayerOuter"});
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        assetDir_ = MakeTempDir("brisal-assets-");
        LinkGameFonts(assetDir_);
        EngineOptions options;
        options.assetDir = assetDir_;
        engine_ = std::make_unique<Engine>(options);
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(assetDir_);
    }

    // Writes assets/<resourcePath>.json in this test's asset folder.
    void WriteAsset(const std::string& resourcePath, const std::string& text) {
        const auto file = std::filesystem::path(assetDir_) / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine_->Step(dt);
    }

    Engine& engine() { return *engine_; }

    std::string assetDir_;
    std::unique_ptr<Engine> engine_;
    LogCapture log_;
};

}  // namespace brisal::testing
