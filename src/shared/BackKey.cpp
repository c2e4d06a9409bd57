#include "shared/BackKey.h"

#include "platform/engine/Time.h"
#include "platform/ui/UiSystem.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {
// The frame that took it; forgotten with the engine, whose successor counts frames from 0 again.
long long g_takenFrame = -1;
const void* g_holder = nullptr;
}  // namespace

bool TakeBackKey(const void* owner) {
    if (g_holder && owner != g_holder) return false;
    const UiSystem* ui = UiSystem::Current();
    if (!ui || !ui->BackPressedThisFrame()) return false;
    const long long frame = Time::frameCount();
    if (g_takenFrame == frame) return false;
    g_takenFrame = frame;
    EngineStatics::ResetAtTeardown(&g_takenFrame, [] { g_takenFrame = -1; });
    return true;
}

void HoldBackKey(const void* owner) {
    g_holder = owner;
    EngineStatics::ResetAtTeardown(&g_holder, [] { g_holder = nullptr; });
}

void ReleaseBackKey(const void* owner) {
    if (g_holder == owner) g_holder = nullptr;
}

}  // namespace brisal
