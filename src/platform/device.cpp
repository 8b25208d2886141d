#include "platform/device.h"

#include "platform/log.h"

namespace engine {
namespace {
std::shared_ptr<DevicePlugin>& Installed() {
    static std::shared_ptr<DevicePlugin> p = std::make_shared<LocalDevicePlugin>();
    return p;
}
}  // namespace

void Device::Install(std::shared_ptr<DevicePlugin> plugin) {
    Installed() = std::move(plugin);
}
DevicePlugin& Device::Plugin() {
    return *Installed();
}

void LocalDevicePlugin::Vibrate(VibrationKind kind) {
    requests.push_back("vibrate:" + std::to_string(int(kind)));
}
void LocalDevicePlugin::RequestReview() {
    requests.push_back("review");
    Log::Info("mysdk: in-app review requested");
}
void LocalDevicePlugin::OpenStorePage() {
    requests.push_back("store");
    if (storeUrl.empty())
        Log::Info("mysdk: store page requested (no store address set)");
    else
        Log::Info("mysdk: store page " + storeUrl);
}
void LocalDevicePlugin::ShowAppOpenAd() {
    requests.push_back("app_open_ad");
}
std::string LocalDevicePlugin::DeviceId() {
    return "desktop-local";
}

}  // namespace engine
