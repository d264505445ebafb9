// Loading a picture the way a user does on a real X server with a window manager: a real click
// on "Load External Picture File", the path typed into Qt's file dialog through real key
// presses, then a real click on a pixel of the container.
#include "desktop_helpers.h"

#include "../../tools/make_picture_fixtures.h"
#include "find_control.h"
#include "modal_dialog_driver.h"
#include "platform/qt/qt_dialog_runner.h"
#include "shell/cdialog.h"
#include "test_paths.h"
#include "test_services.h"
#include "ui/app_state.h"
#include "ui/main_window/form1.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/picture_surface.h"
#include "window_manager.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>

namespace korvell::test {
namespace {

namespace fx = korvell::fixtures;

class PictureLoadDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server";
        }
        if (!test::Openbox::Installed()) {
            GTEST_SKIP() << "needs the window manager openbox (scripts/deps.sh installs it) so "
                            "that the file dialog gets the keyboard";
        }
        // A window manager gives the keyboard focus to the dialog that opens.
        windowManager = std::make_unique<test::Openbox>();
        ASSERT_TRUE(windowManager->Ready(x11)) << "openbox did not start";

        Form1Services real = services.ForForm1();
        real.dialog = dialog;
        form = std::make_unique<Form1>(state, real);
        form->OpenOnBlack();
        form->show();
        form->move(200, 150);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(WaitFor([&] { return form->isActiveWindow(); }, 10000));
    }

    void TearDown() override {
        Xdotool({"mouseup", "1"});
        form.reset();
        windowManager.reset();
    }

    static QStringList MoveTo(QPoint p) {
        return {"mousemove", QString::number(p.x()), QString::number(p.y())};
    }

    test::X11Properties x11;
    std::unique_ptr<test::Openbox> windowManager;
    AppState state;
    TestServices services;
    QtDialogRunner runner;
    CDialog dialog{runner};
    std::unique_ptr<Form1> form;
};

TEST_F(PictureLoadDesktopTest, PathTypedIntoTheRealDialogLoadsThePictureAndAPickReadsIt) {
    const QString path = QString::fromLatin1(kDataDir) + QStringLiteral("/pictures/grid.bmp");
    QString title;
    bool typed = false;
    // The dialog runs its own event loop; once it shows, the user types the path and Enter.
    auto watch = WhenModalShows<QFileDialog>([&](QFileDialog* fileDialog) {
        title = fileDialog->windowTitle();
        auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!WaitFor(
                [&] { return fileDialog->isActiveWindow() && edit != nullptr && edit->hasFocus(); },
                10000)) {
            fileDialog->reject();
            return;
        }
        typed = Xdotool({"key", "ctrl+a"}) && Xdotool({"type", "--delay", "5", path});
        // The first Return may only close the name completer's list; the next one confirms.
        for (int press = 0; press < 3 && fileDialog->isVisible(); ++press) {
            Xdotool({"key", "Return"});
            WaitFor([&] { return !fileDialog->isVisible(); }, 3000);
        }
        if (fileDialog->isVisible()) {
            fileDialog->reject();
        }
    });

    ChameleonButton* button = Control<ChameleonButton>(*form, "chameleonButton2");
    ASSERT_TRUE(Xdotool(MoveTo(button->mapToGlobal(button->rect().center()))));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(WaitFor(
        [&] { return watch->Ran() && QApplication::activeModalWidget() == nullptr; }, 20000));
    ASSERT_TRUE(typed) << "the file dialog never had the keyboard";
    EXPECT_EQ(title, "Open Picture");
    EXPECT_EQ(dialog.FileName(), path.toStdString());

    PictureSurface* container = Control<PictureSurface>(*form, "p1");
    ASSERT_TRUE(
        WaitFor([&] { return container->Image().pixel(40, 30) == fx::GridColour(40, 30); }));

    // A real click on the container's pixel (40, 30), inside its two-pixel border.
    ASSERT_TRUE(Xdotool(MoveTo(container->mapToGlobal(QPoint(42, 32)))));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    const QRgb expected = fx::GridColour(40, 30);
    const QString code =
        QStringLiteral("%1-%2-%3").arg(qRed(expected)).arg(qGreen(expected)).arg(qBlue(expected));
    EXPECT_TRUE(WaitFor([&] { return Control<QLineEdit>(*form, "txtShCol")->text() == code; }))
        << Control<QLineEdit>(*form, "txtShCol")->text().toStdString() << " instead of "
        << code.toStdString();
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbred")->value(), qRed(expected));
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbgreen")->value(), qGreen(expected));
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbblue")->value(), qBlue(expected));
}

} // namespace
} // namespace korvell::test
