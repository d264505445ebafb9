#pragma once

#include "colour/colour.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

namespace korvell {

// One file dialog to show, in Qt's terms.
struct FileDialogRequest {
    QWidget* owner = nullptr;
    bool save = false;             // save dialog, else open dialog
    bool confirmOverwrite = false; // save: ask before replacing an existing file
    bool mustExist = false;        // open: only an existing file can be confirmed
    QString title;
    QString initialDir;      // empty: the dialog's own choice
    QStringList nameFilters; // Qt form, "Description (*.a *.b)"
    int filterIndex = 0;     // 0-based index of the filter to start on
};

struct FileDialogAnswer {
    bool confirmed = false;
    QString path;        // absolute path of the confirmed file
    int filterIndex = 0; // 0-based index of the filter in use when confirmed
};

struct ColourDialogRequest {
    QWidget* owner = nullptr;
    bool fullOpen = false; // custom colour part expanded
    PackedColor start = 0;
    std::array<PackedColor, 16> customColours{};
};

struct ColourDialogAnswer {
    bool confirmed = false;
    PackedColor colour = 0;
    std::array<PackedColor, 16> customColours{}; // as the dialog left them
};

// Shows the modal file and colour dialogs, a desktop service: the program's puts up Qt's own
// (QtDialogRunner, src/backends/platform/qt); tests may answer from a script.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual FileDialogAnswer RunFileDialog(const FileDialogRequest& request) = 0;
    virtual ColourDialogAnswer RunColourDialog(const ColourDialogRequest& request) = 0;
};

} // namespace korvell
