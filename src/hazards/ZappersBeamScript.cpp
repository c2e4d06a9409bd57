#include "hazards/ZappersBeamScript.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "shared/GameObjectManager.h"

namespace brisal {
namespace {

void Retire(Ref<Object>& piece) {
    Object* o = piece.Get();
    piece.Reset();
    if (!o) return;
    if (GameObjectManager::IsPooled(o))
        GameObjectManager::TryDespawn(o, 0);
    else
        Destroy(o);
}

// A local rotation that turns a flare's forward axis from one point towards another.
Quat Facing(const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    return glm::length(d) > 1e-5f ? LookRotation(glm::normalize(d)) : Quat(1, 0, 0, 0);
}

}  // namespace

int ZappersBeamScript::StyleCount() const {
    return static_cast<int>(
        std::min({beamLineRendererTemplate.size(), beamStartTemplate.size(), beamEndTemplate.size()}));
}

Object* ZappersBeamScript::SpawnPiece(const std::vector<TemplateRef>& templates, Transform& parent,
                                      const Vec3& localPos) {
    if (currentBeam < 0 || currentBeam >= static_cast<int>(templates.size())) return nullptr;
    const TemplateRef& templ = templates[static_cast<size_t>(currentBeam)];
    if (!templ) return nullptr;
    Object* o = GameObjectManager::Spawn(templ, parent.TransformPoint(localPos), parent.rotation(), &parent);
    if (o) {
        o->transform().SetLocalPosition(localPos);
        o->transform().SetLocalRotation(Quat(1, 0, 0, 0));
        GameObjectManager::StartRecycledParticleSystems(o);
    }
    return o;
}

void ZappersBeamScript::ShootBeamInDir(const Vec3& startPos, const Vec3& endPos, Transform& parent) {
    DestroyBeam();
    Object* start = SpawnPiece(beamStartTemplate, parent, startPos);
    Object* end = SpawnPiece(beamEndTemplate, parent, endPos);
    Object* lineObject = SpawnPiece(beamLineRendererTemplate, parent, Vec3(0.f));
    beamStart = Ref<Object>(start);
    beamEnd = Ref<Object>(end);
    beam = Ref<Object>(lineObject);
    if (start) start->transform().SetLocalRotation(Facing(startPos, endPos));
    if (end) end->transform().SetLocalRotation(Facing(endPos, startPos));
    // A line piece may stack several ribbons (a core inside a glow); all run between the points.
    LineRenderer* first = nullptr;
    const float length = glm::distance(startPos, endPos);
    const auto lay = [&](LineRenderer& lr) {
        if (!first) first = &lr;
        lr.useWorldSpace = false;
        // Set in place: a pooled line keeps its two points' storage from one beam to the next.
        lr.SetPositionCount(2);
        lr.SetPosition(0, startPos);
        lr.SetPosition(1, endPos);
        // The texture repeats every textureLengthScale units, so stripes keep their size on any
        // length of beam, and starts a little shifted so beams made together do not march in step.
        const std::shared_ptr<Material>& m = lr.material();
        if (!m) return;
        m->SetTextureScale("_MainTex", Vec2(textureLengthScale > 0 ? length / textureLengthScale : 1.f, 1.f));
        m->SetTextureOffset("_MainTex", m->Offset() - Vec2(Time::deltaTime() * textureScrollSpeed, 0.f));
    };
    if (lineObject) lineObject->ForEachComponentInChildren<LineRenderer>(lay, true);
    line = Ref<LineRenderer>(first);
}

void ZappersBeamScript::DestroyBeam() {
    Retire(beamStart);
    Retire(beamEnd);
    Retire(beam);
    line.Reset();
}

void ZappersBeamScript::nextBeam() {
    const int n = StyleCount();
    if (n > 0) currentBeam = (currentBeam + 1) % n;
}

void ZappersBeamScript::previousBeam() {
    const int n = StyleCount();
    if (n > 0) currentBeam = (currentBeam + n - 1) % n;
}

void ZappersBeamScript::OnDisable() {
    DestroyBeam();
}

}  // namespace brisal
