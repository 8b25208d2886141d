// The browser window: a WebGL 2 context on the page's canvas (#canvas), pointer, touch and key
// input into the scene, frames through the same GL renderer as the desktop, and the frame loop on
// the page's animation frames.
//
// The canvas's drawing buffer follows its size on the page times the device pixel ratio, so the
// picture stays sharp on high-DPI screens and follows resizes and rotations.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_device.h"
#include "platform/window.h"

// clang-format off
EM_JS(void, decant_wait_frame, (), {
    Asyncify.handleSleep((wakeUp) => requestAnimationFrame(() => wakeUp()));
});
// clang-format on

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// One input event as the page delivered it, in CSS pixels from the canvas's top left.
struct PageEvent {
    enum class Kind { Down, Move, Up, Scroll, Touch, Key } kind;
    double x = 0, y = 0;
    int button = 0;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Key key = Key::Escape;
};

class WebWindow;
WebWindow* gWindow = nullptr;

class WebWindow : public Window {
  public:
    WebWindow() { gWindow = this; }
    ~WebWindow() override {
        if (gWindow == this) gWindow = nullptr;
        renderer_.reset();
        if (ctx_) emscripten_webgl_destroy_context(ctx_);
    }

    bool Open() {
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        attrs.majorVersion = 2;
        attrs.minorVersion = 0;
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_FALSE;
        attrs.stencil = EM_FALSE;
        attrs.antialias = EM_FALSE;
        attrs.premultipliedAlpha = EM_FALSE;
        attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
        ctx_ = emscripten_webgl_create_context(kCanvas, &attrs);
        if (ctx_ <= 0) {
            Log::Warning("no WebGL 2 context on the page (" + std::to_string(int(ctx_)) +
                         "): the browser has WebGL 2 switched off or no GPU driver for it");
            ctx_ = 0;
            return false;
        }
        emscripten_webgl_make_context_current(ctx_);
        FollowPageSize();
        renderer_ = std::make_unique<gl::Renderer>();
        if (!renderer_->Init()) return false;
        Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        if (auto audio = web::OpenAudio()) Audio::Install(audio);
        Device::Install(web::MakeDevicePlugin());
        Listen();
        return true;
    }

    bool PumpEvents(Scene& scene) override {
        scene_ = &scene;
        FollowPageSize();
        Input& in = scene.input();
        for (const PageEvent& e : events_) {
            input_ = true;
            const glm::vec2 p(float(e.x * scaleX_), float(height_) - float(e.y * scaleY_));
            switch (e.kind) {
                case PageEvent::Kind::Down:
                    in.QueuePointerDown(p, e.button);
                    break;
                case PageEvent::Kind::Move:
                    in.QueuePointerMove(p);
                    break;
                case PageEvent::Kind::Up:
                    in.QueuePointerUp(p, e.button);
                    break;
                case PageEvent::Kind::Scroll:
                    in.QueueScroll(float(e.x));
                    break;
                case PageEvent::Kind::Touch:
                    in.QueueTouch(e.finger, e.phase, p);
                    break;
                case PageEvent::Kind::Key:
                    in.QueueKeyDown(e.key);
                    break;
            }
        }
        events_.clear();
        return true;
    }

    Present Render(Scene& scene) override {
        const double now = Time::clock().Now();
        auto region = gl::Renderer::Region::Whole;
        // The canvas keeps showing the last frame when none is drawn: an idle board costs nothing.
        // Only UI elements changed: their rectangle; only ambient renderers moved: theirs, slower.
        const auto plan = gl::Renderer::Plan(renderer_->Compare(scene), !drawn_ || input_, now - lastDrawn_);
        if (!plan) return Present::Unchanged;
        region = *plan;
        input_ = false;
        renderer_->Draw(scene, width_, height_, true, region);
        drawn_ = true;
        lastDrawn_ = now;
        if (!announced_) {
            announced_ = true;
            // The page's tests and its loading text wait for this.
            EM_ASM({
                if (Module.onFirstFrame) Module.onFirstFrame();
            });
        }
        return region == gl::Renderer::Region::Whole     ? Present::Drawn
               : region == gl::Renderer::Region::Ambient ? Present::Ambient
                                                         : Present::Part;
    }

