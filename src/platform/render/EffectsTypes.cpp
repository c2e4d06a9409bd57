/*
 * Describes the effect and animation types to the type registry, pairing each content name with a
 * C++ member. RegisterEffectsTypes fetches the single registry and hands it to three helpers, one
 * each for particles, lines and animation. Records are plain data nested in other content, while
 * components are the types that sit on objects. The strings are separate from the member names, so
 * renaming a member leaves content alone, but changing a string changes what authors must write.
 */
#include "platform/render/EffectsTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace brisal {
namespace {

void RegisterParticleTypes(TypeRegistry& r) {
    // Evaluation needs these keys in time order, and nothing in this registration sorts them; that
    // is the job of SortKeys.
    r.Record<CurveKey>("CurveKey").Field("t", &CurveKey::t).Field("value", &CurveKey::value);
    r.Record<GradientKey>("GradientKey").Field("t", &GradientKey::t).Field("color", &GradientKey::color);
    r.Record<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    // Ranges such as startSpeed need no record of their own, because FloatRange has its own
    // JsonCodec that takes a number or a pair.
    r.Component<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("texture", &ParticleSystem::texture)
        .Field("blend", &ParticleSystem::blend);
}

// Adding a member to LineRenderer does not expose it by itself; it needs a Field entry here too.
void RegisterLineTypes(TypeRegistry& r) {
    r.Component<LineRenderer>("LineRenderer")
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("texture", &LineRenderer::texture)
        .Field("textureTiling", &LineRenderer::textureTiling)
        .Field("textureScrollSpeed", &LineRenderer::textureScrollSpeed)
        .Field("blend", &LineRenderer::blend);
}

// Goes from the inside out: tracks before clips, clips before clip sets, and states and
// transitions before the controller that lists them.
void RegisterAnimationTypes(TypeRegistry& r) {
    r.Record<AnimationTrack>("AnimationTrack")
        .Field("path", &AnimationTrack::path)
        .Field("property", &AnimationTrack::property)
        .Field("keys", &AnimationTrack::keys);
    r.Record<AnimationClip>("AnimationClip")
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::tracks);
    r.Record<AnimationClipSet>("AnimationClipSet").Field("clips", &AnimationClipSet::clips);
    r.Record<AnimatorStateDesc>("AnimatorState")
        .Field("name", &AnimatorStateDesc::name)
        .Field("clip", &AnimatorStateDesc::clip)
        .Field("speed", &AnimatorStateDesc::speed);
    // The content key is "bool", a reserved word in C++, hence the different member name. A new
    // kind of condition needs a field here, a member in both transition structs and handling in
    // ResolveTransitions.
    r.Record<AnimatorTransitionDesc>("AnimatorTransition")
        .Field("from", &AnimatorTransitionDesc::from)
        .Field("to", &AnimatorTransitionDesc::to)
        .Field("trigger", &AnimatorTransitionDesc::trigger)
        .Field("bool", &AnimatorTransitionDesc::boolName)
        .Field("value", &AnimatorTransitionDesc::value)
        .Field("exitTime", &AnimatorTransitionDesc::exitTime);
    // The name "AnimatorController" belongs to the authored description here, not to the class of
    // that name, which AnimatorController::Build creates from it.
    r.Record<AnimatorControllerDesc>("AnimatorController")
        .Field("clips", &AnimatorControllerDesc::clips)
        .Field("defaultState", &AnimatorControllerDesc::defaultState)
        .Field("states", &AnimatorControllerDesc::states)
        .Field("transitions", &AnimatorControllerDesc::transitions)
        .Field("triggers", &AnimatorControllerDesc::triggers)
        .Field("bools", &AnimatorControllerDesc::bools);
    r.Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
}

}  // namespace

void RegisterEffectsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    RegisterParticleTypes(r);
    RegisterLineTypes(r);
    RegisterAnimationTypes(r);
}

}  // namespace brisal
