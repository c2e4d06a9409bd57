#pragma once
// The device's back key for every screen: one press is taken by one screen only, so a popup that
// closes on it does not hand the same press to the menu under it (which would open it again).
// An overlay drawn over every screen (a video, the rate dialog, the games service's screens)
// holds the key while it is up: then only it can take a press.

namespace brisal {

// True once per frame in which the back key was pressed: for the first caller that frame. Never
// while an overlay holds the key, unless owner is that overlay.
bool TakeBackKey(const void* owner = nullptr);
// The overlay that holds the key from now on (the latest wins); released only by its holder.
void HoldBackKey(const void* owner);
void ReleaseBackKey(const void* owner);

}  // namespace brisal
