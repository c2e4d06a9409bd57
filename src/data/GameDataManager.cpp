#include "data/GameDataManager.h"

#include "data/ShipCatalogueCheck.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "shared/SingleInstance.h"

namespace brisal {

bool GameDataManager::Instanced() {
    return SingleInstance<GameDataManager>::Exists();
}
GameDataManager* GameDataManager::Get() {
    return SingleInstance<GameDataManager>::Get();
}

std::shared_ptr<const PlayerRankData> GameDataManager::GetPlayerRankData() {
    GameDataManager* m = Get();
    return m ? m->rankData_ : nullptr;
}

std::shared_ptr<const ShipDataList> GameDataManager::GetShipDataList() {
    GameDataManager* m = Get();
    if (!m || !m->shipData_) return nullptr;
    // Ships are copied into a new list on each call, so a view does not follow later changes. Its
    // positions are not catalogue positions: with the second of three ships disabled, the third is
    // at index 1.
    auto view = std::make_shared<ShipDataList>();
    for (const ShipData2& ship : m->shipData_->m_xShipData)
        if (ship._enabled) view->m_xShipData.push_back(ship);
    return view;
}

void GameDataManager::OnCreate() {
    if (!SingleInstance<GameDataManager>::Claim(*this)) return;
    // Data handed over before creation (tests, content tools) stands unless an asset is named.
    if (m_xShipDataList.IsSet()) {
        shipData_ = m_xShipDataList.Get();
        CheckLoadedCatalogue();
    } else if (!shipData_) {
        Log::Error("GameDataManager: no ship catalogue (m_xShipDataList) is set");
    }
    if (m_xPlayerRankData.IsSet()) {
        rankData_ = m_xPlayerRankData.Get();
        if (rankData_ && rankData_->ReportContentErrors(m_xPlayerRankData.path() + ".json") > 0)
            RefuseRankTable();
    } else if (!rankData_) {
        Log::Error("GameDataManager: no rank table (m_xPlayerRankData) is set");
    }
}

void GameDataManager::SetShipDataList(std::shared_ptr<ShipDataList> list) {
    shipData_ = std::move(list);
    // A catalogue set by hand has no source file, so the check gets null in place of the JSON.
    if (shipData_) CheckShipCatalogue(*shipData_, "ship catalogue", nullptr);
}

void GameDataManager::SetPlayerRankData(std::shared_ptr<PlayerRankData> ranks) {
    rankData_ = std::move(ranks);
    if (rankData_ && rankData_->ReportContentErrors("rank table") > 0) RefuseRankTable();
}

// Without a table no rank is gained and none is taken away: the saved rank and stars stay as they
// are until a sound table comes with the next version of the content.
void GameDataManager::RefuseRankTable() {
    Log::Error("GameDataManager: the rank table is refused; ranks stand still until it is mended");
    rankData_.reset();
}

void GameDataManager::CheckLoadedCatalogue() {
    if (!shipData_) return;
    const std::string& path = m_xShipDataList.path();
    // The parsed file is cached by the asset load; a missing or broken file leaves no ships and
    // has already been reported, so it is not read again.
    Resources& resources = Engine::Get().resources();
    std::shared_ptr<const nlohmann::json> source;
    if (!shipData_->m_xShipData.empty() && resources.Exists(path)) source = resources.LoadJson(path);
    // The JSON is passed on only when its root is an object; otherwise the check works from the
    // parsed ships alone.
    CheckShipCatalogue(*shipData_, path + ".json", source && source->is_object() ? source.get() : nullptr);
}

}  // namespace brisal
