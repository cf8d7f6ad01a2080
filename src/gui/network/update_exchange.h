// The update check's exchange with the web site, in a module of its own (lumadex-net.so) that is
// loaded the first time the check runs, so that Qt's network library and all it pulls in (proxy,
// Kerberos and crypto libraries) are not loaded with every window.
#pragma once

// The procedure the module exports under this name.
#define LUMADEX_UPDATE_EXCHANGE "lumadex_exchange_update_request"

extern "C" {
// Connects to host:port over IPv4, sends the request, and reads the reply into
// buffer[0..capacity); returns the number of bytes received. Ends when the peer closes, on an
// error, when the buffer is full, or after timeLimitMs for the whole exchange (look-up and
// connection included). Runs on the main thread in a local event loop: the windows keep painting,
// user input is dropped.
using UpdateExchange = long long (*)(const char* host, int port, const char* request, long long requestSize,
                                     char* buffer, long long capacity, int timeLimitMs);
}
