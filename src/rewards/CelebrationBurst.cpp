/*
 * Plays a short scale, fade and spin animation on its own object. Play resets the clock, shows the
 * object and sets the first pose; OnUpdate then advances the clock and passes Pose the elapsed
 * share of duration, until the time is up and the object is hidden.
 */
#include "rewards/CelebrationBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"
#include "shared/SoundEffects.h"

namespace brisal {

void CelebrationBurst::Play() {
    _playing = true;
    _elapsed = 0;
    object().SetActive(true);
    // Posed at once, so a replay does not show the faded end of the previous run until the next
    // update.
    Pose(0);
    if (!sound.empty()) SoundEffects::Play(sound);
}

void CelebrationBurst::OnUpdate() {
    if (!_playing) return;
    // Unscaled time keeps the burst at its own pace when game time is slowed or stopped.
    _elapsed += Time::unscaledDeltaTime();
    if (_elapsed >= duration) {
        _playing = false;
        object().SetActive(false);
        return;
    }
    Pose(_elapsed / std::max(duration, 0.01f));
}

// A spring up to 1.15 in the first fifth, back to 1, then a fade over the last half; the rays turn.
void CelebrationBurst::Pose(float t) {
    // Scale by t: 0.3 at 0, 0.725 at 0.1, 1.15 at 0.2, 1.075 at 0.3, and 1 from 0.4 on, where the
    // min holds it.
    const float grow =
        t < 0.2f ? 0.3f + 0.85f * (t / 0.2f) : 1.15f - 0.15f * std::min(1.f, (t - 0.2f) / 0.2f);
    object().transform().SetLocalScale(Vec3(grow, grow, 1));
    if (CanvasGroup* group = GetComponent<CanvasGroup>())
        group->alpha = t < 0.5f ? 1.f : 1.f - (t - 0.5f) / 0.5f;
    // Sets the angle outright, replacing any rotation the shapes were given in content.
    if (UiImage* image = GetComponent<UiImage>())
        for (SpriteShape& shape : image->shapes) shape.rotation = t * 90.f;
}

void RegisterCelebrationBurstType() {
    TypeRegistry::Get()
        .Component<CelebrationBurst>("CelebrationBurst")
        .Field("duration", &CelebrationBurst::duration)
        .Field("sound", &CelebrationBurst::sound);
}

}  // namespace brisal
