// The exchange of the update check: a plain TCP connection driven by a local event loop on the
// main thread. The windows keep painting, user input is dropped, and a time limit ends the whole
// exchange however slowly the server answers.
#include "gui/network/update_exchange.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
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
qsizetype Exchange(const QString& host, int port, const QByteArray& request, char* buffer, qsizetype capacity,
                   int timeLimitMs) {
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
    limit.start(timeLimitMs);
    socket.connectToHost(host, static_cast<quint16>(port), QIODevice::ReadWrite,
                         QAbstractSocket::IPv4Protocol);
    // Events are processed here rather than by QEventLoop::exec, which returns at once after the
    // application has been asked to quit; the time limit bounds this loop in every case.
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(&socket, nullptr, nullptr, nullptr);
    socket.abort();
    return received;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) long long lumadex_exchange_update_request(
    const char* host, int port, const char* request, long long requestSize, char* buffer, long long capacity,
    int timeLimitMs) {
    if (!host || !request || !buffer || requestSize < 0 || capacity <= 0) return 0;
    return Exchange(QString::fromUtf8(host), port, QByteArray(request, static_cast<qsizetype>(requestSize)), buffer,
                    static_cast<qsizetype>(capacity), timeLimitMs);
}
