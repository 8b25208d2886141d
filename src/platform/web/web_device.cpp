/*
 * Adds a browser page's vibration and store tab to the local device plugin. Each kind of buzz
 * becomes one or two pulses for navigator.vibrate, and a browser without that call is left without
 * a buzz. A store request is recorded and logged, and opens a tab only for a full http or https
 * address.
 */
#include "platform/web/web_device.h"

#include <emscripten.h>

#include "platform/log.h"

// clang-format off
EM_JS(int, decant_vibrate, (int ms0, int pause, int ms1), {
    if (!navigator.vibrate) return 0;
    return navigator.vibrate(ms1 > 0 ? [ms0, pause, ms1] : ms0) ? 1 : 0;
});
EM_JS(void, decant_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

namespace engine::web {
namespace {

class WebDevicePlugin final : public LocalDevicePlugin {
  public:
    void Vibrate(VibrationKind kind) override {
        LocalDevicePlugin::Vibrate(kind);
        // Short buzzes like a phone's haptic presets: success twice, failure long.
        switch (kind) {
            case VibrationKind::Light:
                decant_vibrate(15, 0, 0);
                break;
            case VibrationKind::Medium:
                decant_vibrate(30, 0, 0);
                break;
            case VibrationKind::Success:
                // 25 ms on, 60 off, 25 on; the other kinds pass 0 as the last pulse, which sends a
                // single number instead of a pattern.
                decant_vibrate(25, 60, 25);
                break;
            case VibrationKind::Failure:
                decant_vibrate(80, 0, 0);
                break;
        }
    }
    void OpenStorePage() override {
        // Recorded before the address is checked, so a request counts even when no tab opens.
        requests.push_back("store");
        if (storeUrl.rfind("https://", 0) != 0 && storeUrl.rfind("http://", 0) != 0) {
            Log::Info("mysdk: store page requested (no plain http(s) store address set)");
            return;
        }
        Log::Info("mysdk: store page " + storeUrl);
        decant_open_tab(storeUrl.c_str());
    }
};

}  // namespace

std::shared_ptr<DevicePlugin> MakeDevicePlugin() {
    return std::make_shared<WebDevicePlugin>();
}

}  // namespace engine::web
