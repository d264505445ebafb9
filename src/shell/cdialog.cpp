/*
 * Runs the colour, open and save dialogs through a DialogRunner and writes the answers back into
 * CDialog's properties. Callers set the filter, title, folder, flags and filter index, call one
 * Show method, then read FileName, FileTitle, FilterIndex, Color and CancelError. QtNameFilters
 * turns the NUL-separated filter pairs into Qt name filters. The file name passes through a
 * fixed-length buffer rule that rejects paths longer than MaxFileNameLength.
 */
#include "shell/cdialog.h"

#include "palette/paths.h"

#include <QCoreApplication>

#include <optional>

namespace korvell {

namespace {

// The custom colour slots every colour dialog starts with: greys 0, 15, 30, ... 225.
std::array<PackedColor, 16> GreyCustomColours() {
    std::array<PackedColor, 16> greys{};
    for (int i = 0; i < 16; ++i) {
        // For example, slot 15 holds 15 * 15 = 225 in each channel.
        greys[i] = ComposeColor(15 * i, 15 * i, 15 * i);
    }
    return greys;
}

// The dialog writes the path and a NUL over a buffer of blanks; the buffer is then trimmed and
// cut before its NUL. A path too long for the buffer fails the dialog (nullopt).
std::optional<std::string> FileNameFromBuffer(const QString& path) {
    if (path.size() > CDialog::MaxFileNameLength) {
        return std::nullopt;
    }
    QString buffer = path;
    // Pads to exactly MaxFileNameLength. For example, "a.pal" becomes "a.pal", a NUL and 248
    // blanks, then trims to "a.pal" plus the NUL, and is cut to "a.pal". Blanks leading the path
    // are dropped too.
    if (buffer.size() < CDialog::MaxFileNameLength) {
        buffer += QChar(u'\0');
        buffer += QString(CDialog::MaxFileNameLength - buffer.size(), u' ');
    }
    qsizetype first = 0;
    qsizetype last = buffer.size();
    while (first < last && buffer.at(first) == u' ') {
        ++first;
    }
    while (last > first && buffer.at(last - 1) == u' ') {
        --last;
    }
    buffer = buffer.mid(first, last - first);
    const qsizetype nul = buffer.indexOf(QChar(u'\0'));
    if (nul >= 0) {
        buffer.truncate(nul);
    }
    return buffer.toStdString();
}

QString PatternsForQt(QString pattern) {
    // For example, "*.pal;*.txt" becomes "*.pal *.txt", Qt's separator.
    pattern.replace(u';', u' ');
    QStringList globs = pattern.split(u' ', Qt::SkipEmptyParts);
    // "*.*" means every file here, as it does on the desktop the program came from.
    for (QString& glob : globs) {
        if (glob == QStringLiteral("*.*")) {
            glob = QStringLiteral("*");
        }
    }
    return globs.join(u' ');
}

} // namespace

QStringList QtNameFilters(const std::string& filter) {
    const QStringList items = QString::fromStdString(filter).split(QChar(u'\0'));
    QStringList filters;
    // Items are read in pairs; an odd item left at the end is ignored.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        if (items.at(i).isEmpty() && items.at(i + 1).isEmpty()) {
            break; // the list ends with an empty item
        }
        // For example, "Palettes" and "*.pal" give "Palettes (*.pal)".
        filters << QStringLiteral("%1 (%2)").arg(items.at(i), PatternsForQt(items.at(i + 1)));
    }
    return filters;
}

void CDialog::ShowColor() {
    m_cancelError = false;
    // The slots are reset to greys on every call, so custom colours from an earlier dialog are not
    // handed back in.
    m_customColours = GreyCustomColours();

    ColourDialogRequest request;
    request.owner = DlgHwnd();
    request.fullOpen = (m_flags & DialogFlagFullOpen) != 0;
    request.start = 0;
    request.customColours = m_customColours;
    const ColourDialogAnswer answer = m_runner.RunColourDialog(request);
    m_customColours = answer.customColours;

    if (answer.confirmed) {
        // Clears the top byte, keeping only the packed 0x00BBGGRR channels.
        m_colour = answer.colour & 0x00FFFFFF;
    } else {
        m_cancelError = true;
    }
}

void CDialog::ShowSave() {
    ShowFile(true);
}

void CDialog::ShowOpen() {
    ShowFile(false);
}

void CDialog::ShowFile(bool save) {
    // With no owner, or an owner already destroyed, no dialog runs and CancelError keeps its
    // previous value.
    if (DlgHwnd() == nullptr) {
        m_fileName.clear();
        return;
    }
    // Only the save dialog takes FilterIndex; the open dialog reuses the index the last confirmed
    // dialog left.
    if (save) {
        m_requestFilterIndex = m_filterIndex;
    }

    FileDialogRequest request;
    request.owner = DlgHwnd();
    request.save = save;
    request.confirmOverwrite = save && (m_flags & DialogFlagOverwritePrompt) != 0;
    request.mustExist = !save && (m_flags & DialogFlagFileMustExist) != 0;
    request.title = QString::fromStdString(m_dialogTitle);
    request.initialDir = QString::fromStdString(m_initialDir);
    request.nameFilters = QtNameFilters(m_filter);
    // Converts the one-based filter number to Qt's zero-based index; 0 or a number past the list
    // selects the first filter.
    request.filterIndex =
        m_requestFilterIndex > 0 && m_requestFilterIndex <= request.nameFilters.size()
            ? m_requestFilterIndex - 1
            : 0;

    const FileDialogAnswer answer = m_runner.RunFileDialog(request);
    const std::optional<std::string> fileName =
        answer.confirmed ? FileNameFromBuffer(answer.path) : std::nullopt;

    // True means a file was confirmed, as the header documents for the file dialogs.
    m_cancelError = fileName.has_value();
    if (!fileName) {
        m_fileTitle.clear();
        m_fileName.clear();
        return;
    }
    // Back to one-based; 0 when the request had no filters.
    m_requestFilterIndex = request.nameFilters.isEmpty() ? 0 : answer.filterIndex + 1;
    m_filterIndex = static_cast<std::int16_t>(m_requestFilterIndex);
    m_fileName = *fileName;
    // The title is the text after the last separator. For example, "/home/pal/a.pal" gives
    // "a.pal".
    const std::size_t slash = m_fileName.rfind(PathSeparator);
    if (slash != std::string::npos) {
        m_fileTitle = m_fileName.substr(slash + 1);
    }
}

void PrepareDialog(CDialog& dialog, WindowHandle owner) {
    // The application object's address serves as the instance handle.
    dialog.SetHInst(reinterpret_cast<std::uintptr_t>(QCoreApplication::instance()));
    dialog.SetDlgHwnd(owner);
    dialog.SetFlags(0);
}

} // namespace korvell
