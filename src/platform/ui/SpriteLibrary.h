#pragma once
// Vector sprites by name: "Coin" is the resource assets/UI/Sprites/Coin.json, "Weapons/gun_L1"
// assets/UI/Sprites/Weapons/gun_L1.json; a name with a slash that is not under UI/Sprites/ is a
// resource path of its own. Each sprite is read once; a missing or broken one is one error,
// after which its images draw the placeholder (magenta with a dark diamond), so the gap shows.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/UiSprite.h"

namespace brisal {

class Resources;

class SpriteLibrary {
public:
    static constexpr const char* kFolder = "UI/Sprites/";

    // Null when the sprite cannot be had (reported the first time).
    std::shared_ptr<const UiSprite> Get(std::string_view name);
    static const UiSprite& Placeholder();
    // The resource path a sprite name reads (see above).
    static std::string PathFor(std::string_view name, const Resources& resources);
    void Clear() { cache_.clear(); }

private:
    std::shared_ptr<const UiSprite> Load(const std::string& name) const;
    // Looked up by a view, so an image asking for its sprite every frame builds no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const UiSprite>, NameHash, std::equal_to<>> cache_;
};

}  // namespace brisal
