#pragma once
// The small widget chores every screen does each frame: show or hide a widget, write a text,
// reach a button's object. Each does nothing for a reference the scene left empty, and touches
// the widget only when the value changes.

#include <string>

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace brisal::screen {

inline void SetShown(Object* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

inline void Show(const ObjectRef& ref, bool shown) {
    SetShown(ref.Get(), shown);
}

inline Object* ObjectOf(const ComponentRef<Button>& ref) {
    return ref.Get() ? &ref.Get()->object() : nullptr;
}

inline void ShowButton(const ComponentRef<Button>& ref, bool shown) {
    SetShown(ObjectOf(ref), shown);
}

inline void Write(const ComponentRef<Text>& ref, const std::string& value) {
    if (Text* text = ref.Get(); text && text->text != value) text->SetText(value);
}

}  // namespace brisal::screen
