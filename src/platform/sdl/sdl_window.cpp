// The SDL window: a GL ES 3 context on a real window or on SDL's offscreen driver, input into the
// scene, frames through the GL renderer, PNG screenshots.
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>

#include "platform/app_state.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/device.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_haptics.h"
#include "platform/time.h"
#include "platform/window.h"

namespace engine {
namespace {

class SdlWindow : public Window {
  public:
    ~SdlWindow() override {
        renderer_.reset();
        if (ctx_) SDL_GL_DeleteContext(ctx_);
        if (win_) SDL_DestroyWindow(win_);
        sdl::CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const WindowDef& def) {
        mode_ = def.mode;
        // Mesa's software rasterizer starts a thread per core and wakes every one of them for each
        // frame, however small the part it draws: past eight the wake-ups of a frame at rest cost
        // more than the shading they share saves on a whole one. What the user set stands.
        setenv("LP_NUM_THREADS", "8", 0);
        if (mode_ == WindowMode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Warning(std::string("no video: ") + SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (mode_ == WindowMode::Offscreen) flags |= SDL_WINDOW_HIDDEN;
        win_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                def.height, flags);
        if (!win_) {
            Log::Warning(std::string("no window: ") + SDL_GetError());
            return false;
        }
        ctx_ = SDL_GL_CreateContext(win_);
        if (!ctx_) {
            Log::Warning(std::string("no OpenGL ES 3 context: ") + SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(win_, ctx_);
        if (epoxy_gl_version() < 30) {
            Log::Warning("the GL context is older than OpenGL ES 3.0");
            return false;
        }
        if (mode_ == WindowMode::Window && def.vsync && SDL_GL_SetSwapInterval(1) != 0)
            Log::Info("vsync unavailable; frames are paced by the clock");
#ifdef M_TRIM_THRESHOLD
        // A software rasterizer (Mesa's llvmpipe) shades vertices into a buffer it mallocs and frees
        // on every draw. With glibc's defaults that buffer sits at the top of the heap (or gets its
        // own mapping), so each free hands the pages back and the next draw faults fresh zeroed
        // ones in: a fifth of a drawn frame's main-thread time. Fixed thresholds keep them.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
        renderer_ = std::make_unique<gl::Renderer>();
        if (!renderer_->Init()) return false;
        Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        if (mode_ == WindowMode::Offscreen) {
            width_ = def.width;
            height_ = def.height;
        } else {
            SDL_GL_GetDrawableSize(win_, &width_, &height_);
            Device::Install(sdl::MakeHapticDevicePlugin());
            // Last: without a device the audio subsystem closes on a thread of its own.
            if (auto audio = sdl::OpenAudio()) Audio::Install(audio);
        }
        return true;
    }

    bool PumpEvents(Scene& scene) override {
        SDL_Event e;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(win_, &ww, &wh);
        float sx = float(width_) / float(std::max(ww, 1)), sy = float(height_) / float(std::max(wh, 1));
        auto point = [&](int x, int y) { return glm::vec2(float(x) * sx, float(height_) - float(y) * sy); };
        Input& in = scene.input();
        bool open = true;
        while (SDL_PollEvent(&e)) {
            input_ = true;
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    in.QueuePointerDown(point(e.button.x, e.button.y), ButtonIndex(e.button.button));
                    break;
                case SDL_MOUSEBUTTONUP:
                    in.QueuePointerUp(point(e.button.x, e.button.y), ButtonIndex(e.button.button));
                    break;
                case SDL_MOUSEMOTION:
                    in.QueuePointerMove(point(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEWHEEL:
                    in.QueueScroll(float(e.wheel.y));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Touch positions are normalized to the window.
                    glm::vec2 p(e.tfinger.x * float(width_), (1.f - e.tfinger.y) * float(height_));
                    TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                    : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved;
                    in.QueueTouch(int(e.tfinger.fingerId), ph, p);
                    break;
                }
                case SDL_KEYDOWN:
                    if (e.key.repeat) break;
                    if (auto k = KeyOf(e.key.keysym.sym)) in.QueueKeyDown(*k);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        SDL_GL_GetDrawableSize(win_, &width_, &height_);
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) AppState::SetPaused(true);
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) AppState::SetPaused(false);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    AppState::SetPaused(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    AppState::SetPaused(false);
                    break;
                default:
                    break;
            }
        }
        return open;
    }

    Present Render(Scene& scene) override {
        bool onScreen = mode_ == WindowMode::Window;
        const double now = Time::clock().Now();
        auto region = gl::Renderer::Region::Whole;
        if (onScreen) {
            // Nothing moved and nobody touched anything: keep the last frame instead of drawing the
            // same picture again (the loop then waits for input or the next frame). When only UI
            // elements changed, only their rectangle is drawn; when only ambient renderers moved,
            // theirs, at a lower rate.
            const auto plan =
                gl::Renderer::Plan(renderer_->Compare(scene), !drawn_ || input_, now - lastDrawn_);
            if (!plan) return Present::Unchanged;
            region = *plan;
        }
        input_ = false;
        renderer_->Draw(scene, width_, height_, onScreen, region);
        drawn_ = true;
        lastDrawn_ = now;
        if (onScreen)
            SDL_GL_SwapWindow(win_);
        else
            glFinish();  // offscreen nothing else bounds the queue: a frame is done when Render returns
        return region == gl::Renderer::Region::Whole     ? Present::Drawn
               : region == gl::Renderer::Region::Ambient ? Present::Ambient
                                                         : Present::Part;
    }

    bool Screenshot(const std::string& path) override {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!drawn_ || !renderer_->ReadPixels(px, w, h)) {
            Log::Error("screenshot " + path + ": nothing has been drawn yet");
            return false;
        }
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
            Log::Error("screenshot " + path + " could not be written");
            return false;
        }
        return true;
    }

    TexturePtr ReadScreen() override {
        return drawn_ ? renderer_->ReadTexture() : nullptr;
    }

    long DrawnVertices() const override {
        return renderer_->DrawnVertices();
    }

    int Width() const override {
        return width_;
    }
    int Height() const override {
        return height_;
    }

    bool WaitEvents(int timeoutMs) override {
        return SDL_WaitEventTimeout(nullptr, timeoutMs) == 1;
    }

  private:
    static int ButtonIndex(Uint8 b) {
        return b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : 0;
    }
    static std::optional<Key> KeyOf(SDL_Keycode k) {
        switch (k) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                return Key::Escape;
            case SDLK_SPACE:
                return Key::Space;
            case SDLK_RETURN:
                return Key::Enter;
            case SDLK_BACKSPACE:
                return Key::Backspace;
            case SDLK_LEFT:
                return Key::Left;
            case SDLK_RIGHT:
                return Key::Right;
            case SDLK_UP:
                return Key::Up;
            case SDLK_DOWN:
                return Key::Down;
            case SDLK_s:
                return Key::S;
            case SDLK_h:
                return Key::H;
            case SDLK_u:
                return Key::U;
            default:
                return std::nullopt;
        }
    }

    WindowMode mode_ = WindowMode::Window;
    SDL_Window* win_ = nullptr;
    SDL_GLContext ctx_ = nullptr;
    std::unique_ptr<gl::Renderer> renderer_;
    int width_ = 0, height_ = 0;
    bool drawn_ = false, input_ = true;
    double lastDrawn_ = 0.0;
};

}  // namespace

std::unique_ptr<Window> CreateWindow(const WindowDef& def) {
    auto w = std::make_unique<SdlWindow>();
    if (!w->Open(def)) return nullptr;
    return w;
}

}  // namespace engine
