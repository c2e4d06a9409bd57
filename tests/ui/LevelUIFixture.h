#pragma once
// The in-level display on a ship built in code: input, the UI system and a small display (a fire
// control at the lower right, a shield bar, a distance text, a carried-coin counter and the pause
// panel). Tests add the widgets they need.

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "ship/ShipFixture.h"
#include "ui/CoinPanelUI.h"
#include "ui/LevelUI.h"
#include "ui/PauseMenuUI.h"
#include "weapons/Guns.h"

namespace brisal::testing {

// A ship, input and the UI system, with a small display: a fire control at the lower right,
// bars, a distance text, a carried-coin counter and the pause panel.
class LevelUITest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        RegisterUiTypes();
        ui = engine().AddSystem(std::make_unique<UiSystem>());
        ui->SetScreenSize({1920, 1080});
        ui->SetInput(&Input().input());
        canvas = engine().CreateObject("HUD");
        canvas->SetActive(false);  // the display is created once every reference is in place
        canvas->AddComponent<Canvas>();
        fire = Widget<Button>(canvas, "Fire", {760, -300}, {280, 280});
        fire->object().AddComponent<UiImage>();
        shieldBar = Widget<ProgressBar>(canvas, "Shield", {0, 450}, {400, 30});
        distance = Widget<Text>(canvas, "Distance", {0, 500}, {400, 100});
        coins = Widget<CoinPanelUI>(canvas, "Coins", {700, 500}, {200, 80});
        coins->object().AddComponent<Text>()->raycastTarget = false;
        coins->m_bUsePlayerCarriedCoins = true;
        panel = engine().CreateObject("PausePanel", &canvas->transform());
        hud = canvas->AddComponent<LevelUI>();
        hud->m_xFireButton.Set(fire);
        hud->m_xShieldProgressBar.Set(shieldBar);
        hud->m_xDistanceText.Set(distance);
        pause = canvas->AddComponent<PauseMenuUI>();
        pause->m_xPanel = ObjectRefTo(panel);
        AddWidgets();
        canvas->SetActive(true);
    }

    // More of the display, before it is created.
    virtual void AddWidgets() {}

    template <typename T>
    T* Widget(Object* parent, const char* name, Vec2 pos, Vec2 size) {
        Object* o = engine().CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o->AddComponent<T>();
    }
    static ObjectRef ObjectRefTo(Object* o) {
        ObjectRef r;
        r.Resolve(o);
        return r;
    }
    // The fire control's centre in screen pixels (the canvas is at its reference size).
    static Vec2 FireCentre() { return {960.f + 760.f, 540.f - 300.f}; }
    bool Shooting(Player* p) { return p->m_xGuns && p->m_xGuns->enableShooting; }

    UiSystem* ui = nullptr;
    Object* canvas = nullptr;
    Button* fire = nullptr;
    ProgressBar* shieldBar = nullptr;
    Text* distance = nullptr;
    CoinPanelUI* coins = nullptr;
    Object* panel = nullptr;
    LevelUI* hud = nullptr;
    PauseMenuUI* pause = nullptr;
};

}  // namespace brisal::testing
