#include "tutorial/TutorialTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "tutorial/TutorialManager.h"

namespace brisal {

void RegisterTutorialTypes() {
    TypeRegistry::Get()
        .Component<TutorialManager>("TutorialManager")
        .Field("tutorialIDs", &TutorialManager::tutorialIDs);
}

}  // namespace brisal
