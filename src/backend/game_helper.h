#pragma once
// The maker's device plugin calls the game makes: vibration, app-open ad, review and store page.
#include "platform/device.h"

namespace decant {

class GameHelper {
  public:
    static void Vibrate(engine::VibrationKind kind);
    // Shows an app-open ad when the configuration says one is due.
    static void showAppOpenAd();
    static void appReview();
    static void rate();
};

}  // namespace decant
