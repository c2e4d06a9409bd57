#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

using nlohmann::json;

std::shared_ptr<const Template> TemplateRef::Load() const {
    return IsSet() ? Engine::Get().resources().LoadTemplate(path_) : nullptr;
}

namespace {

void ReadLayer(const json& j, Object& o, ReadContext& ctx) {
    if (j.is_number_integer()) {
        o.SetLayer(j.get<int>());
    } else if (j.is_string()) {
        const int layer = Layers::NameToLayer(j.get<std::string>());
        if (layer < 0) ctx.Error("unknown layer \"" + j.get<std::string>() + "\"");
        else o.SetLayer(layer);
    } else {
        ctx.Expected("a layer name", j);
    }
}

void BuildComponent(const json& entry, Object& o, ReadContext& ctx) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        return ctx.Error("expected a component: an object with a \"type\" string");
    const std::string type = entry["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info || !info->createComponent) {
        auto scope = ctx.Enter("type");
        return ctx.Error("unknown component type \"" + type + "\"");
    }
    std::unique_ptr<Component> c = info->createComponent();
    TypeRegistry::Get().ReadFields(*info, info->fromComponent(c.get()), entry, ctx, {"type", "enabled"});
    if (entry.contains("enabled")) {
        auto scope = ctx.Enter("enabled");
        bool enabled = true;
        JsonCodec<bool>::Read(entry["enabled"], enabled, ctx);
        c->SetEnabled(enabled);
    }
    o.Attach(std::move(c));
}

// A child naming "template" is an instance of that template with the child's members on top: the
// merge is made in `merged` and returned. Any other node is built from as it stands, uncopied.
const json& ExpandNested(const json& node, ReadContext& ctx, json& merged) {
    if (!node.contains("template")) return node;
    if (!node["template"].is_string()) {
        auto scope = ctx.Enter("template");
        ctx.Expected("a template resource path", node["template"]);
        merged = node;
        merged.erase("template");
        return merged;
    }
    auto templ = Engine::Get().resources().LoadTemplate(node["template"].get<std::string>());
    json over = node;
    over.erase("template");
    if (!templ) {
        auto scope = ctx.Enter("template");
        ctx.Error("template \"" + node["template"].get<std::string>() + "\" could not be loaded");
        merged = std::move(over);
        return merged;
    }
    merged = MergeTemplate(templ->root, over);
    return merged;
}

}  // namespace

Object* BuildObjectTree(const json& rawNode, ReadContext& ctx, Transform* parent) {
    if (!rawNode.is_object()) {
        ctx.Expected("an object description", rawNode);
        return nullptr;
    }
    json merged;  // null (nothing allocated) unless the node names a nested template
    const json& node = ExpandNested(rawNode, ctx, merged);
    Engine& engine = Engine::Get();
    Object* o = engine.CreateUnplacedObject(node.value("name", std::string("Object")));
    if (parent) o->transform().SetParent(parent, false);
    Transform& t = o->transform();
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        auto scope = ctx.Enter(key);
        const json& v = it.value();
        if (key == "name" || key.starts_with("//")) {
            if (key == "name" && !v.is_string()) ctx.Expected("a string", v);
        } else if (key == "tag") {
            std::string tag = o->tag();
            JsonCodec<std::string>::Read(v, tag, ctx);
            o->SetTag(tag);
        } else if (key == "layer") {
            ReadLayer(v, *o, ctx);
        } else if (key == "active") {
            bool active = true;
            JsonCodec<bool>::Read(v, active, ctx);
            o->SetActive(active);
        } else if (key == "position") {
            Vec3 p = t.localPosition();
            JsonCodec<Vec3>::Read(v, p, ctx);
            t.SetLocalPosition(p);
        } else if (key == "rotation") {
            Quat q = t.localRotation();
            JsonCodec<Quat>::Read(v, q, ctx);
            t.SetLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s = t.localScale();
            if (v.is_number()) s = Vec3(v.get<float>());
            else JsonCodec<Vec3>::Read(v, s, ctx);
            t.SetLocalScale(s);
        } else if (key == "components") {
            if (!v.is_array()) {
                ctx.Expected("an array of components", v);
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                auto s2 = ctx.Enter(i);
                BuildComponent(v[i], *o, ctx);
            }
        } else if (key == "children") {
            if (!v.is_array()) ctx.Expected("an array of objects", v);
        } else {
            ctx.Error("unknown object member \"" + key + "\"");
        }
    }
    // Children after the object's own components, so parents come first in every update pass.
    if (node.contains("children") && node["children"].is_array()) {
        auto scope = ctx.Enter("children");
        const json& kids = node["children"];
        for (size_t i = 0; i < kids.size(); ++i) {
            auto s2 = ctx.Enter(i);
            BuildObjectTree(kids[i], ctx, &t);
        }
    }
    return o;
}

