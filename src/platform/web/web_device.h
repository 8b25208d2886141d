#pragma once
// Private to the browser backend: the device plugin of a browser page.
#include <memory>

#include "platform/device.h"

namespace engine::web {

// Vibration through navigator.vibrate (phones), the store page in a new tab; ids as the desktop's.
std::shared_ptr<DevicePlugin> MakeDevicePlugin();

}  // namespace engine::web
