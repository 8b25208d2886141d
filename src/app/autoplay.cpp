// Stub until the bot lands.
#include "app/autoplay.h"

namespace decant {
struct Autoplay::Impl {};
Autoplay::Autoplay(engine::Scene&, GameSceneRefs&, AutoplayOptions) : impl_(std::make_unique<Impl>()) {}
Autoplay::~Autoplay() = default;
bool Autoplay::Step() {
    return false;
}
bool Autoplay::Succeeded() const {
    return false;
}
}  // namespace decant
