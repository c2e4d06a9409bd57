/*
 * Turns key-framed clips from JSON into values that can be sampled at a time. The key reader fills
 * in raw keys and notes how many numbers each one gave, then validation checks them against their
 * track's property, resolves that property and sorts the keys. Sampling relies on that sorted
 * order and on the resolved target, so a clip set must pass validation before it is played. At
 * play time a running time is first mapped into the clip, and each track is then sampled there.
 */
#include "platform/render/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace brisal {

std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name) {
    if (name == "position") return AnimatedProperty::Position;
    if (name == "rotation") return AnimatedProperty::Rotation;
    if (name == "scale") return AnimatedProperty::Scale;
    if (name == "active") return AnimatedProperty::Active;
    return std::nullopt;
}

// Needs keys in ascending time. With keys 0 at 0 s and -3 at 1.5 s, t = 0.5 gives f = 1/3 and a
// value of -1.
Vec3 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return Vec3(0.f);
    if (t <= keys.front().t) return keys.front().value;
    if (t >= keys.back().t) return keys.back().value;
    // The two end checks leave t strictly between the first and last key, so next is a real key
    // and has one before it. Of several keys at the same time, prev is the last, which makes the
    // value jump there.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.t; });
    auto prev = next - 1;
    if (target == AnimatedProperty::Active) return prev->value;  // a flag steps, it does not blend
    const float span = next->t - prev->t;
    const float f = span > 0.f ? (t - prev->t) / span : 1.f;
    return prev->value + (next->value - prev->value) * f;
}

// With a length of 1.5, a looping time of 3.5 wraps to 0.5. fmod keeps the sign, so -0.5 stays
// -0.5 until the length is added, giving 1.0.
float AnimationClip::ClipTime(float time) const {
    if (length <= 0.f) return 0.f;
    if (!loop) return std::clamp(time, 0.f, length);
    const float wrapped = std::fmod(time, length);
    return wrapped < 0.f ? wrapped + length : wrapped;
}

// The pointer refers into clips, so changing that vector can leave it dangling.
const AnimationClip* AnimationClipSet::Find(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void AnimationClipSet::Validate(ReadContext& ctx) {
    auto clipsScope = ctx.Enter("clips");
    std::set<std::string> names;
    for (size_t ci = 0; ci < clips.size(); ++ci) {
        auto clipScope = ctx.Enter(ci);
        AnimationClip& clip = clips[ci];
        if (clip.name.empty()) {
            auto s = ctx.Enter("name");
            ctx.Error("a clip needs a name");
        } else if (!names.insert(clip.name).second) {
            auto s = ctx.Enter("name");
            ctx.Error(fmt::format("a second clip named \"{}\"", clip.name));
        }
        // Written as a negation so that NaN is refused too.
        if (!(clip.length > 0.f)) {
            auto s = ctx.Enter("length");
            ctx.Error(fmt::format("the length must be more than 0 seconds, got {}", clip.length));
        }
        auto tracksScope = ctx.Enter("tracks");
        for (size_t ti = 0; ti < clip.tracks.size(); ++ti) {
            auto trackScope = ctx.Enter(ti);
            AnimationTrack& track = clip.tracks[ti];
            const auto property = ParseAnimatedProperty(track.property);
            if (!property) {
                auto s = ctx.Enter("property");
                ctx.Error(
                    fmt::format("unknown property \"{}\" (expected position, rotation, scale or active)",
                                track.property));
                // Without a known property there is no width to hold the keys to, so they go
                // unchecked.
                continue;
            }
            track.target = *property;
            const int width = track.target == AnimatedProperty::Active ? 1 : 3;
            auto keysScope = ctx.Enter("keys");
            if (track.keys.empty()) ctx.Error("a track needs at least one key");
            for (size_t ki = 0; ki < track.keys.size(); ++ki) {
                // The key reader does not know its track's property, so a flag on a position track
                // is first caught here.
                if (track.keys[ki].width == width) continue;
                auto keyScope = ctx.Enter(ki);
                auto valueScope = ctx.Enter("value");
                ctx.Error(width == 1
                              ? "an \"active\" key's value must be true or false"
                              : fmt::format("a \"{}\" key's value must be three numbers", track.property));
            }
            // Stable, so keys sharing a time keep their file order, and that order decides which
            // one wins in Sample.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const AnimationKey& a, const AnimationKey& b) { return a.t < b.t; });
        }
    }
}

void JsonCodec<AnimationKey>::Read(const nlohmann::json& j, AnimationKey& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("a key like {\"t\": 0, \"value\": [0, 0, 0]}", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto scope = ctx.Enter(it.key());
        const nlohmann::json& v = it.value();
        if (it.key() == "t") {
            JsonCodec<float>::Read(v, out.t, ctx);
        } else if (it.key() == "value") {
            if (v.is_boolean()) {
                out.value = Vec3(v.get<bool>() ? 1.f : 0.f);
                out.width = 1;
            } else if (v.is_array() && v.size() == 3) {
                // The vector reader reports only through ctx, so an unchanged error count is the
                // sign that it succeeded. Otherwise width stays 0.
                const int before = ctx.errorCount();
                JsonCodec<Vec3>::Read(v, out.value, ctx);
                if (ctx.errorCount() == before) out.width = 3;
            } else {
                ctx.Expected("three numbers, or true or false", v);
            }
        } else if (!it.key().starts_with("//")) {
            ctx.Error(fmt::format("unknown field \"{}\" for an animation key", it.key()));
        }
    }
    // Checked after the loop, once the field scopes have closed, so the error is placed at the key
    // itself.
    if (!j.contains("t")) ctx.Error("a key needs a time \"t\"");
    if (!j.contains("value")) ctx.Error("a key needs a \"value\"");
}

// Width picks the form, so a flag goes back out as true or false and not as three numbers.
nlohmann::json JsonCodec<AnimationKey>::Write(const AnimationKey& k) {
    if (k.width == 1) return {{"t", k.t}, {"value", k.value.x >= 0.5f}};
    return {{"t", k.t}, {"value", JsonCodec<Vec3>::Write(k.value)}};
}

}  // namespace brisal
