// The level camera of the real "Main" scene keeps the whole ship on screen wherever steering can
// put it: every ship's model, level or rolled to its tilt limit, at each corner of the steering
// band (x at ±9, 2 and 9 units ahead of the camera), on a 16:9 screen, a 4:3 tablet and a tall
// 19.5:9 phone, with a margin all round; and it frames the resting ship low, under the corridor
// ahead.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "KeyEvents.h"
#include "core/StartGame.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/PlayerMovePanRecognizer.h"

namespace brisal::testing {
namespace {

struct Screen {
    const char* name;
    int width, height;
};
constexpr Screen kScreens[] = {{"16:9", 1920, 1080}, {"4:3", 1600, 1200}, {"19.5:9", 2340, 1080}};
// The ship stays this fraction of the screen's width and height away from every edge.
constexpr float kMargin = 0.04f;

// The ship models as the renderers draw them, relative to the ship's own position: one box per
// ship template and roll (level and at the tilt limit either way).
struct ShipShape {
    std::string label;
    Aabb box;
};

Aabb RendererBoxAround(Object& ship) {
    const Vec3 at = ship.transform().position();
    Aabb box{Vec3(1e9f), Vec3(-1e9f)};
    for (const MeshRenderer* r : ship.GetComponentsInChildren<MeshRenderer>(true)) {
        const Aabb b = r->bounds();
        box.min = glm::min(box.min, b.min - at);
        box.max = glm::max(box.max, b.max - at);
    }
    return box;
}

class CameraFitTest : public GameTest {
protected:
    // Enters a level the way the menu's quick start does and waits for its ship.
    bool EnterLevel(const std::string& level = "generator_0") {
        if (!Boot()) return false;
        StartGame::QuickLaunchLevel(level, "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        Frames(2);
        return Player::UserPlayer() && FollowCamera::MainCamera();
    }

    // Every ship template's model at the roll angles the tilt can reach, measured on copies made
    // under an inactive holder, so that none of their components wakes up.
    std::vector<ShipShape> ShipShapes(float maxTilt) {
        std::vector<ShipShape> shapes;
        Object* holder = engine().CreateObject("Measured ships");
        holder->SetActive(false);
        for (int n = 1; n <= 6; ++n) {
            const std::string path = fmt::format("Ships/Ship{}", n);
            for (float roll : {0.f, maxTilt, -maxTilt}) {
                const Quat rolled = glm::angleAxis(glm::radians(roll), Vec3(0, 0, 1));
                if (Object* ship = Instantiate(path, Vec3(0, -500, 0), rolled, &holder->transform()))
                    shapes.push_back({fmt::format("{} rolled {}", path, roll), RendererBoxAround(*ship)});
            }
        }
        engine().Destroy(holder);
        return shapes;
    }
};

TEST_F(CameraFitTest, TheWholeShipStaysOnScreenAtEveryCornerOfTheSteeringBand) {
    ASSERT_TRUE(EnterLevel());
    Player& player = *Player::UserPlayer();
    FollowCamera& follow = *FollowCamera::MainCamera();
    Camera& camera = *follow.GetComponent<Camera>();
    const std::vector<ShipShape> shapes = ShipShapes(player.maxTiltAngle);
    ASSERT_EQ(shapes.size(), 18u);
    // The real ship's set-up put it where the band says: its height is the one it flies at.
    const float shipY = player.transform().position().y;
    const Vec3 cam = follow.transform().position();
    RenderSystem& render = *engine().GetSystem<RenderSystem>();

    float closestToAnEdge = 1;
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        render.SetScreenSize(screen.width, screen.height);
        follow.refreshFrustum();
        for (float x : {PlayerMovePanRecognizer::kMinX, PlayerMovePanRecognizer::kMaxX})
            for (float ahead :
                 {PlayerMovePanRecognizer::kMinZAheadOfCamera, PlayerMovePanRecognizer::kMaxZAheadOfCamera})
                for (const ShipShape& shape : shapes) {
                    SCOPED_TRACE(fmt::format("{} at x {} and {} ahead", shape.label, x, ahead));
                    const Vec3 at(x, shipY, cam.z + ahead);
                    for (int corner = 0; corner < 8; ++corner) {
                        const Vec3 p = at + Vec3(corner & 1 ? shape.box.max.x : shape.box.min.x,
                                                 corner & 2 ? shape.box.max.y : shape.box.min.y,
                                                 corner & 4 ? shape.box.max.z : shape.box.min.z);
                        const Vec3 s = camera.WorldToScreenPoint(p);
                        const float u = s.x / static_cast<float>(screen.width);
                        const float v = s.y / static_cast<float>(screen.height);
                        ASSERT_GT(s.z, camera.nearClipPlane);
                        EXPECT_GE(u, kMargin);
                        EXPECT_LE(u, 1 - kMargin);
                        EXPECT_GE(v, kMargin);
                        EXPECT_LE(v, 1 - kMargin);
                        closestToAnEdge = std::min({closestToAnEdge, u, 1 - u, v, 1 - v});
                    }
                }
    }
    // The rig is not wastefully wide either: at its tightest the ship comes near an edge.
    EXPECT_LT(closestToAnEdge, 0.15f);
}

void Hold(int scancode, bool down) {
    QueueScancode(scancode, down);
}

// The fraction of the screen between the ship's drawn model and the nearest edge (negative when
// part of it is off screen).
float ShipClearance(Object& ship, const Camera& camera, const Screen& screen) {
    float clearance = 1;
    for (const MeshRenderer* r : ship.GetComponentsInChildren<MeshRenderer>()) {
        const Aabb b = r->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p(corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                         corner & 4 ? b.max.z : b.min.z);
            const Vec3 s = camera.WorldToScreenPoint(p);
            const float u = s.x / static_cast<float>(screen.width);
            const float v = s.y / static_cast<float>(screen.height);
            clearance = std::min({clearance, u, 1 - u, v, 1 - v});
        }
    }
    return clearance;
}

// A player holds the arrow keys into each corner of the band in turn, in every world, with the
// level's own corridor and the ship's own tilt: the whole ship stays on screen all the while.
TEST_F(CameraFitTest, HoldingTheKeysIntoEachCornerKeepsTheWholeShipOnScreenInEveryWorld) {
    struct Corner {
        int sideways, along;
        const Screen& screen;
    } corners[] = {{scancodes::kRight, scancodes::kDown, kScreens[2]},
                   {scancodes::kLeft, scancodes::kUp, kScreens[1]},
                   {scancodes::kRight, scancodes::kUp, kScreens[0]},
                   {scancodes::kLeft, scancodes::kDown, kScreens[2]}};
    for (const char* level : {"generator_0", "generator_1", "generator_2", "generator_3"}) {
        SCOPED_TRACE(level);
        Restart();
        ASSERT_TRUE(EnterLevel(level));
        Player& player = *Player::UserPlayer();
        player.isIndestructable = true;  // an obstacle in a corner pushes the ship back, no more
        const Camera& camera = *FollowCamera::MainCamera()->GetComponent<Camera>();
        Frames(static_cast<int>(Player::kReadyPauseSeconds * 60) + 10);
        ASSERT_FALSE(player.isPaused);
        for (const Corner& c : corners) {
            SCOPED_TRACE(fmt::format("{} with keys {} and {}", c.screen.name, c.sideways, c.along));
            engine().GetSystem<RenderSystem>()->SetScreenSize(c.screen.width, c.screen.height);
            Hold(c.sideways, true);
            Hold(c.along, true);
            float widest = 0, leastClearance = 1;
            for (int frame = 0; frame < 240; ++frame) {
                Frames(1);
                widest = std::max(widest, std::abs(player.transform().position().x));
                leastClearance = std::min(leastClearance, ShipClearance(player.object(), camera, c.screen));
            }
            Hold(c.sideways, false);
            Hold(c.along, false);
            Frames(5);
            EXPECT_GT(widest, PlayerMovePanRecognizer::kMaxX - 0.1f);
            EXPECT_GT(leastClearance, kMargin);
        }
    }
}

// The lens shows at least the horizontal extent and at least the vertical one on every screen
// shape, and hands the chunks a view volume that matches it.
TEST_F(CameraFitTest, TheFieldOfViewFollowsTheAspectRatioKeepingBothExtents) {
    ASSERT_TRUE(EnterLevel());
    FollowCamera& follow = *FollowCamera::MainCamera();
    Camera& camera = *follow.GetComponent<Camera>();
    ASSERT_GT(follow.horizontalFieldOfView, 0);
    RenderSystem& render = *engine().GetSystem<RenderSystem>();
    const float halfWidth = std::tan(glm::radians(follow.horizontalFieldOfView) / 2);
    const float halfHeight = std::tan(glm::radians(follow.minimumVerticalFieldOfView) / 2);
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        render.SetScreenSize(screen.width, screen.height);
        Frames(1);  // the lens follows the window before the frame is drawn
        const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
        const float shownHalfHeight = std::tan(glm::radians(camera.fieldOfView) / 2);
        EXPECT_GE(shownHalfHeight * aspect, halfWidth - 1e-4f);
        EXPECT_GE(shownHalfHeight, halfHeight - 1e-4f);
        // One of the two is exactly what it asks for: the lens is no wider than it needs.
        EXPECT_NEAR(std::min(shownHalfHeight * aspect / halfWidth, shownHalfHeight / halfHeight), 1, 1e-4f);
        follow.refreshFrustum();
        const auto& planes = follow.getFrustum();
        const auto& fresh = camera.ViewPlanes();
        for (size_t i = 0; i < planes.size(); ++i)
            EXPECT_NEAR(glm::dot(planes[i].normal, fresh[i].normal), 1, 1e-5f);
    }
    // A portrait window does not open the lens past its limit.
    render.SetScreenSize(600, 2000);
    Frames(1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, FollowCamera::kMaxVerticalFieldOfView);
}

