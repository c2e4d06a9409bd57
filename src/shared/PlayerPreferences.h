#pragma once
// The player's own settings kept in the preference store, beside the saved game (erasing all
// progress deletes every key, and they come back as their defaults): music and effects volume (0 to 100),
// steering sensitivity (50 to 200 per cent) and left-handed controls. A stored value outside its range is
// logged and replaced by the nearest good one; without storage (a test engine) every value is its default.

namespace brisal {

namespace PlayerPreferences {

inline constexpr int kDefaultVolume = 100;
inline constexpr int kDefaultSensitivity = 100;
inline constexpr int kMinSensitivity = 50;
inline constexpr int kMaxSensitivity = 200;

int MusicVolume();
int EffectsVolume();
int SteeringSensitivity();
bool LeftHanded();
void SetMusicVolume(int percent);
void SetEffectsVolume(int percent);
void SetSteeringSensitivity(int percent);
void SetLeftHanded(bool left);

}  // namespace PlayerPreferences
}  // namespace brisal
