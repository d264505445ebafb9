#include "app/real_services.h"

#include "palette/user_pallets.h"
#include "platform/desktop.h"
#include "platform/null_screen_source.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

namespace korvell {

namespace {

// The palettes shipped beside the program; an installed program's folder is the system's, so the
// palette dialogs of a user who cannot write there open in the user's own data folder.
std::string UserPalletFolder() {
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataFolder.isEmpty()
               ? std::string()
               : (dataFolder + QStringLiteral("/korvell-color-picker/Pallets")).toStdString();
}

} // namespace

RealServices::RealServices(std::unique_ptr<ScreenSource> screen)
    : desktop(DetectDesktopKind()),
      screenSource(screen != nullptr ? std::move(screen) : std::make_unique<NullScreenSource>()),
      compositorRunning(&DesktopCompositorRunning),
      programFolder(QCoreApplication::applicationDirPath().toStdString()),
      palletFolder(PalletFolderForUser(programFolder, UserPalletFolder())) {}

RealServices::~RealServices() = default;

Form1Services RealServices::ForForm1() {
    return Form1Services{.clipboard = clipboard,
                         .systemColours = systemColours,
                         .screenSource = *screenSource,
                         .messageBoxes = messageBoxes,
                         .dialog = SharedDialog,
                         .desktopShell = desktopShell,
                         .compositorRunning = compositorRunning,
                         .programFolder = programFolder,
                         .palletFolder = palletFolder,
                         .desktop = desktop};
}

} // namespace korvell
