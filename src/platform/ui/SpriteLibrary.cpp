/*
 * Turns a name into a resource path, reads the JSON there into a sprite and shares the result from
 * a cache. Failures travel as null pointers, leaving the caller to draw Placeholder instead.
 */
#include "platform/ui/SpriteLibrary.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

std::shared_ptr<const UiSprite> SpriteLibrary::Get(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto sprite = Load(std::string(name));
    // Null is stored as well, so a failed name is neither read nor reported again until Clear.
    cache_.emplace(std::string(name), sprite);
    return sprite;
}

std::shared_ptr<const UiSprite> SpriteLibrary::Load(const std::string& name) const {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    Resources& res = engine->resources();
    const std::string path = PathFor(name, res);
    if (!res.Exists(path)) {
        Log::Error("UI sprite \"{}\" not found ({}): drawn as a placeholder", name, res.FileFor(path));
        return nullptr;
    }
    auto json = res.LoadJson(path);
    if (!json) return nullptr;  // the resource cache has said why
    auto sprite = std::make_shared<UiSprite>();
    ReadContext ctx(res.FileFor(path));
    if (!json->is_object()) {
        ctx.Expected("an object with \"shapes\"", *json);
        return nullptr;
    }
    ReadRecord(*json, *sprite, ctx);
    return sprite;
}

std::string SpriteLibrary::PathFor(std::string_view name, const Resources& resources) {
    std::string inFolder = kFolder + std::string(name);
    // The sprite folder wins when both places hold the name. A name without a slash stays in the
    // folder even if missing, so the error reports that path.
    if (name.find('/') == std::string_view::npos || resources.Exists(inFolder)) return inFolder;
    return std::string(name);
}

const UiSprite& SpriteLibrary::Placeholder() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const UiSprite placeholder = [] {
        UiSprite s;
        SpriteShape back;
        back.color = Color(1.f, 0.f, 1.f, 1.f);
        SpriteShape mark;
        mark.type = ShapeType::Polygon;
        mark.sides = 4;
        mark.color = Color(0.2f, 0.f, 0.2f, 1.f);
        mark.box = Vec4(0.25f, 0.25f, 0.75f, 0.75f);
        s.shapes = {back, mark};
        return s;
    }();
    return placeholder;
}

}  // namespace brisal
