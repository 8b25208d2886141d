#pragma once
// The maker's device plugin calls the game makes: vibration, app-open ad, review and store page.
#include <functional>
#include <string>

#include "platform/device.h"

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

    // Wired by the ad facade: show or load its app-open interstitial.
    static inline std::function<void()> showFullOpen;
    static inline std::function<void()> loadFullOpen;
};

}  // namespace decant
