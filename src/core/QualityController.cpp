/*
 * Turns frame times into a quality level and applies that level to the renderer's preset and the
 * cameras' ambient occlusion. OnUpdate feeds CountFrame, which closes samples and keeps the score;
 * too high a score leads to LowerQuality, and UpdateQuality carries the result out. Counting only
 * ever lowers the level, and ResetQualityTarget puts it back to Highest. A pinned preset bypasses
 * the counting. The lowest level reached is kept apart from the current one and does not rise when
 * that is reset.
 */
#include "core/QualityController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "animals/AnimalsUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/QualityPresets.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/StorageModule.h"
#include "shared/EngineStatics.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {

// Process-wide: the lowest level reached is remembered across scenes, never saved.
QualityController::QualityLevel g_lowestSelected = QualityController::Highest;
std::optional<int> g_launchPin;

void ForgetAtTeardown() {
    EngineStatics::ResetAtTeardown(&g_lowestSelected, [] {
        g_lowestSelected = QualityController::Highest;
        g_launchPin.reset();
    });
}

bool IsPreset(int index) {
    return index >= 0 && index < QualityPresets::Count();
}

// Levels stop at 5, so a higher preset index counts as Highest.
QualityController::QualityLevel LevelOfPreset(int index) {
    return static_cast<QualityController::QualityLevel>(
        std::clamp(index, 0, int(QualityController::Highest)));
}

template <typename Visit>
void ForEachCamera(Visit&& visit) {
    Engine::Get().ForEachObjectOfType<Camera>(visit, true);
}

}  // namespace

QualityController* QualityController::Get() {
    return SingleInstance<QualityController>::Get();
}

void QualityController::Initialise() {
    if (FindObject("QualityController")) return;
    Object* host = Engine::Get().CreateObject("QualityController");
    DontDestroyOnLoad(host);
    host->AddComponent<QualityController>();
    // The source is a function, so each call to it works the size out from the lowest level
    // reached by then.
    AnimalsUI::SetModelCacheSizeSource([] { return AnimalModelCacheSize(); });
}

void QualityController::PinPresetForLaunch(int presetIndex) {
    ForgetAtTeardown();
    g_launchPin = presetIndex;
}

QualityController::QualityLevel QualityController::LowestSelectedQualityLevel() {
    return g_lowestSelected;
}

int QualityController::ShipModelCacheSize() {
    const QualityLevel lowest = LowestSelectedQualityLevel();
    if (lowest < Poor) return 3;
    if (lowest <= Medium) return 10;
    return std::numeric_limits<int>::max();  // every ship
}

int QualityController::AnimalModelCacheSize() {
    const QualityLevel lowest = LowestSelectedQualityLevel();
    if (lowest <= Low) return 5;
    if (lowest <= Medium) return 10;
    return 128;
}

const char* QualityController::LevelName(QualityLevel level) {
    static constexpr const char* kNames[] = {"Lowest", "Low", "Poor", "Medium", "High", "Highest"};
    return kNames[std::clamp(int(level), 0, int(Highest))];
}

int QualityController::StoredChoice() {
    PreferenceStore& prefs = Prefs();
    // Auto is stored as a missing key, so a player who never chose and one who went back to Auto
    // read the same.
    if (!prefs.HasKey(kChoiceKey)) return kAutoChoice;
    const int choice = prefs.GetInt(kChoiceKey, kAutoChoice);
    if (choice == kAutoChoice || IsPreset(choice)) return choice;
    Log::Warning("Graphics choice {} is not Auto or a preset 0 to {}; using Auto", choice,
                 QualityPresets::Count() - 1);
    prefs.DeleteKey(kChoiceKey);
    return kAutoChoice;
}

void QualityController::SetChoice(int choice) {
    if (choice != kAutoChoice && !IsPreset(choice)) {
        Log::Warning("Graphics choice {} is not Auto or a preset; using Auto", choice);
        choice = kAutoChoice;
    }
    if (choice == kAutoChoice)
        Prefs().DeleteKey(kChoiceKey);
    else
        Prefs().SetInt(kChoiceKey, choice);
    // Replaces any pin the running controller has, including one from the launch option, which
    // OnCreate alone reads.
    if (QualityController* controller = Get())
        controller->Pin(choice == kAutoChoice ? std::nullopt : std::optional<int>(choice));
}

