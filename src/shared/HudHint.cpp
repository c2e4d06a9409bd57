/*
 * Keeps one callback in a function-local static, whose address doubles as its teardown key;
 * showing a hint calls it, or returns false while it is empty.
 */
#include "shared/HudHint.h"

#include <utility>

#include "shared/EngineStatics.h"

namespace brisal {
namespace {
HudHint::Shower& Slot() {
    static HudHint::Shower shower;
    return shower;
}
}  // namespace

void HudHint::SetShower(Shower shower) {
    EngineStatics::ResetAtTeardown(&Slot(), [] { Slot() = nullptr; });
    Slot() = std::move(shower);
}

bool HudHint::Show(const std::string& icon, const std::string& text) {
    if (!Slot()) return false;
    Slot()(icon, text);
    return true;
}

}  // namespace brisal
