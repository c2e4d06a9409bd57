#pragma once
// The look of a beam between two points: a start flare, an end flare and a line, taken from the
// pool in one of several styles and attached to a parent. The zapper pairs draw their lasers with
// it and the orbs their lightning. A script shows at most one beam; disabling it takes the beam
// away.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class LineRenderer;

class ZappersBeamScript : public Component {
public:
    // One of each per style: line, start flare, end flare.
    std::vector<TemplateRef> beamLineRendererTemplate;
    std::vector<TemplateRef> beamStartTemplate;
    std::vector<TemplateRef> beamEndTemplate;
    int currentBeam = 0;
    Ref<Object> beamStart, beamEnd, beam;
    Ref<LineRenderer> line;
    float textureLengthScale = 3;
    float textureScrollSpeed = 8;
    float beamEndOffset = 1;  // kept for tuning; the beam does not use it

    // Shows a beam from startPos to endPos, both in parent's local space, attached to parent.
    void ShootBeamInDir(const Vec3& startPos, const Vec3& endPos, Transform& parent);
    void DestroyBeam();
    bool HasBeam() const { return beam.Get() || beamStart.Get() || beamEnd.Get(); }

    // Step through the styles, wrapping at both ends.
    void nextBeam();
    void previousBeam();
    int StyleCount() const;

    void OnDisable() override;

private:
    Object* SpawnPiece(const std::vector<TemplateRef>& templates, Transform& parent, const Vec3& localPos);
};

}  // namespace brisal
