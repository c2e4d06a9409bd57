// Every chunk of every world (and of the test level) keeps its scenery out of the level camera's
// way: nothing solid stands in the wedge between the camera and the steering band above the height
// the obstacles the ship dodges stand to. The camera and the ship come from the real "Main"
// scene; animated parts (gates, sliders, spinners) are sampled over several seconds of play.

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "platform/engine/ContentRefs.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/PlayerMovePanRecognizer.h"

namespace brisal::testing {
namespace {

// Obstacles in the lanes stand up to this height; the camera's sight of the ship is kept clear
// above it.
constexpr float kObstacleCeiling = 7.f;
// Room for the ship's own half-width and height around its place in the band.
constexpr float kShipHalfWidth = 1.2f, kShipTop = 0.8f;

std::vector<std::string> ChunkTemplates() {
    namespace fs = std::filesystem;
    const fs::path root(BRISAL_ASSET_DIR);
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Levels"))
        if (entry.path().extension() == ".json" && entry.path().stem().string().starts_with("Chunk_"))
            paths.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
    std::ranges::sort(paths);
    return paths;
}

// The wedge seen across a corridor: from the camera (on the corridor's centre line) down to the
// band's edges at the ship's top.
struct SightWedge {
    float cameraY, baseY, baseHalfWidth;
    float HalfWidthAt(float y) const { return baseHalfWidth * (cameraY - y) / (cameraY - baseY); }
    // True when the box reaches into the wedge above the obstacle ceiling.
    bool Blocks(const Aabb& box) const {
        if (box.max.y <= kObstacleCeiling) return false;
        const float nearestX =
            box.min.x <= 0 && box.max.x >= 0 ? 0 : std::min(std::abs(box.min.x), std::abs(box.max.x));
        const float y = std::max(box.min.y, kObstacleCeiling);
        // Wholly above the camera it is out of sight, unless the camera would graze it.
        if (y >= cameraY) return box.min.y < cameraY + 1 && nearestX < baseHalfWidth;
        return nearestX < HalfWidthAt(y);
    }
};

class ChunkCameraPathTest : public GameTest {};

TEST_F(ChunkCameraPathTest, NoSceneryStandsBetweenTheCameraAndTheSteeringBand) {
    ASSERT_TRUE(Boot());
    StartGame::QuickLaunchLevel("generator_test", "Test");
    for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
    ASSERT_NE(Player::UserPlayer(), nullptr);
    ASSERT_NE(FollowCamera::MainCamera(), nullptr);
    // The ship flies on while every chunk is looked at; nothing it meets may end the run meanwhile.
    Player::UserPlayer()->setIndestructable(true);
    const SightWedge wedge{FollowCamera::MainCamera()->transform().position().y,
                           Player::UserPlayer()->transform().position().y + kShipTop,
                           PlayerMovePanRecognizer::kMaxX + kShipHalfWidth};
    ASSERT_GT(wedge.cameraY, kObstacleCeiling);

    const std::vector<std::string> chunks = ChunkTemplates();
    ASSERT_GE(chunks.size(), 50u);
    for (const std::string& path : chunks) {
        SCOPED_TRACE(path);
        // Far behind the level's camera, on the corridor's centre line.
        Ref<Object> chunkRef(Instantiate(path, Vec3(0, 0, -2000), Quat(1, 0, 0, 0)));
        ASSERT_NE(chunkRef.Get(), nullptr);
        std::vector<std::string> blocking;
        for (int sample = 0; sample < 30; ++sample) {
            Object* chunk = chunkRef.Get();
            ASSERT_NE(chunk, nullptr) << "the chunk went away after " << sample << " samples";
            for (const MeshRenderer* r : chunk->GetComponentsInChildren<MeshRenderer>())
                if (wedge.Blocks(r->bounds())) blocking.push_back(r->object().name());
            for (const Collider* c : chunk->GetComponentsInChildren<Collider>())
                if (!c->isTrigger() && wedge.Blocks(c->bounds())) blocking.push_back(c->object().name());
            Frames(1, 0.15f);  // 4.5 s in all: a whole gate cycle and more of every obstacle's
        }
        std::ranges::sort(blocking);
        blocking.erase(std::unique(blocking.begin(), blocking.end()), blocking.end());
        EXPECT_TRUE(blocking.empty()) << fmt::format("{}", fmt::join(blocking, ", "));
        engine().Destroy(chunkRef.Get());
    }
}

}  // namespace
}  // namespace brisal::testing
