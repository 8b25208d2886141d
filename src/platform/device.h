#pragma once
// The maker's device plugin: vibration, in-app review, store page, ids. The desktop build logs
// what a phone would do; the store page address is a setting (empty: only logged). Its device and
// advertising id are one random install id kept in the save ("install_id"); its country is empty.
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class VibrationKind { Light = 0, Medium = 1, Success = 2, Failure = 3 };

class DevicePlugin {
  public:
    virtual ~DevicePlugin() = default;
    virtual void Vibrate(VibrationKind kind) = 0;
    virtual void RequestReview() = 0;
    virtual void OpenStorePage() = 0;
    virtual void ShowAppOpenAd() = 0;
    virtual std::string DeviceId() = 0;
    // Each may be empty until the platform knows it.
    virtual std::string AdvertisingId() = 0;
    virtual std::string CountryCode() = 0;
    // The desktop takes the network as reachable; a request that then fails is handled as one.
    virtual bool NetworkReachable() { return true; }
};

// Local implementation: records and logs requests; opens nothing unless a store address is set.
class LocalDevicePlugin : public DevicePlugin {
  public:
    void Vibrate(VibrationKind kind) override;
    void RequestReview() override;
    void OpenStorePage() override;
    void ShowAppOpenAd() override;
    std::string DeviceId() override;
    std::string AdvertisingId() override { return DeviceId(); }
    std::string CountryCode() override { return ""; }
    std::string storeUrl;  // from the settings; empty by default
    std::vector<std::string> requests;
};

class Device {
  public:
    static void Install(std::shared_ptr<DevicePlugin> plugin);
    static DevicePlugin& Plugin();
};

}  // namespace engine
