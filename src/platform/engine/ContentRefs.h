#pragma once
// Field types that point at other content: a template or data asset by resource path, or an object
// (or one of its components) inside the same template or scene by a path of names.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/JsonCodec.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Transform;
struct Template;

// A template named by resource path, loaded on first use.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    bool IsSet() const { return !path_.empty(); }
    explicit operator bool() const { return IsSet(); }
    bool operator==(const TemplateRef& o) const { return path_ == o.path_; }
    std::shared_ptr<const Template> Load() const;

    // Where the object pool notes which of its per-template pools this names, so a spawn through
    // this ref skips the look-up by path. Stamped with the pool's generation: a slot left by a
    // pool since emptied or replaced never matches.
    struct PoolSlot {
        const void* pool = nullptr;
        std::uint64_t generation = 0;
    };
    PoolSlot& poolSlot() const { return poolSlot_; }

private:
    std::string path_;
    mutable PoolSlot poolSlot_;
};

// A data asset of a registered record type, named by resource path, loaded on first use.
template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    bool IsSet() const { return !path_.empty(); }
    std::shared_ptr<T> Get() const;

private:
    std::string path_;
};

// An object of the template or scene being built, named by a path of names from its root
// ("" is the root itself, "Body/Gun" a descendant). Resolved once the whole tree exists.
class ObjectRefBase {
public:
    virtual ~ObjectRefBase() = default;
    const std::string& path() const { return path_; }
    void SetPath(std::string p) { path_ = std::move(p); }
    virtual void Resolve(Object* target) = 0;

private:
    std::string path_;
};

class ObjectRef : public ObjectRefBase {
public:
    Object* Get() const { return target_.Get(); }
    Object* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Set(Object* o) { target_ = Ref<Object>(o); }
    void Resolve(Object* target) override { target_ = Ref<Object>(target); }

private:
    Ref<Object> target_;
};

// The first component of type T on the named object.
template <typename T>
class ComponentRef : public ObjectRefBase {
public:
    T* Get() const { return target_.Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Set(T* c) { target_ = Ref<T>(c); }
    void Resolve(Object* target) override { target_ = Ref<T>(target ? target->GetComponent<T>() : nullptr); }

private:
    Ref<T> target_;
};

template <>
struct JsonCodec<TemplateRef> {
    static void Read(const nlohmann::json& j, TemplateRef& out, ReadContext& ctx) {
        if (j.is_null())
            out = TemplateRef();
        else if (j.is_string())
            out = TemplateRef(j.get<std::string>());
        else
            ctx.Expected("a template resource path", j);
    }
    static nlohmann::json Write(const TemplateRef& v) { return v.path(); }
};

template <typename T>
struct JsonCodec<AssetRef<T>> {
    static void Read(const nlohmann::json& j, AssetRef<T>& out, ReadContext& ctx) {
        if (j.is_null())
            out = AssetRef<T>();
        else if (j.is_string())
            out = AssetRef<T>(j.get<std::string>());
        else
            ctx.Expected("an asset resource path", j);
    }
    static nlohmann::json Write(const AssetRef<T>& v) { return v.path(); }
};

template <typename R>
struct ObjectRefCodec {
    static void Read(const nlohmann::json& j, R& out, ReadContext& ctx) {
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.Expected("a path of object names", j);
        out.SetPath(j.get<std::string>());
        ctx.AddObjectRef(&out);
    }
    static nlohmann::json Write(const R& v) { return v.path(); }
};
template <>
struct JsonCodec<ObjectRef> : ObjectRefCodec<ObjectRef> {};
template <typename T>
struct JsonCodec<ComponentRef<T>> : ObjectRefCodec<ComponentRef<T>> {};

// Instantiates a template at a world position and rotation under an optional parent. Null (after
// an error in the log) when the template cannot be loaded.
Object* Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                    Transform* parent = nullptr);
Object* Instantiate(std::string_view resourcePath, const Vec3& position, const Quat& rotation,
                    Transform* parent = nullptr);
// An already loaded template (kept by its caller, as the pool does), at a world position and
// rotation where given, else as authored.
Object* Instantiate(const Template& templ, const Vec3* position, const Quat* rotation, Transform* parent);
// Keeps the placement authored in the template, relative to the parent.
Object* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
Object* Instantiate(std::string_view resourcePath, Transform* parent = nullptr);
// A copy of a live object tree (its registered component fields), placed like a template.
Object* Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                    Transform* parent = nullptr);

// A template's instance built a slice at a time and left unplaced: none of its hooks run and it
// takes no part in frames until Place puts it in the world, where it comes alive at once, the same
// tree Instantiate makes. What a level makes ahead of need (its chunks) is built this way, so no
// one frame pays for a whole tree. A tree that is never placed is destroyed with its builder.
class StagedInstance {
public:
    StagedInstance();
    explicit StagedInstance(std::shared_ptr<const Template> templ);
    ~StagedInstance();
    StagedInstance(StagedInstance&&) noexcept;
    StagedInstance& operator=(StagedInstance&&) noexcept;

    // Builds up to maxObjects more objects (object descriptions, counting any left out after an
    // error) and says how many.
    int Build(int maxObjects);
    bool complete() const;
    // The tree cannot be completed (its root is not an object, or it was destroyed meanwhile).
    bool failed() const;
    bool empty() const { return impl_ == nullptr; }
    const std::string& path() const;
    // Places the complete tree at a world position and rotation under parent and runs its life
    // cycle, leaving the builder empty; null (nothing placed) when it is not complete, or when the
    // template may not be made there.
    Object* Place(const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
    // Destroys an unplaced tree and empties the builder.
    void Discard();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// False (after one error per template) when an instance of the template may not be made under
// parent: it would sit inside an instance of itself, so each copy would make another without end
// (a coin ring whose pickups are the ring), or templates already nest too deep there. Instantiate
// checks it; anything that places parked instances (the pool) checks it too.
bool MayInstantiateUnder(std::string_view templatePath, const Transform* parent);
// The same for a path from InternTemplatePath, which spares hashing the path on every call.
bool MayInstantiateUnder(const std::string* internedPath, const Transform* parent);
// The one copy of a template path that sourceTemplate() answers for its instances.
const std::string* InternTemplatePath(std::string_view templatePath);

// Builds an object tree from a template node (used for templates and scenes). The tree is not
// placed: the caller positions it, then calls Engine::Place to run the life cycle.
Object* BuildObjectTree(const nlohmann::json& node, ReadContext& ctx, Transform* parent);
// Resolves the object references gathered while building, relative to root (or, for scenes,
// to the scene's root objects when root is null).
void ResolveObjectRefs(ReadContext& ctx, Object* root, const std::vector<Object*>& sceneRoots = {});
// The template description of a live object tree.
nlohmann::json DescribeObjectTree(const Object& object);

}  // namespace brisal

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace brisal {
template <typename T>
std::shared_ptr<T> AssetRef<T>::Get() const {
    return IsSet() ? Engine::Get().resources().LoadAsset<T>(path_) : nullptr;
}
}  // namespace brisal
