#pragma once
// Clips by resource path: "Audio/Shot" is assets/Audio/Shot.json, read once, rendered in the
// device's format when first played and shared by every source that plays it. A clip that cannot
// be read is logged once (file and JSON location) and cached as a silent clip, so the game carries
// on without it.

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"

namespace brisal {

class ClipCache {
public:
    explicit ClipCache(std::filesystem::path assetRoot = BRISAL_ASSET_DIR, AudioFormat format = {});
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // For a device that plays what it is given: a clip starts rendering on a worker as soon as it
    // is loaded (a tune takes seconds, an effect several milliseconds), so its first Play, often in
    // flight long after the level loaded it into a pooled sound, rarely waits for it.
    void SetRenderAhead(bool on) { renderAhead_ = on; }
    // Where there are no workers (a page), renders the oldest clip still waiting; once a frame.
    void RenderOneAhead();

    // Never null; silent when the clip is missing or wrong.
    std::shared_ptr<const AudioClip> Get(std::string_view resourcePath);
    bool Contains(std::string_view resourcePath) const;
    std::size_t Size() const { return clips_.size(); }
    void Clear() { clips_.clear(); }

    // Reads and renders without touching the cache.
    std::shared_ptr<const AudioClip> Load(std::string_view resourcePath) const;

    const std::filesystem::path& AssetRoot() const { return assetRoot_; }
    const AudioFormat& Format() const { return format_; }

private:
    std::filesystem::path assetRoot_;
    AudioFormat format_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    bool renderAhead_ = false;
    std::vector<std::future<void>> ahead_;  // renders under way; waited for on destruction
};

}  // namespace brisal
