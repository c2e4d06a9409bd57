/*
 * Runs the animals screen, an additive scene that shows one species at a time on a turning stage.
 * Choosing a level fetches its species, then templates are loaded and hidden instances made for a
 * window around the selection. Showing a species moves its instance under the holder, and
 * replacing it moves it back to the stage at scale zero. Templates, instances and original scales
 * are kept in maps keyed by template path, so a template must be loaded before its instance can be
 * made. OnUpdate turns the holder, recentres the camera and regularly refreshes the window.
 */
#include "animals/AnimalsUI.h"

#include <algorithm>
#include <set>

#include "animals/AnimalManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiImage.h"
#include "services/Analytics.h"
#include "shared/BackKey.h"
#include "shared/EngineStatics.h"
#include "shared/OverlayHost.h"

namespace brisal {
namespace {

// Time between the ManageAnimals passes made by OnUpdate, measured in unscaled time so that a
// changed game speed does not affect it.
constexpr float kManageSeconds = 0.5f;

template <typename T>
void SetShown(const ComponentRef<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->object().SetActive(shown);
}

void SetText(const ComponentRef<Text>& ref, std::string text) {
    if (Text* t = ref.Get()) t->SetText(std::move(text));
}

}  // namespace

bool AnimalsUI::ScreenAvailable() {
    return true;
}

bool AnimalsUI::EnterBrisal(const std::string& from) {
    SceneManager& scenes = Engine::Get().scenes();
    // Refuses a second copy while the scene is already there; false tells the caller that nothing
    // was opened or reported.
    if (scenes.GetSceneByName(kSceneName)) return false;
    scenes.LoadScene(kSceneName, LoadSceneMode::Additive);
    Analytics::OnEnteredScreen(kScreenName, from, "none");
    return true;
}

namespace {
// A function-local static is built on first use, so a source can be set without depending on the
// order in which global objects are initialised.
std::function<int()>& CacheSizeSource() {
    static std::function<int()> source;
    return source;
}
}  // namespace

void AnimalsUI::SetModelCacheSizeSource(std::function<int()> source) {
    // The reset is registered together with the source, so whatever the function captured is let
    // go at teardown.
    EngineStatics::ResetAtTeardown(&CacheSizeSource(), [] { CacheSizeSource() = nullptr; });
    CacheSizeSource() = std::move(source);
}

int AnimalsUI::ModelCacheSize() {
    // A source that answers 0 or less still gives 1, so the window never shrinks below the
    // selection and a neighbour. Without a source the size is 3.
    return CacheSizeSource() ? std::max(1, CacheSizeSource()()) : 3;
}

std::string AnimalsUI::LevelTitle(const std::string& levelID) {
    if (levelID == "generator_0") return "Level 1 - Woods";
    if (levelID == "generator_1") return "Level 2 - Desert";
    if (levelID == "generator_2") return "Level 3 - Forest";
    if (levelID == "generator_3") return "Level 4 - Alien";
    return {};
}

// Returns the first and last index of the window, both inclusive, so it spans up to n + 1 entries.
// With n = 3 and count = 10, s = 5 gives 4 to 7, s = 0 gives 0 to 3, and s = 8 would reach 10 and
// is moved back to 6 to 9. A short list is covered whole: count = 2 gives 0 to 1. For n of at
// least 1 the selection is always inside. A count of 0 would give a last index of -1, so callers
// return early on an empty list.
std::pair<int, int> AnimalsUI::CachedRange(int s, int n, int count) {
    const int half = std::max(1, n / 2);
    int min = std::max(s - half, 0);
    int max = min + n;
    if (max >= count - 1) {
        max = count - 1;
        min = std::max(0, count - 1 - n);
    }
    return {min, max};
}

void AnimalsUI::OnStart() {
    // The stage has its own light: the ambient light of the screen below would wash out the silhouettes.
    if (Atmosphere* air = const_cast<Atmosphere*>(Atmosphere::Current())) {
        // The colour is kept so OnDestroy can put it back, and the flag tells it whether there was
        // anything to keep.
        _cachedAmbientColour = air->ambient;
        _ambientCached = true;
        air->ambient = Color(0.18f, 0.18f, 0.22f, 1.f);
    }
    // Both windows get the same size here, so each species whose template is held is also due an
    // instance.
    _numCachedAnimalInstances = _numCachedAnimalTemplates = ModelCacheSize();
    Log::Info("Animals quality level {}. Cached Animals: {}/{}", ModelCacheSize(), _numCachedAnimalInstances,
              _numCachedAnimalTemplates);
    // The image and the camera share one texture: what the camera draws of the stage is what the
    // image displays.
    if (RawImage* image = _animalImage.Get()) image->texture = Render().RenderTexture(_stageTexture);
    if (Camera* camera = _animalCamera.Get()) camera->targetTexture = _stageTexture;
    Bind(_leftSelectButton.Get(), [this] { OnAnimalChangeButtonClicked(-1); });
    Bind(_rightSelectButton.Get(), [this] { OnAnimalChangeButtonClicked(+1); });
    Bind(_backButton.Get(), [this] { OnBackButtonClicked(); });
    // The name of each tray child is the level id it selects. The handler holds a reference
    // instead of a raw pointer, and OnLevelButtonPressed ignores a null result.
    if (Object* tray = _buttonTray.Get())
        for (Transform* child : tray->transform().children())
            Bind(child->object().GetComponent<Button>(),
                 [this, ref = Ref<Object>(&child->object())] { OnLevelButtonPressed(ref.Get()); });
    // The order matters: the list decides which templates load, and InstanceAnimal only makes
    // instances from templates already in the map. The three updates then read the finished list
    // and selection.
    FetchAnimalsForLevel();
    LoadCachedAnimalTemplatesImmediately();
    InstanceCachedAnimals();
    UpdateButtons();
    UpdateLevel();
    UpdateAnimal();
}

bool AnimalsUI::Rescued(const AnimalRuntimeDatum& animal) const {
    return SaveDataManager::GetAnimalRescued(animal._id);
}

void AnimalsUI::FetchAnimalsForLevel() {
    // The index goes back to 0 because the old one could lie beyond the end of the new level's
    // list.
    _selectedAnimalIndex = 0;
    const AnimalManager* manager = AnimalManager::Get();
    if (!manager || !manager->_animalData) {
        Log::Error("Animals: no animal catalogue; the Ark shows no species");
        _animals.clear();
        return;
    }
    _animals = manager->_animalData->AnimalDataFromLevel(_selectedLevel);
}

void AnimalsUI::LoadCachedAnimalTemplatesImmediately() {
    if (_animals.empty()) return;
    const auto [min, max] =
        CachedRange(_selectedAnimalIndex, _numCachedAnimalTemplates, int(_animals.size()));
    for (int i = min; i <= max; ++i) LoadAnimalTemplate(_animals[std::size_t(i)]._templatePath);
}

void AnimalsUI::InstanceCachedAnimals() {
    if (_animals.empty()) return;
    const auto [min, max] =
        CachedRange(_selectedAnimalIndex, _numCachedAnimalInstances, int(_animals.size()));
    for (int i = min; i <= max; ++i) InstanceAnimal(i);
}

void AnimalsUI::LoadAnimalTemplate(const std::string& path) {
    // Species that share a model share one entry. A failed load leaves no entry, so each later
    // ManageAnimals pass tries again while the path is in the window.
    if (_animalTemplates.count(path)) return;
    std::shared_ptr<const Template> templ = TemplateRef(path).Load();
    if (!templ) {
        Log::Error("Prefab load failed: {}", path);
        return;
    }
    Log::Info("Prefab load finished: {}", path);
    _animalTemplates.emplace(path, std::move(templ));
}

void AnimalsUI::InstanceAnimal(int index) {
    const AnimalRuntimeDatum& animal = _animals[std::size_t(index)];
    // The entry alone is not enough, as its object may have been destroyed; in that case a new
    // instance is made and replaces the reference.
    if (_animalInstances.count(animal._templatePath) && _animalInstances[animal._templatePath].Get()) return;
    const auto templ = _animalTemplates.find(animal._templatePath);
    if (templ == _animalTemplates.end()) {
        Log::Info("Can't instance animal: No prefab");
        return;
    }
    Log::Info("Instancing animal");
    // Made on the stage (a root of the screen's scene), so the screen's unload takes every instance.
    Object* instance = Instantiate(*templ->second, nullptr, nullptr, CacheParent());
    if (!instance) return;
    // The template's own scale has to be read before the next line sets it to zero to hide the
    // instance. ShowAnimalInstance restores it from this map.
    _templateScales[animal._templatePath] = instance->transform().localScale();
    instance->transform().SetLocalScale(Vec3(0));
    // A rescued species runs, while one still locked idles and gets the locked material below.
    if (Animator* animator = instance->GetComponentInChildren<Animator>())
        animator->Play(Rescued(animal) ? "Run" : "Idle");
    if (!Rescued(animal)) SetAnimalMaterialsLocked(*instance);
    _animalInstances[animal._templatePath] = Ref<Object>(instance);
}

void AnimalsUI::SetAnimalMaterialsLocked(Object& instance) {
    auto asset = Engine::Get().resources().LoadAsset<MaterialAsset>(_animalLockedMaterial);
    if (!asset) {
        Log::Error("Animals: no locked material \"{}\"; a species not rescued shows in its colours",
                   _animalLockedMaterial);
        return;
    }
    // One material is built per instance and shared by its renderers, so the loaded template keeps
    // its own colours for other uses.
    std::shared_ptr<Material> material = asset->Build(_animalLockedMaterial);
    for (MeshRenderer* r : instance.GetComponentsInChildren<MeshRenderer>(true))
        r->SetSharedMaterial(material);
}

void AnimalsUI::UpdateButtons() {
    Object* tray = _buttonTray.Get();
    if (!tray) return;
    for (Transform* child : tray->transform().children())
        if (UiImage* image = child->object().GetComponent<UiImage>())
            image->color = child->object().name() == _selectedLevel ? _selectedLevelColour : _levelColour;
}

void AnimalsUI::UpdateLevel() {
    // A level without a known title leaves the text already on the label.
    if (const std::string title = LevelTitle(_selectedLevel); !title.empty()) SetText(_levelName, title);
    const auto rescued =
        std::count_if(_animals.begin(), _animals.end(), [this](const auto& a) { return Rescued(a); });
    SetText(_levelStats, "Rescued " + std::to_string(rescued) + "/" + std::to_string(_animals.size()));
}

void AnimalsUI::UpdateAnimal() {
    if (_animals.empty()) return;
    const AnimalRuntimeDatum& animal = _animals[std::size_t(_selectedAnimalIndex)];
    Log::Info("Looking at: {}", animal._id);
    SetText(_animalTitle, Rescued(animal) ? animal._name : kLockedTitle);
    // The old model is hidden at once, but the new one is placed by the next OnUpdate. That lets
    // the callers finish ManageAnimals first, which may still have to make the instance.
    ClearCurrentAnimal();
    _showNextFrame = true;
    // The arrows show only where there is a neighbour: with three species, index 0 hides the left
    // one and index 2 the right one.
    SetShown(_leftSelectButton, _selectedAnimalIndex > 0);
    SetShown(_rightSelectButton, _selectedAnimalIndex < int(_animals.size()) - 1);
}

Transform* AnimalsUI::CacheParent() {
    // Hidden instances wait beside the holder rather than under it, so they do not count as shown.
    // Without a holder, or when it has no parent, this component's own transform takes them.
    Object* holder = _animal.Get();
    Transform* stage = holder ? holder->transform().parent() : nullptr;
    return stage ? stage : &transform();
}

Object* AnimalsUI::ShownInstance() const {
    const Object* holder = _animal.Get();
    // The shown model is by convention the holder's first child, so nothing else may be parented
    // there.
    return holder && !holder->transform().children().empty()
               ? &holder->transform().children().front()->object()
               : nullptr;
}

void AnimalsUI::ClearCurrentAnimal() {
    if (Object* shown = ShownInstance()) {
        // Scale zero hides the model without deactivating it, and leaving the holder makes
        // ShownInstance return null until another is placed.
        shown->transform().SetLocalScale(Vec3(0));
        shown->transform().SetParent(CacheParent(), true);
    }
}

void AnimalsUI::ShowAnimalInstance() {
    if (_animals.empty()) return;
    const AnimalRuntimeDatum& animal = _animals[std::size_t(_selectedAnimalIndex)];
    const auto templ = _animalTemplates.find(animal._templatePath);
    if (templ == _animalTemplates.end()) {
        Log::Info("Can't show animal: No prefab");
        return;
    }
    Object* instance =
        _animalInstances.count(animal._templatePath) ? _animalInstances[animal._templatePath].Get() : nullptr;
    if (!instance) {
        Log::Info("Can't show animal: No instance");
        return;
    }
    Object* holder = _animal.Get();
    if (!holder) return;
    ClearCurrentAnimal();
    // The instance takes the holder's space, so its own yaw adds to the turn of the stage: 45
    // degrees on a holder turned by 90 faces 135.
    instance->transform().SetParent(&holder->transform(), false);
    instance->transform().SetLocalPosition(Vec3(0));
    instance->transform().SetLocalEulerAngles(Vec3(0, animal._arkYRotation, 0));
    const auto scale = _templateScales.find(animal._templatePath);
    // The catalogue scale multiplies the template's own instead of replacing it: a template at 2
    // with _arkScale 1.5 is shown at 3.
    instance->transform().SetLocalScale((scale != _templateScales.end() ? scale->second : Vec3(1)) *
                                        animal._arkScale);
    UpdateCamera();
}

// The camera keeps the model's middle in view; a model without renderers leaves it where it is.
void AnimalsUI::UpdateCamera() {
    Object* shown = ShownInstance();
    Camera* camera = _animalCamera.Get();
    if (!shown || !camera) return;
    bool any = false;
    Aabb box;
    for (MeshRenderer* r : shown->GetComponentsInChildren<MeshRenderer>()) {
        const Aabb b = r->bounds();
        // The first box is taken as it is and later ones are merged into it, so the starting value
        // of box never widens the result.
        box = any ? Aabb{glm::min(box.min, b.min), glm::max(box.max, b.max)} : b;
        any = true;
    }
    if (!any) return;
    // Slid along its own view so the model's middle sits in the middle of the picture, at the
    // camera's own depth.
    const Vec3 centre = box.Center();
    const Vec3 at = camera->transform().position();
    const Vec3 forward = camera->transform().forward();
    // The step below divides by this component, so a camera looking sideways or backwards along z
    // is left where it is.
    if (forward.z <= 0.01f) return;
    // Steps back from the centre along the view until z equals the camera's old z. With the centre
    // at (0, 1, 10), the camera at z = 0 and forward (0, -0.6, 0.8), the distance is 12.5 and the
    // new position is (0, 8.5, 0).
    camera->transform().SetPosition(centre - forward * ((centre.z - at.z) / forward.z));
}

void AnimalsUI::OnUpdate() {
    if (_closing) return;
    // The scene count is tested first, so with more than two scenes loaded the back key is not
    // taken here and stays available to others.
    if (Engine::Get().scenes().sceneCount() <= 2 && TakeBackKey()) {
        OnBackButtonClicked();
        return;
    }
    if (_showNextFrame) {
        _showNextFrame = false;
        ShowAnimalInstance();
    }
    if (Object* holder = _animal.Get()) {
        // The remainder keeps the angle below a full turn, so 359 plus 5 becomes 4 and precision
        // does not fade on a screen left open.
        _turn = std::fmod(_turn + _turnDegreesPerSecond * Time::unscaledDeltaTime(), 360.f);
        holder->transform().SetLocalEulerAngles(Vec3(0, _turn, 0));
    }
    // Repeated every frame because the bounds of a turning, animated model keep shifting.
    UpdateCamera();
    _sinceManaged += Time::unscaledDeltaTime();
    if (_sinceManaged >= kManageSeconds) {
        _sinceManaged = 0;
        ManageAnimals();
    }
}

// Keeps the window around the selection loaded and releases what fell out of it.
void AnimalsUI::ManageAnimals() {
    if (_animals.empty()) return;
    const int count = int(_animals.size());
    const auto [tmin, tmax] = CachedRange(_selectedAnimalIndex, _numCachedAnimalTemplates, count);
    const auto [imin, imax] = CachedRange(_selectedAnimalIndex, _numCachedAnimalInstances, count);
    // Whatever lies outside the window goes, a level left behind included.
    std::set<std::string> window;
    // The window is compared by path, so a model that the new level shares with the old one stays
    // loaded.
    for (int i = tmin; i <= tmax; ++i) window.insert(_animals[std::size_t(i)]._templatePath);
    std::vector<std::string> outside;
    // The paths are copied out first because unloading erases from the map this loop walks.
    for (const auto& [path, templ] : _animalTemplates)
        if (!window.count(path)) outside.push_back(path);
    for (const std::string& path : outside) UnloadTemplateAndInstance(path);
    const bool released = !outside.empty();
    // Runs only after the maps have dropped their references, since an asset still held there
    // would not count as unused.
    if (released) Engine::Get().resources().UnloadUnusedAssets();
    for (int i = tmin; i <= tmax; ++i) {
        LoadAnimalTemplate(_animals[std::size_t(i)]._templatePath);
        if (!_animalTemplates.count(_animals[std::size_t(i)]._templatePath)) {
            Log::Error("Failed to load prefab!?");
            continue;
        }
        if (i >= imin && i <= imax) InstanceAnimal(i);
        // Catches a selected model that could not be shown earlier, for example because its
        // template had failed to load. A pending show is left to OnUpdate.
        if (i == _selectedAnimalIndex && !ShownInstance() && !_showNextFrame) ShowAnimalInstance();
    }
}

void AnimalsUI::UnloadTemplateAndInstance(const std::string& path) {
    const auto templ = _animalTemplates.find(path);
    if (templ == _animalTemplates.end()) return;
    if (const auto it = _animalInstances.find(path); it != _animalInstances.end()) {
        if (Object* instance = it->second.Get()) {
            Log::Info("Clearing instance: {}", instance->name());
            Destroy(instance);
        }
        // The path must not be a reference to this map's own key, since it is still read after the
        // entry is gone; ManageAnimals passes copies.
        _animalInstances.erase(it);
    }
    Log::Info("Clearing prefab: {}", path);
    _animalTemplates.erase(templ);
}

void AnimalsUI::ClearAllAnimalInstances() {
    // Moving the shown model out first leaves the holder empty however soon Destroy takes effect.
    // Templates are kept, so models shared with the next level need no reload.
    ClearCurrentAnimal();
    for (auto& [path, instance] : _animalInstances)
        if (Object* o = instance.Get()) Destroy(o);
    _animalInstances.clear();
}

void AnimalsUI::OnAnimalChangeButtonClicked(int direction) {
    if (_animals.empty()) return;
    // Clamping makes a step past either end return the same index, which the next line treats as
    // nothing to do.
    const int next = std::clamp(_selectedAnimalIndex + direction, 0, int(_animals.size()) - 1);
    if (next == _selectedAnimalIndex) return;
    _selectedAnimalIndex = next;
    UpdateAnimal();
    // Moves the window at once instead of waiting for the timed pass, so the instance can exist
    // when the next frame shows it.
    ManageAnimals();
}

void AnimalsUI::OnLevelButtonPressed(Object* button) {
    if (!button || button->name() == _selectedLevel) return;
    _selectedLevel = button->name();
    FetchAnimalsForLevel();
    // Old instances go before new ones are made, because both use the same map. The closing
    // ManageAnimals releases templates that only the previous level needed.
    ClearAllAnimalInstances();
    LoadCachedAnimalTemplatesImmediately();
    InstanceCachedAnimals();
    UpdateButtons();
    UpdateLevel();
    UpdateAnimal();
    ManageAnimals();
}

void AnimalsUI::OnBackButtonClicked() {
    if (_closing) return;
    // Unloading is asynchronous, so the flag blocks a second press and stops OnUpdate while the
    // scene is still around.
    _closing = true;
    Engine::Get().scenes().UnloadSceneAsync(kSceneName);
    OverlayHost::Return();
}

void AnimalsUI::Bind(Button* button, std::function<void()> fn) {
    // The connection id is stored with a reference to its button, so OnDestroy can disconnect the
    // handler and skip buttons already gone.
    if (button) _connections.emplace_back(Ref<Button>(button), button->onClick.Connect(std::move(fn)));
}

void AnimalsUI::OnDestroy() {
    // The handlers capture this, so none may stay connected once the screen is destroyed.
    for (auto& [button, id] : _connections)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    _connections.clear();
    // Restored only if OnStart saved a colour; otherwise an unset value would overwrite the light
    // of the screen below.
    if (_ambientCached)
        if (Atmosphere* air = const_cast<Atmosphere*>(Atmosphere::Current()))
            air->ambient = _cachedAmbientColour;
    _animalTemplates.clear();
}

// Ties the names used for the screen's references and settings to their members, and makes the
// back handler callable by name. Renaming a member leaves the string as it is, so the two can
// differ.
void RegisterAnimalsUIType() {
    TypeRegistry::Get()
        .Component<AnimalsUI>("AnimalsUI")
        .Field("_animalImage", &AnimalsUI::_animalImage)
        .Field("_animal", &AnimalsUI::_animal)
        .Field("_animalTitle", &AnimalsUI::_animalTitle)
        .Field("_leftSelectButton", &AnimalsUI::_leftSelectButton)
        .Field("_rightSelectButton", &AnimalsUI::_rightSelectButton)
        .Field("_backButton", &AnimalsUI::_backButton)
        .Field("_animalLight", &AnimalsUI::_animalLight)
        .Field("_animalCamera", &AnimalsUI::_animalCamera)
        .Field("_animalLockedMaterial", &AnimalsUI::_animalLockedMaterial)
        .Field("_buttonTray", &AnimalsUI::_buttonTray)
        .Field("_levelName", &AnimalsUI::_levelName)
        .Field("_levelStats", &AnimalsUI::_levelStats)
        .Field("_stageTexture", &AnimalsUI::_stageTexture)
        .Field("_turnDegreesPerSecond", &AnimalsUI::_turnDegreesPerSecond)
        .Field("_selectedLevelColour", &AnimalsUI::_selectedLevelColour)
        .Field("_levelColour", &AnimalsUI::_levelColour)
        .Method("OnBackButtonClicked", &AnimalsUI::OnBackButtonClicked);
}

}  // namespace brisal
