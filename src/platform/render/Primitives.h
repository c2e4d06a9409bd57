#pragma once
// Builders for the primitive meshes the game's models are made of. Every primitive is flat shaded
// (one normal per face), carries one vertex colour and fits the unit cube centred on the origin:
// box, sphere, cylinder, cone and wedge span -0.5..0.5 on each axis; the capsule is 1 tall and 0.5
// wide; the plane is 1 x 1 in x and z at y = 0, facing +y. Scale comes from the world matrix.
// Composite models are several draw items, one per primitive.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/render/Mesh.h"

namespace brisal {

enum class PrimitiveType { Box, Sphere, Cylinder, Cone, Capsule, Wedge, Plane };

namespace primitives {

Mesh Box(const Color& color = Color(1.f));
Mesh Sphere(const Color& color = Color(1.f), int segments = 12, int rings = 8);
Mesh Cylinder(const Color& color = Color(1.f), int segments = 12);
Mesh Cone(const Color& color = Color(1.f), int segments = 12);
Mesh Capsule(const Color& color = Color(1.f), int segments = 12, int capRings = 3);
// A ramp: full square base, full-height back face at z = -0.5, sloping down to the front edge.
Mesh Wedge(const Color& color = Color(1.f));
Mesh Plane(const Color& color = Color(1.f));

Mesh Build(PrimitiveType type, const Color& color = Color(1.f));

// "box" (or "cube"), "sphere", "cylinder", "cone", "capsule", "wedge", "plane"; any letter case.
std::optional<PrimitiveType> ParseType(std::string_view name);
const char* TypeName(PrimitiveType type);
// The named primitive; an unknown name logs an error and gives a box, so the model still shows.
std::shared_ptr<Mesh> MakeShared(std::string_view name, const Color& color = Color(1.f));

}  // namespace primitives
}  // namespace brisal
