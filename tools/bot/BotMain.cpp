// orvandelle-bot: plays the real game headless and writes the input script of
// a short game that shows one behaviour, for the golden traces under
// tests/golden/.
//
//     orvandelle-bot GOAL > SCRIPT
//
// Goals:
//   kill      the first kill as early as it can come, then 20 quiet updates
//             (the 15-update freeze and the march resuming)
//   graze     never fires; the first graze the ship can take without being
//             hit, then 10 more updates
//   clear     clears level 1 as fast as the bot can, then 3 updates of level 2
//   gameover  one kill, then the earliest hit, the 90 game-over updates and
//             the first 2 updates of the title
//   long      a long game for the ARM trace check (tests/arm): kills and
//             dodges level after level until the ship is hit or 20 000
//             updates have run; after a hit, random input (which starts and
//             plays short games) up to 20 000 updates. Fails when the bot's
//             game ends below level 3. Takes about half an hour.
//
// The game is deterministic, so the bot looks ahead by forking: a child
// process carries the current game on with a candidate plan and reports when
// the plan's event happened, then exits; the parent keeps the plan that came
// first and plays it for real. Runs take seconds (kill, graze, gameover) to a
// few minutes (clear). Nothing in a run depends on assets, so the bot runs in
// a fresh temporary folder without any (no sound, hence no mixer calls in the
// children). A child that crashes, exits with a failure or reports nothing
// stops the whole run with status 1: its plan was never tried, so counting
// it as "not in reach" would write another game than the bot's rules pick.
// ORV_BOT_TEST_CHILD_FAULT=signal:N or =exit:N makes the Nth child that the
// bot's own process starts (from 1) die by SIGKILL or exit with status 3
// before it plays, to test that path.
//
// Regenerating a golden trace, from the repository after a build (goal and
// file: kill kill-and-freeze, graze graze-scores-once, clear
// level-clear-cancels-bullets, gameover game-over-back-to-title):
//     build/orvandelle-bot clear > tests/golden/level-clear-cancels-bullets.script
//     ORV_GOLDEN_UPDATE=1 build/tests/orvandelle_tests --gtest_filter='GoldenTrace.*'
// The second command rewrites the traces from the scripts, exactly as the
// golden test replays them; review the diff before committing it. A trace
// changes only with a rule, so a script needs regenerating only when the
// game no longer shows its behaviour.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ConvoyManage.h"
#include "GameDirector.h"
#include "Input.h"
#include "MyShipManage.h"
#include "MyShotManage.h"
#include "ReplayDriver.h"
#include "StopSignals.h"
#include "TitleManage.h"

namespace {

const long NEVER = -1;
// How far a plan may run before it counts as failed, in updates.
const long HORIZON = 400;
// A kill only counts if the ship then survives this many still updates.
const long SAFE_AFTER_KILL = 8;
// Ship positions are its left limit plus multiples of its step, up to its
// right limit.
const int SHIP_STEP = static_cast<int>(SHIP_SPEED);
// The long goal: the level the bot plays to, and the updates in all.
const int LONG_GAME_LEVEL = 3;
const long LONG_GAME_UPDATES = 20000;

// Thrown when a look-ahead could not be run or its child failed, after the
// cause was reported on standard error. A child that catches it exits with
// status 1, so its own parent fails in turn.
struct LookaheadFailed {};

// A look-ahead child's first act under ORV_BOT_TEST_CHILD_FAULT, when it is
// the `number`th child of the bot's own process.
void testChildFault(long number)
{
    const char* fault = std::getenv("ORV_BOT_TEST_CHILD_FAULT");
    if (fault == nullptr) {
        return;
    }
    const char* colon = std::strchr(fault, ':');
    if (colon == nullptr || std::atol(colon + 1) != number) {
        return;
    }
    const std::string kind(fault, colon);
    if (kind == "signal") {
        std::raise(SIGKILL);
    }
    if (kind == "exit") {
        _exit(3);
    }
}

class Bot {
public:
    bool open()
    {
        std::string error;
        if (!driver.open(error)) {
            std::fprintf(stderr, "orvandelle-bot: %s\n", error.c_str());
            return false;
        }
        return true;
    }

