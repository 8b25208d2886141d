/*
 * Keeps the process's one HTTP client. Client() creates it on first use, while the counters and
 * SettleDue() only look at the current pointer and so never create one.
 */
#include "platform/http.h"

#include <atomic>
#include <mutex>

#include "platform/time.h"

namespace engine {
namespace {
std::mutex installLock;
std::unique_ptr<HttpClient>& Installed() {
    static std::unique_ptr<HttpClient> client;
    return client;
}
std::atomic<HttpClient*> current{nullptr};
}  // namespace

HttpClient& Http::Client() {
    if (HttpClient* c = current.load()) return *c;
    std::lock_guard lock(installLock);
    // Checked again under the lock, as another thread may have made the client meanwhile.
    if (!Installed()) {
        Installed() = MakeDefaultHttpClient();
        current = Installed().get();
    }
    return *Installed();
}

void Http::Install(std::unique_ptr<HttpClient> client) {
    std::lock_guard lock(installLock);
    // Cleared before the assignment below destroys the old client, whose earlier references end
    // there.
    current = nullptr;
    Installed() = std::move(client);
    current = Installed().get();
}

size_t Http::InFlight() {
    HttpClient* c = current.load();
    return c ? c->InFlight() : 0;
}

uint64_t Http::Answered() {
    HttpClient* c = current.load();
    return c ? c->Answered() : 0;
}

void Http::SettleDue() {
    if (!Time::simulated()) return;
    if (HttpClient* c = current.load()) c->Settle();
}

}  // namespace engine
