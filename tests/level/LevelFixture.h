#pragma once
// A fresh engine with the level types registered, a camera and a stand-in ship, and helpers that
// write small chunk, segment and generator templates of known lengths into the test's assets.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "level/LevelGenerator.h"
#include "level/LevelModule.h"
#include "level/Segment.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace brisal::testing {

class LevelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterLevelTypes();
        Random::Seed(7);
    }

    // A new engine and asset folder, for tests that run a table of cases each on its own.
    void Fresh() {
        TearDown();
        SetUp();
    }

    // A chunk of the given length along z whose root box spans it, with a respawn point and a
    // renderer.
    void WriteChunk(const std::string& path, float length) {
        WriteAsset(path, fmt::format(R"({{"name": "{0}", "components": [
            {{"type": "BoxCollider", "size": [20, 1, {1}], "center": [0, 0, {2}], "isTrigger": true}},
            {{"type": "Chunk"}}],
          "children": [
            {{"name": "Ground", "position": [0, -1, {2}], "scale": [20, 0.2, {1}],
              "components": [{{"type": "MeshRenderer", "mesh": "Box"}}]}},
            {{"name": "Respawn", "tag": "RespawnPoint", "position": [0, 0, {2}]}}]}})",
                                     path, length, length / 2));
    }

    void WriteSegment(const std::string& path, const std::string& start,
                      const std::vector<std::string>& middles, const std::string& end, int totalChunks) {
        std::vector<std::string> quoted;
        for (const auto& m : middles) quoted.push_back("\"" + m + "\"");
        WriteAsset(path, fmt::format(R"({{"name": "Segment", "components": [{{"type": "Segment",
            "startChunkTemplate": "{}", "midChunkTemplates": [{}], "endChunkTemplate": "{}", "totalChunks": {}}}]}})",
                                     start, fmt::join(quoted, ", "), end, totalChunks));
    }

    // The usual test level: start 5, middles 10 or 20, end 7, ten middles.
    void WriteStandardLevel(int totalChunks = 10) {
        WriteChunk("T/Start", 5);
        WriteChunk("T/Mid10", 10);
        WriteChunk("T/Mid20", 20);
        WriteChunk("T/End", 7);
        WriteSegment("T/Segment", "T/Start", {"T/Mid10", "T/Mid20"}, "T/End", totalChunks);
        WriteAsset("T/Generator", R"({"name": "Generator", "components": [
            {"type": "LevelGenerator", "segmentsTemplates": ["T/Segment"]}]})");
    }

    // A stand-in ship: an object tagged "Player" the test moves by hand.
    Object* MakeShip(const Vec3& position) {
        Object* ship = engine().CreateObject("Ship");
        ship->SetTag("Player");
        ship->transform().SetPosition(position);
        return ship;
    }

    // A camera tagged "MainCamera" looking along +z.
    Object* MakeCamera(const Vec3& position) {
        Object* cam = engine().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(position);
        cam->AddComponent<Camera>()->farClipPlane = 100;
        return cam;
    }

    LevelGenerator* StartGenerator() {
        Object* g = Instantiate("T/Generator", Vec3(0), Quat(1, 0, 0, 0));
        return g ? g->GetComponent<LevelGenerator>() : nullptr;
    }

    static int ChunkCount(const Segment& s) { return s.transform().childCount(); }
};

}  // namespace brisal::testing
