/*
 * Marks enemies and switches with marker objects and a coloured, pulsing rim. AddHighlights offers
 * the selectable objects around the ship, TappedTarget finds the one under a touch, OnSelected
 * turns it into the chosen target, and RemoveHighlights undoes it all. The guns' own marker is
 * separate and follows what their probe rays find. The first tint of a mesh stores its look in
 * _tinted, and RestoreRims must put it back once the pulses have stopped. OnLateUpdate keeps the
 * markers on their targets.
 */
#include "weapons/Highlighter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiSystem.h"
#include "ship/Player.h"

namespace brisal {
namespace {

// An object whose destruction has begun counts as gone, although its pointer is still valid.
bool Exists(const Object* o) {
    return o && !o->IsBeingDestroyed();
}

// Rises from 0 to length and falls back, over and over: with a length of 2, t = 3 gives 1.
// Negative times count as 0.
float PingPong(float t, float length) {
    const float m = std::fmod(std::max(t, 0.f), 2.f * length);
    return m <= length ? m : 2.f * length - m;
}

void ShowMarker(Object* marker, const Vec3& at) {
    if (!marker) return;
    // Moved before it is switched on, so it does not show at its old place.
    marker->transform().SetPosition(at);
    if (!marker->activeSelf()) marker->SetActive(true);
}

void HideMarker(Object* marker) {
    if (marker && marker->activeSelf()) marker->SetActive(false);
}

}  // namespace

Highlighter* Highlighter::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindObjectOfType<Highlighter>() : nullptr;
}

bool Highlighter::IsSelectable(const Object& o) {
    return o.CompareTag("Enemy") || o.CompareTag("Switch");
}

// Null for an empty template; callers then go on without a marker. The quaternion is the identity,
// with w first.
Object* Highlighter::MakeMarker(const TemplateRef& templ, const Vec3& at) {
    if (!templ) return nullptr;
    return Instantiate(templ, at, Quat(1, 0, 0, 0));
}

void Highlighter::PlaceTargetOnGameObject(Object* target) {
    if (!Exists(target)) return RemoveTargetFromGameObject(nullptr);
    // One instance serves all the guns' targets: it is made on first need, then moved and hidden.
    // The guns call this every frame.
    if (!highlightedTargetHUDInstance)
        highlightedTargetHUDInstance =
            Ref<Object>(MakeMarker(targetHUDTemplate, target->transform().position()));
    _gunsTarget = Ref<Object>(target);
    ShowMarker(highlightedTargetHUDInstance.Get(), target->transform().position());
}

void Highlighter::RemoveTargetFromGameObject(Object* /*target*/) {
    _gunsTarget.Reset();
    HideMarker(highlightedTargetHUDInstance.Get());
}

// Meshes the rim light shows on; unlit ones (glows, effects) have no rim to tint.
std::vector<MeshRenderer*> Highlighter::RimLitMeshes(Object& target) {
    std::vector<MeshRenderer*> meshes = target.GetComponentsInChildren<MeshRenderer>();
    std::erase_if(meshes, [](MeshRenderer* m) {
        // Reads the shared material, so that a mesh which fails the test gets no material of its
        // own.
        const auto material = m->sharedMaterial();
        return !material || !material->HasProperty("_RimColor") || material->Unlit();
    });
    return meshes;
}

// The first tint of a mesh remembers its own look and gives it a material of its own, so the
// other users of a shared material keep theirs.
void Highlighter::Tint(Object& target, MeshRenderer& mesh, const Color& rim) {
    // A mesh is tinted once as selectable and again when chosen. Storing its look the second time
    // would save the first tint as the original, and RestoreRims would then bring back the wrong
    // colour.
    const bool known =
        std::any_of(_tinted.begin(), _tinted.end(), [&](const RimLook& l) { return l.mesh == &mesh; });
    Material& material = mesh.ownMaterial();
    if (!known)
        _tinted.push_back(
            {Ref<MeshRenderer>(&mesh), Ref<Object>(&target), material.RimColor(), material.RimStrength()});
    material.SetColor("_RimColor", rim);
}

// Null restores all remembered meshes. With a target, only its own meshes and those whose owner is
// gone are restored; entries of vanished meshes are just dropped.
void Highlighter::RestoreRims(const Object* target) {
    std::erase_if(_tinted, [&](RimLook& l) {
        MeshRenderer* mesh = l.mesh.Get();
        if (!mesh) return true;
        if (target && l.owner.Get() != target && l.owner) return false;
        mesh->ownMaterial().SetColor("_RimColor", l.rim);
        mesh->ownMaterial().SetFloat("_RimFresnel", l.fresnel);
        return true;
    });
}

