// The version-number request of the update check: the address, the request and the reply. The
// exchange itself lives in lumadex-net.so beside the program, loaded when the first check runs.
#include "gui/update_fetch.h"

#include <dlfcn.h>

#include <QStringDecoder>

#include <cstdio>
#include <mutex>
#include <string>

#include "base/gui_module.h"
#include "gui/network/update_exchange.h"

namespace {

// The module's exchange procedure; null when the module cannot be loaded (the check then reports
// connection problems, and the reason goes to standard error once).
UpdateExchange LoadUpdateExchange() {
    // The function-local statics and call_once mean the module is loaded at most once per process.
    // A failed load is not retried, and every later check gets the same null.
    static UpdateExchange exchange = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string why;
        // When the module cannot be opened, why holds the reason OpenProgramModule gave, and the
        // message below prints it.
        if (void* handle = OpenProgramModule("lumadex-net.so", why)) {
            exchange = reinterpret_cast<UpdateExchange>(dlsym(handle, LUMADEX_UPDATE_EXCHANGE));
            // This line joins the name to a string literal, so LUMADEX_UPDATE_EXCHANGE must be a
            // string literal.
            if (!exchange) why = "lumadex-net.so has no " LUMADEX_UPDATE_EXCHANGE;
        }
        // Because the message sits inside call_once, it goes to standard error once, however many
        // checks fail.
        if (!exchange) std::fprintf(stderr, "lumadex: the update check is not available (%s)\n", why.c_str());
    });
    return exchange;
}

// The reply is first decoded as strict UTF-8. A single invalid sequence makes it fall back to
// Latin-1 for the whole reply; Latin-1 maps every byte to a character, so this step always yields
// text.
QString DecodeReply(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

}  // namespace

bool SplitUpdateAddress(const QString& address, UpdateAddress& parts) {
    // The parts are reset first, so any field the address does not mention keeps its default: port
    // 80 and path "/".
    parts = UpdateAddress{};
    const qsizetype scheme = address.indexOf("://");
    // Without "://" the whole address is treated as host, port and path.
    const QString rest = scheme < 0 ? address : address.mid(scheme + 3);
    const qsizetype slash = rest.indexOf('/');
    QString authority = slash < 0 ? rest : rest.left(slash);
    const qsizetype at = authority.lastIndexOf('@');
    if (at >= 0) authority = authority.mid(at + 1);
    const qsizetype colon = authority.indexOf(':');
    parts.host = colon < 0 ? authority : authority.left(colon);
    if (colon >= 0) {
        const QString portText = authority.mid(colon + 1);
        // A colon with nothing after it, as in "h:", keeps port 80.
        if (!portText.isEmpty()) {
            bool ok = false;
            parts.port = portText.toInt(&ok);
            // This loop makes the port valid only if every character is a digit, whatever toInt
            // accepted.
            for (const QChar c : portText)
                if (!c.isDigit()) ok = false;
            if (!ok || parts.port < 1 || parts.port > 65535) return false;
        }
    }
    // The query after '?' is dropped. Without a slash the path stays "/".
    if (slash >= 0) parts.path = "/" + rest.mid(slash + 1).section('?', 0, 0);
    return !parts.host.isEmpty();
}

QByteArray UpdateRequest(const UpdateAddress& parts, const QString& userAgent) {
    // The request uses HTTP/1.0 with Connection: close, so the server closes the connection after
    // one reply. Host carries the name alone, even when the port is not 80.
    return "GET " + parts.path.toUtf8() + " HTTP/1.0\r\n" +
           "Host: " + parts.host.toUtf8() + "\r\n" +
           "Accept: */*\r\n" +
           "User-Agent: " + userAgent.toUtf8() + "\r\n" +
           "Connection: close\r\n\r\n";
}

QString UpdateNumberFromReply(const QByteArray& reply) {
    // Bytes after the first zero byte are ignored.
    const qsizetype zero = reply.indexOf('\0');
    const QString text = DecodeReply(zero < 0 ? reply : reply.left(zero));
    const qsizetype blank = text.indexOf("\r\n\r\n");
    // Without the CR LF CR LF that ends the headers there is no body, and the result is empty.
    if (blank < 0) return {};
    const qsizetype start = blank + 4;
    const qsizetype next = text.indexOf("\r\n\r\n", start);
    // The body runs up to the next blank line, or to the end of the reply when there is none.
    const QString body = next < 0 ? text.mid(start) : text.mid(start, next - start);
    // A body of "\r\n 215\n" gives "215", and "1234" gives "123".
    return body.trimmed().left(3);
}

QString FetchUpdateNumber(const QString& address, const QString& userAgent) {
    // An empty or unsplittable address returns before the module is loaded, so it never triggers a
    // load attempt.
    if (address.isEmpty()) return {};
    UpdateAddress target;
    if (!SplitUpdateAddress(address, target)) return {};
    // The buffer is zero-filled, and its size caps how much of the reply can arrive.
    QByteArray buffer(kUpdateBufferSize, '\0');
    const UpdateExchange exchange = LoadUpdateExchange();
    if (!exchange) return {};
    const QByteArray host = target.host.toUtf8();
    const QByteArray request = UpdateRequest(target, userAgent);
    // The exchange gets the host, the port, the request bytes, the buffer's capacity and the time
    // limit. It returns the number of bytes it placed in the buffer.
    const long long received =
        exchange(host.constData(), target.port, request.constData(), request.size(), buffer.data(), buffer.size(),
                 kUpdateTimeLimitMs);
    // Zero or a negative count means nothing usable arrived.
    if (received <= 0) return {};
    // Only the bytes actually received are parsed, not the zero filling behind them.
    return UpdateNumberFromReply(buffer.left(static_cast<qsizetype>(received)));
}
