/*
 * Finds effects by a linear search in list order, so an earlier entry hides a later duplicate.
 */
#include "data/InGameVFXList.h"

#include "platform/engine/Log.h"

namespace brisal {

TemplateRef InGameVFXList::GetVFXTemplate(const std::string& id) const {
    for (const VFXData& e : _vfxTemplates)
        if (e._id == id) return e._template;
    Log::Warning("InGameVFXList: no effect with id \"{}\"", id);
    return {};
}

}  // namespace brisal
