#pragma once
// Controls a whole branch of the UI at once: its alpha multiplies every graphic below it, and its
// flags decide whether the branch's controls react (interactable) and whether it catches the
// pointer at all (blocksRaycasts; when off, touches pass through to what lies underneath). Groups
// nest by multiplying alpha and combining flags, up to a group that ignores its parents.
//
// A branch whose combined alpha is zero does not catch the pointer either: an invisible panel
// never swallows touches meant for what is shown. (An Image whose own colour is transparent still
// does, which is how invisible click catchers are made.)

#include <functional>

#include "platform/engine/Component.h"
#include "platform/ui/UiFade.h"

namespace brisal {

// The combined effect of the groups above an object.
struct UiGroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    bool CatchesPointer() const { return blocksRaycasts && alpha > 0.f; }
};

class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Fades alpha to a value over real time (not slowed by the game's own time factor).
    void FadeTo(float target, float seconds, std::function<void()> onDone = {});
    void FadeIn(float seconds, std::function<void()> onDone = {}) { FadeTo(1.f, seconds, std::move(onDone)); }
    void FadeOut(float seconds, std::function<void()> onDone = {}) {
        FadeTo(0.f, seconds, std::move(onDone));
    }
    void StopFade() { fade_.Stop(); }
    bool IsFading() const { return fade_.active(); }

    // This group applied on top of the state of the groups above it.
    UiGroupState Apply(const UiGroupState& parent) const;
    // The combined state of every group on the object and above it.
    static UiGroupState StateOf(const Object& object);

    void OnUpdate() override;

private:
    UiFade fade_;
};

}  // namespace brisal
