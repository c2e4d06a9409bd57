/*
 * Runs a single prize spin whose result is fixed before the wheel moves. Spin draws the winner and
 * computes the final angle, OnUpdate eases the rotation towards it, and Land pays out, reached
 * either by time running out or through Finish. Pose is the one place that writes the rotation and
 * moves the image and labels with it. OnStart must run before the first spin, since it records the
 * shapes' starting angles that Pose adds to.
 */
#include "platform/ui/FortuneWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace brisal {
namespace {

// Fast at first, then slowing: half the time covers 0.875 of the way. The clamp holds the result
// at 1 when a frame overshoots the end.
float EaseOutCubic(float t) {
    const float u = 1.f - std::clamp(t, 0.f, 1.f);
    return 1.f - u * u * u;
}

}  // namespace

void FortuneWheel::OnStart() {
    int negative = 0;
    for (WheelSector& s : sectors)
        if (s.weight < 0) {
            ++negative;
            s.weight = 0;
        }
    if (negative) Log::Error("FortuneWheel \"{}\": {} sector weights below 0 count as 0", name(), negative);
    if (!sectors.empty() && !CanSpin())
        Log::Error("FortuneWheel \"{}\": no sector has a weight above 0; the wheel cannot spin", name());
    if (sectors.empty()) Log::Error("FortuneWheel \"{}\": no sectors; the wheel cannot spin", name());
    if (UiImage* image = wheelImage.Get())
        for (std::size_t i = 0; i < sectors.size() && i < image->shapes.size(); ++i)
            _baseAngles.push_back(image->shapes[i].startAngle);
    Pose(0);
}

bool FortuneWheel::CanSpin() const {
    return std::any_of(sectors.begin(), sectors.end(), [](const WheelSector& s) { return s.weight > 0; });
}

float FortuneWheel::SectorSweep() const {
    return 360.f / static_cast<float>(std::max<std::size_t>(sectors.size(), 1));
}

// Walks the running sum of weights. With weights 1, 0, 3 and u = 0.25 the pick is 1, which passes
// the sums 1 and 1 and lands in sector 2, where the sum is 4; a sector of weight 0 can never be
// hit.
int FortuneWheel::PickSector(float u) const {
    long long total = 0;
    for (const WheelSector& s : sectors) total += std::max(s.weight, 0);
    if (total <= 0) return -1;
    // The upper clamp matters for u = 1, which would otherwise give a pick equal to the total.
    const long long pick =
        std::clamp(static_cast<long long>(std::clamp(u, 0.f, 1.f) * float(total)), 0LL, total - 1);
    long long run = 0;
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        run += std::max(sectors[i].weight, 0);
        if (pick < run) return static_cast<int>(i);
    }
    return static_cast<int>(sectors.size()) - 1;
}

bool FortuneWheel::Spin() {
    // Refusing before the draw means a repeated call takes nothing from the random sequence.
    if (_spinning || _spun) {
        Log::Info("FortuneWheel \"{}\": already {}; the spin is refused", name(),
                  _spinning ? "spinning" : "spun");
        return false;
    }
    // A whole number of draws out of the seeded generator: the same seed lands the same sector.
    const int draw = Random::Range(0, 1 << 24);
    // A float holds whole numbers up to 2^24 exactly, so the draw loses nothing in the conversion.
    _winner = PickSector(static_cast<float>(draw) / float(1 << 24));
    if (_winner < 0) {
        Log::Error("FortuneWheel \"{}\": cannot spin (no sector has a weight above 0)", name());
        return false;
    }
    const float sweep = SectorSweep();
    // Shifts the stop by at most 0.35 of a sector from its middle, so the pointer stays clear of
    // the edges, which lie 0.5 away.
    const float jitter = (static_cast<float>(Random::Range(0, 1000)) / 1000.f - 0.5f) * sweep * 0.7f;
    // The winner's middle under the pointer: a turn of -middle, plus whole turns to see it go.
    const float middle = sweep * (static_cast<float>(_winner) + 0.5f) + jitter;
    const float land = std::fmod(720.f - middle, 360.f);
    _from = std::fmod(_rotation, 360.f);
    // Adding 720 keeps the remainder from going negative, so the wheel only turns forward. With 8
    // sectors, winner 2, no jitter, 5 extra turns and a start at 0, middle is 112.5, land 247.5
    // and _to 2047.5.
    _to = _from + static_cast<float>(std::clamp(extraTurns, 1, 50)) * 360.f +
          std::fmod(land - _from + 720.f, 360.f);
    _elapsed = 0;
    _spinning = true;
    _lastTickEdge = static_cast<long long>(std::floor(_from / sweep));
    Log::Info("FortuneWheel \"{}\": spinning", name());
    return true;
}

