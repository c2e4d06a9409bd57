/*
 * Holds the next scene back until the video ends. OnStart subscribes to the player's end event and
 * starts the load; the event only sets _movieEnded, and the waiting routine reads that flag once a
 * frame.
 */
#include "core/IntroMovie.h"

#include "core/Bootstrap.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace brisal {

void IntroMovie::OnStart() {
    Bootstrap::LoadSingletonDependencies();
    player = FindObjectOfType<VideoPlayer>();
    if (VideoPlayer* p = player.Get()) {
        endSubscription_ = p->loopPointReached.Connect([this](VideoPlayer& v) { OnEnd(v); });
    } else {
        // Nothing to wait for: let the next scene in as soon as it is read.
        Log::Error("IntroMovie: the scene has no VideoPlayer; going straight on to \"{}\"", nextSceneName);
        _movieEnded = true;
    }
    StartRoutine("WaitForSceneLoad", WaitForSceneLoad());
    if (VideoPlayer* p = player.Get(); p && !SaveDataManager::IsSFXEnabled() && p->IsPrepared())
        p->SetVolume(0);
}

void IntroMovie::OnDestroy() {
    if (VideoPlayer* p = player.Get()) p->loopPointReached.Disconnect(endSubscription_);
}

Routine IntroMovie::WaitForSceneLoad() {
    _asyncOp = Engine::Get().scenes().LoadSceneAsync(nextSceneName, LoadSceneMode::Single);
    if (!_asyncOp) co_return;
    // The scene changes at the video's end or when its data is ready, whichever is later. With no
    // player the flag is set before the routine starts, so the first pass lets it in.
    _asyncOp->allowSceneActivation = false;
    while (!_asyncOp->IsDone()) {
        if (_movieEnded) _asyncOp->allowSceneActivation = true;
        co_await WaitNextFrame();
    }
}

}  // namespace brisal
