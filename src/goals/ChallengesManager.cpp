#include "goals/ChallengesManager.h"

#include "shared/SingleInstance.h"

namespace brisal {

ChallengesManager* ChallengesManager::instance() {
    return SingleInstance<ChallengesManager>::Get();
}

void ChallengesManager::OnCreate() {
    SingleInstance<ChallengesManager>::Claim(*this);
}

void ChallengesManager::nextTrackingChallenges() {}

std::vector<ChallengesManager::ChallengeStatus> ChallengesManager::GetActiveChallengesStatus() {
    return {};
}

}  // namespace brisal
