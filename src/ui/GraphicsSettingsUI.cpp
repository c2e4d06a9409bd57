/*
 * Turns presses on two buttons into stored settings and draws the panel from what is stored. Each
 * handler writes the next value and calls Show, which reads it back, so no copy is kept here to go
 * stale. OnEnable redraws too, picking up changes made while the panel was hidden. Buttons are
 * connected in OnStart and released in OnDestroy.
 */
#include "ui/GraphicsSettingsUI.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/FrameTimeDisplay.h"
#include "core/QualityController.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/QualityPresets.h"

namespace brisal {
namespace {

std::string ChoiceLabel(int choice) {
    if (choice == QualityController::kAutoChoice) return "AUTO";
    std::string name = QualityPresets::Get(choice).name;
    // The unsigned char parameter matters: toupper is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return name;
}

}  // namespace

int GraphicsSettingsUI::NextChoice(int choice) {
    // With six presets, 2 gives 3, while 5 or a stray 9 gives Auto. Auto itself also takes the +1
    // below, which reaches preset 0 only while kAutoChoice is -1.
    if (choice < QualityController::kAutoChoice || choice >= QualityPresets::Count() - 1)
        return QualityController::kAutoChoice;
    return choice + 1;
}

void GraphicsSettingsUI::OnEnable() {
    Show();
}

void GraphicsSettingsUI::OnStart() {
    Bind(m_xQualityButton, &GraphicsSettingsUI::OnQualityButtonClicked);
    Bind(m_xFrameTimeButton, &GraphicsSettingsUI::OnFrameTimeButtonClicked);
}

void GraphicsSettingsUI::Bind(ComponentRef<Button>& button, void (GraphicsSettingsUI::*handler)()) {
    if (!button) return;
    const int id = button->onClick.Connect([this, handler] { (this->*handler)(); });
    // Kept as a Ref with the connection id, since the button may be gone before this panel is.
    connections_.emplace_back(Ref<Button>(button.Get()), id);
}

// The handlers capture this, so a button that outlives the panel must not keep them.
void GraphicsSettingsUI::OnDestroy() {
    for (auto& [button, id] : connections_)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    connections_.clear();
}

void GraphicsSettingsUI::OnQualityButtonClicked() {
    QualityController::SetChoice(NextChoice(QualityController::StoredChoice()));
    Show();
}

void GraphicsSettingsUI::OnFrameTimeButtonClicked() {
    FrameTimeDisplay::SetStoredSwitch(!FrameTimeDisplay::StoredSwitch());
    Show();
}

void GraphicsSettingsUI::Show() {
    if (m_xQualityText) m_xQualityText->SetText(ChoiceLabel(QualityController::StoredChoice()));
    const bool on = FrameTimeDisplay::StoredSwitch();
    if (m_xFrameTimeImage) m_xFrameTimeImage->SetSpriteIndex(on ? 1 : 0);
    if (m_xFrameTimeText) m_xFrameTimeText->SetText(on ? "ON" : "OFF");
}

void RegisterGraphicsSettingsType() {
    TypeRegistry::Get()
        .Component<GraphicsSettingsUI>("GraphicsSettingsUI")
        .Field("m_xQualityButton", &GraphicsSettingsUI::m_xQualityButton)
        .Field("m_xQualityText", &GraphicsSettingsUI::m_xQualityText)
        .Field("m_xFrameTimeButton", &GraphicsSettingsUI::m_xFrameTimeButton)
        .Field("m_xFrameTimeImage", &GraphicsSettingsUI::m_xFrameTimeImage)
        .Field("m_xFrameTimeText", &GraphicsSettingsUI::m_xFrameTimeText)
        .Method("OnQualityButtonClicked", &GraphicsSettingsUI::OnQualityButtonClicked)
        .Method("OnFrameTimeButtonClicked", &GraphicsSettingsUI::OnFrameTimeButtonClicked);
}

}  // namespace brisal
