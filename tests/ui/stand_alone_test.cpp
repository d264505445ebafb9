// The steps of the windows' handlers that stand alone: a step that throws is skipped, the next
// one still runs, and the log says which step was skipped and why.

#include "ui/stand_alone.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace korvell {
namespace {

// The warnings logged while it exists.
class WarningLog {
public:
    WarningLog() {
        s_lines = {};
        m_previous = qInstallMessageHandler(&Record);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    const QStringList& Lines() const { return s_lines; }

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) {
            s_lines.append(text);
        }
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

TEST(StandAlone, ASkippedStepIsLoggedWithWhereItIsAndWhatItThrewAndTheNextStepRuns) {
    struct NotAStandardException {};
    const struct {
        const char* name;
        std::function<void()> step;
        const char* logged; // nullptr: nothing
    } cases[] = {
        {"standard exception", [] { throw std::overflow_error("RGB field out of range"); },
         "RGB field out of range"},
        {"anything else", [] { throw NotAStandardException{}; }, "unknown"},
        {"no failure", [] {}, nullptr},
    };
    for (const auto& c : cases) {
        WarningLog log;
        bool nextRan = false;
        StandAlone(c.step);
        const int line = __LINE__ - 1;
        StandAlone([&] { nextRan = true; });
        EXPECT_TRUE(nextRan) << c.name;
        if (c.logged == nullptr) {
            EXPECT_TRUE(log.Lines().isEmpty())
                << c.name << ": " << log.Lines().join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(log.Lines().size(), 1) << c.name;
        const QString warning = log.Lines().front();
        EXPECT_TRUE(warning.endsWith(QLatin1String(c.logged))) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QStringLiteral("stand_alone_test.cpp:%1").arg(line)))
            << warning.toStdString();
    }
}

} // namespace
} // namespace korvell
