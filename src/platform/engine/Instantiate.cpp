#include <deque>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_set>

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

// What one template or scene file may build, so a mistake costs a log line rather than a frozen
// game. Shipped content stays far below: two dozen children, five components, thirty objects.
constexpr size_t kMaxChildren = 256;
constexpr size_t kMaxComponents = 64;
constexpr int kMaxObjectsPerFile = 4096;
// Templates inside templates (a level's segment's chunk's coin ring's coin): five deep in the game.
constexpr int kMaxTemplateNesting = 32;

struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Template paths, interned so that every object can name its template with one pointer.
const std::string* Intern(std::string_view path) {
    static std::unordered_set<std::string, PathHash, std::equal_to<>> paths;
    auto it = paths.find(path);
    if (it == paths.end()) it = paths.emplace(path).first;
    return &*it;
}

// Templates whose instance is being built or placed right now, outermost first (the start-up
// hooks of an instance may instantiate more), with the parent each instance will be put under
// once it is built.
struct Building {
    const std::string* path;
    const Transform* parent;
};
std::vector<Building>& BuildStack() {
    static std::vector<Building> stack;
    return stack;
}

class BuildingTemplate {
public:
    BuildingTemplate(const std::string* path, const Transform* parent) {
        BuildStack().push_back({path, parent});
    }
    ~BuildingTemplate() { BuildStack().pop_back(); }
    BuildingTemplate(const BuildingTemplate&) = delete;
    BuildingTemplate& operator=(const BuildingTemplate&) = delete;
};

// Why an instance of the template may not be made under parent: it would sit inside an instance
// of itself (or be made by its own start-up), so each copy would make another without end; or
// templates already nest too deep there. Empty when it may.
std::string WhyNotUnder(const std::string* path, const Transform* parent) {
    int nesting = static_cast<int>(BuildStack().size());
    // Up from parent, then on from where the tree being built will be put.
    const Transform* rest = BuildStack().empty() ? nullptr : BuildStack().back().parent;
    for (const Transform* from : {parent, rest}) {
        for (const Transform* t = from; t; t = t->parent()) {
            const Object& o = t->object();
            if (o.sourceTemplate() == path)
                return fmt::format(
                    "it would be made inside an instance of itself (\"{}\"), and so on without end",
                    o.name());
            if (o.sourceTemplate()) ++nesting;
        }
    }
    for (const Building& building : BuildStack())
        if (building.path == path)
            return "it is being made already, and making it makes it again without end";
    if (nesting >= kMaxTemplateNesting)
        return fmt::format("templates nest more than {} deep here", kMaxTemplateNesting);
    return {};
}

