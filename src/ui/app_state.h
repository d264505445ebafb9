#pragma once

#include "colour/colour.h"
#include "palette/pallet_record.h"

namespace korvell {

// Program-wide state shared by every window: the pick register every colour pick passes
// through and the one working palette. Created once by the program and handed to the windows
// by reference.
struct AppState {
    PickRegister Pick;
    PalletRecord WorkingPallet;
};

} // namespace korvell
