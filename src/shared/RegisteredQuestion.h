#pragma once
// A yes-or-no question that a lower folder asks and a higher one answers by registering (see
// TutorialState, SoundSettings). Until an answer is registered, and after the engine is torn down,
// the answer is no. Each Tag type is a question of its own.

#include <functional>
#include <utility>

#include "shared/EngineStatics.h"

namespace brisal {

template <typename Tag>
class RegisteredQuestion {
public:
    // Replaces the answer for the current engine.
    static void SetAnswer(std::function<bool()> answer) {
        EngineStatics::ResetAtTeardown(&Slot(), [] { Slot() = nullptr; });
        Slot() = std::move(answer);
    }
    static bool Ask() { return Slot() && Slot()(); }

private:
    static std::function<bool()>& Slot() {
        static std::function<bool()> answer;
        return answer;
    }
};

}  // namespace brisal
