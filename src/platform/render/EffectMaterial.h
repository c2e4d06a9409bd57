#pragma once
// The material effects draw with: unlit, blended as content names it ("additive", "transparent",
// "opaque"), optionally textured with a procedural texture. An unknown blend name is one log error
// and gives additive, so the effect still shows.

#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/RenderFrame.h"

namespace brisal {

std::shared_ptr<Material> MakeEffectMaterial(const std::string& owner, const std::string& texture,
                                             const std::string& blend);

// An effect's vertices, already in world space, as one draw item: effects neither cast nor receive
// shadows.
DrawItem EffectDrawItem(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
                        int layer);

}  // namespace brisal
