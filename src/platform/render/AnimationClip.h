#pragma once
// Key-framed animation of an object's children, authored as JSON. One file holds a set of clips
// (assets/Animations/Gate01.json):
//
//   {"clips": [{"name": "Gate01_Opened", "length": 1.5, "loop": false,
//               "tracks": [{"path": "DoorLeft", "property": "position",
//                           "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 1.5, "value": [-3, 0, 0]}]}]}]}
//
// A track's path names a descendant of the animated object by child names ("Frame/DoorLeft"; ""
// is the object itself). Properties: "position", "rotation" (Euler degrees), "scale" (local
// values, interpolated linearly) and "active" (true or false, held until the next key).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/JsonCodec.h"
#include "platform/engine/Math.h"

namespace brisal {

enum class AnimatedProperty { Position, Rotation, Scale, Active };

struct AnimationKey {
    float t = 0.f;
    Vec3 value{0.f};
    int width = 0;  // how many numbers the key gave: 3 for vectors, 1 for a flag; 0 when unread
};

struct AnimationTrack {
    std::string path;
    std::string property;
    std::vector<AnimationKey> keys;
    AnimatedProperty target = AnimatedProperty::Position;  // set from property by Validate

    // The value at a time in seconds; the end keys hold outside the keyed range.
    Vec3 Sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // The time in the clip after time seconds of play: wrapped when looping, else held at the end.
    float ClipTime(float time) const;
};

struct AnimationClipSet {
    std::vector<AnimationClip> clips;

    const AnimationClip* Find(std::string_view name) const;
    // Checks what the field readers cannot (property names, key values, lengths, unique names),
    // sorts keys by time and resolves each track's property; errors go to ctx.
    void Validate(ReadContext& ctx);
};

std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name);

// A key is {"t": seconds, "value": [x, y, z] | true | false}.
template <>
struct JsonCodec<AnimationKey> {
    static void Read(const nlohmann::json& j, AnimationKey& out, ReadContext& ctx);
    static nlohmann::json Write(const AnimationKey& k);
};

}  // namespace brisal
