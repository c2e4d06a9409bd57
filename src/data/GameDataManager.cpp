#include "data/GameDataManager.h"

#include <set>

#include "core/SingleInstance.h"
#include "platform/engine/Log.h"

namespace brisal {

bool GameDataManager::Instanced() { return SingleInstance<GameDataManager>::Exists(); }
GameDataManager* GameDataManager::Get() { return SingleInstance<GameDataManager>::Get(); }

std::shared_ptr<const PlayerRankData> GameDataManager::GetPlayerRankData() {
    GameDataManager* m = Get();
    return m ? m->rankData_ : nullptr;
}

std::shared_ptr<const ShipDataList> GameDataManager::GetShipDataList() {
    GameDataManager* m = Get();
    if (!m || !m->shipData_) return nullptr;
    auto view = std::make_shared<ShipDataList>();
    for (const ShipData2& ship : m->shipData_->m_xShipData)
        if (ship._enabled) view->m_xShipData.push_back(ship);
    return view;
}

void GameDataManager::OnCreate() {
    if (!SingleInstance<GameDataManager>::Claim(*this)) return;
    if (!m_xShipDataList.IsSet()) Log::Error("GameDataManager: no ship catalogue (m_xShipDataList) is set");
    if (!m_xPlayerRankData.IsSet()) Log::Error("GameDataManager: no rank table (m_xPlayerRankData) is set");
    shipData_ = m_xShipDataList.Get();
    rankData_ = m_xPlayerRankData.Get();
    if (shipData_) CheckCatalogue();
}

void GameDataManager::SetShipDataList(std::shared_ptr<ShipDataList> list) {
    shipData_ = std::move(list);
    if (shipData_) CheckCatalogue();
}

void GameDataManager::CheckCatalogue() const {
    const std::string where = m_xShipDataList.IsSet() ? m_xShipDataList.path() + ".json" : "ship catalogue";
    std::set<std::string> ids;
    int enabled = 0;
    for (const ShipData2& ship : shipData_->m_xShipData) {
        if (!ids.insert(ship.m_id).second)
            Log::Error("{}: two ships share the id \"{}\"; only the first is used", where, ship.m_id);
        if (!ship._enabled) continue;
        ++enabled;
        ship.ReportEmptyStatLists(where);
    }
    if (enabled == 0) Log::Error("{}: the catalogue has no enabled ship", where);
}

}  // namespace brisal
