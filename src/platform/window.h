#pragma once
// The window seam: a real window (SDL2 + OpenGL ES 3) or the same renderer offscreen. It feeds
// input into the scene and draws what the scene holds; the scene never knows which one runs.
#include <functional>
#include <memory>
#include <string>

#include "platform/render.h"

namespace engine {

class Scene;

enum class WindowMode { Window, Offscreen };

// What Render did: drew a new frame, drew only the part of it that changed (a few UI elements),
// drew only the ambient renderers' part (at their own low rate), or kept the last one because
// nothing changed on screen.
enum class Present { Drawn, Part, Unchanged, Ambient };

struct WindowDef {
    WindowMode mode = WindowMode::Window;
    int width = 540;
    int height = 960;
    std::string title = "decant";
    bool vsync = true;
};

class Window {
  public:
    virtual ~Window() = default;
    // Moves pending OS events into the scene's input; false once the player closed the window.
    virtual bool PumpEvents(Scene& scene) = 0;
    // On a real window a frame whose picture would not change is not drawn again (Unchanged), and
    // one where only a part changed draws that part (Part); offscreen every call draws whole.
    virtual Present Render(Scene& scene) = 0;
    // Writes the last rendered frame as PNG.
    virtual bool Screenshot(const std::string& path) = 0;
    // The last rendered frame as a texture (top row first); null when nothing was drawn.
    virtual TexturePtr ReadScreen() { return nullptr; }
    // Vertices the last drawn frame submitted to the rasterizer (0 without a renderer).
    virtual long DrawnVertices() const { return 0; }
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Sleeps until an OS event arrives or timeoutMs passed, without taking the event; true when one
    // arrived. The frame loop waits here out the rest of a frame instead of spinning.
    virtual bool WaitEvents(int timeoutMs) = 0;
};

// Null when no display or GL context can be had (the caller falls back to headless); the reason
// is in the debug log.
std::unique_ptr<Window> CreateWindow(const WindowDef& def);

// Whether a real window can be shown here (an X11 or Wayland display, or a browser page).
bool HasDisplay();

// Calls frame() until it returns false. In the browser the same loop waits for the page's next
// animation frame between calls, its call stack kept meanwhile (what the caller holds stays alive).
void RunFrames(const std::function<bool()>& frame);

}  // namespace engine
