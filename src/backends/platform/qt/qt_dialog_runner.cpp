/*
 * Runs Qt's file and colour dialogs modally and copies the user's choice into the answer structs.
 * Each method configures its dialog from the request, blocks in exec, and returns a default answer
 * when the user cancels.
 */
#include "platform/qt/qt_dialog_runner.h"

#include "platform/qt_colour.h"

#include <QColorDialog>
#include <QFileDialog>

namespace korvell {

FileDialogAnswer QtDialogRunner::RunFileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(request.owner, request.title);
    dialog.setObjectName(request.save ? QStringLiteral("SaveFileDialog")
                                      : QStringLiteral("OpenFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The descriptions already name their patterns; the appended pattern list is for Qt alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The option is switched on exactly when the request does not ask for confirmation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open dialog with mustExist restricts the choice to existing files; a save dialog
    // always takes any name.
    dialog.setFileMode(request.mustExist && !request.save ? QFileDialog::ExistingFile
                                                          : QFileDialog::AnyFile);
    if (!request.initialDir.isEmpty()) {
        dialog.setDirectory(request.initialDir);
    }
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        // An out-of-range index falls back to the first filter: filterIndex 5 with three filters
        // selects filter 0.
        const int index =
            request.filterIndex >= 0 && request.filterIndex < request.nameFilters.size()
                ? request.filterIndex
                : 0;
        dialog.selectNameFilter(request.nameFilters.at(index));
    }

    FileDialogAnswer answer;
    // A cancelled dialog, or one accepted with no file, returns the answer with confirmed left
    // false.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return answer;
    }
    answer.confirmed = true;
    answer.path = dialog.selectedFiles().constFirst();
    // indexOf gives -1 when there are no filters or none matches, which becomes 0.
    answer.filterIndex = std::max<int>(0, request.nameFilters.indexOf(dialog.selectedNameFilter()));
    return answer;
}

ColourDialogAnswer QtDialogRunner::RunColourDialog(const ColourDialogRequest& request) {
    // Qt keeps the custom colours program-wide; they are handed in fresh for every dialog.
    for (int i = 0; i < static_cast<int>(request.customColours.size()); ++i) {
        QColorDialog::setCustomColor(i, ToQColor(request.customColours[i]));
    }

    QColorDialog dialog(ToQColor(request.start), request.owner);
    dialog.setObjectName(QStringLiteral("ColourDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);

    ColourDialogAnswer answer;
    answer.confirmed = dialog.exec() == QDialog::Accepted;
    if (answer.confirmed) {
        answer.colour = ToPacked(dialog.selectedColor());
    }
    // The custom colours are read back even when the dialog was cancelled, so edits made before
    // cancelling are returned as well.
    for (int i = 0; i < static_cast<int>(answer.customColours.size()); ++i) {
        answer.customColours[i] = ToPacked(QColorDialog::customColor(i));
    }
    return answer;
}

} // namespace korvell
