#pragma once
// What a contact callback receives: the collider that was met, its object and body, how fast the
// two were moving towards each other, and the contact points of the first touching step.

#include <span>

#include "platform/engine/Math.h"

namespace brisal {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0.f};
    // Points away from the other collider, towards the receiver (a wall ahead of the ship gives -z).
    Vec3 normal{0.f, 1.f, 0.f};
    float separation = 0.f;  // negative while the two overlap
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;    // the other collider
    Object* object = nullptr;        // the other collider's object
    Rigidbody* rigidbody = nullptr;  // the body the other collider belongs to, if any
    // Velocity of the other side relative to the receiver, as the step began.
    Vec3 relativeVelocity{0.f};
    ContactPoint points[kMaxContacts];
    int contactCount = 0;

    std::span<const ContactPoint> contacts() const { return {points, static_cast<size_t>(contactCount)}; }
    const ContactPoint& GetContact(int i) const { return points[i]; }
};

}  // namespace brisal
