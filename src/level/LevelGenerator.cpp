/*
 * Lays segments end to end along +z ahead of the ship and removes those left behind. OnStart fills
 * the pools and the chunk stock, sets up the ship, builds the first segment in one go and then
 * starts the routines that run once per frame. A build leaves its result in _loadBalancedSegment,
 * and AdoptBuiltSegment must follow it to make that segment the current one. The position and
 * final meshSize of the current segment decide both when the next is due and where it begins.
 */
#include "level/LevelGenerator.h"

#include <algorithm>

#include "animals/AnimalManager.h"
#include "data/GameDataManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/pool/ObjectPool.h"
#include "ship/FollowCamera.h"
#include "ship/FollowCameraDummy.h"

namespace brisal {
namespace {
Object* MainCameraObject() {
    return FindWithTag("MainCamera");
}
}  // namespace

void LevelGenerator::OnStart() {
    GameObjectManager::Prewarm(prewarm);
    Object* cam = MainCameraObject();
    if (cam && cam->GetComponent<FollowCameraDummy>()) {
        Log::Info("Level generator Start: MainMenu");
        isInMainMenu = true;
        // The first level is the likeliest next run: its animals are made ready behind the menu.
        AnimalManager::CacheResourcesForLevel("generator_0");
    }
    AnimalManager::PrewarmLevelAnimals(animalsPrewarm);
    SetUpPlayer();
    // Stocked before the first build, so that the first segment can already take its chunks from
    // the stock.
    StockChunks();

    activeSegments.clear();
    // The first segment is built and adopted before GenerateSegments starts, because
    // ShouldGenerateSegment answers false as long as there is no current segment.
    RunToEnd(GenerateSegment(&transform(), transform().position()));
    AdoptBuiltSegment();
    StartRoutine("GenerateSegments", GenerateSegments(false));
    if (_chunkStock->templateCount() > 0) StartRoutine("FillChunkStock", FillChunkStock());
}

void LevelGenerator::OnDestroy() {
    _chunkStock->Clear();
}

void LevelGenerator::StockChunks() {
    if (chunksBuiltAhead <= 0) return;
    for (const TemplateRef& segment : segmentsTemplates) {
        auto templ = segment.Load();
        if (!templ) continue;  // reported when the segment is built
        for (const TemplateRef& chunk : Segment::ChunkTemplatesOf(*templ))
            _chunkStock->Keep(chunk, chunksBuiltAhead);
    }
    _chunkStock->FillAll();
}

// Without a GameDataManager, or in the main menu, an object already tagged as the player is
// adopted and the speed, music and light below are left alone. Otherwise the active ship is
// created from its template. OnStart must have settled isInMainMenu before this runs.
void LevelGenerator::SetUpPlayer() {
    Object* tagged = FindWithTag("Player");
    if (tagged && (!GameDataManager::Instanced() || isInMainMenu)) {
        player = Ref<Object>(tagged);
        return;
    }
    if (auto ship = SaveDataManager::GetActiveShipData()) {
        if (auto templ = ship->GetShipTemplate())
            player = Ref<Object>(Instantiate(templ->path, playerStartPos, Quat(1, 0, 0, 0)));
    }
    if (!player) Log::Error("Level generator: the active ship could not be created");

    if (FollowCamera* follow = FollowCamera::MainCamera()) {
        follow->moveSpeed = levelSpeed;
        follow->SetMusic(levelMusic);
    } else {
        Log::Error("Level generator: no follow camera on the main camera to hand the level speed to");
    }
    if (levelLight) Instantiate(levelLight);
}

Routine LevelGenerator::GenerateSegment(Transform* parent, Vec3 startPos) {
    if (segmentsTemplates.empty()) {
        Log::Error("Level generator {}: no segment templates", name());
        co_return;
    }
    // Distance counts from the generator, not from the world origin: with the generator at z 50, a
    // segment starting at z 350 is picked for distance 300.
    const TemplateRef* picked = PickSegment(startPos.z - transform().position().z);
    if (!picked) co_return;
    const TemplateRef& templ = *picked;
    Object* made = Instantiate(templ, startPos, Quat(1, 0, 0, 0), parent);
    if (!made) co_return;  // Instantiate said why
    Segment* segment = made->GetComponent<Segment>();
    if (!segment) {
        Log::Error("Level generator: segment template \"{}\" has no Segment", templ.path());
        Destroy(made);
        co_return;
    }
    // Must come before generateChunks, which takes its chunks from this stock.
    segment->UseChunkStock(_chunkStock);
    // Recorded before the first wait, so AdoptBuiltSegment can find the segment and the check
    // after the wait can tell whether it still exists.
    _loadBalancedSegment = Ref<Segment>(segment);
    co_await WaitEndOfFrame();
    if (!_loadBalancedSegment) co_return;
    co_await segment->generateChunks(&segment->transform());
}

// The pointer returned points into segmentsTemplates, so it holds only while that list is
// unchanged; GenerateSegment is done with it before its first wait.
const TemplateRef* LevelGenerator::PickSegment(float distance) {
    _placeable.clear();
    for (const TemplateRef& t : segmentsTemplates) {
        auto templ = t.Load();
        if (templ && Segment::PlaceableAt(*templ, distance)) _placeable.push_back(&t);
    }
    // A gap in the templates' distance ranges must not end the corridor, so every template becomes
    // a candidate.
    if (_placeable.empty()) {
        Log::Warning(
            "Level generator {}: no segment template is placeable at {:.0f} units; any may be picked", name(),
            distance);
        for (const TemplateRef& t : segmentsTemplates) _placeable.push_back(&t);
    }
    // Still empty only when segmentsTemplates itself is empty.
    if (_placeable.empty()) return nullptr;
    return _placeable[static_cast<size_t>(Random::Range(0, static_cast<int>(_placeable.size())))];
}

Routine LevelGenerator::GenerateSegments(bool allChunks) {
    for (;;) {
        if (ShouldGenerateSegment()) {
            Segment* current = currentSegment.Get();
            // The next segment begins where the current one ends: an origin at z 300 and a
            // meshSize of 120 give 420. This needs the final meshSize, so a segment is adopted
            // only after its build has ended.
            const Vec3 origin = current->transform().position() + Vec3(0, 0, current->meshSize);
            // With allChunks the whole segment is laid within this frame. Otherwise this loop is
            // suspended until the build ends, and clipping waits with it.
            if (allChunks)
                RunToEnd(GenerateSegment(&transform(), origin));
            else
                co_await GenerateSegment(&transform(), origin);
            AdoptBuiltSegment();
        }
        clipSegments();
        co_await WaitNextFrame();
    }
}

Routine LevelGenerator::FillChunkStock() {
    // Its own routine, so the stock is topped up while a segment is being laid as well.
    for (;;) {
        _chunkStock->FillSome(chunkObjectsPerFrame);
        co_await WaitNextFrame();
    }
}

void LevelGenerator::AdoptBuiltSegment() {
    // A failed build leaves the current segment in place; the next frame tries again.
    if (Segment* built = _loadBalancedSegment.Get(); built && !built->IsBeingDestroyed()) {
        currentSegment = Ref<Segment>(built);
        activeSegments.push_back(currentSegment);
    }
    // Cleared on both paths: a later build that fails before recording its segment would otherwise
    // have this one adopted a second time.
    _loadBalancedSegment.Reset();
}

// True once the ship is more than half a segment length from the current origin and ahead of it.
// For an origin at z 200 and a meshSize of 100, a ship flying on the axis triggers it just past z
// 250. The distance is taken in three dimensions, so sideways offset counts too; the z test rules
// out a ship that is still behind the origin.
bool LevelGenerator::ShouldGenerateSegment() const {
    const Object* ship = player.Get();
    const Segment* current = currentSegment.Get();
    if (!ship || !current) return false;
    const Vec3 shipPos = ship->transform().position();
    const Vec3 origin = current->transform().position();
    return glm::distance(shipPos, origin) > current->meshSize * 0.5f && shipPos.z > origin.z;
}

void LevelGenerator::clipSegments() {
    const Object* ship = player.Get();
    if (!ship) return;
    // In a level, a segment of length 100 with its origin at z 0 goes once the ship is past z 120,
    // which is 20 units beyond its end; behind the menu it stays until z 160.
    const float k = isInMainMenu ? kClipFactorMenu : kClipFactorLevel;
    const float shipZ = ship->transform().position().z;
    // Gathered first, because the removal below erases from activeSegments, which must not happen
    // while that list is being walked.
    std::vector<Ref<Segment>> passed;
    for (const auto& s : activeSegments)
        if (s && shipZ > s->transform().position().z + k * s->meshSize) passed.push_back(s);
    for (const auto& s : passed) {
        std::erase(activeSegments, s);
        // Coins and the like were spawned under its chunks: they are kept for the next segments.
        GameObjectManager::ReturnPooledUnder(s->object());
        Destroy(&s->object());
    }
    // Segments destroyed by someone else leave the list too.
    std::erase_if(activeSegments, [](const Ref<Segment>& s) { return !s; });
}

// Resumes the innermost waiting routine again and again without letting a frame pass. Use it only
// on routines that finish: GenerateSegments or FillChunkStock would never return from here.
void LevelGenerator::RunToEnd(Routine routine) {
    routine.Begin();
    while (!routine.Done()) routine.Root().leaf.resume();
}

void RegisterLevelGeneratorType() {
    TypeRegistry::Get()
        .Record<PoolPrewarm>("PoolPrewarm")
        .Field("template", &PoolPrewarm::templ)
        .Field("count", &PoolPrewarm::count, Within<int>{0, ObjectPool::kMaxPrewarm});
    TypeRegistry::Get()
        .Component<LevelGenerator>("LevelGenerator")
        .Field("segmentsTemplates", &LevelGenerator::segmentsTemplates)
        .Field("playerStartPos", &LevelGenerator::playerStartPos,
               Within<float>{-LevelGenerator::kMaxStartDistance, LevelGenerator::kMaxStartDistance})
        .Field("levelLight", &LevelGenerator::levelLight)
        .Field("levelSpeed", &LevelGenerator::levelSpeed,
               Within<float>{LevelGenerator::kMinLevelSpeed, LevelGenerator::kMaxLevelSpeed})
        .Field("levelMusic", &LevelGenerator::levelMusic)
        .Field("isInMainMenu", &LevelGenerator::isInMainMenu)
        .Field("prewarm", &LevelGenerator::prewarm)
        .Field("chunksBuiltAhead", &LevelGenerator::chunksBuiltAhead,
               Within<int>{0, ChunkStock::kMaxPerTemplate})
        .Field("chunkObjectsPerFrame", &LevelGenerator::chunkObjectsPerFrame,
               Within<int>{1, LevelGenerator::kMaxChunkObjectsPerFrame})
        .Field("animalsPrewarm", &LevelGenerator::animalsPrewarm, Within<int>{0, ObjectPool::kMaxPrewarm});
}

}  // namespace brisal
