#pragma once
// The fonts the UI uses, by name ("DejaVuSans" -> <directory>/DejaVuSans.ttf), and their glyph
// atlases per pixel size. The fonts ship with the game (the Fonts folder of its assets, with their
// licence) and are never looked for in the system's font folders, so every installation draws the
// same letters. A font that cannot be loaded is reported once and replaced by the fixed-width
// stand-in.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace brisal {

class Font;
class GlyphAtlas;

class FontLibrary {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans";
    static constexpr const char* kDefaultBoldFont = "DejaVuSans-Bold";

    // The font folder inside an asset folder.
    static std::string DirectoryIn(const std::string& assetDir);

    explicit FontLibrary(std::string directory);
    ~FontLibrary();

    void SetDirectory(std::string directory);
    const std::string& directory() const { return directory_; }

    const std::shared_ptr<const Font>& Get(std::string_view name);
    GlyphAtlas& Atlas(std::string_view fontName, int pixelSize);

private:
    std::string directory_;
    std::map<std::string, std::shared_ptr<const Font>, std::less<>> fonts_;
    std::map<std::pair<std::string, int>, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace brisal
