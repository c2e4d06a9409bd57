#pragma once
// An object in a scene: a name, tag and layer, an active flag, a transform in the hierarchy and a
// list of components. Objects are owned by the engine; game code holds them through Ref<Object>.
// Creating, activating and destroying follow the life cycle written down in LIFECYCLE.md.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace brisal {

class Component;
class Scene;
struct StepCalls;
template <typename T>
std::unique_ptr<T> MakeComponent();
template <typename T>
const StepCalls* StepCallsOf();
class Engine;

class Object : public Tracked {
public:
    Object(Engine& engine, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const;
    Scene* scene() const;

    // True from the moment Destroy is asked until the object is gone at the end of the frame.
    bool IsBeingDestroyed() const { return destroyRequested_; }

    template <typename T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(MakeComponent<T>(), StepCallsOf<T>()));
    }
    // Adds a component by its registered type name; null (and an error) if the type is unknown.
    Component* AddComponent(std::string_view typeName);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first. Inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponentInChildren<T>([&](T& t) { out.push_back(&t); }, includeInactive);
        return out;
    }
    // The same without building a list, for what runs every frame. The visit must not add or
    // remove components or children.
    template <typename T, typename Visit>
    void ForEachComponentInChildren(Visit&& visit, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(c.get())) visit(*t);
        for (Transform* c : transform_.children())
            c->object().ForEachComponentInChildren<T>(visit, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Engine& engine() const { return engine_; }

    // Calls the method registered under this name on every component of this object that has one.
    void SendMessage(std::string_view method);

    // The resource path of the template this object is the root of an instance of (built by
    // Instantiate or as a nested "template" child); null for anything else. Interned: equal paths
    // are the same pointer for the life of the process.
    const std::string* sourceTemplate() const { return sourceTemplate_; }

    // Engine-internal hooks.
    void OnParentChanged();
    void SetSourceTemplateInternal(const std::string* path) { sourceTemplate_ = path; }
    void SetSceneInternal(Scene* scene) { scene_ = scene; }
    // The object pool's record of this instance (an index into its own table), or -1.
    int poolSlotInternal() const { return poolSlot_; }
    void SetPoolSlotInternal(int slot) { poolSlot_ = slot; }
    // calls: how the passes call the component's per-step hooks, when its exact type is known
    // here (otherwise its registered type's, or the virtual table).
    Component* Attach(std::unique_ptr<Component> component, const StepCalls* calls = nullptr);

private:
    friend class Engine;
    friend class SceneManager;
    static bool IsLive(const Component* c);
    void RefreshActiveInHierarchy();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object is placed and activated
    bool destroyRequested_ = false;
    bool placed_ = false;  // the engine has run its first activation pass
    int poolSlot_ = -1;
    Scene* scene_ = nullptr;  // for root objects; children use their root's
    const std::string* sourceTemplate_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace brisal
