// The level content checked for fairness, chunk by chunk, with the real templates: every respawn
// point has a lane ahead that stays free for three seconds of flight at its level's speed, into
// whatever chunk may follow; and every level opens on a stretch whose starting lane is free for
// its first twenty seconds, with no gun in range of the ship where it starts and every gun of the
// opening warning before it fires.
//
// What blocks a lane: every solid collider at the ship's flying height, wherever the chunk's
// animations carry it over a few seconds (sliders, spinners, gates); a zapper rack's beam lanes
// over all the way the rack follows the ship; an orb's patrol and lightning zone. The ship is its
// body's width (1.5) and length (1.8) at the height it flies.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "enemies/Turret.h"
#include "enemies/UFO.h"
#include "hazards/Orb.h"
#include "hazards/ZapperPair.h"
#include "hazards/ZapperPairs.h"
#include "hazards/Zappers.h"
#include "level/LevelGenerator.h"
#include "level/Segment.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "weapons/AutoFire.h"

namespace brisal::testing {
namespace {

constexpr float kShipHalfWidth = 0.75f, kShipHalfLength = 0.9f, kShipHalfHeight = 0.25f;
constexpr float kFreeSeconds = 3.f;     // of flight ahead of a respawn point
constexpr float kGentleSeconds = 20.f;  // an unsteered ship survives this long
constexpr float kSampleSeconds = 6.f;   // of the chunks' animations, two gate loops and more
constexpr float kFrame = 0.05f;
// An orb patrols a small loop around where it stands and its lightning hangs beneath it.
constexpr float kOrbHalfWidth = 3.1f, kOrbHalfDepth = 4.f;
// A rack's bars run this far either side of its beams' line.
constexpr float kRackHalfDepth = 3.3f, kBeamHalfWidth = 0.5f;

struct Blocker {
    Aabb box;  // chunk-local
    std::string what;
};

struct Shooter {
    Vec3 at;  // chunk-local
    float range;
    bool warns;
    std::string what;
};

struct ChunkSurvey {
    float length = 0;
    std::optional<Vec3> respawn;  // chunk-local
    std::vector<Blocker> blockers;
    std::vector<Shooter> shooters;
};

struct SegmentLayout {
    std::string start, end;
    std::vector<std::string> middles;
    int totalChunks = 0;
    float fromDistance = 0, untilDistance = Segment::kNoEnd;
};

struct LevelLayout {
    std::string id;
    float speed = 0;
    std::vector<SegmentLayout> segments;
};

class LaneContentTest : public GameTest {
protected:
    static constexpr const char* kLevels[] = {"generator_0", "generator_1", "generator_2", "generator_3"};

    LevelLayout Layout(const std::string& id) {
        LevelLayout level;
        level.id = id;
        auto templ = TemplateRef("LevelGenerators/" + id).Load();
        EXPECT_NE(templ, nullptr) << id;
        if (!templ) return level;
        for (const nlohmann::json& c : templ->root["components"]) {
            if (c.value("type", "") != "LevelGenerator") continue;
            level.speed = c.value("levelSpeed", 2.f);
            for (const auto& s : c["segmentsTemplates"]) {
                auto segTempl = TemplateRef(s.get<std::string>()).Load();
                Segment fields;
                if (!segTempl || !Segment::ReadFieldsOf(*segTempl, fields)) {
                    ADD_FAILURE() << id << ": segment " << s << " unreadable";
                    continue;
                }
                SegmentLayout seg;
                seg.start = fields.startChunkTemplate.path();
                seg.end = fields.endChunkTemplate.path();
                for (const TemplateRef& m : fields.midChunkTemplates) seg.middles.push_back(m.path());
                seg.totalChunks = fields.totalChunks;
                seg.fromDistance = fields.fromDistance;
                seg.untilDistance = fields.untilDistance;
                level.segments.push_back(seg);
            }
        }
        return level;
    }

    // Builds every chunk of a level apart from the others, plays their animations for a while and
    // notes where their solid parts went.
    std::map<std::string, ChunkSurvey> Survey(const LevelLayout& level) {
        std::vector<std::string> paths;
        for (const SegmentLayout& s : level.segments) {
            paths.push_back(s.start);
            paths.push_back(s.end);
            paths.insert(paths.end(), s.middles.begin(), s.middles.end());
        }
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());

