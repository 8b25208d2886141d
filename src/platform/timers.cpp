#include "platform/timers.h"

namespace engine {
void SystemTimers::SettleDue() {}
}  // namespace engine
