/*
 * Finds a ship by walking the catalogue in order; the overload without an index calls the other
 * and drops the position.
 */
#include "data/ShipDataList.h"

#include "platform/engine/Log.h"

namespace brisal {

const ShipData2* ShipDataList::GetShipDataFromID(const std::string& id, int& o_iIndex) const {
    for (size_t i = 0; i < m_xShipData.size(); ++i) {
        if (m_xShipData[i].m_id != id) continue;
        o_iIndex = static_cast<int>(i);
        // Points into the vector, so adding or removing ships can invalidate it.
        return &m_xShipData[i];
    }
    Log::Error("Failed to find ship with id: {}", id);
    o_iIndex = -1;
    return nullptr;
}

const ShipData2* ShipDataList::GetShipDataFromID(const std::string& id) const {
    int index = -1;
    return GetShipDataFromID(id, index);
}

}  // namespace brisal
