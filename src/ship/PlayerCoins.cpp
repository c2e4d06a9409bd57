// The coins the ship carries through a run: collected one (or two with the multiplier) at a
// time, doubled by the post-game reward, banked at the end of the run.

#include <limits>

#include "persistence/PlayerStats.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"
#include "services/Analytics.h"
#include "ship/Player.h"

namespace brisal {

void Player::AddCarriedCoins(int coins, const std::string& origin) {
    if (coins <= 0) {
        Log::Warning("Player: {} carried coins from {} ignored", coins, origin);
        return;
    }
    // A run never comes near it, but a carried count must not wrap round to a debt.
    m_iCarriedCoins = SaturatingAdd(m_iCarriedCoins, coins);
    if (PlayerStats* stats = PlayerStats::instance()) stats->data.totalCoins.Add(coins);
    Analytics::OnCollectedCoins(coins, origin);
}

void Player::RemoveCarriedCoins(int coins) {
    if (coins <= 0) return;
    m_iCarriedCoins = coins >= m_iCarriedCoins ? 0 : m_iCarriedCoins - coins;
}

void Player::DoubleCarriedCoins() {
    m_iCarriedCoins = SaturatingMultiply(m_iCarriedCoins, 2);
}

}  // namespace brisal
