/*
 * Draws a frame with OpenGL ES 3: the cameras go into an offscreen scene target or a render
 * texture, then the scene is blitted to the window and the 2D overlay is drawn on top. For each
 * camera, Collect culls and sorts the items, DrawShadowMap uses the receivers it found to pick
 * casters, and RenderCamera draws opaque items, ambient occlusion and transparent items in that
 * order. Mesh passes write one record per item into a shared instance buffer and draw matching
 * neighbours in one call. The lists in Impl are refilled for each camera, so one camera must be
 * finished before the next starts.
 */
#include "platform/render/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/render/GlAmbientOcclusion.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlProgramCache.h"
#include "platform/render/GlSceneTarget.h"
#include "platform/render/GlShaderSources.h"
#include "platform/render/GlShadowMap.h"
#include "platform/render/GlTexture.h"
#include "platform/render/ProceduralTexture.h"

namespace brisal {
namespace {

// Render counts frames and sweeps the mesh cache on frames 300, 600 and so on, about every five
// seconds at 60 frames per second.
constexpr int kSweepEveryFrames = 300;

// An entry is either a plain texture or a render texture, and target tells which. A plain entry
// can have both texture and pending set: that is an updated image waiting for Lookup to upload it
// into the existing GL texture.
struct TextureEntry {
    GLuint texture = 0;                     // plain textures, once uploaded
    Image pending;                          // plain textures not drawn with yet
    std::unique_ptr<GlSceneTarget> target;  // render textures (their colour is the texture)
};

// What every program drawing one camera's items is given.
struct CameraState {
    // These are references, so a CameraState must not outlive the RenderCamera call that builds
    // it.
    const RenderFrame& frame;
    const CameraPass& camera;
    const QualityPreset& preset;
    Mat4 lightViewProjection{1.f};
    bool shadows = false;
    float shadowStrength = 0.f;
};

// One draw item that passed culling, with what sorting and instancing need.
struct Visible {
    // Points into the frame's item list, so the lists of Visible mean nothing once that frame is
    // gone.
    const DrawItem* item;
    const Material* material;
    float depth;  // view-space distance of the box centre
    float reach;  // view-space distance of the box's far side: big backdrops (ground) sort last
};

// Opaque items drawn together in one instanced call, ordered by their nearest member.
struct Run {
    // A half-open range of indices into opaque, as it stood before the runs were reordered.
    std::size_t begin, end;
    float reach;
};

// Materials are compared by address, so two equal materials in separate objects do not share a
// call. The world matrix is left out because it travels with each instance.
bool SameRun(const Visible& a, const Visible& b) {
    return a.material == b.material && a.item->mesh->Id() == b.item->mesh->Id() &&
           a.item->receiveShadows == b.item->receiveShadows;
}

// The program text with preprocessor switches (names separated by spaces) after its #version line.
std::string WithDefine(std::string source, std::string_view defines) {
    std::string lines;
    // For "ALPHA_CUTOFF TEXTURED" the first name ends at 12 and the next starts at 13; no further
    // space is found, so it ends at the size, 21, and at becomes 22, which stops the loop. Doubled
    // spaces give an empty name and are skipped.
    for (std::size_t at = 0; at < defines.size();) {
        const std::size_t end = std::min(defines.find(' ', at), defines.size());
        if (end > at) lines += "#define " + std::string(defines.substr(at, end - at)) + " 1\n";
        at = end + 1;
    }
    if (lines.empty()) return source;
    // GLSL requires #version to come before other code, so the switches go in after the first line
    // break, or at the end of a source that has none.
    const std::size_t line = source.find('\n');
    source.insert(line == std::string::npos ? source.size() : line + 1, lines);
    return source;
}

// The lit program's variants: each switch leaves out work the material or preset does not need.
enum LitVariant : unsigned { kLitCutout = 1, kLitTextured = 2, kLitFourShadowTaps = 4, kLitVariants = 8 };

// Both tables are indexed by the variant bits and must stay in step: cutout with four taps is 1 +
// 4 = 5, giving "lit cutout taps4" here and "ALPHA_CUTOFF SHADOW_TAPS4" below. The word before the
// first space also picks the shader sources in Program.
constexpr std::string_view kLitNames[kLitVariants] = {
    "lit",       "lit cutout",       "lit textured",       "lit cutout textured",
    "lit taps4", "lit cutout taps4", "lit textured taps4", "lit cutout textured taps4"};
constexpr std::string_view kLitDefines[kLitVariants] = {"",
                                                        "ALPHA_CUTOFF",
                                                        "TEXTURED",
                                                        "ALPHA_CUTOFF TEXTURED",
                                                        "SHADOW_TAPS4",
                                                        "ALPHA_CUTOFF SHADOW_TAPS4",
                                                        "TEXTURED SHADOW_TAPS4",
                                                        "ALPHA_CUTOFF TEXTURED SHADOW_TAPS4"};

GLuint MakeColorTexture(const Image& image, bool repeat) {
    const GLuint t = MakeGlTexture(kRgba8, image.width, image.height, GL_LINEAR,
                                   repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE, image.rgba.data());
    // Repeating textures tile over large surfaces and get mipmaps to keep the distance from
    // shimmering. The calls act on the texture that MakeGlTexture left bound.
    if (repeat) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return t;
}

// Specifies the storage again rather than writing into it, so the new image may differ in size
// from the old one. The texture stays bound to the active unit.
void UploadPixels(GLuint texture, const Image& image) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
}

// Adds 25 floats (100 bytes): the world matrix by columns, then the 3 x 3 normal matrix.
// PointInstanceAttributes has to agree with this layout. The inverse transpose keeps normals
// perpendicular under uneven scale: a scale of (2, 1, 1) gives factors of (0.5, 1, 1).
void AppendInstance(std::vector<float>& out, const Mat4& world) {
    const float* m = glm::value_ptr(world);
    out.insert(out.end(), m, m + 16);
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(world)));
    const float* n = glm::value_ptr(normal);
    out.insert(out.end(), n, n + 9);
}

