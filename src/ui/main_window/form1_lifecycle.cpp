// The life of the main window: its load sequence with the splash, and closing it, which ends the
// program.
#include "ui/main_window/form1.h"
#include "ui_form1.h"

#include "palette/paths.h"
#include "platform/message_boxes.h"
#include "shell/splash.h"
#include "shell/window_icons.h"
#include "ui/stand_alone.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>

namespace korvell {

namespace {

const char* const kDefaultPalletMissing = "Failed to load the default Windows XP Pallet.";

} // namespace

void Form1::Load(Splash* shownEarly) {
    StandAlone([&] { ApplyWindowIcons(this, QStringLiteral("AAA"), true); });
    StandAlone([&] {
        if (m_splash.isNull()) {
            m_splash = shownEarly != nullptr ? shownEarly : new Splash;
            m_splash->SetShowMain([this] { show(); });
        }
        m_splash->show();
    });
    hide();
    SetZoomValue(kStartZoomValue);
    bool palletLoaded = false;
    StandAlone([&] { palletLoaded = OpenPallet(DefaultPalletPath(ProgramFolder())) == 1; });
    if (!palletLoaded) {
        // Modal while the splash stays on the screen; the sequence goes on once it is closed.
        StandAlone([&] { MessageService().Warn(this, QString::fromUtf8(kDefaultPalletMissing)); });
    }
    StandAlone([&] { FillNotationList(); }); // the thirteen notations, the first selected
    StandAlone([&] { PalletMouseDown(Qt::LeftButton, 0.0f, 0.0f); });
    for (QLineEdit* field : txtrgb) {
        field->setText(QStringLiteral("0"));
    }
}

// Closing the main window ends the program: every other window of it closes too, hidden ones
// included, the most recently created first, and nothing is saved.
void Form1::closeEvent(QCloseEvent* event) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* window = *it;
        if (window != this) {
            StandAlone([&] { window->close(); });
        }
    }
    if (!m_splash.isNull()) {
        m_splash->deleteLater();
    }
    m_splash.clear();
    QWidget::closeEvent(event);
}

} // namespace korvell