Routine Highlighter::Pulse(Ref<MeshRenderer> mesh) {
    float t = 0;
    while (true) {
        // The wait comes before the first write because OnSelectable starts the pulse before Tint
        // stores the mesh's strength. The mesh may vanish during the wait, so the reference is
        // read again after it.
        co_await WaitSeconds(kPulseStepSeconds);
        MeshRenderer* m = mesh.Get();
        if (!m) co_return;
        m->ownMaterial().SetFloat("_RimFresnel", PingPong(t, kPulsePeak));
        t += kPulseStepSeconds;
    }
}

void Highlighter::StopPulses() {
    for (const RoutineHandle& h : _pulses) StopRoutine(h);
    _pulses.clear();
}

void Highlighter::AddHighlights() {
    // A new choice straight after a launch: the last one's looks go now rather than in a moment.
    if (IsInvoking("RemoveHighlights")) {
        CancelInvoke("RemoveHighlights");
        RemoveHighlights();
    }
    const Player* ship = Player::UserPlayer();
    const Vec3 centre = ship ? ship->transform().position() : transform().position();
    // The query returns colliders, so an object with several can come up more than once. Tint
    // still remembers each mesh once, and the object gets a single marker.
    for (Collider* c : Physics().OverlapSphere(centre, kReach)) {
        Object& o = c->object();
        if (!IsSelectable(o)) continue;
        OnSelectable(&o);
        goHighlighted.emplace_back(&o);
    }
}

void Highlighter::OnSelectable(Object* target) {
    if (!Exists(target)) return;
    for (MeshRenderer* mesh : RimLitMeshes(*target)) {
        _pulses.push_back(StartRoutine(Pulse(Ref<MeshRenderer>(mesh))));
        Tint(*target, *mesh, kSelectableRim);
    }
    PlaceTargetOnSelectableObject(target);
}

void Highlighter::PlaceTargetOnSelectableObject(Object* target) {
    if (!Exists(target)) return;
    if (PreTargetMarkerOf(target)) return;
    const Vec3 at = target->transform().position();
    for (auto& [marker, marked] : _selectableGameObjectsByPreTargetVFX) {
        // A pair without a target is free for reuse; a new marker is made only when no free one is
        // left.
        if (marked || !marker) continue;
        marked = Ref<Object>(target);
        ShowMarker(marker.Get(), at);
        return;
    }
    if (Object* marker = MakeMarker(_preTargetHUDTemplate, at))
        _selectableGameObjectsByPreTargetVFX.emplace_back(Ref<Object>(marker), Ref<Object>(target));
}

Object* Highlighter::PreTargetMarkerOf(const Object* target) const {
    if (!target) return nullptr;
    for (const auto& [marker, marked] : _selectableGameObjectsByPreTargetVFX)
        if (marker && marked.Get() == target) return marker.Get();
    return nullptr;
}

// Frees the target's marker for reuse without destroying it. With null, only markers whose own
// target has gone are freed.
void Highlighter::RemoveTargetFromSelectableObject(Object* target) {
    for (auto& [marker, marked] : _selectableGameObjectsByPreTargetVFX) {
        // A marker whose target went is freed as well.
        if (marked && marked.Get() != target) continue;
        marked.Reset();
        HideMarker(marker.Get());
    }
}

void Highlighter::OnSelected(Object* target) {
    if (!Exists(target)) return;
    RemoveTargetFromSelectableObject(target);
    // Only the colour changes here; the pulses started by OnSelectable keep running on the
    // strength.
    for (MeshRenderer* mesh : RimLitMeshes(*target)) Tint(*target, *mesh, kSelectedRim);
    if (Object* previous = explosiveTargetHUDInstance.Get()) Destroy(previous);
    explosiveTargetHUDInstance = Ref<Object>(MakeMarker(targetHUDTemplate, target->transform().position()));
    _chosenTarget = Ref<Object>(target);
    // Raised last, so listeners already find the new target and its marker in place.
    onTargetSelected.Raise();
}

