#pragma once
// Registers the platform-service component types of the game: adverts, notifications and the
// intro's video player.

namespace brisal {

void RegisterServicesTypes();

}  // namespace brisal
