/*
 * Sets up the common ground of the physics tests: SetUp starts the engine, registers the physics
 * types, declares the test layers and installs the world that the queries and steps run on. A test
 * builds its scene with the Make and Add helpers, puts an EventLog on the objects it wants to
 * listen to, advances time with Steps and then reads the log. The helpers work on that engine, so
 * a derived SetUp has to call this one first.
 */
#pragma once
// A fresh engine with physics, helpers that build bodies and colliders in code, and a component
// that writes down every physics event its object receives.

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"

namespace brisal::testing {

class EventLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override { lines.push_back("enter " + other.object().name()); }
    void OnTriggerExit(Collider& other) override { lines.push_back("exit " + other.object().name()); }
    void OnContact(const Collision& c) override {
        // A contact goes into both lists: lines keeps its order among the trigger events, contacts
        // keeps a copy whose points and normals can be checked after the step.
        lines.push_back("contact " + c.object->name());
        contacts.push_back(c);
    }
    std::vector<std::string> lines;
    std::vector<Collision> contacts;
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsTypes();
        // Has to come before MakeObject, which looks its layer up by name; an undeclared name
        // gives -1.
        DeclareTestLayers();
        physics_ = &InstallPhysics(engine());
    }

    Object* MakeObject(const std::string& name, const Vec3& position, const char* layer = "Default") {
        Object* o = engine().CreateObject(name);
        o->transform().SetPosition(position);
        o->SetLayer(Layers::NameToLayer(layer));
        return o;
    }
    BoxCollider* AddBox(Object* o, const Vec3& size, bool trigger = false) {
        auto* b = o->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetTrigger(trigger);
        return b;
    }
    Object* MakeBox(const std::string& name, const Vec3& position, const Vec3& size,
                    const char* layer = "Default", bool trigger = false) {
        Object* o = MakeObject(name, position, layer);
        AddBox(o, size, trigger);
        return o;
    }
    Rigidbody* AddBody(Object* o, int constraints = RigidbodyConstraints::None, bool gravity = false) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetConstraints(constraints);
        rb->SetUseGravity(gravity);
        return rb;
    }
    // One engine frame per physics step.
    void Steps(int n) {
        // At 0.02 s a frame, an acceleration of 10 acting for one step adds 0.2 to the velocity.
        for (int i = 0; i < n; ++i) engine().Step(0.02f);
    }

    PhysicsWorld& physics() { return *physics_; }
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace brisal::testing