    GameDirector& game() { return *driver.director(); }
    long tick() const { return static_cast<long>(words.size()); }
    bool cued(const char* cue) const
    {
        return driver.cues().find(std::string("\"") + cue + "\"") != std::string::npos;
    }

    void step(std::uint32_t word)
    {
        driver.step(word);
        words.push_back(word);
    }

    std::uint32_t lastWord() const { return words.empty() ? 0 : words.back(); }

    // From start-up to the first update of play, pressing A at the first
    // update the title takes it.
    void startGame()
    {
        while (!(game().state == STATE_TITLE && game().title->phase == TITLE_PHASE_WAITING)) {
            step(0);
        }
        step(BUTTON_A);
        while (game().state != STATE_PLAY) {
            step(0);
        }
    }

    // One update steering toward x, pressing A when `fire` and the shot can
    // leave now. Answers true when it pressed A.
    bool steer(float x, bool fire)
    {
        const float shipX = game().ship->x;
        std::uint32_t word = 0;
        if (shipX < x - 1.0f) {
            word = BUTTON_RIGHT;
        } else if (shipX > x + 1.0f) {
            word = BUTTON_LEFT;
        }
        const bool pressing = fire && word == 0 && game().shot->inFlight == 0 &&
                              (lastWord() & BUTTON_A) == 0;
        step(word | (pressing ? BUTTON_A : 0));
        return pressing;
    }

    bool playing() { return game().state == STATE_PLAY; }

    // Stands still; false if the ship is hit meanwhile.
    bool standFor(long updates)
    {
        for (long i = 0; i < updates; ++i) {
            step(0);
            if (!playing()) {
                return false;
            }
        }
        return true;
    }

    // Invaders still to be shot: living and not dying.
    int standing()
    {
        int count = 0;
        for (const EnemyObject& invader : game().convoy->invaders) {
            count += invader.alive == 1 && invader.dying == 0;
        }
        return count;
    }

