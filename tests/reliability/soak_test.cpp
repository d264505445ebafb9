// A long random session: presses, drags, releases, keys and typed texts sent to every window of
// the program, every dialog answered or cancelled, captures started and ended with a fake screen.
// Every 1,000 events the colour views must agree with the engine's computation for the bars'
// colour, each window must exist at most once and no dialog may be left open. The seed is fixed;
// KORVELL_SOAK_EVENTS sets the length (10,000 by default) and KORVELL_SOAK_SEED the seed.

#include "../ui/form1_fixture.h"
#include "fake_clock.h"
#include "temp_folder.h"
#include "test_paths.h"

#include "colour/notations.h"
#include "colour/numbers.h"
#include "palette/pallet_file.h"
#include "ui/capture/capture_session.h"
#include "ui/colorpedia/colorpedia.h"
#include "ui/colorpedia/shade_window.h"
#include "ui/palette_editor/frmnew.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace korvell::test {
namespace {

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// What users type, and what they should not: numbers far out of range, signs, exponents,
// hexadecimal, empty text.
const char* const kTexts[] = {
    "0",          "255",   "256",     "-1",     "-32768",     "32767", "99999999999999999999",
    "1e308",      "1e309", "-1e-400", "1D3",    "12.5",       "13.5",  "&HFF",
    "&H7FFFFFFF", "&O777", "+",       "-",      "",           " ",     "12abc",
    ".",          "e5",    "0x1F",    "NaN",    "inf",        "\t7\n", "50",
    "100",        "101",   "-100",    "3.4e38", "2147483648", "1e-5",  "ÿ",
    "%",          "--5",   "+-3"};

const int kKeys[] = {Qt::Key_0,         Qt::Key_5,      Qt::Key_9,         Qt::Key_Minus,
                     Qt::Key_Plus,      Qt::Key_Period, Qt::Key_E,         Qt::Key_H,
                     Qt::Key_Ampersand, Qt::Key_A,      Qt::Key_Backspace, Qt::Key_Delete,
                     Qt::Key_Return,    Qt::Key_Enter,  Qt::Key_Tab,       Qt::Key_Backtab,
                     Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,        Qt::Key_Down,
                     Qt::Key_Home,      Qt::Key_End,    Qt::Key_PageUp,    Qt::Key_PageDown,
                     Qt::Key_Space,     Qt::Key_Escape, Qt::Key_F1};

class SoakTest : public Form1Test {
protected:
    static void QuietPlatform(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support"))) {
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        }
    }
    void SetUp() override {
        QLoggingCategory::setFilterRules("qt.gui.imageio.*=false");
        qInstallMessageHandler(&QuietPlatform); // offscreen: no raising windows, no mouse grabs
        // An empty answer to a save dialog names a file relative to the working folder ("" saves
        // as ".pal"): work inside the test's own folder so that nothing lands elsewhere.
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.Path()));
        clock = std::make_shared<FakeClock>();
        services.animationClock = clock; // TestServices: no compositor
        Form1Test::SetUp();
        QImage desktop(1920, 1080, QImage::Format_RGB32);
        for (int y = 0; y < desktop.height(); ++y) {
            for (int x = 0; x < desktop.width(); ++x) {
                desktop.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
            }
        }
        services.screen.SetDesktop(desktop);
        services.screen.SetWidgetAt([](const QWidget&, QPoint) { return false; });
        Open();
        form->show();
        // Files the dialogs may answer with: a palette, not a palette, pictures, nothing at all.
        PalletRecord record;
        for (int p = 0; p < PalletRecord::EntryCount; ++p) {
            record.Colors[p] = p * 0x050301;
        }
        WritePalletFile(folder / "soak.pal", record);
        WriteBytes(folder / "text.pal", {'n', 'o', 'p', 'e'});
        // Copies of the picture fixtures: the save commands may be answered with any of these
        // names, and must never write into the source tree.
        const std::string pictures = std::string(kDataDir) + "/pictures/";
        for (const char* name : {"grid.bmp", "photo.jpg", "two-frames.gif", "bomb.gif"}) {
            WriteBytes(folder / name, ReadBytes(pictures + name));
        }
        answers = {folder / "soak.pal",  folder / "text.pal",   folder / "saved.pal",
                   folder / "saved.bmp", folder / "colour.jpg", folder / "missing/x.pal",
                   folder / "grid.bmp",  folder / "photo.jpg",  folder / "two-frames.gif",
                   folder / "bomb.gif",  folder.Path(),         ""};
    }

    void TearDown() override {
        QDir::setCurrent(m_oldCurrent);
        Form1Test::TearDown();
        qInstallMessageHandler(nullptr);
    }

    std::mt19937 random{static_cast<std::mt19937::result_type>(EnvNumber("KORVELL_SOAK_SEED", 13))};
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : random() % n; }

    // Keeps one scripted answer waiting for each kind of dialog, drawn at random when it is
    // asked for: confirm a file (maybe a wrong one), or cancel.
    void KeepAnswersReady() {
        while (scriptedFiles <= services.runner.fileRequests.size()) {
            services.runner.OnFile([this](const FileDialogRequest&) {
                if (Below(4) == 0) {
                    return FileDialogAnswer{};
                }
                return FileDialogAnswer{true,
                                        QString::fromStdString(answers[Below(answers.size())]),
                                        static_cast<int>(Below(3))};
            });
            ++scriptedFiles;
        }
        while (scriptedColours <= services.runner.colourRequests.size()) {
            services.runner.OnColour([this](const ColourDialogRequest& request) {
                return ColourDialogAnswer{Below(3) != 0,
                                          static_cast<PackedColor>(random() & 0xFFFFFF),
                                          request.customColours};
            });
            ++scriptedColours;
        }
    }

    std::vector<QWidget*> Windows() const {
        std::vector<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->isWindow()) {
                windows.push_back(widget);
            }
        }
        return windows;
    }

    QWidget* RandomTarget() {
        const std::vector<QWidget*> windows = Windows();
        if (windows.empty()) {
            return nullptr;
        }
        QWidget* window = windows[Below(windows.size())];
        std::vector<QWidget*> targets{window};
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (child->isVisible() && child->isEnabled()) {
                targets.push_back(child);
            }
        }
        return targets[Below(targets.size())];
    }

    QPoint RandomPoint(QWidget* widget) {
        return QPoint(static_cast<int>(Below(static_cast<std::size_t>(widget->width()) + 4)) - 2,
                      static_cast<int>(Below(static_cast<std::size_t>(widget->height()) + 4)) - 2);
    }

    void OneEvent() {
        KeepAnswersReady();
        QWidget* target = RandomTarget();
        if (target == nullptr) {
            return;
        }
        QPointer<QWidget> alive(target);
        const std::size_t kind = Below(100);
        const Qt::MouseButton button = Below(5) == 0 ? Qt::RightButton : Qt::LeftButton;
        if (kind < 30) { // press, drag, release
            SendMouse(target, QEvent::MouseButtonPress, RandomPoint(target), button, button);
            for (std::size_t move = Below(4); move > 0 && alive; --move) {
                SendMouse(target, QEvent::MouseMove, RandomPoint(target), Qt::NoButton, button);
            }
            if (alive) {
                SendMouse(target, QEvent::MouseButtonRelease, RandomPoint(target), button,
                          Qt::NoButton);
            }
        } else if (kind < 40) { // a click as a button takes it
            if (auto* pushButton = qobject_cast<QAbstractButton*>(target)) {
                pushButton->click();
            } else {
                SendMouse(target, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton,
                          Qt::LeftButton);
                if (alive) {
                    SendMouse(target, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton,
                              Qt::NoButton);
                }
            }
        } else if (kind < 60) { // keys
            target->setFocus();
            const int key = kKeys[Below(std::size(kKeys))];
            const auto modifiers = Below(6) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
            // The text a key produces, as the keyboard layout would give it.
            const QString text = key >= 0x20 && key < 0x7F ? QString(QChar(key))
                                 : key == Qt::Key_Return || key == Qt::Key_Enter
                                     ? QStringLiteral("\r")
                                 : key == Qt::Key_Backspace ? QStringLiteral("\b")
                                 : key == Qt::Key_Tab       ? QStringLiteral("\t")
                                                            : QString();
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            QApplication::sendEvent(target, &press);
            if (alive) {
                QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
                QApplication::sendEvent(target, &release);
            }
        } else if (kind < 85) { // a text typed into a field, key by key or replacing it
            std::vector<QLineEdit*> fields;
            for (QWidget* window : Windows()) {
                for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
                    if (field->isEnabled() && !field->isReadOnly()) {
                        fields.push_back(field);
                    }
                }
            }
            if (fields.empty()) {
                return;
            }
            QLineEdit* field = fields[Below(fields.size())];
            const QString text = QString::fromUtf8(kTexts[Below(std::size(kTexts))]);
            field->setFocus();
            // QTest types printable ASCII only; other characters arrive as a paste would put them.
            const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) {
                return c.unicode() >= 0x20 && c.unicode() < 0x7F;
            });
            if (!ascii || Below(2) == 0) {
                field->selectAll();
                field->insert(text);
            } else {
                QTest::keyClicks(field, text);
            }
        } else if (kind < 90) { // a bar moved
            const auto bars = form->findChildren<QScrollBar*>();
            if (!bars.isEmpty()) {
                bars[static_cast<int>(Below(static_cast<std::size_t>(bars.size())))]->setValue(
                    static_cast<int>(Below(300)) - 20);
            }
        } else if (kind < 95) { // a capture: press on cmdScreen, a few ticks, release anywhere
            Capture();
        } else { // a secondary window closed, or the Colorpedia or the editor asked for
            const std::vector<QWidget*> windows = Windows();
            QWidget* window = windows[Below(windows.size())];
            if (window != form.get() && Below(2) == 0) {
                window->close();
            } else {
                const char* link = Below(2) == 0 ? "Label5" : "Label3";
                QWidget* label = form->findChild<QWidget*>(QLatin1String(link));
                SendMouse(label, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton,
                          Qt::LeftButton);
                SendMouse(label, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton,
                          Qt::NoButton);
            }
        }
        if (Below(20) == 0) {
            QCoreApplication::processEvents(); // timers: the capture's ticks among them
        }
        if (!form->isVisible()) {
            form->show(); // the main window closed: the user starts the program again
        }
    }

    void Capture() {
        auto* button = form->findChild<QWidget*>(QStringLiteral("cmdScreen"));
        QTimer* timer = form->Capture().GrabTimer();
        const Qt::MouseButton pressed = Below(4) == 0 ? Qt::RightButton : Qt::LeftButton;
        services.screen.SetButtons(pressed);
        SendMouse(button, QEvent::MouseButtonPress, QPoint(10, 10), pressed, pressed);
        for (std::size_t tick = Below(5); tick > 0 && timer->isActive(); --tick) {
            services.screen.SetPointer(
                QPoint(static_cast<int>(Below(2100)) - 90, static_cast<int>(Below(1260)) - 90));
            QMetaObject::invokeMethod(timer, "timeout");
        }
        services.screen.SetButtons(Qt::NoButton);
        QWidget* grabber = QWidget::mouseGrabber() != nullptr ? QWidget::mouseGrabber() : button;
        SendMouse(grabber, QEvent::MouseButtonRelease, QPoint(0, 0), pressed, Qt::NoButton);
        ++captures;
    }

    // What each view must show for the bars' colour.
    std::map<std::string, std::string> Expected() const {
        const RGB bars = Bars();
        const NotationSources s = SourcesForColour(bars.red, bars.green, bars.blue);
        std::map<std::string, std::string> expected{
            {"txtrgb(0)", s.rgb[0]}, {"txtrgb(1)", s.rgb[1]}, {"txtrgb(2)", s.rgb[2]},
            {"Text1", s.hsl[0]},     {"Text2", s.hsl[1]},     {"Text3", s.hsl[2]},
            {"txtHex(0)", s.hex[0]}, {"txtHex(3)", s.hex[1]}, {"txtHex(4)", s.hex[2]},
            {"txt_C", s.cmyk[0]},    {"txt_M", s.cmyk[1]},    {"txt_Y", s.cmyk[2]},
            {"txt_K", s.cmyk[3]}};
        // The code value follows the selected entry of the notation list.
        const auto selected = List()->selectedItems();
        const int index = selected.isEmpty() ? -1 : List()->row(selected.front());
        expected["txtShCol"] = BuildNotation(index, s).value_or(Text("txtShCol"));
        return expected;
    }

    void CheckInvariants(long events) {
        QCoreApplication::processEvents();
        SCOPED_TRACE("after " + std::to_string(events) + " events");
        const RGB bars = Bars();
        for (const int value : {bars.red, bars.green, bars.blue}) {
            EXPECT_TRUE(value >= 0 && value <= 255) << value;
        }
        // As they stand: the read-only views always; an RGB field may still hold what was typed,
        // which must then read as its channel.
        const auto expected = Expected();
        const auto views = Views();
        for (const char* name :
             {"Text1", "Text2", "Text3", "txtHex(0)", "txtHex(3)", "txtHex(4)"}) {
            EXPECT_EQ(views.at(name), expected.at(name)) << name;
        }
        const int channels[] = {bars.red, bars.green, bars.blue};
        for (int i = 0; i < 3; ++i) {
            const std::string name = "txtrgb(" + std::to_string(i) + ")";
            const auto read = NearestInt16(LeadingNumber(views.at(name)));
            const int value = read ? std::clamp<int>(*read, 0, 255) : -1;
            EXPECT_TRUE(views.at(name) == expected.at(name) || value == channels[i])
                << name << " \"" << views.at(name) << "\" for " << channels[i];
        }
        // Then as a refresh leaves them (the focus out of the CMYK fields, whose typed text is
        // kept while one is edited): every view and the code value exactly.
        // A CMYK field that loses the focus sets the editing flag Text4 back to "0", whatever was
        // typed into the hidden flag itself.
        QApplication::setActiveWindow(form.get());
        Field("txt_C")->setFocus();
        List()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(Text("Text4"), "0");
        QScrollBar* red = Bar("hsbred");
        const int value = red->value();
        red->setValue(value == 255 ? 254 : value + 1);
        red->setValue(value);
        auto settled = Expected();
        settled["Text4"] = "0";
        EXPECT_EQ(Views(), settled) << "views after a refresh";

        // Each window at most once.
        std::map<std::string, int> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Form1*>(widget) || qobject_cast<frmnew*>(widget) ||
                qobject_cast<Colorpedia*>(widget) || qobject_cast<ShadeWindow*>(widget)) {
                ++windows[std::string(widget->metaObject()->className()) + " " +
                          widget->windowTitle().toStdString()];
            }
        }
        for (const auto& [window, count] : windows) {
            EXPECT_EQ(count, 1) << window;
        }
        // No dialog left open.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(widget->isVisible() && qobject_cast<QDialog*>(widget))
                << widget->metaObject()->className();
        }
        ++checks;
    }

    std::shared_ptr<FakeClock> clock;
    TempFolder folder;
    QString m_oldCurrent;
    std::vector<std::string> answers;
    std::size_t scriptedFiles = 0;
    std::size_t scriptedColours = 0;
    int checks = 0;
    int captures = 0;
};

