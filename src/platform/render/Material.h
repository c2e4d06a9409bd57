#pragma once
// How a surface looks: base colour (times the mesh's vertex colour), a rim light with its own
// colour and strength, an optional procedural texture with tiling and offset, emission and
// blending. Draw items share a material through shared_ptr, so changing it changes every item
// that uses it; Clone() makes a per-instance copy first (a highlighted target, a flashing enemy).
//
// The game drives materials by property name: colours "_Color", "_RimColor", "_EmissionColor";
// floats "_RimFresnel" (rim strength, 0 = no rim) and "_Cutoff"; texture placement by
// "_MainTex". Unknown names log a warning and change nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace brisal {

enum class BlendMode { Opaque, Transparent, Additive };

using TextureId = std::uint32_t;  // 0 = no texture (white); ids come from the renderer

class Material {
public:
    Material() = default;
    explicit Material(const Color& color) : color_(color) {}

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Property access by the game's names; each returns false (after a warning) for a name this
    // material does not have.
    bool SetColor(std::string_view property, const Color& value);
    bool SetFloat(std::string_view property, float value);
    bool HasProperty(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    float GetFloat(std::string_view property) const;
    bool SetTextureScale(std::string_view property, const Vec2& tiling);
    bool SetTextureOffset(std::string_view property, const Vec2& offset);

    const Color& BaseColor() const { return color_; }
    void SetBaseColor(const Color& c) { color_ = c; }
    const Color& RimColor() const { return rimColor_; }
    float RimStrength() const { return rimStrength_; }
    const Color& Emission() const { return emission_; }
    void SetEmission(const Color& c) { emission_ = c; }

    // The procedural texture by name ("checker", "stripes", "noise"); empty for none.
    const std::string& TextureName() const { return textureName_; }
    void SetTextureName(std::string name) { textureName_ = std::move(name); }
    // An explicit texture (a render target, a generated image); wins over TextureName.
    TextureId Texture() const { return texture_; }
    void SetTexture(TextureId id) { texture_ = id; }
    const Vec2& Tiling() const { return tiling_; }
    const Vec2& Offset() const { return offset_; }

    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode mode) { blend_ = mode; }
    // Transparent and additive materials draw after opaque ones, back to front, without depth writes.
    bool IsTransparent() const { return blend_ != BlendMode::Opaque; }
    // Unlit materials ignore the light, shadows and rim (UI models, effects, the sky).
    bool Unlit() const { return unlit_; }
    void SetUnlit(bool unlit) { unlit_ = unlit; }
    // Pixels whose alpha is below the cutoff are discarded (0 = off).
    float AlphaCutoff() const { return alphaCutoff_; }

private:
    Color* ColorSlot(std::string_view property);
    float* FloatSlot(std::string_view property);

    std::string name_;
    Color color_{1.f};
    Color rimColor_{1.f, 1.f, 1.f, 0.f};
    float rimStrength_ = 0.f;
    Color emission_{0.f, 0.f, 0.f, 1.f};
    std::string textureName_;
    TextureId texture_ = 0;
    Vec2 tiling_{1.f};
    Vec2 offset_{0.f};
    BlendMode blend_ = BlendMode::Opaque;
    bool unlit_ = false;
    float alphaCutoff_ = 0.f;
};

}  // namespace brisal
