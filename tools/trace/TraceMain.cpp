// orvandelle-trace: runs the real game headless from an input script, one
// logic update per step, and writes one JSON line per update. See
// docs/trace-format.md.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BasicSystem.h"
#include "BulletManage.h"
#include "GameApp.h"
#include "GameDirector.h"
#include "GameShell.h"
#include "Input.h"
#include "SpriteRenderer.h"
#include "TraceScript.h"
#include "stb_image_write.h"

namespace {

const char* const TOOL = "orvandelle-trace";

// The console's joystick button for each bit of pad 0's word, 0x0001 upward.
const int BUTTON_NUMBERS[15] = {
    GP2X_UP, GP2X_DOWN, GP2X_LEFT, GP2X_RIGHT, GP2X_A, GP2X_B, GP2X_X, GP2X_Y,
    GP2X_L, GP2X_R, GP2X_START, GP2X_SELECT, GP2X_VOL_UP, GP2X_VOL_DOWN, GP2X_CLICK,
};

struct Options {
    long ticks = -1;
    long burst = 1;
    std::map<long, std::string> shots;
    std::string script;
};

int usage(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\nusage: %s [--ticks N] [--burst K] [--shot T:FILE.png]... SCRIPT\n",
                 TOOL, message.c_str(), TOOL);
    return 2;
}

bool parseCount(const char* text, long& value)
{
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0;
}

// Answers 0 on success, else the exit status after printing the message.
int parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--ticks") {
            if (!parseCount(value, options.ticks)) {
                return usage("--ticks needs a number of updates");
            }
            ++i;
        } else if (arg == "--burst") {
            if (!parseCount(value, options.burst) || options.burst < 1) {
                return usage("--burst needs a number of updates, at least 1");
            }
            ++i;
        } else if (arg == "--shot") {
            const std::string spec = value != nullptr ? value : "";
            const std::string::size_type colon = spec.find(':');
            long tick = 0;
            if (colon == std::string::npos || colon + 1 == spec.size() ||
                !parseCount(spec.substr(0, colon).c_str(), tick) || tick < 1) {
                return usage("--shot needs T:FILE.png with T at least 1");
            }
            options.shots[tick] = spec.substr(colon + 1);
            ++i;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (options.script.empty()) {
            options.script = arg;
        } else {
            return usage("more than one script: " + arg);
        }
    }
    if (options.script.empty()) {
        return usage("no script");
    }
    for (const auto& shot : options.shots) {
        if (shot.first % options.burst != 0) {
            return usage("--shot " + std::to_string(shot.first) +
                         " is not a multiple of --burst " + std::to_string(options.burst));
        }
    }
    return 0;
}

// Pad 0's word changes reach the game as joystick-0 button events.
void pushButtons(std::uint32_t before, std::uint32_t after)
{
    for (int bit = 0; bit < 15; ++bit) {
        const std::uint32_t mask = 1u << bit;
        if ((before & mask) == (after & mask)) {
            continue;
        }
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        const bool down = (after & mask) != 0;
        event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.type = event.type;
        event.jbutton.which = 0;
        event.jbutton.button = static_cast<Uint8>(BUTTON_NUMBERS[bit]);
        event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
}

struct CueLog {
    std::string text;
};

void recordCue(void* context, char kind, int number)
{
    CueLog* log = static_cast<CueLog*>(context);
    if (!log->text.empty()) {
        log->text += ',';
    }
    char cue[24];
    if (kind == 's') {
        std::snprintf(cue, sizeof cue, "\"s\"");
    } else {
        std::snprintf(cue, sizeof cue, "\"%c%d\"", kind, number);
    }
    log->text += cue;
}

int slotOf(SpriteRenderer* renderer, const SDL_Surface* texture)
{
    if (texture == nullptr) {
        return -1;
    }
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        if (textureSurface(renderer, slot) == texture) {
            return slot;
        }
    }
    return -1;
}