    bool Screenshot(const std::string& path) override {
        TexturePtr t = ReadScreen();
        if (!t) {
            Log::Error("screenshot " + path + ": nothing has been drawn yet");
            return false;
        }
        const std::vector<uint8_t> png = EncodePng(*t);
        if (!file::WriteAllText(path,
                                std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
            Log::Error("screenshot " + path + " could not be written");
            return false;
        }
        return true;
    }

    TexturePtr ReadScreen() override { return drawn_ ? renderer_->ReadTexture() : nullptr; }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // The page's animation frames pace the loop; nothing to wait for here.
    bool WaitEvents(int) override { return false; }

    // Where a tap on each active object of that name lands, in CSS pixels from the canvas's top left
    // (what the page's tests touch): a button's middle, else the middle of its box collider, in
    // scene order. As JSON: [[x, y], ...].
    std::string PointsOf(std::string_view name) const {
        std::string out = "[";
        if (!scene_) return "[]";
        auto add = [&](glm::vec2 p) {
            if (out.size() > 1) out += ",";
            out +=
                "[" + std::to_string(p.x / scaleX_) + "," + std::to_string((height_ - p.y) / scaleY_) + "]";
        };
        if (auto p = scene_->ui().ButtonPoint(name)) add(*p);
        Camera* cam = Camera::main();
        std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
            if (!o.activeSelf()) return;
            if (o.Name() == name && cam)
                if (auto* box = o.GetComponent<BoxCollider>()) {
                    glm::vec3 sp = cam->WorldToScreenPoint(o.transform().TransformPoint(box->center));
                    if (sp.z > 0.f) add({sp.x, sp.y});
                }
            for (auto& c : o.Children()) walk(*c);
        };
        for (auto& r : scene_->Roots()) walk(*r);
        return out + "]";
    }

    // The texts of the labels at that path ("Btn_NewMode/Level": the object named Btn_NewMode, then
    // its descendant Level), on active objects, in scene order. As JSON: ["...", ...].
    std::string TextsAt(std::string_view path) const {
        if (!scene_) return "[]";
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        std::string out = "[";
        std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
            if (!o.activeSelf()) return;
            if (o.Name() == head) {
                const GameObject* target = rest.empty() ? &o : o.Find(rest);
                if (const Label* l =
                        target && target->activeInHierarchy() ? target->GetComponent<Label>() : nullptr) {
                    if (out.size() > 1) out += ",";
                    out += "\"";
                    for (unsigned char c : l->text) {
                        if (c == '"' || c == '\\') out += '\\';
                        if (c < 0x20)
                            out += ' ';
                        else
                            out += char(c);
                    }
                    out += "\"";
                }
            }
            for (auto& c : o.Children()) walk(*c);
        };
        for (auto& r : scene_->Roots()) walk(*r);
        return out + "]";
    }

  private:
    // The drawing buffer: the canvas's size on the page in device pixels.
    void FollowPageSize() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
        const int w = std::max(1, int(std::lround(cssW * ratio)));
        const int h = std::max(1, int(std::lround(cssH * ratio)));
        if (w != width_ || h != height_) {
            emscripten_set_canvas_element_size(kCanvas, w, h);
            width_ = w;
            height_ = h;
            input_ = true;  // a new size is a new picture
        }
        scaleX_ = cssW > 0 ? double(width_) / cssW : 1.0;
        scaleY_ = cssH > 0 ? double(height_) / cssH : 1.0;
    }

    void Listen() {
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebWindow::OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnMouse);
        emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, &WebWindow::OnWheel);
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnKey);
    }

    static int ButtonIndex(unsigned short b) { return b == 2 ? 1 : b == 1 ? 2 : 0; }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        PageEvent ev{.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PageEvent::Kind::Down
                             : type == EMSCRIPTEN_EVENT_MOUSEUP ? PageEvent::Kind::Up
                                                                : PageEvent::Kind::Move,
                     .x = double(e->targetX),
                     .y = double(e->targetY),
                     .button = ButtonIndex(e->button)};
        self->events_.push_back(ev);
        web::ResumeAudio();
        return ev.kind == PageEvent::Kind::Down ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        // One notch of a mouse wheel is about 100 pixels; up is positive, as SDL reports it.
        self->events_.push_back({.kind = PageEvent::Kind::Scroll, .x = -e->deltaY / 100.0});
        return EM_TRUE;
    }

    // Every finger becomes a touch; the first finger down also drives the pointer, as SDL does on
    // the desktop, so taps on buttons and tubes work the same either way.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART    ? TouchPhase::Began
                                 : type == EMSCRIPTEN_EVENT_TOUCHEND    ? TouchPhase::Ended
                                 : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? TouchPhase::Canceled
                                                                        : TouchPhase::Moved;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const double x = double(t.targetX), y = double(t.targetY);
            self->events_.push_back({.kind = PageEvent::Kind::Touch,
                                     .x = x,
                                     .y = y,
                                     .finger = int(t.identifier),
                                     .phase = phase});
            if (phase == TouchPhase::Began && !self->pointerFinger_) {
                self->pointerFinger_ = int(t.identifier);
                self->events_.push_back({.kind = PageEvent::Kind::Move, .x = x, .y = y});
                self->events_.push_back({.kind = PageEvent::Kind::Down, .x = x, .y = y});
            } else if (self->pointerFinger_ && *self->pointerFinger_ == int(t.identifier)) {
                self->events_.push_back(
                    {.kind = phase == TouchPhase::Moved ? PageEvent::Kind::Move : PageEvent::Kind::Up,
                     .x = x,
                     .y = y});
                if (phase != TouchPhase::Moved) self->pointerFinger_.reset();
            }
        }
        web::ResumeAudio();
        return EM_TRUE;  // no page scroll, zoom or emulated mouse events
    }

    static EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        if (e->repeat) return EM_FALSE;
        const std::string k = e->key;
        std::optional<Key> key;
        if (k == "Escape" || k == "GoBack" || k == "BrowserBack")
            key = Key::Escape;
        else if (k == " ")
            key = Key::Space;
        else if (k == "Enter")
            key = Key::Enter;
        else if (k == "Backspace")
            key = Key::Backspace;
        else if (k == "ArrowLeft")
            key = Key::Left;
        else if (k == "ArrowRight")
            key = Key::Right;
        else if (k == "ArrowUp")
            key = Key::Up;
        else if (k == "ArrowDown")
            key = Key::Down;
        else if (k == "s")
            key = Key::S;
        else if (k == "h")
            key = Key::H;
        else if (k == "u")
            key = Key::U;
        if (!key) return EM_FALSE;
        self->events_.push_back({.kind = PageEvent::Kind::Key, .key = *key});
        return EM_TRUE;
    }

    Scene* scene_ = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx_ = 0;
    std::unique_ptr<gl::Renderer> renderer_;
    int width_ = 0, height_ = 0;
    double scaleX_ = 1.0, scaleY_ = 1.0;
    std::vector<PageEvent> events_;
    std::optional<int> pointerFinger_;
    bool drawn_ = false, input_ = true, announced_ = false;
    double lastDrawn_ = 0.0;
};

}  // namespace

}  // namespace engine

