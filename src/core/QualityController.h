#pragma once
// The adaptive graphics-quality service, on its own kept object "QualityController". For now the
// single instance, its creation and its levels; the frame-rate tracking comes later.

#include "platform/engine/Component.h"

namespace brisal {

class QualityController : public Component {
public:
    enum QualityLevel : int { Lowest = 0, Low = 1, Poor = 2, Medium = 3, High = 4, Highest = 5 };

    static QualityController* Get();
    // Creates the controller once: nothing when an object named "QualityController" exists.
    static void Initialise();

    void OnCreate() override;
};

}  // namespace brisal
