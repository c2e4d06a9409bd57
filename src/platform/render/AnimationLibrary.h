#pragma once
// Loads animation clip sets and animator controllers by resource path, checks them and keeps them
// for the engine's lifetime (cleared when the engine is torn down). A missing or broken file is
// logged once, naming the file and the JSON location, and answers null from then on.

#include <memory>
#include <string_view>

#include "platform/render/AnimationClip.h"
#include "platform/render/AnimatorController.h"

namespace brisal {

class AnimationLibrary {
public:
    static std::shared_ptr<const AnimationClipSet> Clips(std::string_view resourcePath);
    static std::shared_ptr<const AnimatorController> Controller(std::string_view resourcePath);
    static void Clear();
};

}  // namespace brisal
