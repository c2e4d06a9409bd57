#include "core/QualityController.h"

#include "shared/SingleInstance.h"

namespace brisal {

QualityController* QualityController::Get() {
    return SingleInstance<QualityController>::Get();
}

void QualityController::Initialise() {
    if (FindObject("QualityController")) return;
    Object* host = Engine::Get().CreateObject("QualityController");
    DontDestroyOnLoad(host);
    host->AddComponent<QualityController>();
}

void QualityController::OnCreate() {
    SingleInstance<QualityController>::Claim(*this);
}

}  // namespace brisal
