/*
 * Lays a segment's chunks one behind the other, measuring each to learn where the next belongs and
 * adding its length to meshSize. Chunks come from the level's stock if there is one and are
 * instantiated otherwise. The static functions read the fields of a segment template without
 * instantiating it, which lets the generator stock its chunks and test its distance range
 * beforehand.
 */
#include "level/Segment.h"

#include <nlohmann/json.hpp>

#include "level/ChunkMonitor.h"
#include "level/ChunkStock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace brisal {

Routine Segment::generateChunks(Transform* parent) {
    // Other code runs during the waits and may destroy this segment or its parent, so both are
    // held as references and checked through gone() after each wait, before any member is touched.
    const Ref<Segment> self(this);
    const Ref<Object> parentObject(parent ? &parent->object() : nullptr);
    auto gone = [&] { return !self || self->IsBeingDestroyed() || (parent && !parentObject); };

    // Held weakly: a chunk's own content may destroy it during the wait.
    Ref<Object> start = PlaceChunk(startChunkTemplate, parent, Vec3(0));
    co_await WaitEndOfFrame();
    if (gone()) co_return;
    Vec3 p(0, 0, start ? chunkSize(*start) : 0);
    // From a meshSize of 0, a start chunk of 20, two middles of 30 and an end of 20 are laid at 0,
    // 20, 50 and 80, and meshSize ends at 100.
    meshSize += p.z;

    for (int i = 0; i < totalChunks; ++i) {
        const TemplateRef* templ = PickMiddle();
        Ref<Object> chunk = templ ? PlaceChunk(*templ, parent, p) : nullptr;
        co_await WaitEndOfFrame();
        if (gone()) co_return;
        // A chunk that failed or has vanished counts as length 0, so the next one takes its place
        // and no gap opens.
        const float length = chunk ? chunkSize(*chunk) : 0;
        p.z += length;
        meshSize += length;
    }

    if (Object* end = PlaceChunk(endChunkTemplate, parent, p)) meshSize += chunkSize(*end);
}

Object* Segment::PlaceChunk(const TemplateRef& templ, Transform* parent, const Vec3& p) {
    ChunkMonitor::StartTiming(templ);
    // Made in its place, so its first view test (at creation) sees where it stands.
    const Vec3 at = parent ? parent->TransformPoint(p) : p;
    const Quat rotation = parent ? parent->rotation() : Quat(1, 0, 0, 0);
    // The segment does not own the stock: if none was handed over, or it is gone by now, the chunk
    // is instantiated directly.
    const std::shared_ptr<ChunkStock> stock = _stock.lock();
    Object* chunk =
        stock ? stock->Take(templ, at, rotation, parent) : Instantiate(templ, at, rotation, parent);
    ChunkMonitor::EndTiming(templ);
    return chunk;
}

const TemplateRef* Segment::PickMiddle() const {
    if (midChunkTemplates.empty()) {
        Log::Error("Segment {}: no middle chunk templates", name());
        return nullptr;
    }
    return &midChunkTemplates[Random::Range(0, static_cast<int>(midChunkTemplates.size()))];
}

// The bounds lie along the world axes, so this is the chunk's length along the run as long as the
// segment is not turned.
float Segment::chunkSize(Object& chunk) {
    const Collider* collider = chunk.GetComponent<Collider>();
    if (!collider) {
        Log::Error("Chunk {} has no collider on its root; its length counts as 0", chunk.name());
        return 0;
    }
    const Aabb box = collider->bounds();
    const float size = box.max.z - box.min.z;
    if (size < 0) Log::Warning("negative size: {}", size);
    return size;
}

bool Segment::ReadFieldsOf(const Template& segmentTemplate, Segment& out) {
    const nlohmann::json& root = segmentTemplate.root;
    const auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return false;
    const TypeInfo* info = TypeRegistry::Get().Find("Segment");
    if (!info) return false;
    // The first entry of type Segment is read and the search ends there; any further one is
    // ignored.
    for (const nlohmann::json& entry : *components) {
        if (!entry.is_object() || entry.value("type", "") != "Segment") continue;
        ReadContext ctx(segmentTemplate.path + ".json");
        TypeRegistry::Get().ReadFields(*info, info->fromComponent(&out), entry, ctx, {"type", "enabled"});
        return true;
    }
    return false;
}

std::vector<TemplateRef> Segment::ChunkTemplatesOf(const Template& segmentTemplate) {
    std::vector<TemplateRef> out;
    // A local Segment that belongs to no object, used merely to hold the fields read from the
    // template.
    Segment fields;
    if (!ReadFieldsOf(segmentTemplate, fields)) return out;
    for (const TemplateRef* t : {&fields.startChunkTemplate, &fields.endChunkTemplate})
        if (t->IsSet()) out.push_back(*t);
    for (const TemplateRef& t : fields.midChunkTemplates)
        if (t.IsSet()) out.push_back(t);
    return out;
}

bool Segment::PlaceableAt(const Template& segmentTemplate, float distance) {
    Segment fields;
    if (!ReadFieldsOf(segmentTemplate, fields)) return false;
    // The lower bound is included and the upper one is not, so ranges of 0 to 300 and 300 to 900
    // join without overlap: distance 300 belongs to the second alone.
    return distance >= fields.fromDistance && distance < fields.untilDistance;
}

void RegisterSegmentType() {
    TypeRegistry::Get()
        .Component<Segment>("Segment")
        .Field("startChunkTemplate", &Segment::startChunkTemplate)
        .Field("endChunkTemplate", &Segment::endChunkTemplate)
        .Field("midChunkTemplates", &Segment::midChunkTemplates)
        .Field("totalChunks", &Segment::totalChunks, Within<int>{0, Segment::kMaxChunks})
        .Field("meshSize", &Segment::meshSize)
        .Field("fromDistance", &Segment::fromDistance, Within<float>{0, Segment::kNoEnd})
        .Field("untilDistance", &Segment::untilDistance, Within<float>{0, Segment::kNoEnd});
}

}  // namespace brisal
