#pragma once
// The GLSL ES 3.00 sources of the GLES renderer, by name ("lit.vert", "lit.frag", ...).

#include <string>
#include <string_view>

namespace brisal::glsl {

// The source for a name; empty for an unknown name.
std::string Source(std::string_view name);

}  // namespace brisal::glsl
