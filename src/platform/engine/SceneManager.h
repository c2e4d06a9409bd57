#pragma once
// Scenes: named object sets loaded from assets/Scenes/<Name>.json, either replacing every loaded
// scene (objects kept across loads survive) or added on top. Loads asked for during a frame happen
// at its end; background loads parse off the main thread and can hold activation back.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Signal.h"

namespace brisal {

class Engine;
class ReadContext;
class Object;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<Object*> GetRootObjects() const;
    int rootCount() const { return static_cast<int>(GetRootObjects().size()); }
    // The scene file's "settings" member (lighting, fog, ...), read by the systems that use it.
    const nlohmann::json& settings() const { return settings_; }

private:
    friend class SceneManager;
    std::string name_;
    bool loaded_ = false;
    nlohmann::json settings_ = nlohmann::json::object();
};

// Progress of a background scene load or unload; routines can co_await it.
class SceneOperation {
public:
    bool IsDone() const { return done_; }
    // 0.9 once the scene is read and waiting for activation, 1 when done.
    float progress() const { return progress_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    bool unload_ = false;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    bool done_ = false;
    float progress_ = 0;
    std::shared_ptr<class ResourceRequest> parse_;  // the background parse
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene at the end of the frame; false if no such scene is loaded.
    bool UnloadScene(std::string_view name);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(std::string_view name) const;
    // The scene of objects kept across loads; not counted among the loaded scenes.
    Scene* KeptScene() const { return kept_.get(); }
    Scene* DefaultSceneForNewObjects();

    Signal<Scene&, LoadSceneMode> sceneLoaded;
    // Old and new; the old one is null when it was unloaded by a replacing load.
    Signal<Scene*, Scene*> activeSceneChanged;
    Signal<Scene&> sceneUnloaded;

    // Engine-internal.
    void ProcessPendingLoads();
    void PollBackgroundLoads();

private:
    void LoadNow(const std::string& name, LoadSceneMode mode, const nlohmann::json* parsed);
    void UnloadNow(Scene& scene);
    void DestroySceneObjects(Scene& scene);
    void ReportEmptyScene(ReadContext& ctx, bool empty);
    std::string SceneResource(std::string_view name) const { return "Scenes/" + std::string(name); }

    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    bool replacing_ = false;
    bool firstSceneLoaded_ = false;
    std::vector<std::shared_ptr<SceneOperation>> queue_;
};

}  // namespace brisal
