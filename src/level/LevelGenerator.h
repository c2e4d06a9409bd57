#pragma once
// Builds a level's endless corridor. On start it fills the level's pools and its stock of chunks
// built ahead, places the ship (or adopts the menu ship behind the main menu), hands the level
// speed and music to the follow camera, builds the first segment within the same frame and then
// keeps one segment ahead of the ship, one chunk per frame, removing segments once the ship is
// well past them (the pooled instances in them go back to the pool first). Each frame it also
// tops up the chunk stock by a few objects.

#include <memory>
#include <string>
#include <vector>

#include "level/ChunkStock.h"
#include "level/Segment.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "shared/GameObjectManager.h"

namespace brisal {

class LevelGenerator : public Component {
public:
    // A segment is removed once the ship is this many segment lengths past its origin.
    static constexpr float kClipFactorLevel = 1.2f;
    static constexpr float kClipFactorMenu = 1.6f;
    // What content may set: levels fly at 8 to 10; a start far out would leave floats too coarse
    // to fly by.
    static constexpr float kMinLevelSpeed = 0.5f;
    static constexpr float kMaxLevelSpeed = 50.f;
    static constexpr float kMaxStartDistance = 10000.f;
    static constexpr int kMaxChunkObjectsPerFrame = 4096;

    std::vector<TemplateRef> segmentsTemplates;
    Vec3 playerStartPos{0, 0, 0};
    TemplateRef levelLight;
    float levelSpeed = 2;
    std::string levelMusic;  // clip resource path
    Ref<Segment> currentSegment;
    std::vector<Ref<Segment>> activeSegments;  // oldest first
    bool isInMainMenu = false;
    // Pools filled before the first segment is built: what flight spawns (coins, bullets, effects).
    std::vector<PoolPrewarm> prewarm;
    // Instances of each chunk template of its segments kept built ahead (0: each chunk is built
    // in the frame that lays it), and how many objects of them are built a frame in flight.
    int chunksBuiltAhead = 0;
    int chunkObjectsPerFrame = 32;
    // Parked instances of each of the level's drawn animal species, for the chambers.
    int animalsPrewarm = 0;
    Ref<Object> player;

    void OnStart() override;
    void OnDestroy() override;

    // Builds one segment under parent with its origin at startPos, one chunk per frame.
    Routine GenerateSegment(Transform* parent, Vec3 startPos);
    // Keeps segments ahead of the ship and clips them behind it, once per frame, for ever.
    Routine GenerateSegments(bool allChunks);
    bool ShouldGenerateSegment() const;
    void clipSegments();

    // The segment being built, until it joins activeSegments.
    Segment* loadBalancedSegment() const { return _loadBalancedSegment.Get(); }
    const ChunkStock& chunkStock() const { return *_chunkStock; }

    // Steps a routine to its end within this call, stepping over its waits.
    static void RunToEnd(Routine routine);

private:
    // The segment template for a segment whose origin lies distance past the generator: one of
    // those placeable there, picked uniformly (all of them, after a warning, when none is).
    const TemplateRef* PickSegment(float distance);
    void SetUpPlayer();
    void StockChunks();
    Routine FillChunkStock();
    void AdoptBuiltSegment();

    Ref<Segment> _loadBalancedSegment;
    std::vector<const TemplateRef*> _placeable;  // reused by PickSegment
    std::shared_ptr<ChunkStock> _chunkStock = std::make_shared<ChunkStock>();
};

void RegisterLevelGeneratorType();

}  // namespace brisal