// Masking with 31 keeps the shift below the width of the mask, beyond which it would be undefined;
// layer 37 therefore acts as layer 5.
bool OnLayer(const DrawItem& item, std::uint32_t mask) {
    return (mask >> (unsigned(item.layer) & 31u)) & 1u;
}

// Origins round down, sizes round to nearest and stay at least one pixel. At scale 0.5, x 11 and
// width 101 become 5 and 51.
PixelRect Scaled(const PixelRect& r, float sx, float sy) {
    return PixelRect{std::floor(r.x * sx), std::floor(r.y * sy), std::max(1.f, std::round(r.width * sx)),
                     std::max(1.f, std::round(r.height * sy))};
}

// The viewport does not limit clears but the scissor does, so setting both keeps a camera's clear
// inside its own rectangle. The scissor test stays on; callers switch it off when done.
void SetViewportAndScissor(const PixelRect& r) {
    glViewport(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
    glScissor(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
    glEnable(GL_SCISSOR_TEST);
}

}  // namespace

struct GlesRenderer::Impl {
    GlesRendererOptions options;
    bool valid = false;
    std::string device;
    int defaultQuality = 3;
    // Read at the start of each Render, so a change takes effect with the next frame.
    int quality = 3;
    RenderStats stats;
    int width = 0, height = 0;
    std::uint64_t frameNumber = 0;
    // Wall and CPU time at which the previous pass ended; used only while options.timePasses is
    // set.
    std::chrono::steady_clock::time_point passStart;
    std::clock_t passCpuStart = 0;

    // Declared ahead of the programs and the occlusion pass, which receive its raw pointer:
    // members are destroyed in reverse order, so the cache outlives them.
    std::unique_ptr<GlProgramCache> programCache;
    std::optional<GlProgram> lit[kLitVariants];
    std::optional<GlProgram> fallback, shadowProgram, overlay;
    std::unique_ptr<GlAmbientOcclusion> ao;
    // The instance buffer is shared by the shadow, opaque and transparent draws, each of which
    // replaces its contents before drawing.
    GLuint instanceBuffer = 0, emptyVao = 0, overlayVao = 0, overlayBuffer = 0;
    GLuint white = 0, noShadow = 0;
    std::unique_ptr<GlMeshCache> meshes;
    GlSceneTarget screen;
    GlShadowMap shadowMap;
    std::unordered_map<TextureId, TextureEntry> textures;
    // Textures generated from a material's texture name, kept until Release.
    std::unordered_map<std::string, GLuint> procedural;
    // Ids already logged as missing, shared by Lookup and RenderCamera, so a bad id is logged once
    // rather than on each frame.
    std::unordered_set<TextureId> reportedMissing;
    bool reportedLitMissing = false;
    // Starts at 1 because 0 stands for "no texture" in materials and overlay batches, and for the
    // window as a camera target.
    TextureId nextTexture = 1;

    // Scratch lists, cleared but not freed between cameras, so their memory is reused from frame
    // to frame.
    std::vector<Visible> opaque, transparent, ordered;
    std::vector<Run> runs;
    std::vector<const DrawItem*> casters;
    Aabb receivers;  // the box around this camera's visible items that take shadows
    // While this is false, receivers still holds the box of an earlier camera and must not be
    // read.
    bool anyReceiver = false;
    std::vector<float> instances;
    std::vector<Vertex2D> overlayVertices;

    std::string Source(std::string_view name) const;
    GlProgram& Program(std::optional<GlProgram>& slot, std::string_view name, std::string_view define = {});
    GlProgram& LitProgram(unsigned variant);
    GlProgram& Lit(unsigned variant);
    bool PlainLitValid(const QualityPreset& preset);
    unsigned LitVariantFor(const Material& m, const QualityPreset& preset);
    GlAmbientOcclusion& Ao();
    void Init();
    void Release();
    GLuint TextureFor(const Material& m);
    GLuint Lookup(TextureId id);
    void RenderCamera(const RenderFrame& frame, const CameraPass& camera, const QualityPreset& preset);
    bool DrawShadowMap(const RenderFrame& frame, const CameraPass& camera, const QualityPreset& preset,
                       Mat4& lightViewProjection);
    void Collect(const RenderFrame& frame, const CameraPass& camera);
    void OrderOpaqueFrontToBack();
    void SetFrameUniforms(GlProgram& p, const RenderFrame& frame, const CameraPass& camera,
                          const Mat4& lightViewProjection, bool shadows);
    void SetMaterial(GlProgram& p, const Material& m, bool receiveShadows, float shadowStrength);
    void DrawRuns(const std::vector<Visible>& list, const CameraState& state);
    void DrawOverlay(const RenderFrame& frame);
    void StartPasses();
    void EndPass(double PassTimes::*pass);
};

void GlesRenderer::Impl::StartPasses() {
    if (!options.timePasses) return;
    // Waits for work queued earlier, so that it is not charged to the first pass.
    glFinish();
    passStart = std::chrono::steady_clock::now();
    passCpuStart = std::clock();
}

// With pass timing on, waits for the GPU and adds the time since the last pass ended to the pass.
void GlesRenderer::Impl::EndPass(double PassTimes::*pass) {
    if (!options.timePasses) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    // The member pointer selects the same pass in both tables. Times are added up because a pass
    // can end several times in a frame: once or more for each camera.
    stats.wallMs.*pass += std::chrono::duration<double, std::milli>(now - passStart).count();
    stats.cpuMs.*pass += 1000.0 * double(cpu - passCpuStart) / CLOCKS_PER_SEC;
    passStart = now;
    passCpuStart = cpu;
}

// An override from the options wins over the built-in source of the same name.
std::string GlesRenderer::Impl::Source(std::string_view name) const {
    auto it = options.shaderOverrides.find(name);
    return it != options.shaderOverrides.end() ? it->second : glsl::Source(name);
}

// Builds a program the first time a frame needs it (a failure is logged once and stays invalid).
GlProgram& GlesRenderer::Impl::Program(std::optional<GlProgram>& slot, std::string_view name,
                                       std::string_view define) {
    if (!slot) {
        // "lit cutout taps4" loads lit.vert and lit.frag; a name without a space, such as
        // "shadow", is used whole. The full name still goes to GlProgram, which keeps variants
        // apart.
        const std::string base(name.substr(0, name.find(' ')));
        slot.emplace(name, WithDefine(Source(base + ".vert"), define),
                     WithDefine(Source(base + ".frag"), define), programCache.get());
    }
    return *slot;
}

GlProgram& GlesRenderer::Impl::LitProgram(unsigned variant) {
    variant %= kLitVariants;
    return Program(lit[variant], kLitNames[variant], kLitDefines[variant]);
}

// Whether the lit program compiles at all (its plainest variant for this preset).
bool GlesRenderer::Impl::PlainLitValid(const QualityPreset& preset) {
    // Only the shadow tap switch is taken from the preset, so the check builds at most one
    // program, and it is one that untextured materials draw with anyway.
    return LitProgram(preset.shadowFilterTaps > 1 ? kLitFourShadowTaps : 0u).Valid();
}

// Returns the fallback program when the variant did not build. The fallback can fail as well, so
// the caller still has to check Valid.
GlProgram& GlesRenderer::Impl::Lit(unsigned variant) {
    GlProgram& p = LitProgram(variant);
    if (p.Valid()) return p;
    if (!std::exchange(reportedLitMissing, true))
        Log::Error("Renderer: lit shader unavailable; drawing every mesh in magenta");
    return Program(fallback, "fallback");
}

// Created on first use, so a session without ambient occlusion never builds it. The source
// callback captures this, which holds because ao is a member of the same Impl.
GlAmbientOcclusion& GlesRenderer::Impl::Ao() {
    if (!ao)
        ao = std::make_unique<GlAmbientOcclusion>([this](std::string_view n) { return Source(n); },
                                                  programCache.get());
    return *ao;
}

void GlesRenderer::Impl::Init() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A null version string means no context is current. Returning here leaves valid false, which
    // Render, both Create functions, ReadPixels and Release test before making GL calls.
    if (!version) {
        Log::Error("Renderer: no OpenGL ES context is current; nothing will be drawn");
        return;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    device = renderer ? renderer : "unknown";
    defaultQuality = QualityPresets::DefaultForRenderer(device);
    // A negative option means the device's default. Otherwise the index comes from the preset that
    // Get returned, not from the number asked for.
    quality = options.quality >= 0 ? QualityPresets::Get(options.quality).index : defaultQuality;
    Log::Info("Renderer: {} ({}); quality preset {} ({})", device, version, quality,
              QualityPresets::Get(quality).name);

    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    // Compiled program binaries are tied to the driver that produced them, so vendor, device and
    // version together form the cache's key; a driver update changes the version string and with
    // it the key.
    programCache = std::make_unique<GlProgramCache>(
        options.programCacheDir, std::string(vendor ? vendor : "") + "|" + device + "|" + version);

    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    // Takes the instance buffer's name, so the buffer has to be generated first.
    meshes = std::make_unique<GlMeshCache>(instanceBuffer);

    const Image whitePixel{1, 1, {255, 255, 255, 255}};
    white = MakeColorTexture(whitePixel, false);
    // A 1 x 1 "everything lit" shadow map so the shadow sampler is always complete.
    const GLuint farDepth = 0xffffffffu;
    noShadow = MakeGlTexture(kDepth24, 1, 1, GL_NEAREST, GL_CLAMP_TO_EDGE, &farDepth);
    // A shadow sampler needs comparison mode on. The compare function stays at GL's default, less
    // or equal: the stored depth is 1.0 and reference depths are clamped to at most 1.0, so the
    // test passes everywhere.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);

    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayBuffer);
    // The vertex array remembers the buffer bound at each glVertexAttribPointer call, so
    // DrawOverlay only has to refill overlayBuffer and bind this array again.
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    // Set last, once the objects the other methods rely on exist.
    valid = true;
}

