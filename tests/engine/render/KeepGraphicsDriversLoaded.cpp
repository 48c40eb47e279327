// Sanitizer builds only. SDL loads the system's OpenGL/EGL libraries (and through them Mesa's
// driver) when a window or renderer needs them, and unloads them at SDL_Quit while Mesa still
// holds memory it allocated once per process from its globals. LeakSanitizer, which looks at
// exit, then finds that memory referenced by nothing (the globals are unmapped) and cannot
// even name the module that allocated it, so no suppression could match it. Loaded here with
// RTLD_NODELETE, the libraries stay mapped to the end: their memory stays reachable, and a real
// leak in our code is still reported. A library that is not installed is skipped.

#include <dlfcn.h>
#include <initializer_list>

namespace {

struct KeepGraphicsDriversLoaded {
    KeepGraphicsDriversLoaded() {
        // Mesa's DRI drivers are one file under many names; keeping one keeps them all.
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1",
                                    "libGLX_mesa.so.0", "libglapi.so.0", MESA_DRI_DRIVER})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
};

const KeepGraphicsDriversLoaded keep;

} // namespace
