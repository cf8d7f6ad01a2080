// Fetching the latest version number from the web site: a hand-written HTTP/1.0 request over a
// plain TCP connection, on the main thread.
#pragma once

#include <QByteArray>
#include <QString>

// The receive buffer: a reply is cut at this many bytes, and nothing past them is read.
inline constexpr int kUpdateBufferSize = 2048;
// The whole exchange (look-up, connection, request and reply) ends after this long at the most,
// with whatever has arrived by then.
inline constexpr int kUpdateTimeLimitMs = 10000;

struct UpdateAddress {
    QString host;
    int port = 80;
    QString path = "/";
};

// Splits "scheme://[user@]host[:port]/path[?query]"; false when there is no host or the port is
// not a number from 1 to 65535.
bool SplitUpdateAddress(const QString& address, UpdateAddress& parts);
// The request bytes: GET, Host (never with the port), Accept, User-Agent, Connection: close, each
// line ended by CR LF, and the blank line.
QByteArray UpdateRequest(const UpdateAddress& parts, const QString& userAgent);
// The reply's bytes up to the first zero byte; the body after the first blank line up to the next
// one (empty without a blank line); its first three characters after trimming.
QString UpdateNumberFromReply(const QByteArray& reply);

// Sends the request to the address and returns the first three characters of the trimmed body,
// or an empty text when nothing usable arrived. The main window keeps painting meanwhile but
// takes no input.
QString FetchUpdateNumber(const QString& address, const QString& userAgent);
