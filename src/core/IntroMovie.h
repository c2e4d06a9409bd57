#pragma once
// The optional intro scene: plays the intro (a title card) while the next scene loads behind it,
// and lets that scene in once the intro has ended.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "services/VideoPlayer.h"

namespace brisal {

class IntroMovie : public Component {
public:
    std::string nextSceneName = "MainMenu";
    Ref<VideoPlayer> player;
    bool _movieEnded = false;
    std::shared_ptr<SceneOperation> _asyncOp;

    void OnStart() override;
    void OnDestroy() override;

private:
    void OnEnd(VideoPlayer&) { _movieEnded = true; }
    Routine WaitForSceneLoad();

    int endSubscription_ = 0;
};

}  // namespace brisal