    // Runs `plan` in a child on a copy of this game; the plan answers the
    // update of its event or NEVER. Throws LookaheadFailed when the child
    // could not be started or did not report a result and exit with 0.
    long lookahead(const std::function<long()>& plan)
    {
        int channel[2];
        if (pipe(channel) != 0) {
            std::perror("orvandelle-bot: pipe");
            throw LookaheadFailed();
        }
        ++childrenStarted;
        const pid_t child = fork();
        if (child < 0) {
            std::perror("orvandelle-bot: fork");
            close(channel[0]);
            close(channel[1]);
            throw LookaheadFailed();
        }
        if (child == 0) {
            // _exit only: the parent's buffers and objects are its own.
            close(channel[0]);
            ++depth;
            if (depth == 1) {
                testChildFault(childrenStarted);
            }
            long result = NEVER;
            try {
                result = plan();
            } catch (const LookaheadFailed&) {
                _exit(1);
            }
            const ssize_t written = write(channel[1], &result, sizeof result);
            _exit(written == sizeof result ? 0 : 1);
        }
        close(channel[1]);
        long result = NEVER;
        const bool reported = read(channel[0], &result, sizeof result) == sizeof result;
        close(channel[0]);
        int status = 0;
        if (waitpid(child, &status, 0) != child) {
            std::perror("orvandelle-bot: waitpid");
            throw LookaheadFailed();
        }
        if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "orvandelle-bot: look-ahead child %ld killed by signal %d at update %ld\n",
                         static_cast<long>(child), WTERMSIG(status), tick());
            throw LookaheadFailed();
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !reported) {
            std::fprintf(stderr,
                         "orvandelle-bot: look-ahead child %ld failed (exit status %d, %s) at update %ld\n",
                         static_cast<long>(child), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         reported ? "result read" : "no result", tick());
            throw LookaheadFailed();
        }
        return result;
    }

    // Goes to x, fires, and waits: the update of the kill, or NEVER when the
    // shot misses, the ship is hit, or the deadline passes first.
    long killAt(float x, long deadline)
    {
        bool fired = false;
        while (tick() < deadline) {
            fired = steer(x, !fired) || fired;
            if (!playing()) {
                return NEVER;
            }
            if (cued("e11")) {
                const long kill = tick();
                return standFor(SAFE_AFTER_KILL) ? kill : NEVER;
            }
            if (fired && game().shot->inFlight == 0) {
                return NEVER;
            }
        }
        return NEVER;
    }

    // Plays a safe kill; false when none is in reach. Plain: the soonest.
    // Looking two kills ahead: of the kills that come nearly as soon, the one
    // after which the next kill comes soonest.
    bool kill(bool twoAhead = false)
    {
        float x = 0.0f;
        long at = NEVER;
        if (!earliest([&](float px, long deadline) { return killAt(px, deadline); }, x, at)) {
            return false;
        }
        if (twoAhead) {
            pickForNextKill(x, at);
        }
        playKillAt(x, at);
        return playing() && cued("e11");
    }

    void playKillAt(float x, long at)
    {
        bool fired = false;
        while (tick() < at) {
            fired = steer(x, !fired) || fired;
        }
    }

    // Replaces (x, at) by the near-soonest kill that leads to the soonest
    // next one.
    void pickForNextKill(float& x, long& at)
    {
        const long slack = 12;
        const long firstAt = at;
        long bestNext = NEVER;
        for (const float px : positionsByDistance()) {
            const long kill = lookahead([&] { return killAt(px, firstAt + slack + 1); });
            if (kill == NEVER) {
                continue;
            }
            const long next = lookahead([&] {
                playKillAt(px, kill);
                float nx = 0.0f;
                long nextAt = NEVER;
                if (standing() == 0 ||
                    !earliest([&](float qx, long deadline) { return killAt(qx, deadline); }, nx, nextAt)) {
                    return standing() == 0 ? kill : NEVER;
                }
                return nextAt;
            });
            if (next != NEVER && (bestNext == NEVER || next < bestNext || (next == bestNext && kill < at))) {
                bestNext = next;
                x = px;
                at = kill;
            }
        }
    }

    // Moves `direction` (-1, 0, 1) for `moves` updates, then stands: how many
    // updates the ship survives, up to `horizon`.
    long survive(int direction, long moves, long horizon)
    {
        const long start = tick();
        while (tick() - start < horizon) {
            std::uint32_t word = 0;
            if (tick() - start < moves) {
                word = direction < 0 ? BUTTON_LEFT : (direction > 0 ? BUTTON_RIGHT : 0);
            }
            step(word);
            if (!playing()) {
                return tick() - start;
            }
        }
        return horizon;
    }

    // A few updates of the safest move, when no kill can be made safely.
    void dodge()
    {
        const long horizon = 60;
        int bestDirection = 0;
        long bestMoves = 0;
        long bestLife = -1;
        for (int direction = -1; direction <= 1; ++direction) {
            for (long moves = 0; moves <= 40; moves += 4) {
                const long life = lookahead([&] { return survive(direction, moves, horizon); });
                if (life > bestLife) {
                    bestLife = life;
                    bestDirection = direction;
                    bestMoves = moves;
                }
                if (direction == 0) {
                    break;
                }
            }
        }
        for (long i = 0; i < 4; ++i) {
            step(i < bestMoves ? (bestDirection < 0 ? BUTTON_LEFT : (bestDirection > 0 ? BUTTON_RIGHT : 0))
                               : 0);
        }
    }

    // Goes to x and stands without firing: the update of the first graze
    // taken without a hit, with the ship surviving `after` more updates.
    long grazeAt(float x, long deadline, long after)
    {
        while (tick() < deadline) {
            steer(x, false);
            if (!playing()) {
                return NEVER;
            }
            if (cued("e13")) {
                const long graze = tick();
                return standFor(after) ? graze : NEVER;
            }
        }
        return NEVER;
    }

    // Goes to x and stands: the update in which the ship is hit.
    long hitAt(float x, long deadline)
    {
        while (tick() < deadline) {
            steer(x, false);
            if (!playing()) {
                return tick();
            }
        }
        return NEVER;
    }

    // Every ship position, nearest first.
    std::vector<float> positionsByDistance()
    {
        const float from = game().ship->x;
        std::vector<float> positions;
        for (int x = static_cast<int>(SHIP_LEFT_LIMIT); x <= static_cast<int>(SHIP_RIGHT_LIMIT);
             x += SHIP_STEP) {
            positions.push_back(static_cast<float>(x));
        }
        std::stable_sort(positions.begin(), positions.end(), [from](float a, float b) {
            return std::fabs(a - from) < std::fabs(b - from);
        });
        return positions;
    }

    // The position whose plan's event comes first; false when none in reach.
    bool earliest(const std::function<long(float, long)>& plan, float& bestX, long& bestTick)
    {
        bestTick = NEVER;
        const long start = tick();
        for (const float x : positionsByDistance()) {
            const long deadline = bestTick == NEVER ? start + HORIZON : bestTick;
            const long at = lookahead([&] { return plan(x, deadline); });
            if (at != NEVER && (bestTick == NEVER || at < bestTick)) {
                bestTick = at;
                bestX = x;
            }
        }
        return bestTick != NEVER;
    }

    void writeScript(const char* goal) const
    {
        std::printf("# %s: written by orvandelle-bot %s (tools/bot/BotMain.cpp)\n", goal, goal);
        std::uint32_t held = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i] != held || i + 1 == words.size()) {
                std::printf("%zu 0x%02x\n", i + 1, static_cast<unsigned>(words[i]));
                held = words[i];
            }
        }
    }

    ReplayDriver driver;
    std::vector<std::uint32_t> words;  // pad 0's word in update n at n - 1
    long childrenStarted = 0;          // look-aheads this process has started
    int depth = 0;                     // look-aheads deep: 0 in the bot's own process
};

