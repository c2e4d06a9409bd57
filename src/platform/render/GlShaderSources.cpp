/*
 * Supplies the renderer's GLSL ES texts by name. The lit shaders write colour and a view normal
 * whose alpha says how much occlusion a pixel takes; ssao.frag reads that with the depth,
 * blur.frag smooths the result, and aoapply.frag scales it up for blending onto the colour. The
 * fallback and shadow shaders take the same mesh and instance attributes as the lit one, while the
 * overlay has its own vertex layout. Attribute locations, uniform names and array sizes are
 * agreements with the C++ side, so a change here needs the same change there. GLSL ES wants
 * #version on the first line, so each text starts with it right after the opening bracket.
 */
#include "platform/render/GlShaderSources.h"

#include <map>

namespace brisal::glsl {
namespace {

// Vertex attributes: the mesh's own, then one world matrix and one normal matrix per instance.
constexpr const char* kLitVert = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aWorld;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform mat4 uLightViewProjection;
uniform vec4 uUvTransform;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vViewNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadowPos;
void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(aNormalMatrix * aNormal);
    vViewNormal = mat3(uView) * vNormal;
    vColor = aColor;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vShadowPos = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// TEXTURED, ALPHA_CUTOFF and SHADOW_TAPS4 select variants, and their defines must go after the
// #version line. Lit returns 1 outside the shadow map, so ground beyond it is fully lit. Its depth
// bias grows as light grazes the surface: 0.0006 at ndl 1, 0.00155 at 0.5, 0.0025 at 0. Unlit
// materials skip light and rim but still take emission and fog. With fog from 10 to 30, a pixel at
// distance 20 gets 0.5, so half its colour is fog and its normal's alpha is 0.5, which halves the
// occlusion strength there too.
constexpr const char* kLitFrag = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vViewNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadowPos;
uniform vec4 uColor;
uniform vec4 uRimColor;
uniform float uRimStrength;
uniform vec3 uEmission;
uniform float uUnlit;
uniform float uCutoff;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outNormal;

float Lit(float ndl) {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.0025, 0.0006, ndl);
    // One comparison with linear filtering already blends the four nearest texels' results.
#ifdef SHADOW_TAPS4
    float visible = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias)) +
                            texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias)) +
                            texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias)) +
                            texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias)));
#else
    float visible = texture(uShadowMap, vec3(p.xy, p.z - bias));
#endif
    return mix(1.0, visible, uShadowStrength);
}

void main() {
#ifdef TEXTURED
    vec4 base = vColor * uColor * texture(uTexture, vUv);
#else
    vec4 base = vColor * uColor;  // the material's texture is the white texel
#endif
#ifdef ALPHA_CUTOFF
    // Only cut-out materials get this variant: a shader that can discard loses the early depth
    // test on tiled and software rasterisers.
    if (base.a < uCutoff) discard;
#endif
    vec3 n = normalize(vNormal);
    vec3 toCamera = uCameraPos - vWorldPos;
    float distance = length(toCamera);
    vec3 rgb = base.rgb;
    if (uUnlit < 0.5) {
        float ndl = max(dot(n, uLightDir), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * ndl * Lit(ndl));
        float facing = max(dot(n, toCamera / max(distance, 1e-4)), 0.0);
        float rim = (1.0 - facing) * (1.0 - facing);
        rgb += uRimColor.rgb * uRimColor.a * uRimStrength * 2.0 * rim;
    }
    rgb += uEmission;
    float fog = uFog.x > 0.5 ? clamp((distance - uFog.y) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0) : 0.0;
    outColor = vec4(mix(rgb, uFogColor, fog), base.a);
    // View normal for the occlusion pass; alpha says how much occlusion this pixel may take.
    outNormal = vec4(normalize(vViewNormal) * 0.5 + 0.5, (1.0 - fog) * step(0.5, 1.0 - uUnlit));
}
)";

// Reads position and world matrix from the same locations as the lit shader, 0 and 4..7, so a
// mesh's vertex array and the instance buffer serve it unchanged. The normal, colour and uv
// attributes may stay enabled; a shader that does not declare them ignores them.
constexpr const char* kFallbackVert = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aWorld;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (aWorld * vec4(aPosition, 1.0)); }
)";

// Solid magenta, untouched by light, fog or texture. The second output has to be written as well,
// because the geometry framebuffer has two colour attachments and a skipped output would leave
// undefined values in the normals. The stored 0.5, 0.5, 1.0 decodes by * 2 - 1 to (0, 0, 1), a
// valid unit normal, and alpha 0 makes ssao.frag return full visibility early for these pixels.
constexpr const char* kFallbackFrag = R"(#version 300 es
precision mediump float;
layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outNormal;
void main() {
    outColor = vec4(1.0, 0.0, 1.0, 1.0);
    outNormal = vec4(0.5, 0.5, 1.0, 0.0);
}
)";

