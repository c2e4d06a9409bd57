/*
 * Queues scene loads and unloads and carries them out later, in request order, when
 * ProcessPendingLoads is called. A load reads the scene's JSON, unloads the old scenes if it
 * replaces them, builds the new object trees, links their references, picks the active scene and
 * only then places the objects. Unloading destroys a scene's objects before the scene leaves the
 * loaded list. Listeners hear of each stage through the signals, and they may queue further work
 * while it runs.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace brisal {

using nlohmann::json;

// Scans the engine's objects afresh on each call and returns a separate list, so a caller may
// destroy objects while walking it. Without a current engine the list is empty.
std::vector<Object*> Scene::GetRootObjects() const {
    std::vector<Object*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (const auto& o : e->objects())
        if (!o->parent() && o->scene() == this && !o->IsBeingDestroyed()) out.push_back(o.get());
    return out;
}

// The kept scene counts as loaded but stays out of loaded_, so a replacing load never unloads it
// and lookups by name or index don't find it.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), kept_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    kept_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

Scene* SceneManager::GetSceneAt(int index) const {
    return index >= 0 && index < sceneCount() ? loaded_[index].get() : nullptr;
}

// Names need not be unique, as an additive load can repeat one; the earliest loaded match wins,
// also when unloading by name.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Makes an "Untitled" scene when none is active, without raising activeSceneChanged.
Scene* SceneManager::DefaultSceneForNewObjects() {
    if (!active_) {
        loaded_.push_back(std::make_unique<Scene>("Untitled"));
        loaded_.back()->loaded_ = true;
        active_ = loaded_.back().get();
    }
    return active_;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene == kept_.get()) return false;
    if (scene == active_) return true;
    Scene* old = active_;
    active_ = scene;
    activeSceneChanged.Raise(old, scene);
    return true;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->name_ = std::string(name);
    op->mode_ = mode;
    queue_.push_back(op);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->name_ = std::string(name);
    op->mode_ = mode;
    op->parse_ = engine_.resources().LoadTemplateAsync(SceneResource(name));
    queue_.push_back(op);
    return op;
}

bool SceneManager::UnloadScene(std::string_view name) {
    return UnloadSceneAsync(name) != nullptr;
}

// The name is checked here and again when the request is processed, since an earlier request in
// the queue may have unloaded the scene by then.
std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (!GetSceneByName(name)) {
        Log::Warning("UnloadScene: scene \"{}\" is not loaded", name);
        return nullptr;
    }
    auto op = std::make_shared<SceneOperation>();
    op->name_ = std::string(name);
    op->unload_ = true;
    queue_.push_back(op);
    return op;
}

void SceneManager::PollBackgroundLoads() {
    for (auto& op : queue_)
        if (!op->unload_ && op->parse_ && op->parse_->IsDone() && op->progress_ < 0.9f) op->progress_ = 0.9f;
}

void SceneManager::ProcessPendingLoads() {
    // In order; a background load waiting for its parse or its activation holds back those after it.
    while (!queue_.empty()) {
        // Holds its own reference, because listeners may queue more requests and reallocate
        // queue_. Those go to the back, so the front is still this one when erased, and they are
        // handled in this same call.
        std::shared_ptr<SceneOperation> op = queue_.front();
        if (op->unload_) {
            if (Scene* s = GetSceneByName(op->name_)) UnloadNow(*s);
        } else {
            if (op->parse_ && !op->parse_->IsDone()) return;
            if (op->parse_) op->progress_ = 0.9f;
            if (!op->allowSceneActivation) return;
            LoadNow(op->name_, op->mode_, nullptr);
        }
        // Done means dealt with, not succeeded: a load whose file could not be read ends here too.
        op->progress_ = 1;
        op->done_ = true;
        queue_.erase(queue_.begin());
    }
}

void SceneManager::DestroySceneObjects(Scene& scene) {
    for (Object* root : scene.GetRootObjects()) engine_.Destroy(root);
    engine_.ProcessDestroys();
}

// The scene must be in loaded_, as the search result is used unchecked.
void SceneManager::UnloadNow(Scene& scene) {
    DestroySceneObjects(scene);
    scene.loaded_ = false;
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& p) { return p.get() == &scene; });
    // Keeps the scene alive past the erase, for the listeners and the active-scene check below.
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded_.erase(it);
    sceneUnloaded.Raise(*owned);
    if (active_ == owned.get()) {
        active_ = nullptr;
        // LoadNow picks the successor itself; promoting another old scene would only name one
        // about to be unloaded.
        if (replacing_) return;
        if (!loaded_.empty())
            SetActiveScene(loaded_.front().get());
        else
            activeSceneChanged.Raise(owned.get(), nullptr);
    }
}

// A load whose file can't be read never gets here, so the next one still counts as the first.
void SceneManager::ReportEmptyScene(ReadContext& ctx, bool empty) {
    const bool first = !firstSceneLoaded_;
    firstSceneLoaded_ = true;
    if (!empty) return;
    auto scope = ctx.Enter("objects");
    // The first scene is the only thing that can start the game: built empty, nothing ever runs.
    if (first)
        ctx.Error("the first scene builds no objects, so nothing will run");
    else
        ctx.Warning("the scene builds no objects");
}

void SceneManager::LoadNow(const std::string& name, LoadSceneMode mode, const json*) {
    // Read before anything is unloaded, so a missing or malformed file leaves the current scenes
    // as they were.
    auto parsed = engine_.resources().LoadJson(SceneResource(name));
    if (!parsed) {
        Log::Error("LoadScene: scene \"{}\" could not be loaded", name);
        return;
    }
    const std::string file = SceneResource(name) + ".json";
    ReadContext ctx(file);
    Scene* previousActive = active_;
    if (mode == LoadSceneMode::Single) {
        // The old scenes go quietly: listeners hear one change, from the old scene to the new one.
        replacing_ = true;
        while (!loaded_.empty()) UnloadNow(*loaded_.back());
        replacing_ = false;
    }
    loaded_.push_back(std::make_unique<Scene>(name));
    Scene* scene = loaded_.back().get();
    scene->loaded_ = true;

    std::vector<Object*> roots;
    if (!parsed->is_object()) {
        ctx.Expected("an object with \"objects\"", *parsed);
    } else {
        // Members come in key order, not file order, so "objects" is built before "settings" is
        // read.
        for (auto it = parsed->begin(); it != parsed->end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "settings") {
                if (it->is_object())
                    scene->settings_ = *it;
                else
                    ctx.Expected("an object", *it);
            } else if (it.key() == "objects") {
                if (!it->is_array()) {
                    ctx.Expected("an array of objects", *it);
                    continue;
                }
                for (size_t i = 0; i < it->size(); ++i) {
                    auto s2 = ctx.Enter(i);
                    // An entry that yields no object is skipped and the rest still build.
                    if (Object* o = BuildObjectTree((*it)[i], ctx, nullptr)) {
                        o->SetSceneInternal(scene);
                        roots.push_back(o);
                    }
                }
            } else if (it.key() != "name" && !it.key().starts_with("//")) {
                ctx.Error("unknown scene member \"" + it.key() + "\"");
            }
        }
    }
    // Waits until every root exists, so the first object can refer to the last.
    ResolveObjectRefs(ctx, nullptr, roots);
    ReportEmptyScene(ctx, roots.empty());
    if (mode == LoadSceneMode::Single || !active_) {
        active_ = scene;
        // After a replacing load the old scene is gone, so listeners get null for it.
        activeSceneChanged.Raise(mode == LoadSceneMode::Single ? nullptr : previousActive, scene);
    }
    // Placed last, with references resolved, settings stored and the active scene chosen.
    for (Object* o : roots) engine_.Place(*o);
    sceneLoaded.Raise(*scene, mode);
}

}  // namespace brisal
