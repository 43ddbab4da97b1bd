/*
 * Keeps the firmware's SDL2 from crashing at SDL_Quit where udev cannot
 * serve it. Linked into the handheld game and its trace tool
 * (CMakeLists.txt).
 *
 * SDL2's Linux joystick code starts its udev layer at SDL_Init: it loads
 * libudev (libudev.so.1, else libudev.so.0), calls udev_new and opens a
 * netlink monitor with udev_monitor_new_from_netlink. When one of these
 * fails, SDL2 2.0.14 (and others of its time) frees its udev state yet
 * still calls SDL_UDEV_DelCallback at SDL_Quit, which reads through the
 * freed state's null pointer: the program ends with SIGSEGV (status 139)
 * after a game or a trace that went well. That happens on a firmware without libudev, in a
 * sandbox that refuses netlink sockets, and under qemu-user on the stand-in
 * firmware (Debian 11's SDL2 2.0.14, no libudev there).
 *
 * Before main, the same three steps are tried here; when one fails,
 * SDL_JOYSTICK_DISABLE_UDEV=1 sends SDL2 to its other way of finding pads
 * (it reads /dev/input itself), which has no such quit. A value the player
 * set is kept. The libraries are loaded through SDL's own loader (SDL 1.2's
 * SDL_LoadObject, which sdl12-compat hands to SDL2's), so the program needs
 * no dlopen of the build machine's glibc.
 */

#include <stdlib.h>

#include "SDL.h"
#include "SDL_loadso.h"

typedef void* (*UdevNew)(void);
typedef void* (*UdevUnref)(void*);
typedef void* (*MonitorNew)(void*, const char*);
typedef void* (*MonitorUnref)(void*);

/* Whether SDL2's udev start would succeed here: its library, udev_new and
 * the "udev" netlink monitor. */
static int udevCanServe(void)
{
    static const char* const names[] = {"libudev.so.1", "libudev.so.0"};
    void* library = NULL;
    UdevNew udevNew;
    UdevUnref udevUnref;
    MonitorNew monitorNew;
    MonitorUnref monitorUnref;
    void* udev;
    void* monitor;
    size_t i;
    int serves = 0;

    for (i = 0; i < sizeof names / sizeof names[0] && library == NULL; ++i) {
        library = SDL_LoadObject(names[i]);
    }
    if (library == NULL) {
        return 0;
    }
    udevNew = (UdevNew)SDL_LoadFunction(library, "udev_new");
    udevUnref = (UdevUnref)SDL_LoadFunction(library, "udev_unref");
    monitorNew = (MonitorNew)SDL_LoadFunction(library, "udev_monitor_new_from_netlink");
    monitorUnref = (MonitorUnref)SDL_LoadFunction(library, "udev_monitor_unref");
    if (udevNew != NULL && udevUnref != NULL && monitorNew != NULL && monitorUnref != NULL) {
        udev = udevNew();
        if (udev != NULL) {
            monitor = monitorNew(udev, "udev");
            if (monitor != NULL) {
                serves = 1;
                monitorUnref(monitor);
            }
            udevUnref(udev);
        }
    }
    SDL_UnloadObject(library);
    SDL_ClearError();
    return serves;
}

__attribute__((constructor)) static void keepJoysticksOffFailingUdev(void)
{
    if (getenv("SDL_JOYSTICK_DISABLE_UDEV") == NULL && !udevCanServe()) {
        setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 0);
    }
}
