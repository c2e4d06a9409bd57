/*
 * Counts frames and their unscaled time, and about every quarter second turns the totals into one
 * line of text and starts counting again. Static calls make, show and hide a single kept object,
 * while OnEnable and OnUpdate do the counting. Visibility comes from Shown(), which joins a launch
 * flag held in memory with the switch stored in the preferences.
 */
#include "core/FrameTimeDisplay.h"

#include <fmt/format.h>

#include <iterator>

#include "core/QualityController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/QualityPresets.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/StorageModule.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {

bool g_shownForLaunch = false;
Ref<Object> g_display;

void ForgetAtTeardown() {
    EngineStatics::ResetAtTeardown(&g_shownForLaunch, [] {
        g_shownForLaunch = false;
        g_display.Reset();
    });
}

}  // namespace

// A failed Instantiate leaves g_display empty, so a later call tries again.
void FrameTimeDisplay::Initialise() {
    ForgetAtTeardown();
    if (g_display.Get()) return;
    Object* display = Instantiate(kTemplate);
    if (!display) {
        Log::Error("The frame-time display \"{}\" could not be made", kTemplate);
        return;
    }
    DontDestroyOnLoad(display);
    g_display = Ref<Object>(display);
    display->SetActive(Shown());
}

void FrameTimeDisplay::ShowForLaunch() {
    ForgetAtTeardown();
    g_shownForLaunch = true;
}

bool FrameTimeDisplay::StoredSwitch() {
    const int stored = Prefs().GetInt(kSwitchKey, 0);
    if (stored == 0 || stored == 1) return stored == 1;
    Log::Warning("Frame-time switch {} is not 0 or 1; using off", stored);
    Prefs().SetInt(kSwitchKey, 0);
    return false;
}

void FrameTimeDisplay::SetStoredSwitch(bool on) {
    Prefs().SetInt(kSwitchKey, on ? 1 : 0);
    // Passes Shown() rather than the new value: with the launch flag set, switching off stores 0
    // but leaves the display visible.
    if (Object* display = g_display.Get()) display->SetActive(Shown());
}

bool FrameTimeDisplay::Shown() {
    return g_shownForLaunch || StoredSwitch();
}

void FrameTimeDisplay::OnEnable() {
    frames_ = 0;
    seconds_ = 0;
    Refresh();
}

void FrameTimeDisplay::OnUpdate() {
    ++frames_;
    seconds_ += Time::unscaledDeltaTime();
    if (seconds_ >= kRefreshSeconds) Refresh();
}

// Written into the text's own buffer: after the first refresh it allocates nothing.
void FrameTimeDisplay::Refresh() {
    Text* text = m_xText.Get();
    if (!text) return;
    // Both divisions are guarded because OnEnable refreshes with zero totals, which gives 0 fps
    // and 0.0 ms. With 15 frames in 0.25 s the line reads 60 fps and 16.7 ms.
    const float fps = seconds_ > 0 ? float(frames_) / seconds_ : 0.f;
    const float ms = frames_ > 0 ? 1000.f * seconds_ / float(frames_) : 0.f;
    const QualityController* quality = QualityController::Get();
    const char* level = quality ? QualityController::LevelName(quality->level()) : "-";
    const int preset = Render().renderer().Quality();
    char line[96];
    // format_to_n cuts the line at 95 characters and adds no terminator, so the text is taken from
    // line up to end.out.
    const auto end = fmt::format_to_n(line, sizeof line - 1, "{:.0f} fps  {:.1f} ms  {}{}, preset {}", fps,
                                      ms, level, quality && quality->pinnedPreset() ? " (held)" : "",
                                      QualityPresets::Get(preset).name);
    text->text.assign(line, end.out);
    frames_ = 0;
    seconds_ = 0;
}

void RegisterFrameTimeDisplayType() {
    TypeRegistry::Get()
        .Component<FrameTimeDisplay>("FrameTimeDisplay")
        .Field("m_xText", &FrameTimeDisplay::m_xText);
}

}  // namespace brisal