void writeLine(std::FILE* out, long tick, const GameShell& shell, const CueLog& cues)
{
    const GameApp* host = shell.host;
    const GameDirector* director = host != nullptr ? host->director : nullptr;
    std::fprintf(out, "{\"t\":%ld,\"st\":%d,\"sc\":%d,\"hi\":%d,\"lv\":%d,\"gz\":%d,\"vol\":%d,\"bl\":%d,",
                 tick, director ? director->state : 0, director ? director->score : 0,
                 director ? director->highScore : 0, director ? director->level : 0,
                 director ? director->grazeTotal : 0, host ? host->volume : 0,
                 director && director->bullets ? director->bullets->count : 0);
    std::fprintf(out, "\"cues\":[%s],\"recs\":[", cues.text.c_str());
    SpriteRenderer* renderer = shell.renderer;
    for (int i = 0; i < renderer->claimCount; ++i) {
        const SpriteEntry* e = renderer->entries[i];
        std::fprintf(out, "%s[%d,%d,%d,%d,%d,%d,%d,%.9g,%.9g,%d]", i == 0 ? "" : ",", e->x, e->y,
                     e->width, e->height, e->srcX, e->srcY, e->alpha,
                     static_cast<double>(e->scaleX), static_cast<double>(e->angle),
                     slotOf(renderer, e->texture));
    }
    std::fputs("]}\n", out);
}

bool saveScreen(SDL_Surface* screen, const std::string& path)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(screen->w) * screen->h * 3);
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; ++y) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) +
                                                            y * screen->pitch);
        for (int x = 0; x < screen->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], screen->format, &r, &g, &b);
            unsigned char* out = &rgb[(static_cast<size_t>(y) * screen->w + x) * 3];
            out[0] = r;
            out[1] = g;
            out[2] = b;
        }
    }
    SDL_UnlockSurface(screen);
    return stbi_write_png(path.c_str(), screen->w, screen->h, 3, rgb.data(), screen->w * 3) != 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const int status = parseOptions(argc, argv, options)) {
        return status;
    }
    std::vector<ScriptChange> changes;
    std::string error;
    if (!readScript(options.script, changes, error)) {
        std::fprintf(stderr, "%s: %s\n", TOOL, error.c_str());
        return 2;
    }
    const long ticks = options.ticks >= 0 ? options.ticks : (changes.empty() ? 0 : changes.back().tick);

    // Headless unless the caller chose drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    GameShell shell;
    if (!shell.openServices()) {
        std::fprintf(stderr, "%s: SDL cannot start: %s\n", TOOL, SDL_GetError());
        return 1;
    }
    if (shell.renderer == nullptr || shell.renderer->screen == nullptr) {
        std::fprintf(stderr, "%s: no screen: %s\n", TOOL, SDL_GetError());
        shell.closeServices();
        return 1;
    }
    shell.createHost();
    CueLog cues;
    if (shell.host != nullptr) {
        shell.host->facade->cueListener = recordCue;
        shell.host->facade->cueContext = &cues;
    }

    int status = 0;
    std::uint32_t word = 0;
    size_t next = 0;
    for (long tick = 1; tick <= ticks; ++tick) {
        if (next < changes.size() && changes[next].tick == tick) {
            pushButtons(word, changes[next].word);
            word = changes[next].word;
            ++next;
        }
        inputPoll();
        cues.text.clear();
        GameApp::tick(shell.host);
        writeLine(stdout, tick, shell, cues);

        if (tick % options.burst != 0 && tick != ticks) {
            continue;
        }
        const auto shot = options.shots.find(tick);
        if (shot == options.shots.end()) {
            present(shell.renderer);
            continue;
        }
        paintEntries(shell.renderer);
        if (!saveScreen(shell.renderer->screen, shot->second)) {
            std::fprintf(stderr, "%s: cannot write %s\n", TOOL, shot->second.c_str());
            status = 1;
        }
        showScreen(shell.renderer);
    }
    std::fflush(stdout);
    shell.closeServices();
    return status;
}