// Draws the scene from the light. The position is the same product that kLitVert passes on as
// vShadowPos, so both programs must get the same uLightViewProjection and world matrices;
// otherwise the lit pass would compare its depth with the wrong place in the map and shadows would
// shift.
constexpr const char* kShadowVert = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aWorld;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (aWorld * vec4(aPosition, 1.0)); }
)";

// Empty on purpose: the depth test writes the depth without help from the shader, and there is no
// colour to output. The text is still needed, since a GLES program does not link without a
// fragment stage.
constexpr const char* kShadowFrag = R"(#version 300 es
precision mediump float;
void main() {}
)";

// One triangle covering the viewport; no vertex buffer needed.
constexpr const char* kFullscreenVert = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Hemisphere occlusion: samples around each pixel's view-space position along its normal. It runs
// at half the scene's size; the apply pass brings it back up, weighing each texel by the view depth
// written beside it here (as the float's bits: integer targets need no extension).
constexpr const char* kSsaoFrag = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
uniform sampler2D uDepth;
uniform sampler2D uNormal;
uniform sampler2D uNoise;
uniform mat4 uProjection;
uniform mat4 uInverseProjection;
uniform vec3 uKernel[32];
uniform int uSamples;
uniform float uRadius;
uniform float uIntensity;
uniform vec4 uViewport;
uniform ivec2 uLastTexel;
uniform float uStep;
uniform vec4 uDepthRowZ;
uniform vec4 uDepthRowW;
layout(location = 0) out vec4 outAo;
layout(location = 1) out highp uint outDepth;

// The scene's textures read at a pixel, clamped to their edge.
ivec2 Texel(vec2 pixel) { return clamp(ivec2(pixel), ivec2(0), uLastTexel); }

