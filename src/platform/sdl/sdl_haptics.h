#pragma once
// The desktop's device plugin with SDL's haptics: where the machine has a rumble device (a game pad,
// a laptop's force-feedback pad), a vibration request makes it rumble; otherwise it is logged only.
#include <memory>

#include "platform/device.h"

namespace engine::sdl {

std::shared_ptr<DevicePlugin> MakeHapticDevicePlugin();

}  // namespace engine::sdl
