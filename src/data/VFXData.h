#pragma once
// One in-game effect: its id and its template.

#include <string>

#include "platform/engine/ContentRefs.h"

namespace brisal {

struct VFXData {
    std::string _id;
    TemplateRef _template;
};

}  // namespace brisal
