#include "app/no_display_watch.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace korvell {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// One watch at a time: Qt's message handler is the whole process's.
struct Watch {
    int status = 0;
    std::function<void(const std::string&)> tell;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};
Watch* g_watch = nullptr;

// Why no display could be opened, in one line.
std::string NoDisplayLine(const Watch& watch) {
    // Qt's first word on it names the display it tried ("could not connect to display :5");
    // its last one only says that it could not start.
    QString tried;
    for (const HeldMessage& message : watch.held) {
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            tried = message.text.trimmed();
            break;
        }
    }
    const bool noneSet =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    std::string reason;
    if (noneSet && (tried.isEmpty() || tried.endsWith(QLatin1String("display")))) {
        reason = "no display to open (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    } else if (tried.isEmpty()) {
        reason = "cannot open the display";
    } else {
        reason = "cannot open the display: " + tried.toStdString();
    }
    return "korvell-color-picker: " + reason + '\n';
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_watch->held.push_back({type, QByteArray(context.category), text});
        return;
    }
    g_watch->tell(NoDisplayLine(*g_watch));
    std::fflush(stdout);
    std::fflush(stderr);
    // Qt is half started: nothing of it is torn down.
    std::_Exit(g_watch->status);
}

} // namespace

NoDisplayWatch::NoDisplayWatch(int status, std::function<void(const std::string& line)> tell) {
    g_watch = new Watch{status, std::move(tell), nullptr, {}};
    g_watch->previous = qInstallMessageHandler(HoldOrEnd);
}

NoDisplayWatch::~NoDisplayWatch() {
    qInstallMessageHandler(g_watch->previous);
    const std::vector<HeldMessage> held = std::move(g_watch->held);
    delete g_watch;
    g_watch = nullptr;
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         message.category.isEmpty() ? nullptr
                                                                    : message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace korvell
