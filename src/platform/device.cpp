/*
 * Keeps one process-wide device plugin and implements the local one. Device::Plugin hands out
 * whatever was installed last, or a LocalDevicePlugin if nothing was. The local plugin appends
 * each vibration, review, store page and ad request to its requests list, and a review goes on to
 * the store page. That page opens in a separate process, while the device id is made once and then
 * read from Prefs.
 */
#include "platform/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <random>
#include <thread>

#include "platform/log.h"
#include "platform/prefs.h"

extern char** environ;

namespace engine {
namespace {
// Created on first use, so it is ready even for a call made during static initialization.
std::shared_ptr<DevicePlugin>& Installed() {
    static std::shared_ptr<DevicePlugin> p = std::make_shared<LocalDevicePlugin>();
    return p;
}
}  // namespace

// The plugin must not be null, since Plugin dereferences it. A reference obtained earlier from
// Plugin dangles after this unless someone else still owns the old plugin.
void Device::Install(std::shared_ptr<DevicePlugin> plugin) {
    Installed() = std::move(plugin);
}
DevicePlugin& Device::Plugin() {
    return *Installed();
}

void LocalDevicePlugin::Vibrate(VibrationKind kind) {
    requests.push_back("vibrate:" + std::to_string(int(kind)));
}
namespace {
// Only a plain web address is handed on, and never through a shell.
bool IsPlainWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

// Leaves two entries, "review" and then "store".
void LocalDevicePlugin::RequestReview() {
    requests.push_back("review");
    // The desktop has no in-app review: the store page stands in for it.
    Log::Info("mysdk: in-app review requested");
    OpenStorePage();
}

void LocalDevicePlugin::OpenStorePage() {
    requests.push_back("store");
    if (storeUrl.empty()) {
        Log::Info("mysdk: store page requested (no store address set)");
        return;
    }
    if (!IsPlainWebAddress(storeUrl)) {
        Log::Warning("mysdk: store address is not a plain http(s) address; not opened");
        return;
    }
    Log::Info("mysdk: store page " + storeUrl);
    // argv needs writable characters, so a copy is passed and storeUrl stays untouched.
    std::string url = storeUrl;
    char arg0[] = "xdg-open";
    char* argv[] = {arg0, url.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH and returns an error number directly, 0 meaning the process was started.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("mysdk: no browser opener (xdg-open) found");
        return;
    }
    // The finished child must be waited for or it stays a zombie; a detached thread does so
    // without blocking the caller.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
void LocalDevicePlugin::ShowAppOpenAd() {
    requests.push_back("app_open_ad");
}
std::string LocalDevicePlugin::DeviceId() {
    std::string id = Prefs::GetString("install_id", "");
    if (!id.empty()) return id;
    // 128 random bits in hex: unique per install, nothing about the machine in it.
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    // Each digit takes the low four bits of a draw: 29 & 15 is 13, giving 'd'. The id is empty
    // here, so it ends up exactly 32 characters long.
    for (int i = 0; i < 32; ++i) id += kHex[rd() & 15u];
    Prefs::SetString("install_id", id);
    return id;
}

}  // namespace engine