// Called from the destructor while the other members are still alive; the GL context must be
// current.
void GlesRenderer::Impl::Release() {
    if (!valid) return;
    meshes.reset();
    ao.reset();
    // Plain textures are bare GL names and need deleting by hand, while render targets are
    // destroyed by clear() through their unique_ptr.
    for (auto& [id, entry] : textures)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
    textures.clear();
    for (auto& [name, t] : procedural) glDeleteTextures(1, &t);
    procedural.clear();
    const GLuint buffers[] = {instanceBuffer, overlayBuffer};
    glDeleteBuffers(2, buffers);
    const GLuint arrays[] = {emptyVao, overlayVao};
    glDeleteVertexArrays(2, arrays);
    const GLuint own[] = {white, noShadow};
    glDeleteTextures(2, own);
}

// Gives the GL texture for an id, uploading waiting pixels first. An upload binds to the active
// texture unit, so callers bind the result themselves afterwards and must not count on the earlier
// binding.
GLuint GlesRenderer::Impl::Lookup(TextureId id) {
    auto it = textures.find(id);
    if (it != textures.end()) {
        TextureEntry& entry = it->second;
        if (entry.target) return entry.target->ColorTexture();
        if (!entry.pending.Empty()) {
            // Uploaded when first drawn with, so images made at start-up cost nothing until shown.
            if (!entry.texture)
                entry.texture = MakeColorTexture(entry.pending, false);
            else
                UploadPixels(entry.texture, entry.pending);
            // Frees the pixels in main memory and marks the entry as up to date, so the next
            // lookup skips the upload.
            entry.pending = Image();
        }
        return entry.texture;
    }
    // insert reports true only for an id not yet in the set, which limits the log to one line for
    // each id.
    if (reportedMissing.insert(id).second)
        Log::Error("Renderer: texture {} does not exist; drawing white", id);
    return white;
}

