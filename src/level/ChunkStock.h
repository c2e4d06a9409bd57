#pragma once
// Chunks made ahead of need. For each chunk template a level's segments lay, a few complete
// instances wait unplaced (no hooks run, nothing is drawn or simulated); a segment takes one when
// it lays that chunk, and it comes alive in its place at once, as a fresh instance would. Taken
// instances are built again a slice a frame, so no single frame pays for a whole chunk: the level
// fills the stock while it loads, and flight only tops it up.
//
// Building a tree reads its content and draws no random numbers; the chunk's own start-up (its
// spawners' draws) still runs when it is laid, so the corridor is the one a fresh build makes.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ContentRefs.h"

namespace brisal {

class ChunkStock {
public:
    static constexpr int kMaxPerTemplate = 4;

    ChunkStock() = default;
    ChunkStock(const ChunkStock&) = delete;
    ChunkStock& operator=(const ChunkStock&) = delete;
    ~ChunkStock() { Clear(); }

    // Keeps count instances of the template ready (at most kMaxPerTemplate; a template asked for
    // twice keeps the larger count). False (after a log line) when it cannot be loaded.
    bool Keep(const TemplateRef& templ, int count);
    // Builds every instance still missing to the end (the level loading).
    void FillAll();
    // Builds at most maxObjects objects of the instances still missing (one frame's share).
    void FillSome(int maxObjects);
    // The template's instance at a world position and rotation under parent: a stocked one, or
    // (when none is complete) one built now, logged the first time a template runs out. Null
    // after an error in the log.
    Object* Take(const TemplateRef& templ, const Vec3& position, const Quat& rotation, Transform* parent);
    // Destroys every unplaced instance and forgets the templates.
    void Clear();

    int ReadyCount(const std::string& path) const;
    int templateCount() const { return static_cast<int>(_entries.size()); }

private:
    struct Entry {
        std::shared_ptr<const Template> templ;
        std::vector<StagedInstance> instances;  // count of them; an empty one is started when next filled
        bool outgrown = false;
    };

    Entry* Find(const std::string& path);
    // Starts, or carries on, the instance; false when it cannot be built (and is dropped).
    static bool Advance(Entry& entry, StagedInstance& instance, int& budget);

    std::vector<Entry> _entries;
};

}  // namespace brisal
