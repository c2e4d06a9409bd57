#pragma once
// Which template to spawn for each kind of pickup (data asset "GameData/PickupData"): when a
// pickup is traded for one the ship can use, and for the drops of enemies.

#include <vector>

#include "platform/engine/ContentRefs.h"
#include "shared/PickupKind.h"

namespace brisal {

struct PickupDatum {
    PickupKind::PICKUPS _type = PickupKind::Invalid;
    TemplateRef _spawnTemplate;
};

struct PickupData {
    static constexpr const char* kPath = "GameData/PickupData";
    // More entries than there are kinds is a content fault: the rest are ignored.
    static constexpr size_t kMaxEntries = 64;

    std::vector<PickupDatum> _pickups;
};

}  // namespace brisal
