#pragma once
// The boot scene's component: creates every long-lived service once, starts warming the resource
// cache for the first run and moves on to the main menu.

#include <string>

#include "platform/engine/Component.h"
#include "services/AdvertisingManager.h"

namespace brisal {

class Object;

class Bootstrap : public Component {
public:
    static constexpr const char* kDependenciesName = "Game Dependencies";

    // Creates every missing service in a fixed order; any number of calls is safe.
    static void LoadSingletonDependencies();
    // Instantiates the template at path, names the instance after the template and keeps it
    // across scene loads. Null (after an error) when the template cannot be loaded.
    static Object* InstanceTemplate(const std::string& path);
    // A level to quick-launch once the boot is done (the command line's --level); empty for none.
    static void SetLaunchLevel(const std::string& level);

    void OnCreate() override;

private:
    static Object* FindOrCreateDependencies();
    static AdLedger AdvertLedger();
    static inline std::string launchLevel_;
};

}  // namespace brisal