void ReadLayer(const json& j, Object& o, ReadContext& ctx) {
    if (j.is_number_integer()) {
        o.SetLayer(j.get<int>());
    } else if (j.is_string()) {
        const int layer = Layers::NameToLayer(j.get<std::string>());
        if (layer < 0)
            ctx.Error("unknown layer \"" + j.get<std::string>() + "\"");
        else
            o.SetLayer(layer);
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

struct Expanded {
    const json* node = nullptr;           // what to build from: the node itself or its merge
    const std::string* source = nullptr;  // the template the node is an instance of
    bool skip = false;                    // the template may not be made here
};

// Whether an instance of source may be made under parent; logs the first refusal of this node.
bool MayNestUnder(const std::string* source, const std::string& path, ReadContext& ctx,
                  const Transform* parent) {
    const std::string why = WhyNotUnder(source, parent);
    if (why.empty()) return true;
    if (Engine::Get().resources().FirstReport("nested " + ctx.file() + ctx.Pointer()))
        ctx.Error("template \"" + path + "\" is left out: " + why);
    return false;
}

// A merge this node already has in its template's cache, made from the content as it is now.
const Template::NestedMerge* CachedMerge(const json& node, const Template* owner) {
    if (!owner) return nullptr;
    auto it = owner->nestedMerges.find(&node);
    if (it == owner->nestedMerges.end() || it->second.generation != Engine::Get().resources().generation())
        return nullptr;
    return &it->second;
}

// A child naming "template" is an instance of that template with the child's members on top. The
// merge is made once and kept in the owner template's cache (or in `merged` for nodes outside any
// template, such as a scene's); any other node is built from as it stands, uncopied.
Expanded ExpandNested(const json& node, ReadContext& ctx, const Transform* parent, json& merged,
                      const Template* owner) {
    if (!node.contains("template")) return {&node};
    auto scope = ctx.Enter("template");
    if (const Template::NestedMerge* hit = CachedMerge(node, owner)) {
        const std::string* source = Intern(hit->source->path);
        if (!MayNestUnder(source, hit->source->path, ctx, parent)) return {nullptr, nullptr, true};
        return {&hit->merged, source};
    }
    merged = node;
    merged.erase("template");
    if (!node["template"].is_string()) {
        ctx.Expected("a template resource path", node["template"]);
        return {&merged};
    }
    const std::string path = node["template"].get<std::string>();
    auto templ = Engine::Get().resources().LoadTemplate(path);
    if (!templ) {
        ctx.Error("template \"" + path + "\" could not be loaded");
        return {&merged};
    }
    const std::string* source = Intern(templ->path);
    if (!MayNestUnder(source, path, ctx, parent)) return {nullptr, nullptr, true};
    merged = MergeTemplate(templ->root, merged);
    if (!owner) return {&merged, source};
    Template::NestedMerge& entry = owner->nestedMerges[&node];
    entry = {std::move(merged), std::move(templ), Engine::Get().resources().generation()};
    return {&entry.merged, source};
}

// One object built from its description, its children still to come.
struct BuiltNode {
    Object* object = nullptr;
    const json* children = nullptr;        // the node's children, when it has a list of them
    const Template* childOwner = nullptr;  // the template whose tree (or merge cache) holds them
};

// How many of a list of children are built: all, up to the limit an object may have.
size_t ChildrenToBuild(const json& kids, ReadContext& ctx) {
    const size_t count = std::min(kids.size(), kMaxChildren);
    if (count < kids.size())
        ctx.Warning(
            fmt::format("{} children, more than the {} an object may have; only the first {} are built",
                        kids.size(), kMaxChildren, kMaxChildren));
    return count;
}

void BuildComponents(const json& list, Object& o, ReadContext& ctx) {
    const size_t count = std::min(list.size(), kMaxComponents);
    if (count < list.size())
        ctx.Warning(
            fmt::format("{} components, more than the {} an object may have; only the first {} are added",
                        list.size(), kMaxComponents, kMaxComponents));
    for (size_t i = 0; i < count; ++i) {
        auto scope = ctx.Enter(i);
        BuildComponent(list[i], o, ctx);
    }
}

// Builds one object description under parent, with its components but not its children; source
// names the template the node is the root of, if any; owner is the template whose tree (or merge
// cache) holds the node. `merged` holds a merge made for this node alone, and must outlive the
// node's children.
BuiltNode BuildOne(const json& rawNode, ReadContext& ctx, Transform* parent, const std::string* source,
                   const Template* owner, json& merged) {
    if (!rawNode.is_object()) {
        ctx.Expected("an object description", rawNode);
        return {};
    }
    const Expanded expanded = ExpandNested(rawNode, ctx, parent, merged, owner);
    if (expanded.skip) return {};
    // Children of a merge made just for this instance are not owned by any template's tree.
    const Template* childOwner = expanded.node == &merged ? nullptr : owner;
    if (++ctx.objectsBuilt > kMaxObjectsPerFile) {
        if (ctx.objectsBuilt == kMaxObjectsPerFile + 1)
            ctx.Warning(
                fmt::format("more than {} objects in one file; the rest are not built", kMaxObjectsPerFile));
        return {};
    }
    const json& node = *expanded.node;
    std::string name = "Object";
    if (auto it = node.find("name"); it != node.end()) {
        auto scope = ctx.Enter("name");
        JsonCodec<std::string>::Read(*it, name, ctx);
    }
    Engine& engine = Engine::Get();
    Object* o = engine.CreateUnplacedObject(std::move(name));
    o->SetSourceTemplateInternal(expanded.source ? expanded.source : source);
    if (parent) o->transform().SetParent(parent, false);
    Transform& t = o->transform();
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        auto scope = ctx.Enter(key);
        const json& v = it.value();
        if (key == "name" || key.starts_with("//")) {
            // read above; comments are for the reader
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
            if (v.is_number()) {
                float uniform = s.x;
                JsonCodec<float>::Read(v, uniform, ctx);
                s = Vec3(uniform);
            } else {
                JsonCodec<Vec3>::Read(v, s, ctx);
            }
            t.SetLocalScale(s);
        } else if (key == "components") {
            if (v.is_array())
                BuildComponents(v, *o, ctx);
            else
                ctx.Expected("an array of components", v);
        } else if (key == "children") {
            if (!v.is_array()) ctx.Expected("an array of objects", v);
        } else {
            ctx.Error("unknown object member \"" + key + "\"");
        }
    }
    BuiltNode built{o, nullptr, childOwner};
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array()) built.children = &*kids;
    return built;
}

