#pragma once
// A straight run of chunks: one start chunk, totalChunks middle chunks picked at random and one end
// chunk, laid out along the segment's local +z from its own origin. The generator builds a segment
// one chunk per frame (generateChunks waits for the end of the frame after each one) and removes it
// whole once the ship is well past it.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class ChunkStock;
struct Template;

class Segment : public Component {
public:
    class ChunkMonitor;  // ChunkMonitor.h

    TemplateRef startChunkTemplate;
    TemplateRef endChunkTemplate;
    std::vector<TemplateRef> midChunkTemplates;
    // Content may ask for at most kMaxChunks: a segment is built one chunk a frame, and one that
    // never ends would never hand over to the next.
    static constexpr int kMaxChunks = 200;
    int totalChunks = 10;
    float meshSize = 0;  // grows as chunks are placed
    // Where along the level the generator may pick this segment: a segment whose origin lies
    // fromDistance or more and less than untilDistance past the level's start. A level opens on a
    // gentle segment (until 1: only the first) and its denser ones join further on.
    static constexpr float kNoEnd = 1e9f;
    float fromDistance = 0;
    float untilDistance = kNoEnd;

    // Places the chunks under parent, one per frame. The last chunk is placed without a wait.
    Routine generateChunks(Transform* parent);
    // The z extent of the chunk's root collider bounds (0, after an error, without a collider).
    static float chunkSize(Object& chunk);
    float getMeshSize() const { return meshSize; }
    // Lays its chunks from the level's stock of chunks built ahead (else builds each as it lays it).
    void UseChunkStock(std::weak_ptr<ChunkStock> stock) { _stock = std::move(stock); }
    // The chunk templates a segment template lays (start, middles, end), read from its Segment
    // component; empty (after a log line) when it has none.
    static std::vector<TemplateRef> ChunkTemplatesOf(const Template& segmentTemplate);
    // Whether a segment template may be picked for a segment whose origin lies distance past the
    // level's start (a template without a Segment component never may).
    static bool PlaceableAt(const Template& segmentTemplate, float distance);

    // The template's Segment fields, read as the segment itself reads them; false without one.
    static bool ReadFieldsOf(const Template& segmentTemplate, Segment& out);

private:
    // Instantiates one chunk at local position p, timed by the chunk monitor; null if it failed.
    Object* PlaceChunk(const TemplateRef& templ, Transform* parent, const Vec3& p);
    const TemplateRef* PickMiddle() const;

    std::weak_ptr<ChunkStock> _stock;
};

void RegisterSegmentType();

}  // namespace brisal
