#pragma once
// A level flown by the autopilot on a booted game, for the scenario tests and the level benchmark:
// quick-launches a level from the main menu the way the menu's Play control does, hands the ship
// to the bot the way --autoplay does, and counts what the corridor holds after every frame.

#include <algorithm>
#include <string>
#include <vector>

#include "bot/AutoplaySession.h"
#include "core/StartGame.h"
#include "level/Chunk.h"
#include "level/LevelGenerator.h"
#include "level/Segment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"

namespace brisal::testing {

// What the corridor holds at one moment.
struct CorridorCensus {
    int segmentsListed = 0;  // the generator's activeSegments
    int segmentsAlive = 0;   // every segment object, including the one being built
    int chunksAlive = 0;
    int objectsAlive = 0;
};

class AutopilotRun {
public:
    explicit AutopilotRun(Engine& engine) : engine_(engine) {}

    // From the main menu: launches the level with the autopilot installed and runs frames until
    // the level's ship exists (at most maxFrames). True when it does.
    bool Enter(const std::string& level, int maxFrames = 120, float dt = 1.f / 60.f) {
        InstallAutoplay(engine_, level);
        StartGame::QuickLaunchLevel(level, "Autoplay");
        for (int i = 0; i < maxFrames; ++i) {
            engine_.Step(dt);
            if (ship() && generator()) {
                shipSince_ = engine_.clock().time;
                return true;
            }
        }
        return false;
    }

    Player* ship() const {
        Player* p = Player::UserPlayer();
        return p && !p->IsBeingDestroyed() ? p : nullptr;
    }
    LevelGenerator* generator() const { return engine_.FindObjectOfType<LevelGenerator>(); }
    FollowCamera* camera() const { return FollowCamera::MainCamera(); }
    // Game seconds since the ship appeared.
    double FlownSeconds() const { return engine_.clock().time - shipSince_; }

    CorridorCensus Census() const {
        CorridorCensus c;
        if (const LevelGenerator* g = generator())
            c.segmentsListed = static_cast<int>(g->activeSegments.size());
        c.segmentsAlive = static_cast<int>(engine_.FindObjectsOfType<Segment>(true).size());
        c.chunksAlive = static_cast<int>(engine_.FindObjectsOfType<Chunk>(true).size());
        c.objectsAlive = engine_.ObjectCount();
        return c;
    }

    // Remembers every segment seen so far, weakly: the ones gone since were clipped.
    void NoteSegments() {
        for (Segment* s : engine_.FindObjectsOfType<Segment>(true)) {
            bool known = false;
            for (const auto& r : seen_) known = known || r.Get() == s;
            if (!known) seen_.emplace_back(s);
        }
    }
    int SegmentsSeen() const { return static_cast<int>(seen_.size()); }
    // How far the corridor reaches past the ship: the far end of the farthest segment alive
    // (counting the one being built as far as it has got), less the ship's z.
    float CorridorAhead() const {
        const Player* p = ship();
        if (!p) return 0;
        float farEnd = -1e30f;
        for (const Segment* s : engine_.FindObjectsOfType<Segment>(true))
            farEnd = std::max(farEnd, s->transform().position().z + s->meshSize);
        return farEnd - p->transform().position().z;
    }
    int SegmentsGone() const {
        int gone = 0;
        for (const auto& r : seen_) gone += r ? 0 : 1;
        return gone;
    }

private:
    Engine& engine_;
    double shipSince_ = 0;
    std::vector<Ref<Segment>> seen_;
};

}  // namespace brisal::testing
