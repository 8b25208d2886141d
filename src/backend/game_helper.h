#pragma once
// The maker's device plugin calls the game makes: vibration, app-open ad, review and store page.
#include <string>

#include "platform/device.h"

namespace decant {

class GameHelper {
  public:
    static void Vibrate(engine::VibrationKind kind);
    // Shows an app-open ad when the configuration says one is due.
    static void showAppOpenAd();
    static void appReview();
    static void rate();
    // The ids the backend reports: plain strings, each possibly empty until the platform knows it.
    static std::string deviceId() { return engine::Device::Plugin().DeviceId(); }
    static std::string advertisingId() { return engine::Device::Plugin().AdvertisingId(); }
    static std::string countryCode() { return engine::Device::Plugin().CountryCode(); }
    // Starts the install report (and again once the advertising id becomes known).
    static void Start();
};

}  // namespace decant
