/*
 * Maps each touch phase to a fixed lowercase word; a value outside the enumerators falls past the
 * switch and yields "unknown", never null.
 */
#include "platform/input/Touch.h"

namespace brisal {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "unknown";
}

}  // namespace brisal
