#pragma once
// The maker's device plugin calls the game makes: vibration, app-open ad, review and store page.
#include "platform/device.h"
#include "platform/signal.h"

namespace decant {

class GameHelper {
  public:
    static void Vibrate(engine::VibrationKind kind);
    // Shows an app-open ad when the configuration says one is due.
    static void showAppOpenAd();
    static void appReview();
    static void rate();

    // Told when the configuration asks for the app-open ad as an interstitial: the ad facade shows
    // one (AdsHelper.showFull(true, 99, false, null)). The scene connects it for its lifetime.
    static inline engine::Signal<> showFull;
};

}  // namespace decant
