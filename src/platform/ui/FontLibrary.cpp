/*
 * Loads fonts and builds atlases on first request, then serves both from maps. Atlas obtains its
 * font through Get, so a bad name is reported there too.
 */
#include "platform/ui/FontLibrary.h"

#include "platform/engine/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"

namespace brisal {

std::string FontLibrary::DirectoryIn(const std::string& assetDir) {
    return assetDir + "/Fonts";
}

FontLibrary::FontLibrary(std::string directory) : directory_(std::move(directory)) {}
FontLibrary::~FontLibrary() = default;

// Dropping both caches ends the references Get and Atlas returned earlier; callers must ask again
// afterwards.
void FontLibrary::SetDirectory(std::string directory) {
    directory_ = std::move(directory);
    fonts_.clear();
    atlases_.clear();
}

const std::shared_ptr<const Font>& FontLibrary::Get(std::string_view name) {
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;
    // A name with a slash or two dots could lead out of the font folder, so it gets the fallback
    // without touching the disk.
    const bool safeName = !name.empty() && name.find('/') == std::string_view::npos &&
                          name.find("..") == std::string_view::npos;
    const std::string path = directory_ + "/" + std::string(name) + ".ttf";
    std::shared_ptr<Font> font = safeName ? Font::Load(path) : Font::Fallback(std::string(name));
    if (!font->IsLoaded())
        Log::Error(
            "UI font \"{}\" could not be loaded from {}: text is laid out with fixed-width metrics and drawn "
            "as boxes",
            name, safeName ? path : std::string("(not a font name)"));
    // Failed fonts are cached as well, which keeps the error from repeating on each lookup.
    return fonts_.emplace(std::string(name), std::move(font)).first->second;
}

GlyphAtlas& FontLibrary::Atlas(std::string_view fontName, int pixelSize) {
    auto key = std::make_pair(std::string(fontName), pixelSize);
    auto& slot = atlases_[key];
    if (!slot) slot = std::make_unique<GlyphAtlas>(Get(fontName), pixelSize);
    return *slot;
}

}  // namespace brisal
