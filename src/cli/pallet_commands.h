#pragma once

#include "cli/pallet_export.h"

#include <string>

namespace korvell::cli {

// Each runs one command and returns the program's exit status; messages go to standard error.

// --palette FILE: the 45 entries as five lines of nine.
int RunPrintPallet(const std::string& path);

// --palette FILE --to FORMAT.
int RunExportPallet(const std::string& path, ExportFormat format);

// --import-gpl IN OUT: the first 45 colours of a GIMP palette written as a palette file with
// the editor's atomic writer; nothing is written when IN cannot be read or is malformed.
int RunImportGpl(const std::string& gplPath, const std::string& outputPath);

} // namespace korvell::cli
