/*
 * Gathers the registration of the level's component types into one function, so that start-up has
 * a single call to make; a new level component type needs its registration call added here before
 * templates can name it.
 */
#include "level/LevelModule.h"

#include "level/AnimatedObstacle.h"
#include "level/BoostGate.h"
#include "level/Chunk.h"
#include "level/GateHint.h"
#include "level/LevelGenerator.h"
#include "level/ObstacleGate.h"
#include "level/Segment.h"
#include "level/SpawnPoint.h"
#include "level/Tree.h"
#include "ship/PlayerDamageComponent.h"

namespace brisal {

void RegisterLevelTypes() {
    RegisterLevelGeneratorType();
    RegisterSegmentType();
    RegisterChunkType();
    RegisterSpawnPointType();
    RegisterTreeType();
    RegisterObstacleGateType();
    RegisterAnimatedObstacleType();
    RegisterPowerGateTypes();
    RegisterGateHintType();
    // Hazards standing in chunks carry it; the ship's collisions read it.
    RegisterPlayerDamageComponentType();
}

}  // namespace brisal
