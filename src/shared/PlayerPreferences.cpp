/*
 * Keeps four player settings as integers in the preference store. The public getters and setters
 * do no more than pair a key with its default and limits; Read and Write do the work and keep
 * values in range in both directions. Nothing is cached here, so a getter sees whatever the store
 * holds at that moment.
 */
#include "shared/PlayerPreferences.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageModule.h"

namespace brisal::PlayerPreferences {
namespace {

constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kEffectsVolume = "EffectsVolume";
constexpr const char* kSteeringSensitivity = "SteeringSensitivity";
constexpr const char* kLeftHanded = "LeftHanded";

// Read and Write ask this before touching Prefs(); having no engine counts the same as having no
// storage.
bool HasStorage() {
    const Engine* engine = Engine::Current();
    return engine && engine->GetSystem<StorageModule>() != nullptr;
}

// A stored sensitivity of 300 comes back as 200 and is also written back, so the next read finds a
// good value and logs nothing.
int Read(const char* key, int fallback, int min, int max) {
    if (!HasStorage()) return fallback;
    const int value = Prefs().GetInt(key, fallback);
    if (value >= min && value <= max) return value;
    const int fixed = std::clamp(value, min, max);
    Log::Warning("Preferences: {} {} is outside {} to {}; {} is used", key, value, min, max, fixed);
    Prefs().SetInt(key, fixed);
    return fixed;
}

void Write(const char* key, int value, int min, int max) {
    if (HasStorage()) Prefs().SetInt(key, std::clamp(value, min, max));
}

}  // namespace

int MusicVolume() {
    return Read(kMusicVolume, kDefaultVolume, 0, 100);
}
int EffectsVolume() {
    return Read(kEffectsVolume, kDefaultVolume, 0, 100);
}
int SteeringSensitivity() {
    return Read(kSteeringSensitivity, kDefaultSensitivity, kMinSensitivity, kMaxSensitivity);
}
bool LeftHanded() {
    return Read(kLeftHanded, 0, 0, 1) == 1;
}
void SetMusicVolume(int percent) {
    Write(kMusicVolume, percent, 0, 100);
}
void SetEffectsVolume(int percent) {
    Write(kEffectsVolume, percent, 0, 100);
}
void SetSteeringSensitivity(int percent) {
    Write(kSteeringSensitivity, percent, kMinSensitivity, kMaxSensitivity);
}
void SetLeftHanded(bool left) {
    Write(kLeftHanded, left ? 1 : 0, 0, 1);
}

}  // namespace brisal::PlayerPreferences
