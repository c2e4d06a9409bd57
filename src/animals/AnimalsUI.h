#pragma once
// The animals screen, the Ark (scene "Animals"), opened on top of the hangar and the pre-game
// screen: one level's species at a time as models turning on a stage that a camera of its own
// draws into a picture on the screen. Rescued species run under their name; those not rescued yet
// stand idle as dark silhouettes titled "Animal not rescued". Left and right flip through the
// species, the level buttons switch world, and the level's count of rescued species shows.
//
// Each species is a full model, so only a window of templates and instances around the selected
// one is kept (ModelCacheSize); the rest are loaded as the player moves and released behind.
// Closing hands the screen below its content back.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animals/AnimalData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace brisal {

struct Template;

class AnimalsUI : public Component {
public:
    static constexpr const char* kSceneName = "Animals";
    static constexpr const char* kScreenName = "Brisal";
    static constexpr const char* kLockedTitle = "Animal not rescued";

    ComponentRef<RawImage> _animalImage;
    ObjectRef _animal;  // the stage holder: the shown model is its only child
    ComponentRef<Text> _animalTitle;
    ComponentRef<Button> _leftSelectButton, _rightSelectButton, _backButton;
    ComponentRef<Light> _animalLight;
    ComponentRef<Camera> _animalCamera;
    std::string _animalLockedMaterial = "Materials/AnimalLocked";
    ObjectRef _buttonTray;  // level buttons, each named after its level id
    ComponentRef<Text> _levelName, _levelStats;
    std::string _stageTexture = "ArkStage";
    float _turnDegreesPerSecond = 30;
    Color _selectedLevelColour{0.95f, 0.68f, 0.12f, 1.f};
    Color _levelColour{0.24f, 0.35f, 0.5f, 1.f};

    // Whether this build has the screen; the buttons that open it are hidden otherwise.
    static bool ScreenAvailable();
    // Loads the screen on top of the current one and reports the screen change.
    static bool EnterBrisal(const std::string& from);
    // How many species' models stay loaded either side of the one shown. Fixed for now; the
    // quality controller sizes it later.
    static int ModelCacheSize();
    // The quality controller, a higher folder, answers how many models the screen may keep;
    // without an answer (tests, before start-up) it keeps 3.
    static void SetModelCacheSizeSource(std::function<int()> source);
    static std::string LevelTitle(const std::string& levelID);

    void OnLevelButtonPressed(Object* button);
    void OnAnimalChangeButtonClicked(int direction);
    void OnBackButtonClicked();

    const std::string& selectedLevel() const { return _selectedLevel; }
    int selectedAnimalIndex() const { return _selectedAnimalIndex; }
    const std::vector<AnimalRuntimeDatum>& animals() const { return _animals; }
    // The instance on the stage, if any.
    Object* ShownInstance() const;
    int LoadedTemplateCount() const { return static_cast<int>(_animalTemplates.size()); }
    // The inclusive index range kept for a window of n around s among count species.
    static std::pair<int, int> CachedRange(int s, int n, int count);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void FetchAnimalsForLevel();
    void LoadCachedAnimalTemplatesImmediately();
    void InstanceCachedAnimals();
    void UpdateButtons();
    void UpdateLevel();
    void UpdateAnimal();
    void ManageAnimals();
    void InstanceAnimal(int index);
    void UpdateCamera();
    void ClearCurrentAnimal();
    Transform* CacheParent();
    void ShowAnimalInstance();
    void SetAnimalMaterialsLocked(Object& instance);
    void LoadAnimalTemplate(const std::string& path);
    void UnloadTemplateAndInstance(const std::string& templatePath);
    void ClearAllAnimalInstances();
    void Bind(Button* button, std::function<void()> fn);
    bool Rescued(const AnimalRuntimeDatum& animal) const;

    Color _cachedAmbientColour{0, 0, 0, 0};
    bool _ambientCached = false;
    std::string _selectedLevel = "generator_0";
    int _selectedAnimalIndex = 0;
    std::vector<AnimalRuntimeDatum> _animals;
    std::map<std::string, Ref<Object>> _animalInstances;  // by template path
    std::map<std::string, std::shared_ptr<const Template>> _animalTemplates;
    std::map<std::string, Vec3> _templateScales;  // each template's own scale, kept while hidden
    int _numCachedAnimalInstances = 3;
    int _numCachedAnimalTemplates = 3;
    bool _showNextFrame = false;  // the stage shows the selection one frame after it changed
    bool _closing = false;
    float _sinceManaged = 0;
    float _turn = 0;
    std::vector<std::pair<Ref<Button>, int>> _connections;
};

void RegisterAnimalsUIType();

}  // namespace brisal
