#pragma once

#include "colour/code_notation.h"

#include <QString>

#include <optional>

namespace korvell {

struct CommandLine;

// Reads --format's value: the notation it names (0-12, or a CSS notation by name), or nullopt
// with `problem` saying what is wrong with it.
std::optional<CodeNotation> ReadPickFormat(const QString& value, QString& problem);

// `korvell-color-picker --pick [--format NOTATION] [--no-copy] [--screen-source S]`, as `command`
// read it: the frozen desktop with a magnifier, no other window. The picked colour's code goes to
// standard output and (unless --no-copy) to the clipboard, which keeps it after this returns.
// Returns the program's exit status (kStatusPicked, kStatusCancelled, kStatusCannot: no display
// or a screen that cannot be read, kStatusNotCopied: printed, but the clipboard could not be
// set or kept).
int RunPickMode(int argc, char** argv, const CommandLine& command);

} // namespace korvell
