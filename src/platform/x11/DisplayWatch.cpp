// Xlib's handler for a lost connection, set in the copy of Xlib that SDL
// loaded for itself. SDL opens Xlib at run time, so the game does not link
// it: where SDL shows the window some other way (Wayland, a console's
// framebuffer, the dummy driver) Xlib is not loaded and nothing is watched.

#include "DisplayWatch.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

const char* const XLIB = "libX11.so.6";
// Exit status should the game's own handler return, as Xlib's own would end.
const int XLIB_LOST_STATUS = 1;

// Xlib's types, with its Display* as an opaque pointer.
typedef int (*IoErrorHandler)(void* display);
typedef IoErrorHandler (*SetIoErrorHandler)(IoErrorHandler handler);
typedef char* (*DisplayName)(void* display);

DisplayLost lostCall = 0;
void* lostContext = 0;
DisplayName displayName = 0;

// A symbol of the loaded library as a function: ISO C++ has no cast from an
// object pointer to a function pointer, so its bits are copied.
template <typename Function>
Function symbolOf(void* library, const char* name)
{
    Function function = 0;
    void* symbol = dlsym(library, name);
    if (symbol != 0) {
        std::memcpy(&function, &symbol, sizeof function);
    }
    return function;
}

extern "C" int onConnectionLost(void* display)
{
    char what[160];
    const char* name = displayName != 0 && display != 0 ? displayName(display) : 0;
    std::snprintf(what, sizeof what, "the X display %.100s", name != 0 ? name : "");
    if (lostCall != 0) {
        lostCall(lostContext, what);
    }
    _exit(XLIB_LOST_STATUS);
    return 0;
}

}  // namespace

void watchDisplay(DisplayLost onLost, void* context)
{
    // RTLD_NOLOAD: only the copy already loaded, never a new one.
    void* xlib = dlopen(XLIB, RTLD_NOW | RTLD_NOLOAD);
    if (xlib == 0) {
        return;
    }
    const SetIoErrorHandler setHandler = symbolOf<SetIoErrorHandler>(xlib, "XSetIOErrorHandler");
    if (setHandler == 0) {
        dlclose(xlib);
        return;
    }
    // The library stays loaded with the handler in it: the handle is kept.
    displayName = symbolOf<DisplayName>(xlib, "XDisplayString");
    lostCall = onLost;
    lostContext = context;
    setHandler(onConnectionLost);
}
