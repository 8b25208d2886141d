#pragma once
// The maker's device plugin calls the game makes: vibration, app-open ad, review and store page.
#include <string>

#include "platform/device.h"
#include "platform/signal.h"

namespace decant {

class GameHelper {
  public:
    static void Vibrate(engine::VibrationKind kind);
    // Shows an app-open ad when the configuration says one is due.
    static void showAppOpenAd();
    // Loads the app-open interstitial when one is due and the network (not the plugin) shows it.
    static void loadAppOpenAdFull();
    // Whether the app-open ad is due; writes the debug line that starts with `lead`.
    static bool AppOpenAdDue(const std::string& lead);
    static void appReview();
    static void rate();
    // The ids the backend reports: plain strings, each possibly empty until the platform knows it.
    static std::string deviceId() { return engine::Device::Plugin().DeviceId(); }
    static std::string advertisingId() { return engine::Device::Plugin().AdvertisingId(); }
    static std::string countryCode() { return engine::Device::Plugin().CountryCode(); }
    // Starts the install report (and again once the advertising id becomes known).
    static void Start();
    // While the advertising id was unknown at Start: looks again, and runs the install report once
    // it is known. False once nothing is awaited any more.
    static bool AdvertisingIdPoll();

    // Told when the configuration asks for the app-open ad as an interstitial: the ad facade shows
    // one (AdsHelper.showFull(true, 99, false, null)), or loads one (loadFull4ThisTurn(true, 99,
    // false, null)). The scene connects them for its lifetime.
    static inline engine::Signal<> showFull;
    static inline engine::Signal<> loadFull;
};

}  // namespace decant