void FortuneWheel::OnUpdate() {
    if (!_spinning) return;
    // Unscaled time lets the wheel turn at full speed while the game is slowed or paused.
    _elapsed += Time::unscaledDeltaTime();
    const float t = _elapsed / std::max(spinSeconds, 0.05f);
    Pose(_from + (_to - _from) * EaseOutCubic(t));
    const long long edge = static_cast<long long>(std::floor(_rotation / SectorSweep()));
    // Compares edge numbers rather than counting them, so a long frame that passes several edges
    // raises a single tick.
    if (edge != _lastTickEdge) {
        _lastTickEdge = edge;
        onTick.Raise();
    }
    if (t >= 1.f) Land();
}

// Jumps to the angle chosen in Spin, so cutting the spin short cannot change the prize.
void FortuneWheel::Finish() {
    if (!_spinning) return;
    Pose(_to);
    Land();
}

void FortuneWheel::Land() {
    // Both flags change before the reward runs, so a callback that asks already sees a finished
    // wheel.
    _spinning = false;
    _spun = true;
    Log::Info("FortuneWheel \"{}\": stopped on sector {} ({} coins)", name(), _winner,
              sectors[_winner].coinValue);
    // A copy: the callback may leave the scene.
    const std::function<void(int)> reward = sectors[_winner].reward;
    if (reward) reward(sectors[_winner].coinValue);
}

void FortuneWheel::Pose(float rotation) {
    _rotation = rotation;
    // Angles are built from the recorded base each time, not added to the last frame's, so
    // rounding does not pile up.
    if (UiImage* image = wheelImage.Get())
        for (std::size_t i = 0; i < _baseAngles.size() && i < image->shapes.size(); ++i)
            image->shapes[i].startAngle = std::fmod(_baseAngles[i] + rotation, 360.f);
    const float sweep = SectorSweep();
    for (std::size_t i = 0; i < labels.size() && i < sectors.size(); ++i) {
        Text* label = labels[i].Get();
        RectTransform* rect = label ? label->GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        // Clockwise from the top, in canvas units (y up).
        const float a = (sweep * (static_cast<float>(i) + 0.5f) + rotation) * 3.14159265f / 180.f;
        // Sine goes to x and cosine to y because the angle starts at the top: 90 degrees at radius
        // 150 gives (150, 0), to the right.
        rect->anchoredPosition = Vec2(std::sin(a), std::cos(a)) * labelRadius;
        label->SetText(std::to_string(sectors[i].coinValue));
    }
}

void RegisterFortuneWheelType() {
    TypeRegistry::Get()
        .Record<WheelSector>("WheelSector")
        .Field("coinValue", &WheelSector::coinValue, Within<int>{0, 1'000'000})
        .Field("weight", &WheelSector::weight);
    TypeRegistry::Get()
        .Component<FortuneWheel>("FortuneWheel")
        .Field("sectors", &FortuneWheel::sectors)
        .Field("wheelImage", &FortuneWheel::wheelImage)
        .Field("labels", &FortuneWheel::labels)
        .Field("labelRadius", &FortuneWheel::labelRadius)
        .Field("spinSeconds", &FortuneWheel::spinSeconds, Within<float>{0.1f, 30.f})
        .Field("extraTurns", &FortuneWheel::extraTurns, Within<int>{1, 50});
}

}  // namespace brisal
