#pragma once
// The long-lived holder of the ship catalogue and the rank table (made from the template
// "GameData/GameDataManager" at start-up). Everything else reads the catalogue through
// GetShipDataList, a fresh view that holds only the enabled ships, in catalogue order.

#include <memory>

#include "data/ShipDataList.h"
#include "goals/PlayerRankData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class GameDataManager : public Component {
public:
    AssetRef<PlayerRankData> m_xPlayerRankData;
    AssetRef<ShipDataList> m_xShipDataList;

    static bool Instanced();
    static GameDataManager* Get();
    // Null without an instance.
    static std::shared_ptr<const PlayerRankData> GetPlayerRankData();
    static std::shared_ptr<const ShipDataList> GetShipDataList();

    // Replace the loaded catalogue or rank table (tests and content tools); they are checked like
    // loaded ones. Set before the component is created, they stand unless its fields name assets.
    void SetShipDataList(std::shared_ptr<ShipDataList> list);
    void SetPlayerRankData(std::shared_ptr<PlayerRankData> ranks);

    void OnCreate() override;

private:
    // The content checks of the catalogue read from m_xShipDataList.
    void CheckLoadedCatalogue();
    void RefuseRankTable();

    std::shared_ptr<ShipDataList> shipData_;
    std::shared_ptr<PlayerRankData> rankData_;
};

}  // namespace brisal