void Highlighter::OnDeselected(Object* target) {
    RemoveTargetFromSelectableObject(target);
    if (Object* marker = explosiveTargetHUDInstance.Get()) Destroy(marker);
    explosiveTargetHUDInstance.Reset();
    _chosenTarget.Reset();
    if (Exists(target)) target->SendMessage("RestoreMaterials");
    // Stops the pulses of all targets, not just this one. A pulse that outlived the restore would
    // overwrite the strength at its next step.
    StopPulses();
    RestoreRims(target);
}

void Highlighter::RemoveHighlights() {
    // Drops a pending delayed call, so an early removal is not repeated later.
    CancelInvoke("RemoveHighlights");
    // The list is taken out first, so the member is already empty while OnDeselected sends
    // messages to the targets.
    const std::vector<Ref<Object>> highlighted = std::move(goHighlighted);
    goHighlighted.clear();
    for (const Ref<Object>& target : highlighted) OnDeselected(target.Get());
    // Whatever is left belongs to targets that went meanwhile.
    StopPulses();
    RestoreRims(nullptr);
}

void Highlighter::RemoveHighlightsSoon() {
    // The string must stay the same as in IsInvoking, CancelInvoke and the method registration at
    // the end.
    Invoke("RemoveHighlights", kRemoveAfterLaunchSeconds);
}

// Takes the first selectable hit in the order the query gives them; other objects along the ray do
// not block it. On failure the hit is reset, so no old object stays in it.
bool Highlighter::RayToHighlightObj(const Ray& ray, bool /*useAny*/, RaycastHit& hit) {
    Physics().RaycastAll(ray.origin, ray.direction, _hits, kRayLength);
    for (const RaycastHit& h : _hits) {
        if (h.object && IsSelectable(*h.object)) {
            hit = h;
            return true;
        }
    }
    hit = RaycastHit{};
    return false;
}

Object* Highlighter::TappedTarget() {
    Engine* engine = Engine::Current();
    InputModule* input = engine ? engine->GetSystem<InputModule>() : nullptr;
    const Camera* camera = Camera::main();
    if (!input || !camera) return nullptr;
    const UiSystem* ui = UiSystem::Current();
    for (const TouchRef& touch : input->input().Touches()) {
        if (!touch->IsDown()) continue;
        // A touch on the interface is passed over, and the search goes on with the next touch.
        if (ui && ui->IsPointerOverUi(touch->position)) continue;
        RaycastHit hit;
        if (RayToHighlightObj(camera->ScreenPointToRay(touch->position), true, hit)) return hit.object;
    }
    return nullptr;
}

// Markers stay on targets that move (saucers); the guns' marker goes when its target does.
void Highlighter::OnLateUpdate() {
    for (auto& [marker, marked] : _selectableGameObjectsByPreTargetVFX) {
        if (!marker) continue;
        if (Object* t = marked.Get(); Exists(t))
            marker->transform().SetPosition(t->transform().position());
        else if (marked.Get() || marker->activeSelf()) {
            // Reached when the target is being destroyed or has gone while its marker still shows.
            // The marker then becomes free for another target; idle hidden ones are left alone.
            marked.Reset();
            HideMarker(marker.Get());
        }
    }
    if (Object* t = _chosenTarget.Get(); Exists(t) && explosiveTargetHUDInstance)
        explosiveTargetHUDInstance->transform().SetPosition(t->transform().position());
    if (Object* t = _gunsTarget.Get(); Exists(t) && highlightedTargetHUDInstance)
        highlightedTargetHUDInstance->transform().SetPosition(t->transform().position());
    else
        HideMarker(highlightedTargetHUDInstance.Get());
}

void Highlighter::OnDestroy() {
    // Comes first so that targets which outlive this component get their own look back. The chosen
    // marker is still checked below, since with nothing highlighted OnDeselected does not run.
    RemoveHighlights();
    if (Object* marker = highlightedTargetHUDInstance.Get()) Destroy(marker);
    if (Object* marker = explosiveTargetHUDInstance.Get()) Destroy(marker);
    for (auto& [marker, marked] : _selectableGameObjectsByPreTargetVFX)
        if (Object* m = marker.Get()) Destroy(m);
    _selectableGameObjectsByPreTargetVFX.clear();
}

void RegisterHighlighterFields() {
    TypeRegistry::Get()
        .Component<Highlighter>("Highlighter")
        .Field("targetHUDTemplate", &Highlighter::targetHUDTemplate)
        .Field("_preTargetHUDTemplate", &Highlighter::_preTargetHUDTemplate)
        .Method("RemoveHighlights", &Highlighter::RemoveHighlights);
}

}  // namespace brisal