        struct Made {
            std::string path;
            Object* root;
            Vec3 origin;
        };
        std::vector<Made> made;
        std::map<std::string, ChunkSurvey> out;
        for (size_t i = 0; i < paths.size(); ++i) {
            const Vec3 origin(0, 0, 500.f * static_cast<float>(i + 1));
            Object* root = Instantiate(paths[i], origin, Quat(1, 0, 0, 0));
            EXPECT_NE(root, nullptr) << paths[i];
            if (root) made.push_back({paths[i], root, origin});
        }
        Frames(1, kFrame);
        std::map<const Collider*, Aabb> swept;
        const auto note = [&] {
            for (const Made& m : made)
                for (Collider* c : m.root->GetComponentsInChildren<Collider>()) {
                    if (&c->object() == m.root || c->isTrigger() ||
                        c->object().layer() == Layers::NameToLayer("Pickup"))
                        continue;
                    const Aabb b = c->bounds();
                    auto [it, fresh] = swept.emplace(c, b);
                    if (!fresh) {
                        it->second.min = glm::min(it->second.min, b.min);
                        it->second.max = glm::max(it->second.max, b.max);
                    }
                }
        };
        for (float t = 0; t < kSampleSeconds; t += kFrame) {
            note();
            Frames(1, kFrame);
        }
        note();

        for (const Made& m : made) {
            ChunkSurvey& s = out[m.path];
            s.length = Segment::chunkSize(*m.root);
            const auto local = [&](Aabb b) {
                b.min -= m.origin;
                b.max -= m.origin;
                return b;
            };
            for (Transform* child : m.root->transform().children())
                if (child->object().CompareTag("RespawnPoint") && !s.respawn)
                    s.respawn = child->position() - m.origin;
            const float shipY = s.respawn ? s.respawn->y : 2.f;
            for (Collider* c : m.root->GetComponentsInChildren<Collider>()) {
                auto it = swept.find(c);
                if (it == swept.end()) continue;
                const Aabb b = local(it->second);
                if (b.max.y < shipY - kShipHalfHeight || b.min.y > shipY + kShipHalfHeight) continue;
                s.blockers.push_back({b, c->object().name()});
            }
            for (Zappers* z : m.root->GetComponentsInChildren<Zappers>()) {
                const Vec3 line = z->transform().position() - m.origin;
                ZapperPairs* rack = z->GetComponentInChildren<ZapperPairs>();
                if (!rack) continue;
                for (ZapperPair* pair : rack->object().GetComponentsInChildren<ZapperPair>()) {
                    const float x = line.x + pair->transform().localPosition().x;
                    s.blockers.push_back(
                        {Aabb{Vec3(x - kBeamHalfWidth, -1e3f, line.z - kRackHalfDepth),
                              Vec3(x + kBeamHalfWidth, 1e3f, line.z + z->followingDistance + kRackHalfDepth)},
                         z->object().name() + " beam"});
                }
            }
            for (Orb* orb : m.root->GetComponentsInChildren<Orb>()) {
                const Vec3 at = orb->transform().position() - m.origin;
                s.blockers.push_back({Aabb{Vec3(at.x - kOrbHalfWidth, -1e3f, at.z - kOrbHalfDepth),
                                           Vec3(at.x + kOrbHalfWidth, 1e3f, at.z + kOrbHalfDepth)},
                                      orb->object().name()});
            }
            const auto warns = [](const Object& o) {
                const auto guns = o.GetComponentsInChildren<AutoFire>();
                return !guns.empty() && std::all_of(guns.begin(), guns.end(),
                                                    [](const AutoFire* g) { return g->warningSeconds > 0; });
            };
            for (Turret* t : m.root->GetComponentsInChildren<Turret>())
                s.shooters.push_back({t->transform().position() - m.origin, t->trackingZoneRadius,
                                      warns(t->object()), t->object().name()});
            for (UFO* u : m.root->GetComponentsInChildren<UFO>())
                s.shooters.push_back({u->transform().position() - m.origin, u->trackingRadius,
                                      warns(u->object()), u->object().name()});
        }
        for (const Made& m : made) engine().Destroy(m.root);
        Frames(1, kFrame);
        return out;
    }

    // The first blocker of the chunk that overlaps the lane between zFrom and zTo (chunk-local).
    static const Blocker* FirstBlocker(const ChunkSurvey& c, float x, float zFrom, float zTo) {
        const Blocker* first = nullptr;
        for (const Blocker& b : c.blockers) {
            if (b.box.max.x <= x - kShipHalfWidth || b.box.min.x >= x + kShipHalfWidth) continue;
            if (b.box.max.z <= zFrom || b.box.min.z >= zTo) continue;
            if (!first || b.box.min.z < first->box.min.z) first = &b;
        }
        return first;
    }

