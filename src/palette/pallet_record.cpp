/*
 * Checks a palette record's signature against "Pal", and resets the record to blanks and zeros.
 */
#include "palette/pallet_record.h"

namespace korvell {

bool PalletRecord::HasValidSignature() const {
    return Signature[0] == 'P' && Signature[1] == 'a' && Signature[2] == 'l';
}

void PalletRecord::Clear() {
    Signature = {' ', ' ', ' '};
    Colors.fill(0);
}

} // namespace korvell
