// The UI's per-frame cost for a busy screen: 500 widgets (rows of a scroll list with a rounded
// background, an icon, a label and a button each, plus progress bars) laid out, and their draw
// list built, as the UI system does every frame at render time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace brisal {
namespace {

// Creates an object under the parent's transform and gives it a placed RectTransform. The
// transform is returned, so callers go through object() to add the widget's own components to it.
RectTransform* Rect(Engine& e, const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
    Object* o = e.CreateObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// 125 rows of four widgets each.
struct BusyScreen {
    Engine engine;
    // Not owned here: the engine takes the system through the unique_ptr given to AddSystem, so
    // this pointer is good only while engine lives.
    UiSystem* ui;

    BusyScreen() {
        RegisterUiTypes();
        ui = engine.AddSystem(std::make_unique<UiSystem>());
        ui->SetScreenSize({1280, 720});
        Object* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* list = Rect(engine, "List", canvas, {0, 0}, {1200, 1000})->object().AddComponent<ScrollView>();
        // Rows sit 90 units apart and are 84 high, which leaves a gap of 6; 125 rows therefore
        // need a content height of 11250.
        Object* content = &Rect(engine, "Content", &list->object(), {0, 0}, {1200, 125 * 90})->object();
        for (int i = 0; i < 125; ++i) {
            // Row 0 is placed at y 5000 and each later row 90 lower, so row 124 ends up at 5000 -
            // 11160 = -6160.
            Object* row =
                &Rect(engine, "Row" + std::to_string(i), content, {0, 5000.f - i * 90.f}, {1180, 84})
                     ->object();
            auto* back = row->AddComponent<UiImage>();
            back->shapes = {SpriteShape{ShapeType::RoundedRect}};
            auto* icon = Rect(engine, "Icon", row, {-540, 0}, {70, 70})->object().AddComponent<UiImage>();
            icon->shapes = {SpriteShape{ShapeType::Star}};
            auto* label = Rect(engine, "Label", row, {-200, 0}, {500, 70})->object().AddComponent<Text>();
            label->text = "Challenge " + std::to_string(i) + ": fly 2000 m";
            label->fontSize = 32;
            auto* buy = Rect(engine, "Buy", row, {450, 0}, {200, 70})->object().AddComponent<UiImage>();
            buy->object().AddComponent<Button>();
            auto* bar = Rect(engine, "Bar", row, {150, 0}, {200, 20})->object().AddComponent<UiImage>();
            // Rows 0 to 99 get values 0 to 99 and rows 100 to 124 start again from 0 to 24, so the
            // bars are not all filled alike.
            bar->object().AddComponent<ProgressBar>()->SetValue(static_cast<float>(i % 100));
        }
        // One frame runs before any timing, so the work of the screen's first step stays out of
        // the measured loops.
        engine.Step(1.f / 60.f);
    }
};

// Nothing changes between the calls, so this is the cost of laying out an unchanged screen;
// BM_UiRelayoutChangedText is the counterpart with new text.
void BM_UiLayout500(benchmark::State& state) {
    BusyScreen screen;
    for (auto _ : state) screen.ui->Layout();
}
BENCHMARK(BM_UiLayout500)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList500(benchmark::State& state) {
    BusyScreen screen;
    // The list is built from a finished layout, done once here so that the loop times
    // BuildDrawList without it.
    screen.ui->Layout();
    for (auto _ : state) {
        screen.ui->BuildDrawList();
        benchmark::DoNotOptimize(screen.ui->drawList().TriangleCount());
    }
    // Read once from the last list built, so these are sizes of a single frame and do not grow
    // with the iteration count.
    state.counters["triangles"] = screen.ui->drawList().TriangleCount();
    state.counters["batches"] = static_cast<double>(screen.ui->drawList().batches().size());
}
BENCHMARK(BM_UiDrawList500)->Unit(benchmark::kMicrosecond);

// A text change forces the label to break its lines again.
void BM_UiRelayoutChangedText(benchmark::State& state) {
    BusyScreen screen;
    auto texts = screen.engine.FindObjectsOfType<Text>();
    int n = 0;
    for (auto _ : state) {
        // The number keeps rising across iterations, so a label never gets the text it already
        // has. With 125 labels the first one goes from "Coins 0" to "Coins 125". Building and
        // assigning the strings is part of the measured time.
        for (Text* t : texts) t->text = "Coins " + std::to_string(n++);
        screen.ui->Layout();
    }
}
BENCHMARK(BM_UiRelayoutChangedText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisal
