/*
 * Makes the tutorial types known to the type registry: data and element types through their own
 * registration functions, then TutorialManager with the two fields a template can set.
 */
#include "tutorial/TutorialTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialElement.h"
#include "tutorial/TutorialManager.h"

namespace brisal {

void RegisterTutorialTypes() {
    RegisterTutorialDataTypes();
    RegisterTutorialElementTypes();
    TypeRegistry::Get()
        .Component<TutorialManager>("TutorialManager")
        .Field("m_xTutorialSetup", &TutorialManager::m_xTutorialSetup)
        .Field("m_sPointerTemplate", &TutorialManager::m_sPointerTemplate);
}

}  // namespace brisal
