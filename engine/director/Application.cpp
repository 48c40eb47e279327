/*
 * Keeps the current application, the requested context attributes and the optional window view in
 * file-level variables, which the static and free functions read and write. Constructing an
 * application registers it.
 */
#include "engine/director/Application.h"

#include "engine/director/Director.h"

#include <optional>

namespace engine {

namespace {
Application* g_application = nullptr;
GLContextAttributes g_attributes;
std::optional<GLView> g_view;
} // namespace

Application::Application() {
    g_application = this;
}

Application::~Application() {
    // A later application may have taken the slot, and destroying an earlier one must not
    // unregister it.
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::instance() {
    return g_application;
}

void Application::setAnimationInterval(double seconds) {
    Director::instance().setAnimationInterval(seconds);
}

void Application::setGLContextAttributes(const GLContextAttributes& attributes) {
    g_attributes = attributes;
}

GLContextAttributes Application::glContextAttributes() {
    return g_attributes;
}

GLView* currentGLView() {
    return g_view ? &*g_view : nullptr;
}
void setCurrentGLView(const GLView& view) {
    g_view = view;
}
void clearCurrentGLView() {
    g_view.reset();
}

} // namespace engine
