// Orvandelle: start-up, the frame loop and the hand-back to the console menu.

#include <SDL.h>

#include <cstdlib>
#include <unistd.h>

#include "FrameLoop.h"
#include "GameApp.h"
#include "GameShell.h"
#include "Input.h"
#include "SpriteRenderer.h"

namespace {

const char* const MENU_DIRECTORY = "/usr/gp2x";
const char* const MENU_PROGRAM = "/usr/gp2x/gp2xmenu";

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

bool shellQuitRequested(void*)
{
    return inputQuitRequested();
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

int main(int, char**)
{
    GameShell shell;
    if (!shell.openServices()) {
        return -1;
    }
    if (shell.renderer == 0) {
        // No screen to draw on: nothing to play.
        shell.closeServices();
        return EXIT_FAILURE;
    }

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

    while (loop.runFrame()) {
    }

    shell.closeServices();
    returnToMenu();
    return 0;
}