// Calls TextureFor and so may upload or generate a texture. A cutoff of 0.5, no texture and four
// taps give 1 + 0 + 4 = 5. A missing texture id resolves to white and takes the untextured variant
// too.
unsigned GlesRenderer::Impl::LitVariantFor(const Material& m, const QualityPreset& preset) {
    // Untextured materials sample the white texel: leaving the lookup out draws the same colour.
    return (m.AlphaCutoff() > 0.f ? kLitCutout : 0u) | (TextureFor(m) != white ? kLitTextured : 0u) |
           (preset.shadowFilterTaps > 1 ? kLitFourShadowTaps : 0u);
}

// A texture id takes precedence over a texture name; a material with neither uses white.
GLuint GlesRenderer::Impl::TextureFor(const Material& m) {
    if (m.Texture() != 0) return Lookup(m.Texture());
    if (m.TextureName().empty()) return white;
    auto it = procedural.find(m.TextureName());
    if (it == procedural.end())
        it = procedural.emplace(m.TextureName(), MakeColorTexture(procedural::Make(m.TextureName()), true))
                 .first;
    return it->second;
}

void GlesRenderer::Impl::Collect(const RenderFrame& frame, const CameraPass& camera) {
    opaque.clear();
    transparent.clear();
    anyReceiver = false;
    // Items without a material share this one object, so SameRun sees equal addresses and can draw
    // them together.
    static const Material kDefault;
    for (const DrawItem& item : frame.items) {
        // Items with nothing to draw are left out of both the culled and the drawn count.
        if (!item.mesh || item.mesh->Vertices().empty()) continue;
        const Aabb box = item.mesh->Bounds().Transformed(item.world);
        if (!OnLayer(item, camera.cullingMask) || !camera.view.BoxInView(box)) {
            ++stats.itemsCulled;
            continue;
        }
        ++stats.itemsDrawn;
        if (item.receiveShadows) {
            // The first receiver replaces the box and later ones enlarge it. Culled items do not
            // count, since a shadow on them would not be seen by this camera.
            receivers =
                anyReceiver ? Aabb{glm::min(receivers.min, box.min), glm::max(receivers.max, box.max)} : box;
            anyReceiver = true;
        }
        const Material* material = item.material ? item.material.get() : &kDefault;
        const float depth = (camera.view.View() * Vec4(box.Center(), 1.f)).z;
        // Half the diagonal bounds the box's extent in any direction. Ground of size 100 x 0 x 100
        // centred at depth 10 reaches about 80.7, behind a 2-unit cube at depth 30, which reaches
        // about 31.7.
        const float reach = depth + 0.5f * glm::length(box.Size());
        (material->IsTransparent() ? transparent : opaque).push_back({&item, material, depth, reach});
    }
    OrderOpaqueFrontToBack();
    // Far to near; equal depths keep the frame's order (the items sit in one list, so their
    // addresses are that order): a stable sort without the buffer a stable sort allocates.
    std::sort(transparent.begin(), transparent.end(), [](const Visible& a, const Visible& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.item < b.item;
    });
}