// The view ahead, on every level and screen shape: the resting ship sits in the lower third of
// the picture, and more than half of the picture's height, above the ship, looks at the corridor
// ahead of it (the ground in front of the ship within the far plane; not sky, not ground passed).
TEST_F(CameraFitTest, TheRestingShipSitsInTheLowerThirdUnderTheCorridorAhead) {
    constexpr Screen kShapes[] = {{"16:9", 1920, 1080},
                                  {"19.5:9", 2340, 1080},
                                  {"20:9", 2400, 1080},
                                  {"16:10", 1920, 1200},
                                  {"4:3", 1600, 1200}};
    for (const char* level : {"generator_0", "generator_1", "generator_2", "generator_3"}) {
        SCOPED_TRACE(level);
        Restart();
        ASSERT_TRUE(EnterLevel(level));
        const Player& player = *Player::UserPlayer();
        FollowCamera& follow = *FollowCamera::MainCamera();
        const Camera& camera = *follow.GetComponent<Camera>();
        RenderSystem& render = *engine().GetSystem<RenderSystem>();
        const Vec3 ship = player.transform().position();
        const float ahead = ship.z - follow.transform().position().z;
        EXPECT_GE(ahead, PlayerMovePanRecognizer::kMinZAheadOfCamera);
        EXPECT_LE(ahead, PlayerMovePanRecognizer::kMaxZAheadOfCamera);
        for (const Screen& screen : kShapes) {
            SCOPED_TRACE(screen.name);
            render.SetScreenSize(screen.width, screen.height);
            follow.refreshFrustum();
            const float h = static_cast<float>(screen.height);
            const float row = camera.WorldToScreenPoint(ship).y / h;
            EXPECT_LT(row, 1.f / 3.f);
            EXPECT_GT(row, 0.1f);
            int corridorRows = 0;
            constexpr int kRows = 200;
            for (int i = 0; i < kRows; ++i) {
                const float y = (i + 0.5f) / kRows * h;
                if (y <= row * h) continue;
                const Ray ray = camera.ScreenPointToRay(Vec2(screen.width * 0.5f, y));
                if (ray.direction.y >= 0) continue;  // sky
                const float t = -ray.origin.y / ray.direction.y;
                const Vec3 ground = ray.At(t);
                if (ground.z > ship.z && t < camera.farClipPlane) ++corridorRows;
            }
            EXPECT_GE(corridorRows / static_cast<float>(kRows), 0.55f);
        }
    }
}

}  // namespace
}  // namespace brisal::testing
