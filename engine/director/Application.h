#pragma once

// The application object a game derives from. The platform calls its hooks in this order:
// graphics-context attributes (before the window exists), launching finished, then pairs of
// entered background / will enter foreground, all on the main thread.

#include <string>

namespace engine {

struct GLContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamplingCount = 0;
};

// The game's view of the window: its name and size. The platform creates the real window
// from it.
struct GLView {
    std::string name;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application of the process, or null before one is created.
    static Application* instance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(double seconds);
    virtual void initGLContextAttrs() {}

    // The attributes the game asked for, for the platform to honour.
    static void setGLContextAttributes(const GLContextAttributes& attributes);
    static GLContextAttributes glContextAttributes();
};

// The game's window, set by the game at launch (a name to show); the platform reads it.
GLView* currentGLView();
void setCurrentGLView(const GLView& view);
void clearCurrentGLView();

} // namespace engine
