#pragma once
// The on-screen note that progress cannot be saved (the store's saveFailed, wired in signals.cpp).
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/single_instance.h"

namespace decant {

class SaveWarning : public engine::SingleInstance<SaveWarning> {
  public:
    SaveWarning() : SingleInstance(this) {}
    static constexpr const char* kText = "Progress cannot be saved: the disk is full";
    // Shows the note for a few seconds.
    void Show();

  private:
    int showings_ = 0;
};

// The note's strip, hidden until the store reports a save it could not make.
SaveWarning& BuildSaveWarning(engine::Scene& scene);

}  // namespace decant
