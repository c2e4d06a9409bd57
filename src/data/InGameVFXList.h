#pragma once
// The in-game effects by id (data asset "GameData/InGameVFXList").

#include <string>
#include <vector>

#include "data/VFXData.h"

namespace brisal {

struct InGameVFXList {
    std::vector<VFXData> _vfxTemplates;

    // The template of the first entry with this id; an unset one (after a warning) when none has it.
    TemplateRef GetVFXTemplate(const std::string& id) const;
};

}  // namespace brisal