// Builds one object description and, after its own components (so parents come first in every
// update pass), its children, depth first.
Object* BuildNode(const json& rawNode, ReadContext& ctx, Transform* parent, const std::string* source,
                  const Template* owner) {
    json merged;  // null (nothing allocated) unless the node names a nested template
    const BuiltNode built = BuildOne(rawNode, ctx, parent, source, owner, merged);
    if (built.children) {
        auto scope = ctx.Enter("children");
        const size_t count = ChildrenToBuild(*built.children, ctx);
        for (size_t i = 0; i < count; ++i) {
            auto child = ctx.Enter(i);
            BuildNode((*built.children)[i], ctx, &built.object->transform(), nullptr, built.childOwner);
        }
    }
    return built.object;
}

}  // namespace

Object* BuildObjectTree(const json& rawNode, ReadContext& ctx, Transform* parent) {
    return BuildNode(rawNode, ctx, parent, nullptr, nullptr);
}

const std::string* InternTemplatePath(std::string_view templatePath) {
    return Intern(templatePath);
}

bool MayInstantiateUnder(std::string_view templatePath, const Transform* parent) {
    return MayInstantiateUnder(Intern(templatePath), parent);
}

bool MayInstantiateUnder(const std::string* path, const Transform* parent) {
    const std::string why = WhyNotUnder(path, parent);
    if (why.empty()) return true;
    if (Engine::Get().resources().FirstReport("instance " + *path))
        Log::Error("Instantiate: template \"{}\" is left out: {}", *path, why);
    return false;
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
                Transform* t = slash == std::string::npos ? &r->transform()
                                                          : r->transform().Find(path.substr(slash + 1));
                if (t) target = &t->object();
                if (target) break;
            }
        }
        if (!target && !path.empty()) ctx.Error("object reference \"" + path + "\" names no object here");
        ref->Resolve(target);
    }
}

namespace {
// Puts a built tree in its place and runs its life cycle. The caller holds the template's entry on
// the build stack, so what the tree's start-up hooks instantiate sees where it is made.
void PlaceBuilt(Object& root, ReadContext& ctx, const Vec3* position, const Quat* rotation,
                Transform* parent) {
    ResolveObjectRefs(ctx, &root);
    if (parent) root.transform().SetParent(parent, position == nullptr);
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);
    if (!parent) root.SetSceneInternal(Engine::Get().scenes().DefaultSceneForNewObjects());
    Engine::Get().Place(root);
}

Object* InstantiateAs(const Template& templ, const std::string* source, const Vec3* position,
                      const Quat* rotation, Transform* parent) {
    if (source && !MayInstantiateUnder(*source, parent)) return nullptr;
    const BuildingTemplate building(source, parent);
    ReadContext ctx(templ.path + ".json");
    Object* root = BuildNode(templ.root, ctx, nullptr, source, &templ);
    if (!root) return nullptr;
    PlaceBuilt(*root, ctx, position, rotation, parent);
    return root;
}
}  // namespace

// ---- an instance built over several frames -----------------------------------------------------

struct StagedInstance::Impl {
    // An object still to build, with the location in the file its errors name.
    struct Pending {
        const json* node;
        Ref<Object> parent;  // null for the root
        const Template* owner;
        std::vector<std::string> where;
    };

    explicit Impl(std::shared_ptr<const Template> t)
        : templ(std::move(t)), source(Intern(templ->path)), ctx(templ->path + ".json") {
        pending.push_back({&templ->root, {}, templ.get(), {}});
    }

