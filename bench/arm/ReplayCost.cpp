// The cost of every update of a scripted game on the console's CPU, counted
// in executed ARMv4T instructions under the emulator (bench/arm/measure.sh
// runs it as the replay case).
//
//   orvandelle-replay-cost SCRIPT
//
// Replays SCRIPT (the trace tool's input format, docs/trace-format.md) as the
// trace tool does, through the real host: each update pushes pad 0's button
// events, polls input, ticks the host and presents the frame, with no trace
// and no file output. The counter splits the run at every arrival at
// markUpdate, which each update calls first; one more call after the last
// update closes its span, so the spans are exactly the updates.
//
// Silent and without SDL's timer, whose threads the counter would count
// too; the game's logic does not depend on sound, so it plays the same game
// as the trace tool. At the end one line on standard output tells how the
// game ended: "updates N state S level L score X".

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BasicSystem.h"
#include "GameApp.h"
#include "GameDirector.h"
#include "ReplayDriver.h"
#include "SpriteRenderer.h"
#include "InputScript.h"

// The counter's mark (measure.sh finds it by this name). The empty asm keeps
// the call from being optimised away.
extern "C" __attribute__((noinline, used)) void markUpdate(long tick)
{
    asm volatile("" : : "r"(tick) : "memory");
}

int main(int argc, char** argv)
{
    const char* const name = "orvandelle-replay-cost";
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: %s SCRIPT\n"
                    "Replays SCRIPT through the real game host, silent and headless, for the\n"
                    "instruction counter (bench/arm/measure.sh); prints how the game ended.\n",
                    name);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s SCRIPT\n", name);
        return 2;
    }
    std::vector<ScriptChange> changes;
    std::string error;
    if (!InputScript::read(argv[1], changes, error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 2;
    }
    if (changes.empty()) {
        std::fprintf(stderr, "%s: %s: the script has no updates\n", name, argv[1]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);

    ReplayDriver driver;
    if (!driver.open(error, false)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 1;
    }
    // No cue list: that is the trace's bookkeeping, not the game's.
    driver.shell.host->facade->cueListener = 0;
    SpriteRenderer* renderer = driver.shell.renderer;

    const long ticks = changes.back().tick;
    std::uint32_t word = 0;
    std::size_t next = 0;
    for (long tick = 1; tick <= ticks; ++tick) {
        markUpdate(tick);
        if (next < changes.size() && changes[next].tick == tick) {
            word = changes[next].word;
            ++next;
        }
        driver.step(word);
        present(renderer);
    }
    markUpdate(ticks + 1);

    const GameDirector* d = driver.director();
    std::printf("updates %ld state %d level %d score %d\n", ticks, d->state, d->level, d->score);
    return 0;
}
