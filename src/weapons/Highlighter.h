#pragma once
// Target highlighting, one per level scene. It shows the guns' target marker, and runs the
// choosing state of the heat-seeking missiles and the bombs: every enemy and switch within reach
// of the ship gets a pulsing yellow rim and a pre-target marker; the one the player taps turns red
// under the target marker; a second later everything goes back to its own look.
//
// Pre-target markers are made on demand and kept for reuse while the highlighter lives; the chosen
// target's marker is made for each choice. Markers follow targets that move.

#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Signal.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Geometry.h"

namespace brisal {

class MeshRenderer;

class Highlighter : public Component {
public:
    static constexpr float kReach = 20;       // units around the ship that can be chosen
    static constexpr float kRayLength = 100;  // of the tap's ray
    static constexpr float kPulseStepSeconds = 0.1f;
    static constexpr float kPulsePeak = 0.5f;  // the rim strength swings 0 .. 0.5 .. 0 each second
    static constexpr float kRemoveAfterLaunchSeconds = 1;
    static inline const Color kSelectableRim{1.f, 0.92941177f, 0.f, 0.7058824f};  // yellow, alpha 180
    static inline const Color kSelectedRim{1.f, 0.f, 0.f, 0.7058824f};            // red, alpha 180

    TemplateRef targetHUDTemplate;
    TemplateRef _preTargetHUDTemplate;
    std::vector<Ref<Object>> goHighlighted;
    Ref<Object> explosiveTargetHUDInstance;
    Ref<Object> highlightedTargetHUDInstance;
    // Every pre-target marker made, with the target it marks (none: free for reuse).
    std::vector<std::pair<Ref<Object>, Ref<Object>>> _selectableGameObjectsByPreTargetVFX;
    // Raised when the player picks a target (the tutorial listens).
    Signal<> onTargetSelected;

    // The level's highlighter, if it has one.
    static Highlighter* Find();
    // Whether an object can be chosen: tagged "Enemy" or "Switch".
    static bool IsSelectable(const Object& o);

    // The guns' marker, made once and then moved, shown and hidden.
    void PlaceTargetOnGameObject(Object* target);
    void RemoveTargetFromGameObject(Object* target);

    // Starts and ends a choosing state.
    void AddHighlights();
    void RemoveHighlights();
    // RemoveHighlights a second after a launch, so the red target is seen.
    void RemoveHighlightsSoon();
    // The first hit along the ray (as the query reports them) that can be chosen.
    bool RayToHighlightObj(const Ray& ray, bool useAny, RaycastHit& hit);
    // A target under a finger (or the mouse) that is down this frame and not on the display.
    Object* TappedTarget();

    void OnSelectable(Object* target);
    void OnSelected(Object* target);
    void OnDeselected(Object* target);
    void PlaceTargetOnSelectableObject(Object* target);
    void RemoveTargetFromSelectableObject(Object* target);

    int RunningPulseCount() const { return static_cast<int>(_pulses.size()); }
    // The pre-target marker showing on a target, if any.
    Object* PreTargetMarkerOf(const Object* target) const;

    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    struct RimLook {
        Ref<MeshRenderer> mesh;
        Ref<Object> owner;  // the highlighted target the mesh belongs to
        Color rim;
        float fresnel = 0;
    };
    static std::vector<MeshRenderer*> RimLitMeshes(Object& target);
    void Tint(Object& target, MeshRenderer& mesh, const Color& rim);
    void RestoreRims(const Object* target);
    Routine Pulse(Ref<MeshRenderer> mesh);
    Object* MakeMarker(const TemplateRef& templ, const Vec3& at);
    void StopPulses();

    std::vector<RimLook> _tinted;
    std::vector<RoutineHandle> _pulses;
    Ref<Object> _gunsTarget;
    Ref<Object> _chosenTarget;
    std::vector<RaycastHit> _hits;
};

void RegisterHighlighterFields();

}  // namespace brisal