    // Builds the next object; false when the tree cannot be completed.
    bool BuildNext() {
        Pending next = std::move(pending.back());
        pending.pop_back();
        Object* parent = next.parent.Get();
        const bool isRoot = !next.parent && !root;
        if (!isRoot && (!parent || !root)) return false;  // something destroyed the tree meanwhile
        ctx.SetParts(std::move(next.where));
        json& merged = merges.emplace_back();
        const BuiltNode built = BuildOne(*next.node, ctx, isRoot ? nullptr : &parent->transform(),
                                         isRoot ? source : nullptr, next.owner, merged);
        if (merged.is_null()) merges.pop_back();
        if (isRoot) {
            if (!built.object) return false;
            root = Ref<Object>(built.object);
        }
        if (!built.object || !built.children) return true;
        // Pushed last child first, so the tree is built in the order Instantiate builds it.
        auto scope = ctx.Enter("children");
        const Ref<Object> builtRef(built.object);
        for (size_t i = ChildrenToBuild(*built.children, ctx); i-- > 0;) {
            auto child = ctx.Enter(i);
            pending.push_back({&(*built.children)[i], builtRef, built.childOwner, ctx.parts()});
        }
        return true;
    }

    std::shared_ptr<const Template> templ;
    const std::string* source;
    ReadContext ctx;
    Ref<Object> root;
    std::vector<Pending> pending;  // the next one to build last
    std::deque<json> merges;       // merges made for this instance alone; its children point into them
    bool failed = false;
};

StagedInstance::StagedInstance() = default;

StagedInstance::StagedInstance(std::shared_ptr<const Template> templ) {
    if (templ) impl_ = std::make_unique<Impl>(std::move(templ));
}

StagedInstance::~StagedInstance() {
    Discard();
}

StagedInstance::StagedInstance(StagedInstance&&) noexcept = default;

StagedInstance& StagedInstance::operator=(StagedInstance&& other) noexcept {
    if (this != &other) {
        Discard();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

int StagedInstance::Build(int maxObjects) {
    if (!impl_ || impl_->failed) return 0;
    Impl& s = *impl_;
    const BuildingTemplate building(s.source, nullptr);
    int built = 0;
    while (built < maxObjects && !s.pending.empty()) {
        ++built;
        if (!s.BuildNext()) {
            s.failed = true;
            s.pending.clear();
            break;
        }
    }
    return built;
}

bool StagedInstance::complete() const {
    return impl_ && !impl_->failed && impl_->pending.empty() && impl_->root;
}

bool StagedInstance::failed() const {
    return impl_ && (impl_->failed || (impl_->pending.empty() && !impl_->root));
}

const std::string& StagedInstance::path() const {
    static const std::string none;
    return impl_ ? impl_->templ->path : none;
}

Object* StagedInstance::Place(const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!complete()) return nullptr;
    std::unique_ptr<Impl> s = std::move(impl_);
    Object* root = s->root.Get();
    if (!MayInstantiateUnder(*s->source, parent)) {
        Destroy(root);
        return nullptr;
    }
    Engine::Get().RegisterTreeAgain(*root);
    const BuildingTemplate building(s->source, parent);
    PlaceBuilt(*root, s->ctx, &position, &rotation, parent);
    return root;
}

void StagedInstance::Discard() {
    if (!impl_) return;
    if (Object* root = impl_->root.Get()) Destroy(root);
    impl_.reset();
}

Object* Instantiate(const Template& templ, const Vec3* position, const Quat* rotation, Transform* parent) {
    return InstantiateAs(templ, Intern(templ.path), position, rotation, parent);
}

namespace {
Object* InstantiatePath(std::string_view path, const Vec3* position, const Quat* rotation,
                        Transform* parent) {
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

Object* Instantiate(std::string_view path, Transform* parent) {
    return InstantiatePath(path, nullptr, nullptr, parent);
}

json DescribeObjectTree(const Object& o) {
    json node = json::object();
    node["name"] = o.name();
    node["tag"] = o.tag();
    node["layer"] = o.layer();
    node["active"] = o.activeSelf();
    const Transform& t = o.transform();
    node["position"] = JsonCodec<Vec3>::Write(t.localPosition());
    node["rotation"] =
        json::array({t.localRotation().x, t.localRotation().y, t.localRotation().z, t.localRotation().w});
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
    // A copy of a template's instance is one more instance of that template.
    Template copy{"copy of " + original.name(), DescribeObjectTree(original)};
    return InstantiateAs(copy, original.sourceTemplate(), &position, &rotation, parent);
}

}  // namespace brisal