bool playKill(Bot& bot)
{
    bot.startGame();
    if (!bot.kill()) {
        return false;
    }
    return bot.standFor(20);
}

bool playGraze(Bot& bot)
{
    bot.startGame();
    const long after = 10;
    float x = 0.0f;
    long at = NEVER;
    if (!bot.earliest([&](float px, long deadline) { return bot.grazeAt(px, deadline, after); }, x,
                      at)) {
        return false;
    }
    while (bot.tick() < at) {
        bot.steer(x, false);
    }
    return bot.standFor(after) && bot.game().grazeTotal == 1;
}

bool playClear(Bot& bot)
{
    bot.startGame();
    while (bot.standing() > 0) {
        if (!bot.playing()) {
            return false;
        }
        if (bot.kill(true)) {
            std::fprintf(stderr, "update %ld: %d invaders left, score %d\n", bot.tick(),
                         bot.standing(), bot.game().score);
            continue;
        }
        bot.dodge();
    }
    // The last kill's freeze runs out, then the level clears.
    while (bot.game().level == 1) {
        if (!bot.playing()) {
            return false;
        }
        bot.dodge();
    }
    return bot.standFor(3);
}

bool playGameOver(Bot& bot)
{
    bot.startGame();
    if (!bot.kill()) {
        return false;
    }
    float x = 0.0f;
    long at = NEVER;
    if (!bot.earliest([&](float px, long deadline) { return bot.hitAt(px, deadline); }, x, at)) {
        return false;
    }
    while (bot.playing()) {
        bot.steer(x, false);
    }
    for (int i = 0; i < GAME_OVER_TICKS + 2; ++i) {
        bot.step(0);
    }
    return bot.game().state == STATE_TITLE;
}

