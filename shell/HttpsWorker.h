#pragma once
// StartHttpsGet: one HTTPS GET on a worker thread, for the clients the game polls each frame
// (world time, the remote settings).
//
// `deliver` receives the result on the worker (an error already names the address) and must mark
// the reply ready as its last step; it holds a share of whatever the reply lives in, so the
// caller may go before the worker is done. With `wait` the call joins the worker before it
// returns (a headless run waits for its reply). A worker that cannot start is delivered a failed
// result at once, on the caller's thread. The returned worker is to be joined later; it is not
// joinable when it was waited for or never started.
#include <functional>
#include <thread>

#include "platform/net/HttpsGet.h"

namespace game {

std::thread StartHttpsGet(const platform::HttpsRequest& request, bool wait, std::function<void(platform::HttpsResult)> deliver);

}  // namespace game