void GlesRenderer::Impl::OrderOpaqueFrontToBack() {
    // Instancing runs need equal material, mesh and shadow flag next to each other; inside a run
    // and between runs, nearer comes first, so the depth test rejects what they hide unshaded.
    std::sort(opaque.begin(), opaque.end(), [](const Visible& a, const Visible& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.item->mesh->Id() != b.item->mesh->Id()) return a.item->mesh->Id() < b.item->mesh->Id();
        if (a.item->receiveShadows != b.item->receiveShadows)
            return a.item->receiveShadows < b.item->receiveShadows;
        return a.reach < b.reach;
    });
    runs.clear();
    for (std::size_t i = 0; i < opaque.size();) {
        std::size_t j = i + 1;
        while (j < opaque.size() && SameRun(opaque[j], opaque[i])) ++j;
        // The sort above put the smallest reach first in each run, so the first member's value
        // stands for the run.
        runs.push_back({i, j, opaque[i].reach});
        i = j;
    }
    // Equal reaches keep their order (each run's first index is its own): stable without the
    // buffer a stable sort allocates.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.reach != b.reach ? a.reach < b.reach : a.begin < b.begin;
    });
    ordered.clear();
    for (const Run& run : runs)
        ordered.insert(ordered.end(), opaque.begin() + std::ptrdiff_t(run.begin),
                       opaque.begin() + std::ptrdiff_t(run.end));
    // From here on the indices in runs no longer match opaque. DrawRuns finds the runs again with
    // SameRun; separate runs differ in at least one of its keys, so reordering cannot merge them.
    opaque.swap(ordered);
}

bool GlesRenderer::Impl::DrawShadowMap(const RenderFrame& frame, const CameraPass& camera,
                                       const QualityPreset& preset, Mat4& lightViewProjection) {
    // Returning false leaves lightViewProjection as it was and tells the caller to draw without
    // shadows. The map is also skipped when there is no lit program to sample it.
    if (preset.shadowMapSize <= 0 || !frame.light.shadows) return false;
    if (!PlainLitValid(preset) || !Program(shadowProgram, "shadow").Valid()) return false;
    const CameraView light = GlShadowMap::FitLight(camera.view, frame.light.direction,
                                                   frame.light.shadowDistance, preset.shadowMapSize);
    lightViewProjection = light.ViewProjection();
    // A caster counts when it is inside the light's volume and its shadow, running on along the
    // light until it has passed every visible receiver, can land on something this camera sees.
    const Vec3 along = glm::length(frame.light.direction) > 1e-6f ? glm::normalize(frame.light.direction)
                                                                  : Vec3(0.f, -1.f, 0.f);
    const float depth = light.Far() - light.Near();
    casters.clear();
    for (const DrawItem& item : frame.items) {
        // Without a receiver the caster list stays empty, but the map is still cleared to the far
        // depth and the function returns true, so lookups find everything lit.
        if (!anyReceiver) break;
        if (!item.castShadows || !item.mesh || item.mesh->Vertices().empty()) continue;
        if (item.material && item.material->IsTransparent()) continue;
        const Aabb box = item.mesh->Bounds().Transformed(item.world);
        if (!light.BoxInView(box)) continue;
        // The light volume's depth caps the sweep, which covers directions that never carry the
        // box past the receivers.
        const float length = GlShadowMap::SweepPast(box, receivers, along, depth);
        if (GlShadowMap::ShadowCanReach(camera.view.Planes(), box, along, length)) casters.push_back(&item);
    }
    // Depth rendering ignores materials, so grouping by mesh alone gives the fewest draw calls.
    std::sort(casters.begin(), casters.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->mesh->Id() < b->mesh->Id(); });
    stats.shadowCasters += int(casters.size());

    shadowMap.Resize(preset.shadowMapSize);
    shadowMap.Bind();
    // glClear obeys the scissor test and the depth mask, so the scissor goes off and depth writes
    // go on before the map is cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, shadowMap.Size(), shadowMap.Size());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a triangle cast, so open or single-sided meshes throw shadows whichever way
    // they face the light.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, by more on steep slopes, so lit surfaces
    // do not shadow themselves through rounding. It is disabled again below, or the camera passes
    // would be offset too.
    glPolygonOffset(1.5f, 3.f);
    shadowProgram->Use();
    glUniformMatrix4fv(shadowProgram->Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));

    instances.clear();
    for (const DrawItem* item : casters) AppendInstance(instances, item->world);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(float)), instances.data(),
                 GL_STREAM_DRAW);
    for (std::size_t i = 0; i < casters.size();) {
        std::size_t j = i + 1;
        while (j < casters.size() && casters[j]->mesh->Id() == casters[i]->mesh->Id()) ++j;
        const GlMesh& mesh = meshes->Get(casters[i]->mesh);
        glBindVertexArray(mesh.vao);
        // ES 3.0 has no draw call with a base instance, so the attributes are pointed at the run's
        // first record instead. A run starting at instance 40 begins at byte 40 * 100 = 4000.
        PointInstanceAttributes(instanceBuffer, i);
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, GLsizei(j - i));
        ++stats.drawCalls;
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void GlesRenderer::Impl::SetFrameUniforms(GlProgram& p, const RenderFrame& frame, const CameraPass& camera,
                                          const Mat4& lightViewProjection, bool shadows) {
    // Uniform values belong to one program, so this runs again whenever DrawRuns switches
    // programs, and the program must be in use before the first is set.
    p.Use();
    glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(camera.view.ViewProjection()));
    glUniformMatrix4fv(p.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(camera.view.View()));
    glUniformMatrix4fv(p.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    // A zero direction falls back to straight down, as in FitLight and DrawShadowMap, so shading
    // and shadows agree on where the light comes from.
    const Vec3 direction = glm::length(frame.light.direction) > 1e-6f ? glm::normalize(frame.light.direction)
                                                                      : Vec3(0.f, -1.f, 0.f);
    // Negated, so the shader receives the direction towards the light.
    glUniform3fv(p.Uniform("uLightDir"), 1, glm::value_ptr(-direction));
    const Vec3 lightColor = Vec3(frame.light.color) * frame.light.intensity;
    glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(p.Uniform("uAmbient"), 1, glm::value_ptr(Vec3(frame.ambient)));
    const Vec3 cameraPosition = camera.view.Position();
    glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(cameraPosition));
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(Vec3(frame.fog.color)));
    glUniform3f(p.Uniform("uFog"), frame.fog.enabled ? 1.f : 0.f, frame.fog.start, frame.fog.end);
    glUniform1i(p.Uniform("uTexture"), 0);
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    // The shadow sampler gets a depth texture even when the pass drew no map; sampling a texture
    // without comparison mode there would give undefined results.
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap.Texture() : noShadow);
    // Unit 0 must be active again, because SetMaterial and the uploads in Lookup bind to whichever
    // unit is active.
    glActiveTexture(GL_TEXTURE0);
    const float texel = shadows ? 1.f / float(shadowMap.Size()) : 1.f;
    glUniform2f(p.Uniform("uShadowTexel"), texel, texel);
}

