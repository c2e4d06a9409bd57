#pragma once
// The device's back key for every screen: one press is taken by one screen only, so a popup that
// closes on it does not hand the same press to the menu under it (which would open it again).

namespace brisal {

// True once per frame in which the back key was pressed: for the first caller that frame.
bool TakeBackKey();

}  // namespace brisal
