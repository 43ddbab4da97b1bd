// Orvandelle: start-up, the frame loop and the hand-back to the console menu.

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "DisplayWatch.h"
#include "FrameLoop.h"
#include "GameApp.h"
#include "GameShell.h"
#include "Input.h"
#include "InputTape.h"
#include "MessageText.h"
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
// Exit status for a command line the game does not take, and for a replay
// it cannot read or record.
const int EXIT_USAGE = 2;
// Exit status when the display goes away during the game.
const int EXIT_DISPLAY_LOST = 3;

// What the process owns: the shell's objects and pad 0's input between the
// player and the game.
struct Session {
    GameShell shell;
    InputTape tape;
};

struct Arguments {
    const char* record;  // null when not given
    const char* replay;
};

void printUsage()
{
    std::printf(
        "usage: %s [--record FILE] [--replay FILE] [--help]\n"
        "Orvandelle, an arcade shooter: hold off a marching formation of invaders\n"
        "and their bullet patterns with one ship and one life. It reads its\n"
        "pictures and sounds from the current folder (texture1.png, background.png,\n"
        "sounddat.lst and the sounds it lists), so start it from that folder or\n"
        "through its launcher.\n"
        "\n"
        "  --record FILE  write the session's input to FILE as it goes, a replay;\n"
        "                 each game is in the file by its game over\n"
        "  --replay FILE  play FILE back in the window from start-up, at real speed;\n"
        "                 your buttons take over at its end (quit and fullscreen\n"
        "                 work throughout). orvandelle-trace FILE checks its scores\n"
        "                 headless.\n"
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

int refuseArgument(const char* what, const char* argument)
{
    std::fprintf(stderr, "%s: %s '%s' (%s --help tells what it takes)\n", PROGRAM, what,
                 MessageText::name(argument).c_str(), PROGRAM);
    return EXIT_USAGE;
}

// Answers -1 to go on and play, otherwise the exit status after --help or a
// bad argument.
int readArguments(int argc, char** argv, Arguments& arguments)
{
    arguments.record = 0;
    arguments.replay = 0;
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0) {
            help = true;
            continue;
        }
        const bool record = std::strcmp(argument, "--record") == 0;
        if (!record && std::strcmp(argument, "--replay") != 0) {
            return refuseArgument("unknown argument", argument);
        }
        const char*& file = record ? arguments.record : arguments.replay;
        if (file != 0) {
            return refuseArgument("given twice:", argument);
        }
        if (i + 1 == argc || argv[i + 1][0] == '\0') {
            return refuseArgument("needs a file name:", argument);
        }
        file = argv[++i];
    }
    // Only once every argument is known good: "--help now" is refused.
    if (help) {
        printUsage();
        return EXIT_SUCCESS;
    }
    return -1;
}

// Reads the replay and creates the recording, before any window opens.
// Answers -1 when both are ready, otherwise the exit status after saying
// which file and line are wrong.
int openTape(const Arguments& arguments, InputTape& tape)
{
    if (arguments.replay != 0) {
        std::string error;
        if (!tape.loadReplay(arguments.replay, error)) {
            std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
            return EXIT_USAGE;
        }
    }
    // After the replay is read: recording may write over the same file.
    if (arguments.record != 0 && !tape.startRecording(arguments.record, inputPadLayout().name)) {
        const int reason = errno;
        std::fprintf(stderr, "%s: cannot create the replay %s: %s\n", PROGRAM,
                     MessageText::name(arguments.record).c_str(), std::strerror(reason));
        return EXIT_USAGE;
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
    Session* session = static_cast<Session*>(context);
    session->tape.poll();
    if (inputFullscreenRequested()) {
        toggleFullscreen(session->shell.renderer);
    }
}

// A SIGINT, SIGTERM or SIGHUP during play quits as the quit key does (as SDL's own
// handlers would have it).
bool shellQuitRequested(void*)
{
    return inputQuitRequested() || stopSignalCaught() != 0;
}

bool shellTick(void* context)
{
    Session* session = static_cast<Session*>(context);
    const bool goOn = GameApp::tick(session->shell.host);
    session->tape.afterTick(session->shell.host);
    return goOn;
}

void shellPresent(void* context)
{
    present(static_cast<Session*>(context)->shell.renderer);
}

// The display is gone: the recording is finished as at quit, the loss said,
// and the process ends at once, since SDL cannot be called again.
void displayLost(void* context, const char* what)
{
    Session* session = static_cast<Session*>(context);
    session->tape.finish();
    std::fprintf(stderr, "%s: %s went away; the game ends%s\n", PROGRAM, what,
                 session->tape.recorded() ? ", its recording saved" : "");
    _exit(EXIT_DISPLAY_LOST);
}

// Replaces this process with the console menu. On a desktop there is no
// menu: execl fails and the program simply ends.
void returnToMenu()
{
    // The menu starts with SIGPIPE as the game was started with it.
    restoreBrokenPipes();
    if (chdir(MENU_DIRECTORY) != 0) {
        // Carry on: the menu is started by its full path.
    }
    execl(MENU_PROGRAM, MENU_PROGRAM, static_cast<char*>(0));
}

}  // namespace

int main(int argc, char** argv)
{
    // Until the frame loop runs, SIGINT, SIGTERM and SIGHUP end the game at once,
    // whatever start-up is doing.
    catchStopSignals();
    // A recording into a pipe whose reader has gone fails and is said, and
    // the game plays on.
    ignoreBrokenPipes();
    // Launched with a standard stream closed, the game would write its
    // messages into whatever it opened next (the display's socket).
    if (!fillClosedStandardStreams()) {
        return EXIT_NO_STREAMS;
    }
    Arguments arguments;
    int status = readArguments(argc, argv, arguments);
    if (status >= 0) {
        return status;
    }
    Session session;
    status = openTape(arguments, session.tape);
    if (status >= 0) {
        return status;
    }
    GameShell& shell = session.shell;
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
    // SDL has opened its display with the screen.
    watchDisplay(displayLost, &session);
    // After the screen: without sound the game still plays.
    shell.openSound();

    FrameServices services;
    services.context = &session;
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

    session.tape.finish();
    shell.closeServices();
    returnToMenu();
    return 0;
}
