// The update check against a loopback HTTP server: the request bytes, the replies and their
// messages, stalled servers and the time limit, oversized replies, and the interval rules.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QMainWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "base/identity.h"
#include "engine/job.h"
#include "gui/commands.h"
#include "gui/main_window.h"
#include "gui/update_check.h"
#include "gui/update_fetch.h"
#include "gui_support.h"
#include "settings/settings.h"

namespace {

// How the loopback server answers once it has read the request's blank line.
struct ServerScript {
    bool respond = true;       // false: accept, read, and never send anything
    QByteArray reply;          // sent at once (or after `delayMs`)
    bool closeAfter = true;    // false: keep the connection open after the reply
    int delayMs = 0;
};

// Accepts and reads, but never answers.
ServerScript Silent() {
    ServerScript script;
    script.respond = false;
    return script;
}

class UpdateServer {
public:
    explicit UpdateServer(ServerScript script) : script_(std::move(script)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connections_.push_back(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(socket); });
            }
        });
    }
    QString Address() const { return QString("http://127.0.0.1:%1/files/lumadex.dat").arg(server_.serverPort()); }
    QByteArray request;

private:
    void Read(QTcpSocket* socket) {
        request += socket->readAll();
        if (answered_ || !request.contains("\r\n\r\n") || !script_.respond) return;
        answered_ = true;
        const auto answer = [this, socket] {
            socket->write(script_.reply);
            if (script_.closeAfter) socket->disconnectFromHost();
        };
        if (script_.delayMs > 0) QTimer::singleShot(script_.delayMs, socket, answer);
        else answer();
    }
    ServerScript script_;
    QTcpServer server_;
    std::vector<QTcpSocket*> connections_;  // owned by the server
    bool answered_ = false;
};

QByteArray Http(const QByteArray& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// A closed port on the loopback address: connecting is refused at once.
QString RefusedAddress() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QString("http://127.0.0.1:%1/files/lumadex.dat").arg(port);
}

class UpdateCheckTest : public MainWindowTest {
protected:
    void TearDown() override {
        qunsetenv("LUMADEX_UPDATE_URL");
        MainWindowTest::TearDown();
    }
    static void UseAddress(const QString& address) { qputenv("LUMADEX_UPDATE_URL", address.toUtf8()); }
};

const QString kProblems = "Internet connection problems!";
const QString kNoUpdate = "There is no update of Quillon PCX to JPG yet. You're using the most recent version.";
const QString kNewUpdate = "A new version of Quillon PCX to JPG is available! Are you ready to download it right now?";

TEST_F(UpdateCheckTest, SendsExactlyTheRequestBytes) {
    UpdateServer server({true, Http("270")});
    UseAddress(server.Address());
    CheckForUpdates();
    EXPECT_EQ(server.request,
              "GET /files/lumadex.dat HTTP/1.0\r\n"
              "Host: 127.0.0.1\r\n"
              "Accept: */*\r\n"
              "User-Agent: Quillon PCX to JPG 2.7\r\n"
              "Connection: close\r\n"
              "\r\n");
}

TEST(UpdateFileAddress, IsTheWebSiteFileUnlessTheEnvironmentNamesAnother) {
    qunsetenv("LUMADEX_UPDATE_URL");
    EXPECT_EQ(UpdateFileAddress(), "http://www.quillon.example/files/lumadex.dat");
    qputenv("LUMADEX_UPDATE_URL", "http://mirror.example:8080/x/lumadex.dat");
    EXPECT_EQ(UpdateFileAddress(), "http://mirror.example:8080/x/lumadex.dat");
    qunsetenv("LUMADEX_UPDATE_URL");
}

struct ReplyCase {
    const char* name;
    ServerScript script;
    bool refused;             // connect to a closed port instead
    MessageKind kind;
    QString text;
    bool opensHomepageOnYes;
    int minMs, maxMs;         // how long the check takes
};

class UpdateReplies : public UpdateCheckTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(UpdateReplies, ShowTheirMessage) {
    const ReplyCase& c = GetParam();
    UpdateServer server(c.script);
    UseAddress(c.refused ? RefusedAddress() : server.Address());
    dialogs_->answers = {true};
    QElapsedTimer clock;
    clock.start();
    CheckForUpdates();
    const qint64 elapsed = clock.elapsed();
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_EQ(dialogs_->messages[0].kind, c.kind);
    EXPECT_EQ(dialogs_->messages[0].text, c.text);
    EXPECT_EQ(dialogs_->opened, c.opensHomepageOnYes ? QStringList({"https://www.quillon.example/lumadex/"})
                                                     : QStringList());
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LE(elapsed, c.maxMs);
}

