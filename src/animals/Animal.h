#pragma once
// An animal standing in a glass chamber. The switch that controls the chamber frees it: the
// chamber vanishes in a burst, the animal runs off back along the flight path and is gone after
// six seconds, and the rescue is counted in the statistics and remembered in the save.

#include <string>
#include <string_view>

#include "animals/AnimalData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Animator;

class Animal : public Component {
public:
    static constexpr const char* kRunState = "Run";
    static constexpr float kRunDistance = 20.f;
    static constexpr float kRunSeconds = 6.f;
    static constexpr float kBurstSeconds = 4.f;

    std::string _animalID;
    Ref<Animator> anim;
    Ref<Object> goChamber;
    TemplateRef explosionTemplate;
    AnimalRuntimeDatum _animal;

    AnimalType AnimalKind() const { return _animal._type; }
    bool IsReleased() const { return _released; }

    void Initialise(const std::string& id, Object* chamber, const TemplateRef& explosion);
    // Called by the switch that controls the chamber (by name, "releaseAnimal"). Once only.
    void releaseAnimal();

    void OnEnable() override;

    // Animals freed since the engine started (the autopilot's summary reads it).
    static int FreedCount() { return s_freed; }

private:
    void HideChamber();
    void ShowBurst();
    void RunOff();
    void CountRescue() const;

    bool _released = false;
    static inline int s_freed = 0;
};

void RegisterAnimalFields();

}  // namespace brisal
