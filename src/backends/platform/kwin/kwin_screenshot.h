#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/snapshot_screen.h"

#include <QDBusConnection>
#include <QObject>

#include <chrono>

namespace korvell {

// KWin's own screenshot interface (KDE Plasma): the whole desktop as raw pixels through a pipe,
// without the pointer's cursor, without a file in the user's pictures folder and without a PNG
// to decode, in a fraction of the time KDE's portal takes. KWin lets a program use it only
// where the program's installed desktop file names the program's executable and lists the
// interface (X-KDE-DBUS-Restricted-Interfaces); anywhere else the portal serves.

// Whether KWin is on this bus and lets this process take its screenshots. Asked with a request
// for a display that does not exist, which KWin answers at once, after its permission check.
bool KWinScreenshotsPermitted(const QDBusConnection& connection);

// Asks KWin for a picture of the whole desktop in device pixels. `done` runs once, within
// `timeout`, unless `context` is deleted first (which drops the request): Done with the picture,
// Unavailable where KWin refuses, has no such interface or gives an answer that does not check
// out, NoAnswer where the time runs out.
void TakeKWinScreenshot(const QDBusConnection& connection, std::chrono::milliseconds timeout,
                        QObject* context, SnapshotScreen::ScreenshotDone done);

} // namespace korvell