vec3 ViewPosition(vec2 pixel) {
    float depth = texelFetch(uDepth, Texel(pixel), 0).r;
    vec2 ndc = (pixel - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    vec4 p = uInverseProjection * vec4(ndc, depth * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}

// The view depth at a scene pixel's centre, worked out as the apply pass does for its own pixels.
float ViewDepth(vec2 pixel) {
    float depth = texelFetch(uDepth, Texel(pixel), 0).r;
    vec4 ndc = vec4((pixel - uViewport.xy) / uViewport.zw * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    return dot(uDepthRowZ, ndc) / dot(uDepthRowW, ndc);
}

void main() {
    // This occlusion texel stands for the scene pixel at its lower left (uStep scene pixels apart).
    vec2 scenePixel = floor(gl_FragCoord.xy) * uStep + 0.5;
    outDepth = floatBitsToUint(ViewDepth(scenePixel));
    vec4 normalSample = texelFetch(uNormal, Texel(scenePixel), 0);
    if (normalSample.a <= 0.0) { outAo = vec4(1.0); return; }
    vec3 p = ViewPosition(scenePixel);
    vec3 n = normalize(normalSample.xyz * 2.0 - 1.0);
    vec3 random = vec3(texelFetch(uNoise, ivec2(gl_FragCoord.xy) & 3, 0).xy * 2.0 - 1.0, 0.0);
    vec3 t = random - n * dot(random, n);
    t = length(t) > 1e-3 ? normalize(t) : normalize(cross(n, vec3(0.0, 1.0, 0.0)) + vec3(1e-3));
    mat3 tbn = mat3(t, cross(n, t), n) * uRadius;
    float occlusion = 0.0;
    for (int i = 0; i < 32; ++i) {
        if (i >= uSamples) break;
        vec3 s = p + tbn * uKernel[i];
        vec4 clip = uProjection * vec4(s, 1.0);
        vec2 pixel = (clip.xy / clip.w * 0.5 + 0.5) * uViewport.zw + uViewport.xy;
        // The surface actually stored under the sample: it occludes when it is in front of the
        // sample and rises above this pixel's tangent plane (a flat floor never occludes itself,
        // however steeply it recedes from the camera).
        vec3 q = ViewPosition(floor(pixel) + 0.5);
        vec3 d = q - p;
        float distance = length(d);
        float inRange = 1.0 - smoothstep(0.5 * uRadius, 1.5 * uRadius, distance);
        bool above = dot(n, d) > 0.15 * distance;
        occlusion += (q.z <= s.z - 0.01 && above) ? inRange : 0.0;
    }
    float ao = 1.0 - occlusion / float(uSamples);
    outAo = vec4(mix(1.0, ao, clamp(uIntensity * normalSample.a, 0.0, 1.0)));
}
)";

// Box blur over the 4 x 4 noise tile, which hides the tile's pattern: texels -2..1 from this one
// in each direction, read as four linearly filtered lookups between pairs of them. Clamping the
// lookup to the viewport's edge texel centres counts the edge texel twice, as clamping each texel
// would.
constexpr const char* kBlurFrag = R"(#version 300 es
precision highp float;
precision highp int;
precision highp usampler2D;
uniform sampler2D uAo;
uniform usampler2D uAoDepth;
uniform vec2 uTargetSize;
uniform vec4 uViewport;
out highp uvec2 outAo;  // occlusion 0..255, and the view depth's bits passed on
void main() {
    vec2 low = uViewport.xy + 0.5;
    vec2 high = uViewport.xy + uViewport.zw - 0.5;
    vec2 a = clamp(gl_FragCoord.xy - 1.5, low, high) / uTargetSize;
    vec2 b = clamp(gl_FragCoord.xy + 0.5, low, high) / uTargetSize;
    float sum = texture(uAo, a).r + texture(uAo, vec2(b.x, a.y)).r + texture(uAo, vec2(a.x, b.y)).r +
                texture(uAo, b).r;
    outAo = uvec2(uint(clamp(sum * 0.25, 0.0, 1.0) * 255.0 + 0.5), texelFetch(uAoDepth, ivec2(gl_FragCoord.xy), 0).r);
}
)";

// Brings the half-size occlusion up to the scene's size and has the blend unit multiply it onto the
// scene colour (dst * src). Each scene pixel blends its four nearest occlusion texels, weighted by
// how close the surface each texel was taken from lies to this pixel's own depth, so occlusion does
// not bleed across the silhouettes of objects.
constexpr const char* kAoApplyFrag = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp usampler2D;
uniform usampler2D uAo;
uniform sampler2D uDepth;
uniform vec4 uViewport;
uniform vec2 uTargetSize;
uniform vec4 uDepthRowZ;
uniform vec4 uDepthRowW;
uniform ivec4 uAoRect;
out vec4 outColor;

float ViewDepth(vec2 pixel) {
    float depth = texelFetch(uDepth, ivec2(pixel), 0).r;
    vec4 ndc = vec4((pixel + 0.5 - uViewport.xy) / uViewport.zw * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    return dot(uDepthRowZ, ndc) / dot(uDepthRowW, ndc);
}

void main() {
    vec2 pixel = floor(gl_FragCoord.xy);
    float z = ViewDepth(pixel);
    vec2 grid = pixel * 0.5;
    ivec2 base = ivec2(floor(grid));
    vec2 f = grid - vec2(base);
    float sum = 0.0;
    float weights = 0.0;
    for (int i = 0; i < 4; ++i) {
        ivec2 offset = ivec2(i & 1, i >> 1);
        vec2 bilinear = mix(1.0 - f, f, vec2(offset));
        float w = bilinear.x * bilinear.y;
        if (w <= 0.0) continue;
        ivec2 texel = clamp(base + offset, uAoRect.xy, uAoRect.zw);
        uvec2 stored = texelFetch(uAo, texel, 0).rg;
        float relative = abs(uintBitsToFloat(stored.g) - z) / max(abs(z), 1e-3);
        w /= 1e-3 + relative * relative;
        sum += w * (float(stored.r) / 255.0);
        weights += w;
    }
    float ao = weights > 0.0 ? sum / weights : 1.0;
    outColor = vec4(ao, ao, ao, 1.0);
}
)";

// Positions are in the units of uScreenSize with the origin at the bottom left: on a 1280 x 720
// screen, (640, 180) becomes (0.5, 0.25) * 2 - 1 = (0, -0.5). The depth is the same for every
// vertex, so it cannot order overlapping items. Locations 0..2 mean other things here than in a
// mesh (two-component position, uv at 1, colour at 2), so this shader needs a vertex array of its
// own.
constexpr const char* kOverlayVert = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Colour and alpha are both products of vertex and texel: a vertex alpha of 0.5 over a texel alpha
// of 0.5 gives 0.25. Plain coloured shapes therefore need a white texel bound, and the blending
// itself is left to the GL state.
constexpr const char* kOverlayFrag = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace

// Gives the caller its own copy, which can be edited, for example to add defines, without changing
// the stored text. Names must match exactly, including the .vert or .frag ending.
std::string Source(std::string_view name) {
    // Built on the first call and kept for the rest of the run. Keys and values point at string
    // literals, which live as long as the program, so nothing is copied or freed here. A new
    // shader can be found only once it has a line in this table.
    static const std::map<std::string_view, const char*> sources = {
        {"lit.vert", kLitVert},
        {"lit.frag", kLitFrag},
        {"fallback.frag", kFallbackFrag},
        {"fallback.vert", kFallbackVert},
        {"shadow.vert", kShadowVert},
        {"shadow.frag", kShadowFrag},
        {"fullscreen.vert", kFullscreenVert},
        {"ssao.frag", kSsaoFrag},
        {"blur.frag", kBlurFrag},
        {"aoapply.frag", kAoApplyFrag},
        {"overlay.vert", kOverlayVert},
        {"overlay.frag", kOverlayFrag},
    };
    auto it = sources.find(name);
    // An unknown name yields an empty string and no log message, so the caller has to notice a
    // misspelt name itself.
    return it == sources.end() ? std::string() : std::string(it->second);
}

}  // namespace brisal::glsl
