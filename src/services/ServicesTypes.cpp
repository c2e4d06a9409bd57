/*
 * Ties text names to component types in the shared TypeRegistry, with fields listed for the video
 * player alone.
 */
#include "services/ServicesTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "services/AdvertisingManager.h"
#include "services/NotificationManager.h"
#include "services/VideoPlayer.h"

namespace brisal {

void RegisterServicesTypes() {
    auto& r = TypeRegistry::Get();
    // The playback state and elapsed time are not fields, since OnCreate and Play set them.
    r.Component<VideoPlayer>("VideoPlayer")
        .Field("title", &VideoPlayer::title)
        .Field("duration", &VideoPlayer::duration)
        .Field("volume", &VideoPlayer::volume)
        .Field("playOnAwake", &VideoPlayer::playOnAwake);
    r.Component<AdvertisingManager>("AdvertisingManager");
    r.Component<NotificationManager>("NotificationManager");
}

}  // namespace brisal