const auto Error = MessageKind::Error;
const auto Info = MessageKind::Information;
const auto Question = MessageKind::Question;

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateReplies,
    ::testing::Values(
        ReplyCase{"Same", {true, Http("270")}, false, Info, kNoUpdate, false, 0, 3000},
        ReplyCase{"Newer", {true, Http("271")}, false, Question, kNewUpdate, true, 0, 3000},
        ReplyCase{"DotReadAsTwo", {true, Http("2.8")}, false, Info, kNoUpdate, false, 0, 3000},
        ReplyCase{"FourDigitsCutToThree", {true, Http("1000")}, false, Info, kNoUpdate, false, 0, 3000},
        ReplyCase{"SpacesAround", {true, Http("  271  ")}, false, Question, kNewUpdate, true, 0, 3000},
        ReplyCase{"BodyWithLineEnd", {true, Http("300\r\nnotes")}, false, Question, kNewUpdate, true, 0, 3000},
        ReplyCase{"Negative", {true, Http("-12")}, false, Info, kNoUpdate, false, 0, 3000},
        ReplyCase{"HtmlErrorPage",
                  {true, "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<html><body>Not Found</body></html>"},
                  false, Error, kProblems, false, 0, 3000},
        ReplyCase{"NoBlankLine", {true, "HTTP/1.0 200 OK\r\n271"}, false, Error, kProblems, false, 0, 3000},
        ReplyCase{"EmptyReply", {true, ""}, false, Error, kProblems, false, 0, 3000},
        ReplyCase{"RefusedPort", {}, true, Error, kProblems, false, 0, 3000},
        ReplyCase{"AcceptsAndNeverSends", Silent(), false, Error, kProblems, false, 9900, 11000},
        ReplyCase{"OneByteThenStalls", {true, "H", false}, false, Error, kProblems, false, 9900, 11000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, AReplyLargerThanTheBufferIsCutAndNotReadPast) {
    // The blank line ends two bytes before the buffer does: the body is "27" of "271...".
    QByteArray head = "HTTP/1.0 200 OK\r\nX-Padding: ";
    head += QByteArray(kUpdateBufferSize - 2 - 4 - head.size(), 'x');
    head += "\r\n\r\n";
    ASSERT_EQ(head.size(), kUpdateBufferSize - 2);
    // The server keeps the connection open after 64 KiB more: reading on would wait for the limit.
    UpdateServer server({true, head + "271" + QByteArray(65536, '9'), false});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(FetchUpdateNumber(server.Address(), "agent"), "27");
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(UpdateCheckTest, WhileWaitingTheWindowPaintsButTakesNoInput) {
    OpenWindow();
    UpdateServer server({true, Http("270"), true, 500});
    UseAddress(server.Address());
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    MainWindow.inputBox->installEventFilter(&counter);
    QTimer::singleShot(100, [] {
        QTest::keyClicks(MainWindow.inputBox, "typed");
        QTest::mouseClick(MainWindow.convertButton, Qt::LeftButton);
        MainWindow.inputBox->update();
    });
    CheckForUpdates();
    ProcessEvents();
    EXPECT_GT(counter.paints, 0) << "the window was drawn during the wait";
    EXPECT_EQ(MainWindow.inputBox->text(), "") << "typing during the wait is dropped";
    ASSERT_EQ(dialogs_->messages.size(), 1u) << "the click on Convert was dropped too";
    EXPECT_EQ(dialogs_->messages[0].text, kNoUpdate);
}

struct AddressCase {
    const char* address;
    bool valid;
    const char* host;
    int port;
    const char* path;
};

class UpdateAddressSplit : public ::testing::TestWithParam<AddressCase> {};

TEST_P(UpdateAddressSplit, GivesHostPortAndPath) {
    const AddressCase& c = GetParam();
    UpdateAddress parts;
    ASSERT_EQ(SplitUpdateAddress(c.address, parts), c.valid) << c.address;
    if (!c.valid) return;
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateAddressSplit,
    ::testing::Values(AddressCase{"http://www.quillon.example/files/lumadex.dat", true, "www.quillon.example", 80,
                                  "/files/lumadex.dat"},
                      AddressCase{"http://user:secret@host.example:8080/a/b?x=1", true, "host.example", 8080, "/a/b"},
                      AddressCase{"http://host.example", true, "host.example", 80, "/"},
                      AddressCase{"host.example:81/v", true, "host.example", 81, "/v"},
                      AddressCase{"http://host.example:http/v", false, "", 0, ""},
                      AddressCase{"http://host.example:70000/v", false, "", 0, ""},
                      AddressCase{"http:///files/lumadex.dat", false, "", 0, ""}));

TEST(UpdateFetch, AnEmptyOrHostlessAddressGivesNothing) {
    EXPECT_EQ(FetchUpdateNumber("", "agent"), "");
    EXPECT_EQ(FetchUpdateNumber("http:///files/lumadex.dat", "agent"), "");
}

TEST(UpdateReply, TakesTheBodyUpToTheFirstZeroByteOrTheNextBlankLine) {
    EXPECT_EQ(UpdateNumberFromReply(QByteArray("H\r\n\r\n2", 6) + '\0' + "71"), "2");
    EXPECT_EQ(UpdateNumberFromReply("H\r\n\r\n\r\n\r\n271"), "");
    EXPECT_EQ(UpdateNumberFromReply("H\r\n\r\n\t271\r\n"), "271");
}

// --- the automatic check ---

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

struct IntervalCase {
    const char* name;
    int range;
    std::int64_t age;  // seconds since the stored date
    bool asks;
};

class UpdateInterval : public UpdateCheckTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(UpdateInterval, AsksOnlyWhenTheIntervalHasPassedAndThenStoresNow) {
    const IntervalCase& c = GetParam();
    Settings.general.updateRange = c.range;
    const std::int32_t stored = static_cast<std::int32_t>(LocalNow() - c.age);
    Settings.general.updateDate = stored;
    MaybeCheckForUpdates();  // answered No
    if (c.asks) {
        ASSERT_EQ(dialogs_->messages.size(), 1u);
        EXPECT_EQ(dialogs_->messages[0].kind, MessageKind::Question);
        EXPECT_EQ(dialogs_->messages[0].title, "Check for Updates");
        EXPECT_EQ(dialogs_->messages[0].text, "Do you want to check for updates?");
        EXPECT_NEAR(Settings.general.updateDate, LocalNow(), 2);
    } else {
        EXPECT_TRUE(dialogs_->messages.empty());
        EXPECT_EQ(Settings.general.updateDate, stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateInterval,
    ::testing::Values(IntervalCase{"NeverEvenAfterYears", 5, 1000 * kDay, false},
                      IntervalCase{"DailyAfter25Hours", 0, 25 * kHour, true},
                      IntervalCase{"DailyAfter23Hours", 0, 23 * kHour, false},
                      IntervalCase{"WeeklyAfter8Days", 1, 8 * kDay, true},
                      IntervalCase{"WeeklyAfter6Days", 1, 6 * kDay, false},
                      IntervalCase{"MonthlyAfter31Days", 2, 31 * kDay, true},
                      IntervalCase{"MonthlyAfter29Days", 2, 29 * kDay, false},
                      IntervalCase{"QuarterAfter89Days", 3, 89 * kDay, false},
                      IntervalCase{"HalfYearAfter181Days", 4, 181 * kDay, true},
                      IntervalCase{"UnknownCodeIs30DaysNotYet", 9, 29 * kDay, false},
                      IntervalCase{"UnknownCodeIs30Days", 9, 31 * kDay, true},
                      IntervalCase{"NegativeCodeIs30Days", -1, 31 * kDay, true},
                      IntervalCase{"DateInTheFuture", 0, -5 * kDay, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, YesRunsTheCheckAndTheDateIsStoredAfterIt) {
    UpdateServer server({true, Http("271")});
    UseAddress(server.Address());
    Settings.general.updateRange = 0;
    Settings.general.updateDate = static_cast<std::int32_t>(LocalNow() - 25 * kHour);
    dialogs_->answers = {true, false};  // check now; do not download
    MaybeCheckForUpdates();
    ASSERT_EQ(dialogs_->messages.size(), 2u);
    EXPECT_EQ(dialogs_->messages[1].title, "New Update");
    EXPECT_TRUE(dialogs_->opened.isEmpty()) << "No to the download opens nothing";
    EXPECT_NEAR(Settings.general.updateDate, LocalNow(), 2);
}

TEST_F(UpdateCheckTest, TheManualCheckLeavesTheDateAlone) {
    UpdateServer server({true, Http("270")});
    UseAddress(server.Address());
    Settings.general.updateRange = 5;
    const std::int32_t stored = static_cast<std::int32_t>(LocalNow() - 400 * kDay);
    Settings.general.updateDate = stored;
    DispatchCommand(kCommandCheckForUpdates);
    ASSERT_EQ(dialogs_->messages.size(), 1u) << "range 5 still lets the command check";
    EXPECT_EQ(dialogs_->messages[0].text, kNoUpdate);
    EXPECT_EQ(Settings.general.updateDate, stored);
}

TEST_F(UpdateCheckTest, TheFinishedMainWindowOffersTheCheckExceptForScreenshots) {
    UseAddress(RefusedAddress());
    Settings.general.updateRange = 0;
    Settings.general.updateDate = static_cast<std::int32_t>(LocalNow() - 2 * kDay);
    Job.debugWord = "T";
    OpenWindow();
    EXPECT_TRUE(dialogs_->messages.empty());
    Job.debugWord.clear();
    OpenWindow();
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_EQ(dialogs_->messages[0].title, "Check for Updates");
}

}  // namespace
