#pragma once
// The app going to the background and back (a phone's pause and resume; a minimised window on a
// desktop). Told on the main thread by the window backend; emitted only when the state changes.
#include "platform/signal.h"

namespace engine {

class AppState {
  public:
    static bool Paused() { return paused_; }
    static void SetPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        onPause(paused);
    }
    // Slots get true when the app is paused, false when it resumes.
    static inline Signal<bool> onPause;

  private:
    static inline bool paused_ = false;
};

}  // namespace engine
