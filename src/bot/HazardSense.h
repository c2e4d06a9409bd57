#pragma once
// What the autopilot knows about the hazards its lane rays cannot judge: the lanes of a zapper
// rack's beams that are lit or about to light, the ground an orb's lightning covers and the
// room an orb needs to start chasing, and mines ahead. A survey is taken once a frame; each
// candidate lane then asks what it would cost.

#include <vector>

#include "platform/engine/Math.h"

namespace brisal {

class HazardSense {
public:
    // Lit or next-to-light beams, the orbs' zones and mines between the ship's tail and lookAhead.
    static HazardSense Survey(const Vec3& ship, float lookAhead);
    // The same survey taken again in place, reusing the list's storage (the autopilot's, a frame).
    void Retake(const Vec3& ship, float lookAhead);

    // Score taken off a lane at x: 0 when no hazard reaches it.
    float LanePenalty(float x) const;
    bool Empty() const { return threats_.empty(); }

private:
    // A strip of the corridor around x: full weight within halfWidth, fading out to reach.
    struct Threat {
        float x;
        float halfWidth;
        float reach;
        float weight;
        bool wall = false;  // a lit beam: costly to cross on the way to a lane beyond it
    };
    std::vector<Threat> threats_;
    float shipX_ = 0;
};

}  // namespace brisal
