/*
 * Keeps an object's active state and component list in step with the engine. Changes to the active
 * flag or the parent meet in RefreshActiveInHierarchy, which calls the engine only when the
 * effective state flips. Both ways of adding a component end in Attach, which links, stores and
 * registers it before activating it.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

Object::Object(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

Object* Object::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

Scene* Object::scene() const {
    const Object* o = this;
    while (o->parent()) o = o->parent();
    return o->scene_;
}

bool Object::IsLive(const Component* c) {
    return !c->IsBeingDestroyed();
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (placed_) RefreshActiveInHierarchy();
}

void Object::RefreshActiveInHierarchy() {
    const Object* p = parent();
    // An active child under an inactive parent stays inactive. This reads the parent's stored
    // result, so the parent has to be brought up to date first.
    const bool now = placed_ && activeSelf_ && !destroyRequested_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    if (now)
        engine_.ActivateHierarchy(*this);
    else
        engine_.DeactivateHierarchy(*this);
}

void Object::OnParentChanged() {
    if (parent()) scene_ = nullptr;
    if (placed_) RefreshActiveInHierarchy();
}

Component* Object::Attach(std::unique_ptr<Component> component, const StepCalls* calls) {
    Component* c = component.get();
    c->object_ = this;
    // AddComponent by name has already set this; otherwise it is looked up from the component's
    // dynamic type.
    if (!c->typeInfo_) c->typeInfo_ = TypeRegistry::Get().FindByType(typeid(*c));
    components_.push_back(std::move(component));
    engine_.RegisterComponent(*c, calls);
    if (activeInHierarchy_) ActivateComponent(*c);
    return c;
}

Component* Object::AddComponent(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::Get().Find(typeName);
    if (!info || !info->createComponent) {
        Log::Error("AddComponent: unknown component type \"{}\" on \"{}\"", typeName, name_);
        return nullptr;
    }
    auto c = info->createComponent();
    c->typeInfo_ = info;
    return Attach(std::move(c));
}

void Object::SendMessage(std::string_view method) {
    // An index survives a called method that attaches a component and so reallocates the vector;
    // the newcomer is visited too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->IsBeingDestroyed()) c->CallMethod(method);
    }
}

}  // namespace brisal
