/*
 * Maps property-name strings onto a material's fields, so game code can read and write colours,
 * floats and texture placement without knowing the members. Colour and float access goes through
 * two lookup functions that return a pointer to the field, or null when the name is not of that
 * kind. The setters, the getters and HasProperty share those lookups, so a name added there works
 * in each of them. Texture scale and offset compare against "_MainTex" themselves.
 */
#include "platform/render/Material.h"

#include "platform/engine/Log.h"

namespace brisal {

Color* Material::ColorSlot(std::string_view property) {
    if (property == "_Color") return &color_;
    if (property == "_RimColor") return &rimColor_;
    if (property == "_EmissionColor") return &emission_;
    return nullptr;
}

// A colour name gives null here, so SetFloat("_Color", 1) warns and returns false.
float* Material::FloatSlot(std::string_view property) {
    if (property == "_RimFresnel") return &rimStrength_;
    if (property == "_Cutoff") return &alphaCutoff_;
    return nullptr;
}

bool Material::SetColor(std::string_view property, const Color& value) {
    if (Color* slot = ColorSlot(property)) {
        *slot = value;
        return true;
    }
    Log::Warning("Material '{}' has no colour property '{}'", name_, property);
    return false;
}

bool Material::SetFloat(std::string_view property, float value) {
    if (float* slot = FloatSlot(property)) {
        *slot = value;
        return true;
    }
    Log::Warning("Material '{}' has no float property '{}'", name_, property);
    return false;
}

// The lookups are non-const because setters write through them; here the pointers are only tested.
// "_MainTex" has no slot and needs its own comparison.
bool Material::HasProperty(std::string_view property) const {
    auto* self = const_cast<Material*>(this);
    return self->ColorSlot(property) || self->FloatSlot(property) || property == "_MainTex";
}

Color Material::GetColor(std::string_view property) const {
    if (const Color* slot = const_cast<Material*>(this)->ColorSlot(property)) return *slot;
    Log::Warning("Material '{}' has no colour property '{}'", name_, property);
    // A caller cannot tell this zero from a stored one; HasProperty can.
    return Color(0.f);
}

float Material::GetFloat(std::string_view property) const {
    if (const float* slot = const_cast<Material*>(this)->FloatSlot(property)) return *slot;
    Log::Warning("Material '{}' has no float property '{}'", name_, property);
    return 0.f;
}

bool Material::SetTextureScale(std::string_view property, const Vec2& tiling) {
    if (property != "_MainTex") {
        Log::Warning("Material '{}' has no texture property '{}'", name_, property);
        return false;
    }
    tiling_ = tiling;
    return true;
}

bool Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
    if (property != "_MainTex") {
        Log::Warning("Material '{}' has no texture property '{}'", name_, property);
        return false;
    }
    offset_ = offset;
    return true;
}

}  // namespace brisal
