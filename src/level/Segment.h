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

private:
    // Instantiates one chunk at local position p, timed by the chunk monitor; null if it failed.
    Object* PlaceChunk(const TemplateRef& templ, Transform* parent, const Vec3& p);
    const TemplateRef* PickMiddle() const;

    std::weak_ptr<ChunkStock> _stock;
};

void RegisterSegmentType();

}  // namespace brisal