    // What may follow each chunk: a start its segment's middles (or end), a middle any middle or
    // the end, an end the start of any segment.
    static std::map<std::string, std::vector<std::string>> Followers(const LevelLayout& level) {
        std::map<std::string, std::vector<std::string>> next;
        for (const SegmentLayout& s : level.segments) {
            auto& afterStart = next[s.start];
            if (s.totalChunks > 0)
                afterStart.insert(afterStart.end(), s.middles.begin(), s.middles.end());
            else
                afterStart.push_back(s.end);
            for (const std::string& m : s.middles) {
                next[m].insert(next[m].end(), s.middles.begin(), s.middles.end());
                next[m].push_back(s.end);
            }
            for (const SegmentLayout& t : level.segments) next[s.end].push_back(t.start);
        }
        return next;
    }
};

TEST_F(LaneContentTest, EveryRespawnPointHasALaneFreeForThreeSecondsOfFlight) {
    for (const char* id : kLevels) {
        SCOPED_TRACE(id);
        const LevelLayout level = Layout(id);
        ASSERT_FALSE(level.segments.empty());
        const auto chunks = Survey(level);
        const auto followers = Followers(level);
        const float need = kFreeSeconds * level.speed;
        int points = 0;
        for (const auto& [path, c] : chunks) {
            if (!c.respawn) continue;
            ++points;
            const Vec3 p = *c.respawn;
            EXPECT_LE(std::abs(p.x), 9.f) << path << ": the point lies outside the steering band";
            const float zFrom = p.z - kShipHalfLength, zTo = p.z + kShipHalfLength + need;
            if (const Blocker* b = FirstBlocker(c, p.x, zFrom, zTo))
                ADD_FAILURE() << fmt::format(
                    "{}: the lane at x {} from its respawn point is blocked by {} at z {:.1f}", path, p.x,
                    b->what, b->box.min.z);
            const auto next = followers.find(path);
            if (next == followers.end()) continue;
            for (const std::string& f : next->second) {
                const ChunkSurvey& fc = chunks.at(f);
                const float reach = zTo - c.length;
                if (reach <= 0) continue;
                EXPECT_LE(reach, fc.length)
                    << path << " then " << f << ": the lane runs past the chunk after";
                if (const Blocker* b = FirstBlocker(fc, p.x, zFrom - c.length, reach))
                    ADD_FAILURE() << fmt::format(
                        "{} then {}: the lane at x {} from the respawn point is blocked by {} at z {:.1f} of "
                        "the second",
                        path, f, p.x, b->what, b->box.min.z);
            }
        }
        EXPECT_GE(points, 4) << "too few respawn points to come back near where the ship died";
    }
}

TEST_F(LaneContentTest, EveryLevelOpensOnAFreeStartingLaneWithWarningGunsOutOfReach) {
    for (const char* id : kLevels) {
        SCOPED_TRACE(id);
        const LevelLayout level = Layout(id);
        const auto chunks = Survey(level);
        int openings = 0;
        for (const SegmentLayout& s : level.segments) {
            if (!(s.fromDistance <= 0 && 0 < s.untilDistance)) continue;
            ++openings;
            const ChunkSurvey& start = chunks.at(s.start);
            ASSERT_TRUE(start.respawn)
                << s.start << ": the first set-up needs a respawn point in the start chunk";
            const Vec3 spawn = *start.respawn;
            // The unsteered ship holds the start lane: free through the whole opening segment, which
            // lasts the gentle seconds at the level's speed whichever middles it draws.
            float shortest = start.length - spawn.z;
            float shortestMiddle = 1e9f;
            std::vector<std::string> all = s.middles;
            all.push_back(s.start);
            all.push_back(s.end);
            for (const std::string& path : all) {
                const ChunkSurvey& c = chunks.at(path);
                if (path != s.start && path != s.end) shortestMiddle = std::min(shortestMiddle, c.length);
                const float from = path == s.start ? spawn.z - kShipHalfLength : -1e3f;
                if (const Blocker* b = FirstBlocker(c, spawn.x, from, c.length))
                    ADD_FAILURE() << fmt::format("{}: the starting lane x {} is blocked by {} at z {:.1f}",
                                                 path, spawn.x, b->what, b->box.min.z);
                for (const Shooter& g : c.shooters)
                    EXPECT_TRUE(g.warns) << path << ": " << g.what << " fires without a warning";
            }
            shortest += static_cast<float>(s.totalChunks) * (s.middles.empty() ? 0 : shortestMiddle) +
                        chunks.at(s.end).length;
            EXPECT_GE(shortest, kGentleSeconds * level.speed) << "the opening is over too soon";
            // No gun reaches the ship where it starts: neither in the start chunk nor in any first middle.
            for (const Shooter& g : start.shooters)
                EXPECT_GT(glm::distance(g.at, spawn), g.range) << s.start << ": " << g.what;
            for (const std::string& m : s.middles)
                for (const Shooter& g : chunks.at(m).shooters)
                    EXPECT_GT(glm::distance(g.at + Vec3(0, 0, start.length), spawn), g.range)
                        << m << ": " << g.what;
        }
        EXPECT_GE(openings, 1) << "no segment may open the level";
    }
}

}  // namespace
}  // namespace brisal::testing
