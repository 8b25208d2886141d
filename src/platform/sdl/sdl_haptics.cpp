/*
 * Plays vibration requests on the first haptic device that can rumble. The device is picked once,
 * at construction, and held until destruction; without one, requests go no further than the base
 * class.
 */
#include "platform/sdl/sdl_haptics.h"

#include <SDL.h>

#include "platform/log.h"

namespace engine::sdl {
namespace {

class HapticDevicePlugin final : public LocalDevicePlugin {
  public:
    HapticDevicePlugin() {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            // The checks run in order and stop at the first failure, so only a device ready to
            // rumble is kept; one that opened but failed later is closed below.
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                haptic_ = h;
                Log::Info(std::string("vibration through ") +
                          (SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
            } else if (h) {
                SDL_HapticClose(h);
            }
        }
    }
    ~HapticDevicePlugin() override {
        // The device must be closed before its subsystem shuts down.
        if (haptic_) SDL_HapticClose(haptic_);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    void Vibrate(VibrationKind kind) override {
        LocalDevicePlugin::Vibrate(kind);
        if (!haptic_) return;
        // Strength and length like a phone's haptic presets.
        float strength = 0.4f;
        // These starting values remain for a kind that matches no case below.
        Uint32 ms = 30;
        switch (kind) {
            case VibrationKind::Light:
                strength = 0.25f, ms = 15;
                break;
            case VibrationKind::Medium:
                strength = 0.5f, ms = 30;
                break;
            case VibrationKind::Success:
                strength = 0.6f, ms = 60;
                break;
            case VibrationKind::Failure:
                strength = 0.8f, ms = 90;
                break;
        }
        // Strength runs from 0 to 1 and length is in milliseconds; a failure is logged and not
        // reported to the caller.
        if (SDL_HapticRumblePlay(haptic_, strength, ms) != 0)
            Log::Info(std::string("vibration failed: ") + SDL_GetError());
    }

  private:
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace

std::shared_ptr<DevicePlugin> MakeHapticDevicePlugin() {
    return std::make_shared<HapticDevicePlugin>();
}

}  // namespace engine::sdl