// Random input from a generator of its own, so that the game's random
// numbers stay the game's: a direction held for 4 to 63 updates, and A
// pressed and let go at random.
void playRandomly(Bot& bot, long until)
{
    std::uint32_t seed = 20000;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    const std::uint32_t directions[3] = {0, BUTTON_LEFT, BUTTON_RIGHT};
    while (bot.tick() < until) {
        const std::uint32_t direction = directions[next(3)];
        for (long held = 4 + next(60); held > 0 && bot.tick() < until; --held) {
            const bool fire = (bot.lastWord() & BUTTON_A) == 0 && next(4) == 0;
            bot.step(direction | (fire ? BUTTON_A : 0));
        }
    }
}

bool playLong(Bot& bot)
{
    bot.startGame();
    while (bot.playing() && bot.tick() < LONG_GAME_UPDATES) {
        if (bot.standing() > 0 && bot.kill()) {
            std::fprintf(stderr, "update %ld: level %d, %d invaders left, score %d\n", bot.tick(),
                         bot.game().level, bot.standing(), bot.game().score);
            continue;
        }
        bot.dodge();
    }
    std::fprintf(stderr, "update %ld: the bot's game ends at level %d, score %d\n", bot.tick(),
                 bot.game().level, bot.game().score);
    if (bot.game().level < LONG_GAME_LEVEL) {
        return false;
    }
    playRandomly(bot, LONG_GAME_UPDATES);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // SIGINT and SIGTERM end the bot at once, before SDL can turn them into
    // quit events that nothing here reads.
    catchStopSignals();
    const std::string goal = argc == 2 ? argv[1] : "";
    bool (*play)(Bot&) = nullptr;
    const char* const synopsis = "usage: orvandelle-bot kill|graze|clear|gameover|long > SCRIPT\n";
    if (goal == "--help") {
        std::printf("%s"
                    "Plays Orvandelle headless and writes the input script of a short game that\n"
                    "shows one behaviour, for the golden traces in tests/golden:\n"
                    "  kill      the first kill as early as it can come\n"
                    "  graze     a graze without firing\n"
                    "  clear     level 1 cleared\n"
                    "  gameover  one kill, the earliest hit, game over and back to the title\n"
                    "  long      a whole game of at least 20 000 updates, for the ARM trace check\n"
                    "See the comment at the top of tools/bot/BotMain.cpp.\n",
                    synopsis);
        return 0;
    }
    if (goal == "kill") {
        play = playKill;
    } else if (goal == "graze") {
        play = playGraze;
    } else if (goal == "clear") {
        play = playClear;
    } else if (goal == "gameover") {
        play = playGameOver;
    } else if (goal == "long") {
        play = playLong;
    } else {
        std::fprintf(stderr, "%s", synopsis);
        return 2;
    }

    // No assets: the game plays the same without pictures and sounds.
    char folder[] = "/tmp/orvandelle-bot-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
        std::perror("orvandelle-bot: temporary folder");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    int status = 0;
    {
        Bot bot;
        bool found = false;
        bool failed = false;
        if (bot.open()) {
            try {
                found = play(bot);
            } catch (const LookaheadFailed&) {
                failed = true;
            }
        } else {
            failed = true;
        }
        if (failed) {
            status = 1;
        } else if (!found) {
            std::fprintf(stderr, "orvandelle-bot: no %s found\n", goal.c_str());
            status = 1;
        } else {
            bot.writeScript(goal.c_str());
            std::fprintf(stderr, "%s: %ld updates, score %d, level %d, grazes %d\n", goal.c_str(),
                         bot.tick(), bot.game().score, bot.game().level, bot.game().grazeTotal);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
