// While Qt tries the platforms in turn it complains about each one that fails ("could not connect
// to display", "could not load the platform plugin"). When no display opens, the program's own
// one line says so; when one does, the complaints are passed on as they would have been.
#include "gui/toolkit_messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace {
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> Held;
QtMessageHandler Previous = nullptr;

void Keep(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {  // Qt ends the process after this one: say it now
        Previous(type, context, text);
        return;
    }
    Held.push_back({type, context.category ? QByteArray(context.category) : QByteArray("default"), text});
}
}  // namespace

void HoldToolkitMessages() {
    if (Previous) return;
    Held.clear();
    Previous = qInstallMessageHandler(Keep);
}

void ReleaseToolkitMessages(bool show) {
    if (!Previous) return;
    qInstallMessageHandler(Previous);
    Previous = nullptr;
    if (show)
        for (const HeldMessage& message : Held)
            qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()),
                              message.text);
    Held.clear();
}
