/*
 * Shows the active ship's title and starts one run from a PLAY press. OnCreate brings up the
 * services, and OnStart then fills in the title and connects PLAY to OnPlayButtonClicked. The
 * level is worked out by NextLevel at the moment of the press, not at start, so it follows the
 * save data as it is then. Both static helpers fall back to a fixed answer when the save data is
 * not initialised.
 */
#include "ui/HangarStandInUI.h"

#include <cctype>

#include "core/Bootstrap.h"
#include "core/StartGame.h"
#include "persistence/SaveDataManager.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

// "Ship12" -> "SHIP 12": capitals, with a space where the number starts.
std::string Title(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // The character functions need a value in the unsigned char range; a plain negative char
        // passed to them is undefined behaviour.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isdigit(c) && !std::isdigit(static_cast<unsigned char>(name[i - 1]))) out += ' ';
        out += static_cast<char>(std::toupper(c));
    }
    return out;
}

}  // namespace

std::string HangarStandInUI::ActiveShipTitle() {
    if (!SaveDataManager::Initialised()) return "SHIP";
    const auto ship = SaveDataManager::GetActiveShipData();
    const std::string name = ship ? ship->m_xData().ShipName() : std::string();
    // The cut to 32 characters comes before Title, so the spaces Title adds can make the result
    // slightly longer.
    return name.empty() ? "SHIP" : Title(name.substr(0, 32));
}

std::string HangarStandInUI::NextLevel() {
    const std::string last =
        SaveDataManager::Initialised() ? SaveDataManager::LastPlayedLevelID() : std::string();
    if (last.empty()) return StartGame::kDefaultLevel;
    return StartGame::KnownLevelOrDefault(last, "The last level played");
}

// Like the main menu, the hangar may be the first screen (a development start): the services it
// reads are made when missing.
void HangarStandInUI::OnCreate() {
    Bootstrap::LoadSingletonDependencies();
}

void HangarStandInUI::OnStart() {
    if (Text* text = m_xShipNameText.Get()) text->SetText(ActiveShipTitle());
    if (Button* play = m_xPlayButton.Get())
        _playId = play->onClick.Connect([this] { OnPlayButtonClicked(); });
}

void HangarStandInUI::OnPlayButtonClicked() {
    if (_launched) return;
    _launched = true;
    if (Button* play = m_xPlayButton.Get()) play->SetInteractable(false);
    const std::string level = NextLevel();
    Log::Info("Hangar: playing {}", level);
    StartGame::QuickLaunchLevel(level, "Hangar");
}

void HangarStandInUI::OnDestroy() {
    // A _playId of zero means OnStart connected nothing, so there is nothing to disconnect. The
    // handler captures this and must not outlive the component.
    if (Button* play = m_xPlayButton.Get(); play && _playId) play->onClick.Disconnect(_playId);
}

void RegisterHangarStandInType() {
    TypeRegistry::Get()
        .Component<HangarStandInUI>("HangarStandInUI")
        .Field("m_xShipNameText", &HangarStandInUI::m_xShipNameText)
        .Field("m_xPlayButton", &HangarStandInUI::m_xPlayButton)
        .Method("OnPlayButtonClicked", &HangarStandInUI::OnPlayButtonClicked);
}

}  // namespace brisal
