#pragma once
// The adaptive graphics quality, on its own kept object "QualityController". Each frame it counts
// frames into quarter-second samples; samples below about 30 frames a second add to a score, good
// ones take it away, and a score over the tolerance lowers the level one step (passing over levels
// that would draw just what the current one draws). Four seconds
// without a poor sample settle the level for the scene; every scene load starts again at Highest.
// A level maps onto the renderer's numbered presets (never above the device's own default) and
// onto the cameras' ambient-occlusion sample count. The lowest level reached in the process sizes
// the hangar's and the animals screen's model caches.
//
// A player can pin a preset instead (the settings' graphics choice, or --quality for one launch):
// then the level is that preset's and the frame rate changes nothing.
//
// The controller reads the engine's unscaled frame time, which a headless run advances by a fixed
// step, so a headless run measures a steady 60 frames a second and never changes level.

#include <optional>
#include <string_view>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/render/AmbientOcclusionSettings.h"

namespace brisal {

class QualityController : public Component {
public:
    enum QualityLevel : int { Lowest = 0, Low = 1, Poor = 2, Medium = 3, High = 4, Highest = 5 };

    static constexpr float FPSSampleRate = 0.25f;  // seconds a sample lasts
    static constexpr float TargetFPS = 29.5f;
    static constexpr float PoorSampleTolerance = 118.f;
    static constexpr float MinStableFPSTime = 4.f;
    // The most one frame counts for. A loading hitch or a return from the background would
    // otherwise carry its whole length into the sample time, and every following frame would
    // close a one-frame "sample" of 4 fps until it was used up. At a tenth of a second a
    // steadily slow device still measures well under the score's cap of 14.75 points.
    static constexpr float MaxCountedFrameTime = 0.1f;
    // The settings' graphics choice: a preset index, or this for the frame-rate controller.
    static constexpr int kAutoChoice = -1;
    static constexpr const char* kChoiceKey = "GraphicsQuality";

    static QualityController* Get();
    // Creates the controller once: nothing when an object named "QualityController" exists.
    static void Initialise();
    // Pins a preset for this launch (--quality), ahead of any stored choice. Call before
    // Initialise; nothing pins it again once the engine is torn down.
    static void PinPresetForLaunch(int presetIndex);
    // The lowest level reached since the process started (or the pinned preset's level).
    static QualityLevel LowestSelectedQualityLevel();
    // How many ship models the hangar keeps around the shown ship, and species models the animals
    // screen keeps, by the lowest level reached: fewer on devices that needed a low level.
    static int ShipModelCacheSize();
    static int AnimalModelCacheSize();
    static const char* LevelName(QualityLevel level);

    // The stored graphics choice (kAutoChoice or a preset index); a wrong stored value is logged
    // and replaced by Auto.
    static int StoredChoice();
    // Stores the choice and applies it at once (Auto lets the frame rate decide again).
    static void SetChoice(int choice);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // One frame of frameSeconds on the frame clock (what OnUpdate does with the engine's).
    void CountFrame(float frameSeconds);
    void ResetQualityTarget();
    void ResetStats();
    void LowerQuality();
    void UpdateQuality();
    int QualitySettingFromLevel(QualityLevel level) const;
    static void SetSSAOQuality(AoSampleCount sampleCount);
    static void DisableSSAO();

    QualityLevel level() const { return _qualityLevel; }
    float fps() const { return _fps; }
    float samplesScore() const { return _samplesScore; }
    float stableTime() const { return _stableTime; }
    // Frames counted in the sample that is open; 0 right after one closed.
    float sampledFrames() const { return _numFPSSampledFrames; }
    int systemDesiredQualityLevel() const { return _systemDesiredQualityLevel; }
    // The preset a player pinned, if any; the controller then never changes level.
    std::optional<int> pinnedPreset() const { return pinned_; }

private:
    void OnSceneLoaded(bool replacedScenes);
    void Pin(std::optional<int> presetIndex);
    void NoteLevelReached(QualityLevel level);
    std::pair<int, int> Look(QualityLevel level) const;

    float _stableTime = 0;
    float _numFPSSampledFrames = 0;
    float _totalFPSSampleTime = 0;
    float _samplesScore = 0;
    float _fps = 60;
    QualityLevel _qualityLevel = Highest;
    int _systemDesiredQualityLevel = 0;
    std::optional<int> pinned_;
    int sceneLoadedConnection_ = -1;
};

}  // namespace brisal
