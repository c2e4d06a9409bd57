#include "services/Analytics.h"

#include "platform/engine/Log.h"

namespace brisal {
namespace {
void Event(std::string_view text) { Log::Info("Event: {}", text); }
}  // namespace

void Analytics::OnEnteredScreen(const std::string& screenName, const std::string&, const std::string&) {
    Event("OnEnteredScreen: " + screenName);
}
void Analytics::OnGameStart(const std::string&, int, const std::vector<ChallengesManager::ChallengeStatus>&) {
    Event("GameStart");
}
void Analytics::OnReceivedCoins(int, const std::string&) { Event("OnReceivedCoins"); }
void Analytics::OnCollectedCoins(int, const std::string&) { Event("OnCollectedCoins"); }
void Analytics::OnSpentCoins(int, const std::string&) { Event("OnSpentCoins"); }
void Analytics::OnShipMaxUpgrade(const std::string& ship) { Event("OnShipMaxUpgrade: " + ship); }
void Analytics::OnRankUp(int) { Event("OnRankUp"); }
void Analytics::OnAnimalRescued(const std::string& animal) { Event("OnAnimalRescued: " + animal); }

}  // namespace brisal
