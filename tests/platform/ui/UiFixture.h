#pragma once
// A fresh engine with the UI system and its types, plus shorthands for building small screens.

#include <ostream>

#include "EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestDriver.h"
#include "platform/ui/UiTypes.h"

namespace brisal {
inline void PrintTo(const UiRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace brisal

namespace brisal::testing {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterUiTypes();
        ui = engine().AddSystem(std::make_unique<UiSystem>());
        ui->SetScreenSize({1920, 1080});
        driver = std::make_unique<UiTestDriver>(engine());
    }
    void TearDown() override {
        driver.reset();
        EngineTest::TearDown();
    }

    Object* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        Object* o = engine().CreateObject(name);
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    // A rectangle of the given size (canvas units) whose centre sits at pos from the parent's centre.
    RectTransform* MakeRect(const char* name, Object* parent, Vec2 pos = {0, 0}, Vec2 size = {100, 100}) {
        Object* o = engine().CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    template <typename T>
    T* MakeWidget(const char* name, Object* parent, Vec2 pos = {0, 0}, Vec2 size = {100, 100}) {
        return MakeRect(name, parent, pos, size)->object().template AddComponent<T>();
    }

    UiSystem* ui = nullptr;
    std::unique_ptr<UiTestDriver> driver;
};

}  // namespace brisal::testing
