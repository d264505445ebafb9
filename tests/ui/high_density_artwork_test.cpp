// The artwork on screens of high density: the windows show the pictures drawn with twice the
// pixels, not the plain ones stretched. The scale factor is fixed when the application starts,
// so the checks run in a copy of this program started with QT_SCALE_FACTOR set.

#include "find_control.h"
#include "platform/qt/qt_system_colours.h"
#include "shell/splash.h"
#include "ui/colorpedia/colorpedia.h"
#include "ui/colorpedia/colorpedia_windows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace korvell {
namespace {

QImage Shown(QLabel* label) {
    return label->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Picture(const char* resource) {
    return QImage(QString::fromLatin1(resource)).convertToFormat(QImage::Format_RGB32);
}

// Runs in the copy started at a scale factor of 2.
TEST(HighDensityCopy, DISABLED_ThePicturesAreTheDoubledOnesPixelForPixel) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "started without QT_SCALE_FACTOR=2";
    Splash splash;
    EXPECT_EQ(test::Control<QLabel>(splash, QStringLiteral("Image1"))->size(), QSize(502, 271))
        << "the layout keeps its pixels";
    EXPECT_EQ(Shown(test::Control<QLabel>(splash, QStringLiteral("Image1"))),
              Picture(":/artwork/splash@2x.jpg"));
    splash.Timer1()->stop();

    QtSystemColours colours;
    ColorpediaWindows windows(colours, {});
    Colorpedia* page = windows.ShowColorpedia();
    EXPECT_EQ(page->size(), QSize(605, 348));
    auto* banner = page->findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(Shown(banner), Picture(":/artwork/colorpedia_banner@2x.jpg"));
}

// Runs in the copy started at a scale factor of 1.5: the doubled picture brought to the screen's
// ratio, so that it is drawn 1:1.
TEST(HighDensityCopy, DISABLED_ThePicturesMatchTheScreensRatio) {
    ASSERT_EQ(qApp->devicePixelRatio(), 1.5) << "started without QT_SCALE_FACTOR=1.5";
    Splash splash;
    const QPixmap shown = test::Control<QLabel>(splash, QStringLiteral("Image1"))->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), 1.5);
    EXPECT_EQ(shown.size(), QSize(753, 407));
    splash.Timer1()->stop();
}

struct ScaleCase {
    const char* factor;
    const char* test;
};

TEST(HighDensityArtwork, WindowsShowThePicturesDrawnForTheScreensDensity) {
    for (const ScaleCase& c : {ScaleCase{"2", "ThePicturesAreTheDoubledOnesPixelForPixel"},
                               ScaleCase{"1.5", "ThePicturesMatchTheScreensRatio"}}) {
        SCOPED_TRACE(c.factor);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.factor));
        QProcess copy;
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=HighDensityCopy.DISABLED_") + QLatin1String(c.test),
             QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(copy.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(copy.readAll());
        EXPECT_EQ(copy.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

} // namespace
} // namespace korvell
