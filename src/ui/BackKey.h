#pragma once
// The back key moved down to shared/ so that the overlay screens of lower folders take it the
// same way; the screens here keep their include.

#include "shared/BackKey.h"
