#pragma once
// Services created before the shared HTTP client exists (start-up builds it in a later
// stage) look it up at the moment of each call instead of holding it from construction.
#include "net/http/HttpClient.h"

#include <QPointer>
#include <functional>

namespace halvo {

// nullptr when there is no client (yet, or any more).
using HttpClientSource = std::function<HttpClient*()>;

// A source that always names this client, and nullptr once it is destroyed.
inline HttpClientSource fixedHttpClient(HttpClient& client) {
    return [p = QPointer<HttpClient>(&client)] { return p.data(); };
}

}  // namespace halvo
