#pragma once
// The level scene's start (the component on "Main": instantiates the active level's generator) and
// the static ways into a run from the menus: entering the level scene, the quick launch, and the
// pre-load that warms the resource cache for the first run while the player is in the menus.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"

namespace brisal {

class StartGame : public Component {
public:
    static constexpr const char* kDefaultLevel = "generator_0";
    static constexpr const char* kLevelScene = "Main";

    // Whether a level id names a generator the assets hold. Ids are plain names: anything else
    // (a path, an empty id) is not a level.
    static bool IsKnownLevel(const std::string& levelID);
    // The level itself when known; otherwise kDefaultLevel, with one log line naming where the
    // unknown id came from (a level removed or renamed since it was saved, a hand-edited save).
    static std::string KnownLevelOrDefault(const std::string& levelID, const char* from);

    // The level whose generator template is pre-loaded.
    static const std::string& QuickLaunchLevelID() { return _quickLaunchLevelID; }
    // The pending pre-load of that template, or null.
    static const std::shared_ptr<ResourceRequest>& GeneratorTemplateAsync() {
        return _generatorTemplateAsync;
    }

    static void PreemptiveLoadGamePrerequisites();
    static void EnterGame(const std::string& from, const std::string& reason);
    // An empty levelID quick-launches the pre-loaded level.
    static void QuickLaunchLevel(const std::string& levelID = {}, const std::string& from = "QuickStart");

    void OnCreate() override;

private:
    static Routine LoadAssetsAsync();
    static Routine LoadBulletResourcesAsync();
    static Routine TransitionToLevel(std::string generatorName, std::string from);
    // The component that runs the pre-load and the quick launch: one whose object survives scene
    // changes (the legacy ship-record service's).
    static Component* RoutineHost();
    static void ResetStaticsAtTeardown();
    static void EmptyThePoolWhenTheLevelIsLeft();

    static inline std::string _quickLaunchLevelID;
    static inline std::shared_ptr<ResourceRequest> _generatorTemplateAsync;
    static inline int _levelExitSubscription = 0;
};

}  // namespace brisal
