// The hand-over listener: accepts connections on the socket from the window's event loop, reads
// each message as it arrives (never waiting for a slow sender), answers, and queues the paths.
#include "gui/hand_over_listener.h"

#include <QMainWindow>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "base/hand_over.h"
#include "base/identity.h"
#include "gui/field_controls.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"

namespace {

struct Listener {
    int fd = -1;
    std::string path;
    QSocketNotifier* notifier = nullptr;
};
Listener Socket;
std::vector<std::string> Held;  // paths that arrived during a conversion

void BringToFront() {
    QMainWindow* window = MainWindow.window;
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void QueuePaths(const std::vector<std::string>& paths) {
    // The input map belongs to the run while a conversion goes on.
    if (ProgressWindow.window) Held.insert(Held.end(), paths.begin(), paths.end());
    else if (!paths.empty()) DropInputFiles(paths);
    BringToFront();
}

// One connection: reads what has arrived; once the message is whole, answers and hands it on.
void ReadConnection(int fd, QSocketNotifier* notifier, std::shared_ptr<std::string> received) {
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) received->append(buffer, static_cast<std::size_t>(n));
    const bool gone = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    std::vector<std::string> paths;
    bool invalid = false;
    const bool whole = ReadHandOverMessage(*received, paths, invalid);
    if (!whole && !gone) return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    if (whole && !invalid) {
        static const char ok[] = "OK\n";
        [[maybe_unused]] const ssize_t sent = send(fd, ok, sizeof ok - 1, MSG_NOSIGNAL);
    }
    close(fd);
    if (whole && !invalid) HandedOverPathsHook(paths);
}

void AcceptWaiting() {
    int fd;
    while ((fd = AcceptHandOver(Socket.fd)) >= 0) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, Socket.notifier);
        auto received = std::make_shared<std::string>();
        QObject::connect(notifier, &QSocketNotifier::activated, [fd, notifier, received] {
            ReadConnection(fd, notifier, received);
        });
        ReadConnection(fd, notifier, received);  // what came with the connection
    }
}

}  // namespace

void (*HandedOverPathsHook)(const std::vector<std::string>& paths) = QueuePaths;

bool StartHandOverListener() {
    StopHandOverListener();
    const std::string path = HandOverSocketPath(MakeTitle());
    if (path.empty()) return false;
    const int fd = ListenForHandOver(path);
    if (fd < 0) return false;
    Socket.fd = fd;
    Socket.path = path;
    Socket.notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(Socket.notifier, &QSocketNotifier::activated, &AcceptWaiting);
    return true;
}

void StopHandOverListener() {
    if (Socket.fd < 0) return;
    delete Socket.notifier;  // and the connections still being read
    close(Socket.fd);
    unlink(Socket.path.c_str());
    Socket = Listener{};
}

void QueueHeldHandOvers() {
    if (Held.empty() || ProgressWindow.window) return;
    std::vector<std::string> paths;
    paths.swap(Held);
    DropInputFiles(paths);
}
