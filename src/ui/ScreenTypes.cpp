/*
 * Gathers the registration of the screen components into one call. RegisterScreenTypes runs each
 * component's own register function in turn and keeps no state itself; what a component exposes is
 * set where that component is implemented.
 */
#include "ui/ScreenTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "ui/BombSelector.h"
#include "ui/CoinPanelUI.h"
#include "ui/GamesServiceUI.h"
#include "ui/GenericPopupUI.h"
#include "ui/GraphicsSettingsUI.h"
#include "ui/GunIconSelector.h"
#include "ui/HangarUI.h"
#include "ui/LevelUI.h"
#include "ui/MainMenuUI.h"
#include "ui/MenuPlayButton.h"
#include "ui/MissileSelector.h"
#include "ui/PauseMenuUI.h"
#include "ui/PostGameUI.h"
#include "ui/PreGameUI.h"
#include "ui/PurchaseButtonUI.h"
#include "ui/RateApp.h"
#include "ui/RewardVideoUI.h"
#include "ui/SceneLinkButton.h"
#include "ui/SettingsControlsSection.h"
#include "ui/SettingsKeysSection.h"
#include "ui/SettingsUI.h"
#include "ui/SettingsVolumeSection.h"
#include "ui/ShipsUI.h"
#include "ui/SwitchImageUI.h"
#include "ui/UpgradeItemUI.h"

namespace brisal {

// A new screen component needs its register call added here, or this function leaves it unknown to
// the registry.
void RegisterScreenTypes() {
    RegisterRewardVideoType();
    RegisterGamesServiceType();
    RegisterRateAppType();
    RegisterMenuPlayButtonType();
    // SwitchImageUI is registered in place, not through a function of its own. The strings are the
    // names the registry is given, separate from the C++ identifiers: renaming a member does not
    // rename its field, and a new member needs its own Field line.
    TypeRegistry::Get()
        .Component<SwitchImageUI>("SwitchImageUI")
        .Field("m_xSprites", &SwitchImageUI::m_xSprites)
        .Field("m_xImage", &SwitchImageUI::m_xImage);
    RegisterGenericPopupType();
    RegisterSettingsType();
    RegisterSettingsVolumeSectionType();
    RegisterSettingsControlsSectionType();
    RegisterGraphicsSettingsType();
    RegisterSettingsKeysSectionType();
    RegisterMainMenuType();
    RegisterLevelUITypes();
    RegisterCoinPanelUIType();
    RegisterGunIconSelectorType();
    RegisterMissileSelectorType();
    RegisterBombSelectorType();
    RegisterPauseMenuUIType();
    RegisterPurchaseButtonType();
    RegisterUpgradeItemType();
    RegisterHangarUIType();
    RegisterPreGameUIType();
    RegisterShipsUIType();
    RegisterSceneLinkButtonType();
    RegisterPostGameUIType();
}

}  // namespace brisal