void GlesRenderer::Impl::SetMaterial(GlProgram& p, const Material& m, bool receiveShadows,
                                     float shadowStrength) {
    glUniform4fv(p.Uniform("uColor"), 1, glm::value_ptr(m.BaseColor()));
    glUniform4fv(p.Uniform("uRimColor"), 1, glm::value_ptr(m.RimColor()));
    glUniform1f(p.Uniform("uRimStrength"), m.RimStrength());
    glUniform3fv(p.Uniform("uEmission"), 1, glm::value_ptr(Vec3(m.Emission())));
    glUniform1f(p.Uniform("uUnlit"), m.Unlit() ? 1.f : 0.f);
    glUniform1f(p.Uniform("uCutoff"), m.AlphaCutoff());
    glUniform4f(p.Uniform("uUvTransform"), m.Tiling().x, m.Tiling().y, m.Offset().x, m.Offset().y);
    // Items that take no shadows use the same program with strength 0, so no separate variant is
    // needed for them.
    glUniform1f(p.Uniform("uShadowStrength"), receiveShadows ? shadowStrength : 0.f);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m));
    // Alpha factors of zero and one leave the target's alpha unchanged. A source of 0.4 at alpha
    // 0.5 over 0.3 gives 0.2 + 0.3 = 0.5 when additive and 0.2 + 0.15 = 0.35 otherwise. Opaque
    // items are drawn with blending off and need no factors.
    if (m.IsTransparent()) {
        if (m.Blend() == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    }
}

// Expects items that can share a call to be neighbours already. Instances are written in list
// order, so index i names both the item and its record in the buffer.
void GlesRenderer::Impl::DrawRuns(const std::vector<Visible>& list, const CameraState& state) {
    if (list.empty()) return;
    instances.clear();
    for (const Visible& v : list) AppendInstance(instances, v.item->world);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(float)), instances.data(),
                 GL_STREAM_DRAW);
    GlProgram* program = nullptr;
    const Material* current = nullptr;
    bool currentReceive = false;
    for (std::size_t i = 0; i < list.size();) {
        const Visible& first = list[i];
        std::size_t j = i + 1;
        while (j < list.size() && SameRun(list[j], first)) ++j;
        GlProgram& wanted = Lit(LitVariantFor(*first.material, state.preset));
        // Reached when the fallback failed to build too; the run is passed over and later runs are
        // still tried.
        if (!wanted.Valid()) {
            i = j;
            continue;
        }
        if (&wanted != program) {
            program = &wanted;
            SetFrameUniforms(*program, state.frame, state.camera, state.lightViewProjection, state.shadows);
            // The new program has not been given this material's uniforms, so the material is
            // forced to be set again even if it is the same one.
            current = nullptr;
        }
        // Neighbouring runs often differ only in mesh, in which case the material's uniforms and
        // texture are already in place.
        if (first.material != current || first.item->receiveShadows != currentReceive) {
            SetMaterial(*program, *first.material, first.item->receiveShadows, state.shadowStrength);
            current = first.material;
            currentReceive = first.item->receiveShadows;
        }
        const GlMesh& mesh = meshes->Get(first.item->mesh);
        glBindVertexArray(mesh.vao);
        PointInstanceAttributes(instanceBuffer, i);
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, GLsizei(j - i));
        ++stats.drawCalls;
        i = j;
    }
}