void QualityController::OnCreate() {
    if (!SingleInstance<QualityController>::Claim(*this)) return;
    ForgetAtTeardown();
    // The device default has to be read before Pin, since Pin may set the renderer to another
    // preset, and the level mapping would then be capped by that one.
    Renderer& renderer = Render().renderer();
    // The renderer starts at the device's own preset, or at --quality's when one was given.
    _systemDesiredQualityLevel = g_launchPin ? renderer.DefaultQuality() : renderer.Quality();
    Log::Info("Default System Quality Level: {} ({})", QualityPresets::Get(_systemDesiredQualityLevel).name,
              _systemDesiredQualityLevel);
    sceneLoadedConnection_ = Engine::Get().scenes().sceneLoaded.Connect(
        [this](Scene&, LoadSceneMode mode) { OnSceneLoaded(mode == LoadSceneMode::Single); });
    const int stored = StoredChoice();
    if (g_launchPin)
        Pin(*g_launchPin);
    else if (stored != kAutoChoice)
        Pin(stored);
    else
        Pin(std::nullopt);
}

void QualityController::OnDestroy() {
    if (Get() != this) return;
    if (sceneLoadedConnection_ >= 0) Engine::Get().scenes().sceneLoaded.Disconnect(sceneLoadedConnection_);
    sceneLoadedConnection_ = -1;
}

// pinned_ is set first because QualitySettingFromLevel reads it during UpdateQuality. A pin also
// counts towards the lowest level reached, so pinning preset 1 cuts the ship cache to 3 even after
// a return to Auto. Without a pin the level goes back to Highest and the counting starts afresh.
void QualityController::Pin(std::optional<int> presetIndex) {
    pinned_ = presetIndex;
    if (pinned_) {
        *pinned_ = QualityPresets::Get(*pinned_).index;
        _qualityLevel = LevelOfPreset(*pinned_);
        Log::Info("Quality pinned to {}; the frame rate no longer changes it", LevelName(_qualityLevel));
        NoteLevelReached(_qualityLevel);
        ResetStats();
        UpdateQuality();
        return;
    }
    ResetQualityTarget();
    ResetStats();
}

// An overlay loaded on top of a screen (settings, animals) is not a new scene to measure: only a
// load that replaces the screens starts again at Highest.
void QualityController::OnSceneLoaded(bool replacedScenes) {
    if (pinned_) {
        UpdateQuality();  // the new scene's cameras get the pinned level's occlusion
        return;
    }
    if (!replacedScenes) {
        UpdateQuality();
        return;
    }
    ResetQualityTarget();
    ResetStats();
}

void QualityController::ResetQualityTarget() {
    _fps = 60;
    _qualityLevel = Highest;
    Log::Info("Set quality to {}", LevelName(_qualityLevel));
    UpdateQuality();
}

void QualityController::ResetStats() {
    _stableTime = 0;
    _numFPSSampledFrames = 0;
    _totalFPSSampleTime = 0;
    _samplesScore = 0;
    _fps = 60;
}

void QualityController::OnUpdate() {
    CountFrame(Time::unscaledDeltaTime());
}

void QualityController::CountFrame(float frameSeconds) {
    if (pinned_) return;
    const float dt = std::clamp(frameSeconds, 0.f, MaxCountedFrameTime);
    // The times before and after this frame are compared so that the message is logged once, in
    // the frame that crosses four seconds.
    const float stableBefore = _stableTime;
    _numFPSSampledFrames += 1;
    _totalFPSSampleTime += dt;
    _stableTime += dt;
    if (stableBefore <= MinStableFPSTime && _stableTime > MinStableFPSTime)
        Log::Info("FPS has been stable @{} for {}s. Quality will remain at {}", _fps, MinStableFPSTime,
                  LevelName(_qualityLevel));
    if (_totalFPSSampleTime <= FPSSampleRate) return;

    _fps = _numFPSSampledFrames / FPSSampleRate;
    _numFPSSampledFrames = 0;
    // Keeps the time past the quarter second for the next sample. With the frame cap this is at
    // most about 0.1 s, so one frame cannot leave a second sample due.
    _totalFPSSampleTime -= FPSSampleRate;
    // Once settled, samples still refresh _fps but no longer touch the score. A poor sample cannot
    // zero the stable time any more either, so judging starts again only through ResetStats.
    if (_stableTime > MinStableFPSTime) return;

    if (_fps < TargetFPS) {
        // A sample of 5 frames reads as 20 fps and adds 9.5; 14.75 is the most one sample can add.
        // From a score of zero, eight such worst samples reach exactly 118, which is not over the
        // tolerance, so the ninth lowers the level.
        _samplesScore += std::min(TargetFPS - _fps, TargetFPS * 0.5f);
        _stableTime = 0;
    } else if (_samplesScore > 0) {
        // Good samples can count for more: one at 59 fps or above takes off 29.5, twice the most a
        // poor one adds.
        _samplesScore = std::max(0.f, _samplesScore - std::min(_fps - TargetFPS, TargetFPS));
    }
    if (_samplesScore > PoorSampleTolerance && _qualityLevel > Lowest) {
        LowerQuality();
        ResetStats();
    }
}

