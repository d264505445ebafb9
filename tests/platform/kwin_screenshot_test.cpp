// The Wayland screen source on KDE Plasma, with the real source against a fake KWin beside a fake
// portal on a private bus: KWin's own picture where KWin lets the program have it, the portal's
// where not, and no answer of KWin's trusted further than it checks out.

#include "fake_kwin.h"
#include "fake_portal.h"
#include "platform/portal/portal_screen_source.h"
#include "temp_folder.h"
#include "wait_for.h"

#include <QImage>
#include <QObject>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace korvell::test {
namespace {

using namespace std::chrono_literals;
using Outcome = SnapshotScreen::Outcome;

// Every pixel different, and far from what a portal's picture of the same size would show.
QImage Desktop(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 5, y * 7, 200));
        }
    }
    return picture;
}

class KWinScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!portal.Running()) {
            GTEST_SKIP() << "no private D-Bus bus: " << portal.Problem().toStdString();
        }
        portal.picturePath = QString::fromStdString(folder / "portal.png");
        ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(portal.picturePath));
        kwin = std::make_unique<FakeKWin>(portal.Address());
        ASSERT_TRUE(kwin->Running());
        kwin->picture = Desktop(QSize(40, 30));
    }

    // One screenshot through a source made now (which asks KWin then whether it may).
    std::optional<std::pair<Outcome, QImage>> TakeScreenshot() {
        source = CreatePortalScreenSource(portal.Address());
        source->SetTimeout(500ms);
        std::optional<std::pair<Outcome, QImage>> answer;
        QObject context;
        source->TakeScreenshot(&context, [&](Outcome outcome, const QImage& picture) {
            answer.emplace(outcome, picture);
        });
        WaitFor([&] { return answer.has_value(); }, 5000);
        return answer;
    }

    FakePortal portal;
    TempFolder folder;
    std::unique_ptr<FakeKWin> kwin;
    std::unique_ptr<PortalScreenSource> source;
};

// Where KWin lets the program in, its picture is the frozen desktop, pixel for pixel, with no
// cursor asked for and the portal not asked at all: the pick need not hide the cursor first.
TEST_F(KWinScreenshotTest, WherePermittedKWinsOwnPictureIsTakenWithoutTheCursor) {
    const auto answer = TakeScreenshot();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->first, Outcome::Done);
    EXPECT_EQ(answer->second, kwin->picture);
    EXPECT_EQ(kwin->workspaceCalls, 1);
    EXPECT_EQ(kwin->LastOptions().value(QStringLiteral("include-cursor")), QVariant(false));
    EXPECT_EQ(portal.screenshotCalls, 0);
    EXPECT_FALSE(source->PictureMayShowCursor());
}

// Where KWin does not know the program (run from its build folder), the portal takes the
// picture, which may hold the cursor.
TEST_F(KWinScreenshotTest, WhereNotPermittedThePortalTakesThePicture) {
    kwin->answer = FakeKWin::Answer::NotAuthorized;
    const auto answer = TakeScreenshot();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->first, Outcome::Done);
    EXPECT_EQ(answer->second.size(), QSize(40, 30));
    EXPECT_EQ(kwin->workspaceCalls, 0);
    EXPECT_EQ(portal.screenshotCalls, 1);
    EXPECT_TRUE(source->PictureMayShowCursor());
}

// An answer that does not check out is no picture: the frozen desktop is never made of bytes
// KWin did not vouch for, nor sized by a layout no desktop has.
TEST_F(KWinScreenshotTest, AnAnswerThatDoesNotCheckOutIsNoPicture) {
    struct Case {
        FakeKWin::Answer answer;
        Outcome outcome;
        const char* what;
    };
    for (const Case& c : {Case{FakeKWin::Answer::Short, Outcome::Unavailable, "short"},
                          Case{FakeKWin::Answer::TooMany, Outcome::Unavailable, "too many bytes"},
                          Case{FakeKWin::Answer::Oversized, Outcome::Unavailable, "oversized"},
                          Case{FakeKWin::Answer::TwoBytesAPixel, Outcome::Unavailable, "RGB16"},
                          Case{FakeKWin::Answer::StrideTooSmall, Outcome::Unavailable, "stride"},
                          Case{FakeKWin::Answer::Failed, Outcome::Unavailable, "error reply"},
                          Case{FakeKWin::Answer::Silent, Outcome::NoAnswer, "silent"}}) {
        SCOPED_TRACE(c.what);
        kwin->answer = c.answer;
        const auto answer = TakeScreenshot();
        ASSERT_TRUE(answer.has_value()) << "no outcome at all";
        EXPECT_EQ(answer->first, c.outcome);
        EXPECT_TRUE(answer->second.isNull());
    }
    EXPECT_EQ(portal.screenshotCalls, 0);
}

} // namespace
} // namespace korvell::test