TEST_F(SoakTest, RandomEventsKeepTheViewsTrueAndTheWindowsSingle) {
    const long events = EnvNumber("KORVELL_SOAK_EVENTS", 10000);
    std::map<std::string, int> windowsSeen;
    for (long event = 1; event <= events; ++event) {
        OneEvent();
        if (event % 100 == 0) {
            for (QWidget* window : Windows()) {
                ++windowsSeen[window->metaObject()->className()];
            }
        }
        if (event % 1000 == 0 || event == events) {
            CheckInvariants(event);
            if (HasFailure()) {
                break;
            }
        }
    }
    EXPECT_GT(checks, 0);
    EXPECT_GT(services.screen.CopyCount(), 0);
    std::printf("%ld events, %d checks, %d captures (%d screen copies), %zu file and %zu colour "
                "dialogs, %zu message boxes;",
                events, checks, captures, services.screen.CopyCount(),
                services.runner.fileRequests.size(), services.runner.colourRequests.size(),
                services.messages.shown.size());
    for (const auto& [window, count] : windowsSeen) {
        std::printf(" %s %d", window.c_str(), count);
    }
    std::printf("\n");
    // Every window took part.
    for (const char* window :
         {"korvell::Form1", "korvell::frmnew", "korvell::Colorpedia", "korvell::ShadeWindow"}) {
        EXPECT_GT(windowsSeen[window], 0) << window << " was never open";
    }
}

} // namespace
} // namespace korvell::test
