// Orvandelle: start-up, the frame loop and the hand-back to the console menu.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "FrameLoop.h"
#include "GameApp.h"
#include "GameShell.h"
#include "Input.h"
#include "SpriteRenderer.h"
#include "StandardStreams.h"
#include "StopSignals.h"

namespace {

const char* const MENU_DIRECTORY = "/usr/gp2x";
const char* const MENU_PROGRAM = "/usr/gp2x/gp2xmenu";
const char* const PROGRAM = "orvandelle";
// Exit status when there is no screen to play on.
const int EXIT_NO_SCREEN = 1;
// Exit status when a closed standard stream cannot be filled with /dev/null.
const int EXIT_NO_STREAMS = 1;
// Exit status for a command line the game does not take.
const int EXIT_USAGE = 2;

void printUsage()
{
    std::printf(
        "usage: %s [--help]\n"
        "Orvandelle, an arcade shooter: hold off a marching formation of invaders\n"
        "and their bullet patterns with one ship and one life. It takes no other\n"
        "arguments and reads its pictures and sounds from the current folder\n"
        "(texture1.png, background.png, sounddat.lst and the sounds it lists), so\n"
        "start it from that folder or through its launcher.\n"
        "\n"
        "Keys: Left and Right arrows move, z, Space or x fires and starts a game,\n"
        "Escape or q quits, F11 or Alt+Enter switches fullscreen on and off.\n"
        "Game pad: %s.\n"
        "\n"
        "Environment, set by the launchers unless already set:\n"
        "  SDL12COMPAT_WINDOW_SCALING=3           window size as a multiple of 320 x 240\n"
        "  SDL12COMPAT_SCALE_METHOD=nearest       sharp pixels (linear: smooth)\n"
        "  SDL12COMPAT_USE_GAME_CONTROLLERS=1     every known game pad with one button layout\n"
        "SDL_VIDEODRIVER chooses SDL's video driver; without a display the game\n"
        "refuses to start unless a driver is chosen.\n",
        PROGRAM, inputPadLayout().controls);
}

// Answers -1 to go on and play, otherwise the exit status after --help or a
// bad argument.
int readArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") != 0) {
            std::fprintf(stderr, "%s: unknown argument '%s' (%s --help tells what it takes)\n", PROGRAM,
                         argv[i], PROGRAM);
            return EXIT_USAGE;
        }
    }
    if (argc > 1) {
        printUsage();
        return EXIT_SUCCESS;
    }
    return -1;
}

// SDL falls back to a driver that shows nothing (SDL 2's "offscreen", or
// "dummy") when there is no display; unless the user chose that driver, the
// game would run unseen and never end.
bool noDisplay()
{
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested != 0 && requested[0] != '\0') {
        return false;
    }
    char name[32];
    if (SDL_VideoDriverName(name, sizeof name) == 0) {
        return false;
    }
    if (std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0) {
        return false;
    }
    std::fprintf(stderr,
                 "%s: no display to open a window on (SDL fell back to its '%s' video driver); "
                 "start the game in a desktop session\n",
                 PROGRAM, name);
    return true;
}

unsigned int shellNow(void*)
{
    return SDL_GetTicks();
}

void shellSleep(void*, unsigned int ms)
{
    SDL_Delay(ms);
}

void shellPoll(void* context)
{
    inputPoll();
    if (inputFullscreenRequested()) {
        toggleFullscreen(static_cast<GameShell*>(context)->renderer);
    }
}

// A SIGINT or SIGTERM during play quits as the quit key does (as SDL's own
// handlers would have it).
bool shellQuitRequested(void*)
{
    return inputQuitRequested() || stopSignalCaught() != 0;
}

bool shellTick(void* context)
{
    return GameApp::tick(static_cast<GameShell*>(context)->host);
}

void shellPresent(void* context)
{
    present(static_cast<GameShell*>(context)->renderer);
}

// Replaces this process with the console menu. On a desktop there is no
// menu: execl fails and the program simply ends.
void returnToMenu()
{
    if (chdir(MENU_DIRECTORY) != 0) {
        // Carry on: the menu is started by its full path.
    }
    execl(MENU_PROGRAM, MENU_PROGRAM, static_cast<char*>(0));
}

}  // namespace

int main(int argc, char** argv)
{
    // Until the frame loop runs, SIGINT and SIGTERM end the game at once,
    // whatever start-up is doing.
    catchStopSignals();
    // Launched with a standard stream closed, the game would write its
    // messages into whatever it opened next (the display's socket).
    if (!fillClosedStandardStreams()) {
        return EXIT_NO_STREAMS;
    }
    const int status = readArguments(argc, argv);
    if (status >= 0) {
        return status;
    }
    GameShell shell;
    if (!shell.startSdl()) {
        std::fprintf(stderr, "%s: SDL cannot start: %s\n", PROGRAM, SDL_GetError());
        return -1;
    }
    if (noDisplay()) {
        SDL_Quit();
        return EXIT_NO_SCREEN;
    }
    shell.openPlatform();
    if (shell.renderer == 0 || shell.renderer->screen == 0) {
        // No screen to draw on: nothing to play.
        const char* reason = SDL_GetError();
        std::fprintf(stderr, "%s: cannot open the 320 x 240 screen: %s\n", PROGRAM,
                     reason[0] != '\0' ? reason : "SDL gave no reason");
        shell.closeServices();
        return EXIT_NO_SCREEN;
    }
    // After the screen: without sound the game still plays.
    shell.openSound();

    FrameServices services;
    services.context = &shell;
    services.now = shellNow;
    services.sleep = shellSleep;
    services.poll = shellPoll;
    services.quitRequested = shellQuitRequested;
    services.tick = shellTick;
    services.present = shellPresent;
    FrameLoop loop(services);

    // The clock starts before the host exists: creating it counts into the
    // first frame.
    loop.start();
    shell.createHost();

    // From here a signal quits at the end of the frame as the quit key does,
    // with everything shut down in order.
    deferStopSignals(true);
    while (loop.runFrame()) {
    }

    shell.closeServices();
    returnToMenu();
    return 0;
}
