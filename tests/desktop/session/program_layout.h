#pragma once

// The main window of korvell-color-picker as a test on any desktop sees it: its caption, its
// size, the places of the controls the tests use, and what its container (p1) must show after a
// capture that ended with the pointer at a given place over the session's background.

#include "desktop_pictures.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

namespace korvell::test {

inline constexpr const char* kProgramTitle = "Korvell Color Picker";
inline const QSize kMainWindowSize(744, 633);

// Places inside the main window's client area, from its layout (form1.ui).
inline const QPoint kCaptureButtonCentre(16 + 337 / 2, 288 + 33 / 2); // cmdScreen
inline const QRect kContainerDrawingArea(18, 90, 708, 132);           // p1 inside its border
inline const QPoint kFinalColourCentre(648 + 73 / 2, 368 + 82 / 2);   // PicView

// Where the zoom the program starts with (100) copies from for a pointer at `pointer`: 590 x 66
// screen pixels centred on it, stretched over the 708 x 132 drawing area, each drawn pixel
// taking the screen pixel under its centre.
inline QPoint CopiedFrom(QPoint pointer, int column, int row) {
    constexpr int width = 590;
    constexpr int height = 66;
    const QPoint corner(pointer.x() - width / 2, pointer.y() - height / 2);
    return corner + QPoint((2 * column + 1) * width / (2 * kContainerDrawingArea.width()),
                           (2 * row + 1) * height / (2 * kContainerDrawingArea.height()));
}

// Compares what the container shows with the background around `pointer`: empty when every
// pixel is the one expected, else how many differ and where the first came from.
inline std::string ContainerMismatch(const QImage& shown, QPoint pointer) {
    if (shown.size() != kContainerDrawingArea.size()) {
        return "could not read the container";
    }
    int wrong = 0;
    std::string first;
    for (int row = 0; row < shown.height(); ++row) {
        for (int column = 0; column < shown.width(); ++column) {
            const QPoint expected = CopiedFrom(pointer, column, row);
            const QRgb pixel = shown.pixel(column, row);
            if (pixel == DesktopPixel(expected.x(), expected.y())) {
                continue;
            }
            if (wrong++ == 0) {
                const QPoint came = DesktopPlaceOf(pixel);
                first = "container pixel (" + std::to_string(column) + "," + std::to_string(row) +
                        ") should show desktop (" + std::to_string(expected.x()) + "," +
                        std::to_string(expected.y()) + ") but shows #" +
                        QString::number(pixel & 0xffffff, 16).toStdString() + " (desktop " +
                        std::to_string(came.x()) + "," + std::to_string(came.y()) +
                        " if it is the background)";
            }
        }
    }
    return wrong == 0
               ? std::string()
               : std::to_string(wrong) + " of " + std::to_string(shown.width() * shown.height()) +
                     " pixels differ; " + first;
}

} // namespace korvell::test