void GlesRenderer::Impl::RenderCamera(const RenderFrame& frame, const CameraPass& camera,
                                      const QualityPreset& preset) {
    GlSceneTarget* target = &screen;
    // Camera rectangles are in window pixels, while the screen target may be smaller. A 1920-wide
    // window with a 1440-wide target gives 0.75.
    float sx = float(screen.Width()) / float(std::max(frame.width, 1));
    float sy = float(screen.Height()) / float(std::max(frame.height, 1));
    if (camera.target != 0) {
        auto it = textures.find(camera.target);
        if (it == textures.end() || !it->second.target) {
            if (reportedMissing.insert(camera.target).second)
                Log::Error("Renderer: camera target {} is not a render texture; camera skipped",
                           camera.target);
            return;
        }
        target = it->second.target.get();
        // A camera drawing into a render texture has its rectangle in that texture's own pixels,
        // so the render scale does not apply.
        sx = sy = 1.f;
    }
    // Must come before DrawShadowMap, which reads the receivers box gathered here.
    Collect(frame, camera);
    CameraState state{frame, camera, preset};
    EndPass(&PassTimes::opaque);  // culling and sorting count with the opaque pass
    state.shadows = DrawShadowMap(frame, camera, preset, state.lightViewProjection);
    EndPass(&PassTimes::shadow);
    state.shadowStrength = state.shadows ? preset.effectStrength : 0.f;

    const PixelRect rect = Scaled(camera.view.Viewport(), sx, sy);
    target->BindGeometry();
    SetViewportAndScissor(rect);
    // Clears obey the write masks, so both are opened first.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const float noNormal[4] = {0.5f, 0.5f, 1.f, 0.f};
    const float farDepth = 1.f;
    // Color clears colour, normals and depth; Nothing keeps them all, letting a camera draw over
    // an earlier one; other modes keep the colour. Clearing attachment by attachment allows a
    // separate value for each, which a single glClear would not.
    if (camera.clear == ClearMode::Color) glClearBufferfv(GL_COLOR, 0, glm::value_ptr(camera.clearColor));
    if (camera.clear != ClearMode::Nothing) {
        glClearBufferfv(GL_COLOR, 1, noNormal);
        glClearBufferfv(GL_DEPTH, 0, &farDepth);
    }

    const bool litValid = PlainLitValid(preset);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the game's left-handed axes: outward faces wind clockwise on screen
    glDisable(GL_BLEND);
    DrawRuns(opaque, state);
    EndPass(&PassTimes::opaque);

    // Skipped when the preset has no effect strength or a negative sample cap, when the lit
    // program did not build, or when no opaque item was drawn.
    if (camera.ambientOcclusion.enabled && preset.effectStrength > 0.f && preset.occlusionSampleCap >= 0 &&
        litValid && !opaque.empty()) {
        AmbientOcclusionSettings occlusion = camera.ambientOcclusion;
        // The camera's sample setting is lowered to the preset's cap but never raised.
        occlusion.sampleCount =
            static_cast<AoSampleCount>(std::min(int(occlusion.sampleCount), preset.occlusionSampleCap));
        Ao().Run(*target, rect, camera.view.Projection(), occlusion, preset.effectStrength, emptyVao);
    }
    EndPass(&PassTimes::occlusion);

    if (!transparent.empty()) {
        // Binding, viewport and tests are set up again because the occlusion pass may have run in
        // between.
        target->BindColor();
        SetViewportAndScissor(rect);
        glEnable(GL_DEPTH_TEST);
        // Transparent surfaces are still hidden by opaque ones but write no depth, so one does not
        // cut out another drawn later behind or in front of it.
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        DrawRuns(transparent, state);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    EndPass(&PassTimes::transparent);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlesRenderer::Impl::DrawOverlay(const RenderFrame& frame) {
    if (frame.overlay.empty() || !Program(overlay, "overlay").Valid()) return;
    overlayVertices.clear();
    // The batches share one upload; the draw loop below steps through the buffer with first.
    for (const OverlayBatch& batch : frame.overlay)
        overlayVertices.insert(overlayVertices.end(), batch.vertices.begin(), batch.vertices.end());
    if (overlayVertices.empty()) return;
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayVertices.size() * sizeof(Vertex2D)),
                 overlayVertices.data(), GL_STREAM_DRAW);
    overlay->Use();
    glUniform2f(overlay->Uniform("uScreenSize"), float(frame.width), float(frame.height));
    glUniform1i(overlay->Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a factor of one so that an opaque window stays opaque: an overlay alpha of 0.5
    // gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLint first = 0;
    for (const OverlayBatch& batch : frame.overlay) {
        // Drops an unfinished triangle: 8 vertices draw 6. The advance of first below still counts
        // all 8, because all of them are in the buffer.
        const GLsizei count = GLsizei(batch.vertices.size() - batch.vertices.size() % 3);
        if (count > 0) {
            if (batch.clip) SetViewportAndScissor(batch.clipRect);
            // SetViewportAndScissor also changed the viewport. Restoring the full window makes the
            // clip rectangle cut the batch instead of squeezing it into that area.
            glViewport(0, 0, frame.width, frame.height);
            glBindTexture(GL_TEXTURE_2D, batch.texture ? Lookup(batch.texture) : white);
            glDrawArrays(GL_TRIANGLES, first, count);
            ++stats.drawCalls;
            glDisable(GL_SCISSOR_TEST);
        }
        first += GLint(batch.vertices.size());
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// The GL context must already be current here, since Init creates the first GL objects. If it is
// not, Valid reports false.
GlesRenderer::GlesRenderer(const GlesRendererOptions& options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    impl_->Init();
}

GlesRenderer::~GlesRenderer() {
    impl_->Release();
}

bool GlesRenderer::Valid() const {
    return impl_->valid;
}

void GlesRenderer::Render(const RenderFrame& frame) {
    Impl& r = *impl_;
    if (!r.valid) return;
    r.stats = {};
    r.StartPasses();
    r.width = std::max(frame.width, 1);
    r.height = std::max(frame.height, 1);
    const QualityPreset& preset = QualityPresets::Get(r.quality);
    // The scene is drawn at the preset's scale: a 1280 x 720 window at 0.75 renders 960 x 540.
    r.screen.Resize(int(std::round(float(r.width) * preset.renderScale)),
                    int(std::round(float(r.height) * preset.renderScale)));
    r.screen.BindColor();
    // With the scissor off the clear covers the whole target, so parts of the window that no
    // camera draws to come out black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, r.screen.Width(), r.screen.Height());
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Render textures first, so the window's cameras and the overlay show this frame's picture.
    for (const CameraPass& camera : frame.cameras)
        if (camera.target != 0) r.RenderCamera(frame, camera, preset);
    for (const CameraPass& camera : frame.cameras)
        if (camera.target == 0) r.RenderCamera(frame, camera, preset);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.screen.ColorFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A target as wide as the window is copied with the nearest filter; a scaled one is smoothed
    // with linear filtering.
    glBlitFramebuffer(0, 0, r.screen.Width(), r.screen.Height(), 0, 0, r.width, r.height, GL_COLOR_BUFFER_BIT,
                      r.screen.Width() == r.width ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, r.width, r.height);
    // Drawn after the blit, straight into the window, so the overlay keeps full resolution at any
    // render scale.
    r.DrawOverlay(frame);
    r.EndPass(&PassTimes::overlay);

    if (++r.frameNumber % kSweepEveryFrames == 0) r.meshes->Sweep();
}

void GlesRenderer::Finish() {
    if (impl_->valid) glFinish();
}

TextureId GlesRenderer::CreateTexture(Image image) {
    if (!impl_->valid) return 0;
    if (image.Empty()) {
        Log::Error("Renderer: cannot make a texture from an empty image");
        return 0;
    }
    // Ids only count upwards and are not reused, so an old id cannot come to mean a newer texture.
    const TextureId id = impl_->nextTexture++;
    impl_->textures[id].pending = std::move(image);
    return id;
}

void GlesRenderer::UpdateTexture(TextureId id, Image image) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || it->second.target || image.Empty()) {
        Log::Error("Renderer: texture {} cannot be updated (missing, a render texture, or an empty image)",
                   id);
        return;
    }
    // Only stores the pixels; Lookup uploads them at the next draw. Several updates before that
    // cost one upload, of the last image.
    it->second.pending = std::move(image);
}

TextureId GlesRenderer::CreateRenderTexture(int width, int height) {
    if (!impl_->valid) return 0;
    // 2048 is the least that ES 3.0 guarantees and remains in place if the query writes nothing.
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error("Renderer: render texture {}x{} is out of range; using 256x256", width, height);
        // Both sides are replaced even if one was valid: a request for 0 x 512 yields 256 x 256.
        width = height = 256;
    }
    const TextureId id = impl_->nextTexture++;
    auto target = std::make_unique<GlSceneTarget>();
    target->Resize(width, height);
    impl_->textures[id].target = std::move(target);
    return id;
}

// Unknown ids are ignored. A render target is destroyed together with its entry, and a material
// still using the id draws white after one logged error.
void GlesRenderer::DestroyTexture(TextureId id) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return;
    if (it->second.texture) glDeleteTextures(1, &it->second.texture);
    impl_->textures.erase(it);
}

Image GlesRenderer::ReadPixels() {
    Image image;
    // The width stays 0 until the first Render, so reading before that returns an empty image.
    if (!impl_->valid || impl_->width <= 0) return image;
    image.width = impl_->width;
    image.height = impl_->height;
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the rows from the bottom up, so the first row of the image is the window's
    // lowest. Alignment 1 packs the rows without padding.
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

void GlesRenderer::SetQuality(int presetIndex) {
    impl_->quality = QualityPresets::Get(presetIndex).index;
}
int GlesRenderer::Quality() const {
    return impl_->quality;
}
int GlesRenderer::DefaultQuality() const {
    return impl_->defaultQuality;
}
std::string GlesRenderer::DeviceName() const {
    return impl_->device;
}
RenderStats GlesRenderer::LastStats() const {
    return impl_->stats;
}

}  // namespace brisal
