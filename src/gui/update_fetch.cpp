// The version-number request of the update check. The exchange runs in a local event loop on the
// main thread: the windows keep painting, user input is dropped, and a time limit ends the whole
// exchange however slowly the server answers.
#include "gui/update_fetch.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Drops the user's input to every window while it exists, and shows the busy cursor.
class InputPause : public QObject {
public:
    InputPause() {
        QCoreApplication::instance()->installEventFilter(this);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~InputPause() override {
        QGuiApplication::restoreOverrideCursor();
        QCoreApplication::instance()->removeEventFilter(this);
    }
    InputPause(const InputPause&) = delete;
    InputPause& operator=(const InputPause&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            // The close box waits too: the window is not closed now and not later.
            if (!event->spontaneous()) return false;
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

// Connects, sends the request and reads the reply into buffer[0..capacity); returns the number of
// bytes received. Ends when the peer closes, on an error, when the buffer is full, or at the
// time limit.
qsizetype Exchange(const UpdateAddress& target, const QByteArray& request, char* buffer, qsizetype capacity) {
    if (!QCoreApplication::instance()) return 0;
    QTcpSocket socket;
    // Qt's own buffer never holds more than the rest of ours.
    socket.setReadBufferSize(capacity);
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    bool done = false;
    qsizetype received = 0;

    const auto finish = [&] { done = true; };
    const auto drain = [&] {
        while (received < capacity) {
            const qint64 count = socket.read(buffer + received, capacity - received);
            if (count <= 0) break;
            received += count;
        }
        if (received >= capacity) finish();
    };
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, drain);
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] {
        drain();
        finish();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] {
        drain();
        finish();
    });
    QObject::connect(&limit, &QTimer::timeout, finish);

    InputPause pause;
    limit.start(kUpdateTimeLimitMs);
    socket.connectToHost(target.host, static_cast<quint16>(target.port), QIODevice::ReadWrite,
                         QAbstractSocket::IPv4Protocol);
    // Events are processed here rather than by QEventLoop::exec, which returns at once after the
    // application has been asked to quit; the time limit bounds this loop in every case.
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(&socket, nullptr, nullptr, nullptr);
    socket.abort();
    return received;
}

QString DecodeReply(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

}  // namespace

bool SplitUpdateAddress(const QString& address, UpdateAddress& parts) {
    parts = UpdateAddress{};
    const qsizetype scheme = address.indexOf("://");
    const QString rest = scheme < 0 ? address : address.mid(scheme + 3);
    const qsizetype slash = rest.indexOf('/');
    QString authority = slash < 0 ? rest : rest.left(slash);
    const qsizetype at = authority.lastIndexOf('@');
    if (at >= 0) authority = authority.mid(at + 1);
    const qsizetype colon = authority.indexOf(':');
    parts.host = colon < 0 ? authority : authority.left(colon);
    if (colon >= 0) {
        const QString portText = authority.mid(colon + 1);
        if (!portText.isEmpty()) {
            bool ok = false;
            parts.port = portText.toInt(&ok);
            for (const QChar c : portText)
                if (!c.isDigit()) ok = false;
            if (!ok || parts.port < 1 || parts.port > 65535) return false;
        }
    }
    if (slash >= 0) parts.path = "/" + rest.mid(slash + 1).section('?', 0, 0);
    return !parts.host.isEmpty();
}

QByteArray UpdateRequest(const UpdateAddress& parts, const QString& userAgent) {
    return "GET " + parts.path.toUtf8() + " HTTP/1.0\r\n" +
           "Host: " + parts.host.toUtf8() + "\r\n" +
           "Accept: */*\r\n" +
           "User-Agent: " + userAgent.toUtf8() + "\r\n" +
           "Connection: close\r\n\r\n";
}

QString UpdateNumberFromReply(const QByteArray& reply) {
    const qsizetype zero = reply.indexOf('\0');
    const QString text = DecodeReply(zero < 0 ? reply : reply.left(zero));
    const qsizetype blank = text.indexOf("\r\n\r\n");
    if (blank < 0) return {};
    const qsizetype start = blank + 4;
    const qsizetype next = text.indexOf("\r\n\r\n", start);
    const QString body = next < 0 ? text.mid(start) : text.mid(start, next - start);
    return body.trimmed().left(3);
}

QString FetchUpdateNumber(const QString& address, const QString& userAgent) {
    if (address.isEmpty()) return {};
    UpdateAddress target;
    if (!SplitUpdateAddress(address, target)) return {};
    QByteArray buffer(kUpdateBufferSize, '\0');
    const qsizetype received = Exchange(target, UpdateRequest(target, userAgent), buffer.data(), buffer.size());
    return UpdateNumberFromReply(buffer.left(received));
}
