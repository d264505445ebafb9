#pragma once

#include "colour/colour.h"

#include <QPointer>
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

struct ColorDialogRequest {
    QWidget* owner = nullptr;
    bool fullOpen = false; // custom colour part expanded
    PackedColor start = 0;
    std::array<PackedColor, 16> customColors{};
};

struct ColorDialogAnswer {
    bool confirmed = false;
    PackedColor color = 0;
    std::array<PackedColor, 16> customColors{}; // as the dialog left them
};

// Shows the modal dialogs. The real one puts up Qt's dialogs; tests may answer from a script.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual FileDialogAnswer RunFileDialog(const FileDialogRequest& request) = 0;
    virtual ColorDialogAnswer RunColorDialog(const ColorDialogRequest& request) = 0;
};

// Qt's own file and colour dialogs (never the desktop's native ones, so they behave the same
// everywhere), modal, parented to the request's owner.
class QtDialogRunner : public DialogRunner {
public:
    FileDialogAnswer RunFileDialog(const FileDialogRequest& request) override;
    ColorDialogAnswer RunColorDialog(const ColorDialogRequest& request) override;
};

} // namespace korvell
