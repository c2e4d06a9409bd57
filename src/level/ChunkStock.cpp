/*
 * Keeps a list of templates, each with a fixed number of slots holding empty, half-built or
 * complete instances. Keep adds the slots, FillAll and FillSome build them through Advance, and
 * Take places one in the level. A template without an entry, or whose entry has no started
 * instance, is instantiated directly, so stocking changes when the work is done and not whether a
 * chunk can be laid.
 */
#include "level/ChunkStock.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace brisal {

bool ChunkStock::Keep(const TemplateRef& templ, int count) {
    if (!templ.IsSet() || count <= 0) return false;
    count = std::min(count, kMaxPerTemplate);
    if (Entry* entry = Find(templ.path())) {
        // Only grows: asking for 3 when 2 are held appends one empty slot, and asking for 1
        // changes nothing. Instances already built stay as they are.
        if (static_cast<int>(entry->instances.size()) < count)
            entry->instances.resize(static_cast<size_t>(count));
        return true;
    }
    auto loaded = Engine::Get().resources().LoadTemplate(templ.path());
    if (!loaded) {
        Log::Warning("ChunkStock: template \"{}\" could not be loaded; its chunks are built as they are laid",
                     templ.path());
        return false;
    }
    Entry entry{std::move(loaded), {}, false};
    entry.instances.resize(static_cast<size_t>(count));
    _entries.push_back(std::move(entry));
    return true;
}

bool ChunkStock::Advance(Entry& entry, StagedInstance& instance, int& budget) {
    if (instance.empty()) instance = StagedInstance(entry.templ);
    if (instance.complete()) return true;
    // Build's result is charged to the caller's budget, which is how one allowance spans several
    // instances.
    budget -= instance.Build(budget);
    if (!instance.failed()) return true;
    // Its content is broken (the error is in the log): stop stocking it rather than fail each frame.
    Log::Warning("ChunkStock: \"{}\" cannot be built ahead; its chunks are built as they are laid",
                 entry.templ->path);
    // This empties the vector the callers are looping over, so they must break as soon as false
    // comes back. The entry itself stays, and Take then falls through to Instantiate.
    entry.instances.clear();
    return false;
}

void ChunkStock::FillAll() {
    for (Entry& entry : _entries) {
        for (StagedInstance& instance : entry.instances) {
            int budget = std::numeric_limits<int>::max();
            if (!Advance(entry, instance, budget)) break;
        }
    }
}

void ChunkStock::FillSome(int maxObjects) {
    int budget = maxObjects;
    for (Entry& entry : _entries) {
        for (StagedInstance& instance : entry.instances) {
            // With a budget of 10, an instance that uses 7 leaves 3 for the next; the rest waits
            // for a later call, which resumes the half-built one.
            if (budget <= 0) return;
            if (!instance.empty() && instance.complete()) continue;
            if (!Advance(entry, instance, budget)) break;
        }
    }
}

Object* ChunkStock::Take(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
    Entry* entry = Find(templ.path());
    if (!entry) return Instantiate(templ, position, rotation, parent);
    // A complete instance wins wherever it stands; otherwise the first half-built one is finished
    // on the spot, at the cost of its remaining objects in this frame.
    StagedInstance* best = nullptr;
    for (StagedInstance& instance : entry->instances) {
        if (instance.complete()) {
            best = &instance;
            break;
        }
        if (!instance.empty() && !best) best = &instance;  // half built: finishing it beats starting anew
    }
    if (!best || !best->complete()) {
        if (!entry->outgrown) {
            entry->outgrown = true;
            Log::Info("ChunkStock: \"{}\" outgrew its {} instances built ahead; building one as it is laid",
                      templ.path(), entry->instances.size());
        }
        if (!best) return Instantiate(templ, position, rotation, parent);
        best->Build(std::numeric_limits<int>::max());
    }
    return best->Place(position, rotation, parent);
}

void ChunkStock::Clear() {
    for (Entry& entry : _entries)
        for (StagedInstance& instance : entry.instances) instance.Discard();
    _entries.clear();
}

int ChunkStock::ReadyCount(const std::string& path) const {
    for (const Entry& entry : _entries) {
        if (entry.templ->path != path) continue;
        return static_cast<int>(std::count_if(entry.instances.begin(), entry.instances.end(),
                                              [](const StagedInstance& i) { return i.complete(); }));
    }
    return 0;
}

// The pointer is good only until _entries grows or is cleared, so use it at once and do not store
// it.
ChunkStock::Entry* ChunkStock::Find(const std::string& path) {
    for (Entry& entry : _entries)
        if (entry.templ->path == path) return &entry;
    return nullptr;
}

}  // namespace brisal
