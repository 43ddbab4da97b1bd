// orvandelle-soak: plays whole games with the built-in autoplayer, restarting
// after every game over, and checks after every update what must always
// hold (SoakChecks). Meant for the sanitizer build.
//
//     orvandelle-soak UPDATES [--min-level L] [--retire-at R]
//
// The autoplayer clears level after level; from level R (default 6; 0
// never) it stands still until the game ends, so that a long run plays many
// whole games.
// Runs in the current folder, which holds the game's assets as the game's
// own folder does (without them the game plays silently and draws nothing
// but the same records). Every tenth update is also painted, so that the
// blits run under the sanitizers too. Prints games, highest level, grazes, bonus ships,
// peak bullets and the time taken. Exit status: 0 when every check held and
// the highest level reached L (default 1), 1 on the first failed check
// (naming the update) or when the level was not reached, 2 on bad arguments.
// Each game differs: the game seeds its random numbers at every game start
// with its update count.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Autoplayer.h"
#include "BulletManage.h"
#include "GameDirector.h"
#include "ReplayDriver.h"
#include "SoakChecks.h"
#include "SpriteRenderer.h"
#include "StandardStreams.h"
#include "StopSignals.h"
#include "InputScript.h"

namespace {

const char* const TOOL = "orvandelle-soak";
// Painting costs more than the update under the sanitizers; one update in
// so many is painted, which still puts every kind of record through the
// blits.
const long PAINT_EVERY = 10;

const char* const SYNOPSIS = "UPDATES [--min-level L] [--retire-at R]";

int usage(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\nusage: %s %s\n", TOOL, message.c_str(), TOOL, SYNOPSIS);
    return 2;
}

void printHelp()
{
    std::printf(
        "usage: %s %s\n"
        "Plays whole games of Orvandelle headless with a built-in autoplayer, in the\n"
        "current folder (which holds the game's files), and checks after every update\n"
        "what must always hold. Prints games, highest level, grazes, bonus ships, the\n"
        "peak of bullets and its time.\n"
        "  UPDATES          how many updates to run\n"
        "  --min-level L    fail unless some game reaches level L (default 1)\n"
        "  --retire-at R    from level R on the autoplayer stands still, so that the\n"
        "                   game ends (default 6; 0 never)\n"
        "  --help           show this and exit\n"
        "Exit status: 0 when every check held, 1 on a failed check or a level not\n"
        "reached, 2 on bad arguments.\n",
        TOOL, SYNOPSIS);
}

struct Totals {
    long games = 0;
    int highestLevel = 0;
    long grazes = 0;
    long bonusShips = 0;
    long bonusShipsDown = 0;
    int peakBullets = 0;
};

bool cued(const std::string& cues, const char* cue)
{
    return cues.find(std::string("\"") + cue + "\"") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv)
{
    catchStopSignals();
    if (!toolStreamsReady(TOOL)) {
        return 1;
    }
    long updates = -1;
    long minLevel = 1;
    long retireAt = 6;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            printHelp();
            return 0;
        } else if (arg == "--min-level" && hasValue && InputScript::parseDecimal(argv[i + 1], minLevel)) {
            ++i;
        } else if (arg == "--retire-at" && hasValue && InputScript::parseDecimal(argv[i + 1], retireAt)) {
            ++i;
        } else if (updates < 0 && InputScript::parseDecimal(arg, updates)) {
        } else {
            return usage("bad argument " + arg);
        }
    }
    if (updates < 0) {
        return usage("no number of updates");
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    ReplayDriver driver;
    std::string error;
    if (!driver.open(error)) {
        std::fprintf(stderr, "%s: %s\n", TOOL, error.c_str());
        return 1;
    }
    SpriteRenderer* renderer = driver.shell.renderer;
    Autoplayer player(static_cast<int>(retireAt));
    SoakChecks checks;
    Totals totals;
    const auto started = std::chrono::steady_clock::now();
    const std::clock_t cpuStarted = std::clock();
    int status = 0;
    long update = 1;
    for (; update <= updates; ++update) {
        const GameDirector& game = *driver.director();
        const int stateBefore = game.state;
        const int grazesBefore = game.grazeTotal;
        checks.before(game);
        driver.step(player.nextWord(game));
        const std::string failure = checks.after(game, *renderer, driver.cues());
        if (!failure.empty()) {
            std::fprintf(stderr, "%s: update %ld (game %ld, level %d): %s\n", TOOL, update, totals.games,
                         game.level, failure.c_str());
            status = 1;
            break;
        }
        if (update % PAINT_EVERY == 0) {
            present(renderer);
        }

        if (game.state == STATE_PLAY && stateBefore != STATE_PLAY) {
            ++totals.games;
        }
        if (game.state == STATE_PLAY || game.state == STATE_GAME_OVER) {
            totals.highestLevel = std::max(totals.highestLevel, game.level);
            totals.grazes += game.grazeTotal > grazesBefore ? game.grazeTotal - grazesBefore : 0;
        }
        totals.bonusShips += cued(driver.cues(), "m1") ? 1 : 0;
        totals.bonusShipsDown += cued(driver.cues(), "e12") ? 1 : 0;
        totals.peakBullets = std::max(totals.peakBullets, game.bullets->count);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
    const double per100000 = update > 1 ? 100000.0 / static_cast<double>(update - 1) : 0.0;
    std::printf("%s: %ld updates in %.1f s, %.1f s of processor time (%.1f s and %.1f s per 100000): %ld games, "
                "highest level %d, %ld grazes, %ld bonus ships (%ld brought down), peak %d bullets\n",
                TOOL, update - 1, seconds, cpuSeconds, seconds * per100000, cpuSeconds * per100000, totals.games, totals.highestLevel, totals.grazes, totals.bonusShips, totals.bonusShipsDown,
                totals.peakBullets);
    if (status == 0 && totals.highestLevel < minLevel) {
        std::fprintf(stderr, "%s: the highest level was %d, below %ld\n", TOOL, totals.highestLevel, minLevel);
        status = 1;
    }
    return status;
}