void ResolveObjectRefs(ReadContext& ctx, Object* root, const std::vector<Object*>& sceneRoots) {
    for (ObjectRefBase* ref : ctx.TakeObjectRefs()) {
        const std::string& path = ref->path();
        Object* target = nullptr;
        if (root) {
            Transform* t = root->transform().Find(path);
            target = t ? &t->object() : nullptr;
        } else {
            const size_t slash = path.find('/');
            const std::string head = path.substr(0, slash);
            for (Object* r : sceneRoots) {
                if (r->name() != head) continue;
                Transform* t = slash == std::string::npos ? &r->transform() : r->transform().Find(path.substr(slash + 1));
                if (t) target = &t->object();
                if (target) break;
            }
        }
        if (!target && !path.empty()) ctx.Error("object reference \"" + path + "\" names no object here");
        ref->Resolve(target);
    }
}

Object* Instantiate(const Template& templ, const Vec3* position, const Quat* rotation, Transform* parent) {
    ReadContext ctx(templ.path + ".json");
    Object* root = BuildObjectTree(templ.root, ctx, nullptr);
    if (!root) return nullptr;
    ResolveObjectRefs(ctx, root);
    if (parent) root->transform().SetParent(parent, position == nullptr);
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    if (!parent) root->SetSceneInternal(Engine::Get().scenes().DefaultSceneForNewObjects());
    Engine::Get().Place(*root);
    return root;
}

namespace {
Object* InstantiatePath(std::string_view path, const Vec3* position, const Quat* rotation, Transform* parent) {
    auto templ = Engine::Get().resources().LoadTemplate(path);
    if (!templ) {
        Log::Warning("Instantiate: template \"{}\" could not be loaded", path);
        return nullptr;
    }
    return Instantiate(*templ, position, rotation, parent);
}
}  // namespace

Object* Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!templ.IsSet()) {
        Log::Error("Instantiate: no template given");
        return nullptr;
    }
    return InstantiatePath(templ.path(), &position, &rotation, parent);
}

Object* Instantiate(std::string_view path, const Vec3& position, const Quat& rotation, Transform* parent) {
    return InstantiatePath(path, &position, &rotation, parent);
}

Object* Instantiate(const TemplateRef& templ, Transform* parent) {
    if (!templ.IsSet()) {
        Log::Error("Instantiate: no template given");
        return nullptr;
    }
    return InstantiatePath(templ.path(), nullptr, nullptr, parent);
}

Object* Instantiate(std::string_view path, Transform* parent) { return InstantiatePath(path, nullptr, nullptr, parent); }

json DescribeObjectTree(const Object& o) {
    json node = json::object();
    node["name"] = o.name();
    node["tag"] = o.tag();
    node["layer"] = o.layer();
    node["active"] = o.activeSelf();
    const Transform& t = o.transform();
    node["position"] = JsonCodec<Vec3>::Write(t.localPosition());
    node["rotation"] = json::array({t.localRotation().x, t.localRotation().y, t.localRotation().z, t.localRotation().w});
    node["scale"] = JsonCodec<Vec3>::Write(t.localScale());
    json comps = json::array();
    for (const auto& c : o.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || c->IsBeingDestroyed()) continue;
        json entry = TypeRegistry::Get().WriteFields(*info, info->fromComponent(c.get()));
        entry["type"] = info->name;
        entry["enabled"] = c->enabled();
        comps.push_back(std::move(entry));
    }
    node["components"] = std::move(comps);
    json children = json::array();
    for (Transform* child : t.children()) children.push_back(DescribeObjectTree(child->object()));
    node["children"] = std::move(children);
    return node;
}

Object* Instantiate(const Object& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    Template copy{"copy of " + original.name(), DescribeObjectTree(original)};
    return Instantiate(copy, &position, &rotation, parent);
}

}  // namespace brisal
