#pragma once
// Analytics reports: one static operation per thing the game reports. Each writes "Event: " and a
// short text to the log; the analytics service stand-in receives nothing yet (the services module
// connects it). Only the reports the game makes so far are here.

#include <string>
#include <vector>

#include "goals/ChallengesManager.h"

namespace brisal {

class Analytics {
public:
    static void OnEnteredScreen(const std::string& screenName, const std::string& from, const std::string& reason);
    static void OnGameStart(const std::string& level, int rank,
                            const std::vector<ChallengesManager::ChallengeStatus>& challenges);
    static void OnReceivedCoins(int quantity, const std::string& reason);
    // Coins picked up during a run, with who released them.
    static void OnCollectedCoins(int quantity, const std::string& origin);
    static void OnSpentCoins(int quantity, const std::string& purchase);
    static void OnShipMaxUpgrade(const std::string& ship);
    static void OnRankUp(int rank);
    static void OnAnimalRescued(const std::string& animal);
};

}  // namespace brisal