// What a level draws: its preset, and the occlusion samples it asks of the cameras as that preset
// caps them (-1 = none).
std::pair<int, int> QualityController::Look(QualityLevel level) const {
    const int preset = QualitySettingFromLevel(level);
    const int cap = QualityPresets::Get(preset).occlusionSampleCap;
    // Poor asks for 0, Medium 1, High 2 and Highest 3, each then limited by the preset's cap.
    const int asked = level <= Low ? -1 : int(level) - int(Poor);
    return {preset, cap < 0 || asked < 0 ? -1 : std::min(asked, cap)};
}

void QualityController::LowerQuality() {
    if (_qualityLevel == Lowest) return;
    // A level that draws just what the current one does (on a device whose own preset is below
    // Highest, the top levels share it) would cost a whole measurement and change nothing: the
    // step goes on to the first level that looks cheaper.
    const std::pair<int, int> before = Look(_qualityLevel);
    // On a device whose own preset is 3 with a cap of 1, Highest, High and Medium all look like
    // {3, 1}, so one step from Highest lands on Poor with preset 2. The loop stops at Lowest
    // whatever that looks like.
    do {
        _qualityLevel = static_cast<QualityLevel>(_qualityLevel - 1);
    } while (_qualityLevel > Lowest && Look(_qualityLevel) == before);
    NoteLevelReached(_qualityLevel);
    Log::Info("Lowered quality to {} ({}fps)", LevelName(_qualityLevel), _fps);
    UpdateQuality();
}

void QualityController::NoteLevelReached(QualityLevel level) {
    g_lowestSelected = std::min(g_lowestSelected, level);
}

int QualityController::QualitySettingFromLevel(QualityLevel level) const {
    // A pin is used as it stands, so it may go above the device's own preset.
    if (pinned_) return *pinned_;
    // Lowest is the cheapest preset there is, even on a device whose own default is higher.
    if (level == Lowest) return 0;
    return std::min(int(level), _systemDesiredQualityLevel);
}

void QualityController::UpdateQuality() {
    const int index = QualitySettingFromLevel(_qualityLevel);
    Renderer& renderer = Render().renderer();
    if (renderer.Quality() != index || !IsPreset(renderer.Quality())) renderer.SetQuality(index);
    if (IsPreset(index)) Log::Info("Quality Settings Level: {}", QualityPresets::Names()[size_t(index)]);
    switch (_qualityLevel) {
        case Lowest:
        case Low:
            DisableSSAO();
            break;
        case Poor:
            SetSSAOQuality(AoSampleCount::Lowest);
            break;
        case Medium:
            SetSSAOQuality(AoSampleCount::Low);
            break;
        case High:
            SetSSAOQuality(AoSampleCount::Medium);
            break;
        case Highest:
            SetSSAOQuality(AoSampleCount::High);
            break;
    }
}

// Only lowers: a camera already set to fewer samples keeps its own count.
void QualityController::SetSSAOQuality(AoSampleCount sampleCount) {
    ForEachCamera([sampleCount](Camera& camera) {
        if (int(sampleCount) < int(camera.AmbientOcclusionSampleCount()))
            camera.SetAmbientOcclusionSampleCount(sampleCount);
    });
}

void QualityController::DisableSSAO() {
    ForEachCamera([](Camera& camera) { camera.ambientOcclusion = false; });
}

}  // namespace brisal
