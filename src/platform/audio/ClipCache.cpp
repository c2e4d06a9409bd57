#include "platform/audio/ClipCache.h"

#include <chrono>

#include "platform/audio/ClipParser.h"
#include "platform/engine/ContentJson.h"
#include "platform/engine/Log.h"

namespace brisal {
namespace {

// Content names files; it must never reach outside the asset folder.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(begin, end - begin);
        if (part.empty() || part == "." || part == "..") return false;
        begin = end + 1;
    }
    return true;
}

#ifdef __EMSCRIPTEN__
// A page has no threads: clips rendered ahead wait for a frame, and each frame renders one
// (RenderOneAhead), the same work a first Play would otherwise do on the spot.
constexpr std::launch kRenderLaunch = std::launch::deferred;
#else
constexpr std::launch kRenderLaunch = std::launch::async;
#endif

bool NotStarted(const std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
}

}  // namespace

ClipCache::ClipCache(std::filesystem::path assetRoot, AudioFormat format)
    : assetRoot_(std::move(assetRoot)), format_(format) {}

ClipCache::~ClipCache() {
    // A render that never started is dropped, not run now.
    for (auto& render : ahead_)
        if (!NotStarted(render)) render.wait();
}

void ClipCache::RenderOneAhead() {
    for (auto& render : ahead_) {
        if (NotStarted(render)) {
            render.wait();
            return;
        }
    }
}

std::shared_ptr<const AudioClip> ClipCache::Get(std::string_view resourcePath) {
    if (auto it = clips_.find(resourcePath); it != clips_.end()) return it->second;
    auto clip = Load(resourcePath);
    clips_.emplace(std::string(resourcePath), clip);
    if (renderAhead_ && !clip->IsSilent()) {
        std::erase_if(ahead_, [](const std::future<void>& f) {
            return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        // The clip renders once whoever asks first: a Play before the worker is done waits for it.
        ahead_.push_back(std::async(kRenderLaunch, [clip] { clip->Samples(); }));
    }
    return clip;
}

bool ClipCache::Contains(std::string_view resourcePath) const {
    return clips_.find(resourcePath) != clips_.end();
}

std::shared_ptr<const AudioClip> ClipCache::Load(std::string_view resourcePath) const {
    std::string name(resourcePath);
    std::string file = name + ".json";
    auto silent = [&] { return AudioClip::Silent(name, format_); };
    // Checked before the path is joined to the asset root, so a rejected path never reaches the
    // disk.
    if (!IsSafeResourcePath(resourcePath)) {
        Log::Error("Audio: \"{}\" is not a resource path (relative, no empty, \".\" or \"..\" parts)", name);
        return silent();
    }
    ContentText text = ReadContentFile(assetRoot_ / file);
    if (text.missing) {
        Log::Error("{}: file not found in {}", file, assetRoot_.string());
        return silent();
    }
    if (!text.bytes) {
        Log::Error("{}: cannot be read: {}", file, text.error);
        return silent();
    }
    ContentJson root = ParseContentJson(*text.bytes);
    if (!root.json) {
        Log::Error("{}: {}", file, root.error);
        return silent();
    }
    ClipParseResult parsed = ClipParser::Parse(*root.json);
    // Warnings are logged before the result is tested, so they also appear when parsing fails.
    for (const std::string& w : parsed.warnings) Log::Warning("{}: {}", file, w);
    if (!parsed.clip) {
        Log::Error("{}: {}", file, parsed.error);
        return silent();
    }
    // Rendered when a device first plays it: a screen full of sources, or a silent device, costs
    // no synthesis.
    return std::make_shared<const AudioClip>(name, format_, std::move(*parsed.clip));
}

}  // namespace brisal