// The page reads it as Module.decantPoints(name) (index.html); the string lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* decant_points(const char* name) {
    static std::string last;
    last = engine::gWindow ? engine::gWindow->PointsOf(name) : "[]";
    return last.c_str();
}

// The main camera's world position as [x, y, z] (the page's tests watch the room camera move).
extern "C" EMSCRIPTEN_KEEPALIVE const char* decant_camera() {
    static std::string last;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return "null";
    const glm::vec3 p = cam->transform().Position();
    last = "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]";
    return last.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* decant_texts(const char* path) {
    static std::string last;
    last = engine::gWindow ? engine::gWindow->TextsAt(path) : "[]";
    return last.c_str();
}

namespace engine {

std::unique_ptr<Window> CreateWindow(const WindowDef&) {
    auto w = std::make_unique<WebWindow>();
    if (!w->Open()) return nullptr;
    return w;
}

bool HasDisplay() {
    return true;
}

// How long each frame's own work took (input, scene, drawing), for the page's measurements.
std::vector<double>& FrameMs() {
    static std::vector<double> ms;
    return ms;
}

}  // namespace engine

// {"frames": n, "span": ms, "mean": ms, "p50": ms, "p95": ms, "max": ms} of the frames since the
// last reset (span: the wall time since it; span / frames is the shown frame interval, which also
// holds the browser's own drawing); a reset starts a new count.
extern "C" EMSCRIPTEN_KEEPALIVE const char* decant_frame_stats(int reset) {
    static std::string last;
    static double since = emscripten_get_now();
    std::vector<double> v = engine::FrameMs();
    const double span = emscripten_get_now() - since;
    if (reset) {
        engine::FrameMs().clear();
        since = emscripten_get_now();
    }
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    auto at = [&](double q) {
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    };
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%zu,\"span\":%.1f,\"mean\":%.3f,\"p50\":%.3f,\"p95\":%.3f,\"max\":%.3f}",
                  v.size(), span, v.empty() ? 0.0 : sum / double(v.size()), at(0.5), at(0.95),
                  v.empty() ? 0.0 : v.back());
    last = buf;
    return last.c_str();
}

namespace engine {

// The loop stays a loop: between frames the call stack is put aside (Asyncify) until the page's
// next animation frame, so what the caller holds on its stack stays alive and nothing returns.
void RunFrames(const std::function<bool()>& frame) {
    for (;;) {
        const double t0 = emscripten_get_now();
        if (!frame()) break;
        auto& ms = FrameMs();
        if (ms.size() < 100000) ms.push_back(emscripten_get_now() - t0);
        decant_wait_frame();
    }
}

}  // namespace engine
