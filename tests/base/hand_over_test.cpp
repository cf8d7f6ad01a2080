// The hand-over socket: messages read as they arrive, a live window kept, a stale socket replaced,
// and a second start that finds no window in time.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "base/hand_over.h"
#include "support/support.h"

using testing_support::TempDir;

namespace {

// A socket file whose listener has gone, as a crashed window leaves it.
void LeaveStaleSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    listen(fd, 1);
    close(fd);
}

// Plays the window: reads connections until one brings a whole message, and answers it.
std::vector<std::string> AnswerOnce(int listening) {
    for (int tries = 0; tries < 400; ++tries) {
        const int fd = AcceptHandOver(listening);
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        std::string received;
        std::vector<std::string> paths;
        bool invalid = false, whole = false;
        char buffer[4096];
        while (!(whole = ReadHandOverMessage(received, paths, invalid))) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0) break;  // a connection that only looked whether anyone listens
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (whole && !invalid) send(fd, "OK\n", 3, MSG_NOSIGNAL);
        close(fd);
        if (whole) return paths;
    }
    return {};
}

}  // namespace

TEST(HandOver, MessagesAreReadWholeAndStrangersRefused) {
    const std::vector<std::string> paths = {"/home/u/a b.pcx", "/home/u/scans", "/x/\xc3\xa9\n.pcx"};
    const std::string message = HandOverMessage(paths);
    std::vector<std::string> read;
    bool invalid = false;
    // Every cut before the end is incomplete; the whole message gives the paths in order.
    for (std::size_t cut = 0; cut < message.size(); ++cut) {
        EXPECT_FALSE(ReadHandOverMessage(message.substr(0, cut), read, invalid)) << cut;
        EXPECT_FALSE(invalid) << cut;
    }
    EXPECT_TRUE(ReadHandOverMessage(message, read, invalid));
    EXPECT_FALSE(invalid);
    EXPECT_EQ(read, paths);
    EXPECT_TRUE(ReadHandOverMessage(HandOverMessage({}), read, invalid));
    EXPECT_TRUE(read.empty());
    for (const std::string& strange : {std::string("GET / HTTP/1.0\r\n"), std::string("LUMADEX-OPEN 2\n")}) {
        EXPECT_TRUE(ReadHandOverMessage(strange, read, invalid)) << strange;
        EXPECT_TRUE(invalid) << strange;
        EXPECT_TRUE(read.empty());
    }
}

TEST(HandOver, TheFilesReachTheListeningWindow) {
    TempDir runtime;
    const std::string path = runtime / "window.socket";
    const int listening = ListenForHandOver(path);
    ASSERT_GE(listening, 0);
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is this user's alone";
    // A second window does not take the socket of a live one.
    EXPECT_LT(ListenForHandOver(path), 0);

    std::vector<std::string> received;
    std::thread window([&] { received = AnswerOnce(listening); });
    EXPECT_TRUE(HandOverToRunningWindow(path, {"/a.pcx", "/b"}, 2000));
    window.join();
    EXPECT_EQ(received, (std::vector<std::string>{"/a.pcx", "/b"}));
    close(listening);
}

TEST(HandOver, AStaleSocketIsReplacedAndNobodyAnswersOnIt) {
    TempDir runtime;
    const std::string path = runtime / "window.socket";
    LeaveStaleSocket(path);
    // The second start finds nothing that answers: it gives up after its wait.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(HandOverToRunningWindow(path, {"/a.pcx"}, 300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The next window replaces it and is reached there.
    const int listening = ListenForHandOver(path);
    ASSERT_GE(listening, 0);
    std::vector<std::string> received;
    std::thread window([&] { received = AnswerOnce(listening); });
    EXPECT_TRUE(HandOverToRunningWindow(path, {"/c.pcx"}, 2000));
    window.join();
    EXPECT_EQ(received, std::vector<std::string>{"/c.pcx"});
    close(listening);
    // A plain file in the socket's place (the folder is the user's own) is replaced too.
    unlink(path.c_str());
    testing_support::WriteFile(path, std::string("x"));
    const int again = ListenForHandOver(path);
    EXPECT_GE(again, 0);
    close(again);
}
