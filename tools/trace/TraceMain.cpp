// orvandelle-trace: runs the real game headless from an input script, one
// logic update per step, and writes one JSON line per update. See
// docs/trace-format.md.

#include <SDL.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ReplayDriver.h"
#include "ScreenColours.h"
#include "SpriteRenderer.h"
#include "StandardStreams.h"
#include "StopSignals.h"
#include "SurfaceAccess.h"
#include "InputScript.h"
#include "MessageText.h"
#include "stb_image_write.h"

namespace {

const char* const TOOL = "orvandelle-trace";
// Exit status after a signal: 128 and its number.
const int SIGNAL_STATUS_BASE = 128;

const char* const SYNOPSIS =
    "[--data DIR] [--ticks N] [--burst K] [--shot T:FILE.png]... [--pads console|desktop] SCRIPT";

struct Options {
    long ticks = -1;
    long burst = 1;
    std::map<long, std::string> shots;
    const PadLayout* pads = &CONSOLE_PADS;
    std::string script;
    // The folder of the game's files; empty for the current one.
    std::string data;
    bool help = false;
};

int usage(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\nusage: %s %s\n", TOOL, message.c_str(), TOOL, SYNOPSIS);
    return 2;
}

void printHelp()
{
    std::printf(
        "usage: %s %s\n"
        "Runs Orvandelle headless from an input script, one update per step, and\n"
        "writes one JSON line per update to standard output. Formats:\n"
        "docs/trace-format.md.\n"
        "  --data DIR         the folder of the game's pictures and sounds (default:\n"
        "                     the current folder; build/game in a build); SCRIPT and\n"
        "                     the --shot files are taken from the current folder\n"
        "  --ticks N          run exactly N updates (default: up to the script's last line)\n"
        "  --burst K          present once every K updates, as the game catching up\n"
        "  --shot T:FILE.png  write the screen shown after update T\n"
        "  --pads LAYOUT      feed the buttons as a console pad (default) or as a\n"
        "                     desktop pad, which has no volume buttons; the trace is\n"
        "                     the same\n"
        "  --help             show this and exit\n",
        TOOL, SYNOPSIS);
}

// A count in plain decimal; one past the range of a long is refused, not
// clamped.
bool parseCount(const char* text, long& value)
{
    return text != nullptr && InputScript::parseDecimal(text, value);
}

// Writes the whole text to standard output. False on a failed write, and
// when a stop signal cut a write short (a reader that has stopped reading):
// then the trace ends in the middle of the line.
bool writeOut(const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written == 0 || errno != EINTR) {
            return false;
        }
        if (done < text.size() && stopSignalCaught() != 0) {
            return false;
        }
    }
    return true;
}

int writeFailed(const std::string& what)
{
    const int reason = errno;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", TOOL, MessageText::name(what).c_str(),
                 std::strerror(reason));
    return 1;
}

// Answers 0 on success, else the exit status after printing the message.
int parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help") {
            options.help = true;
            return 0;
        } else if (arg == "--data") {
            if (value == nullptr || value[0] == '\0') {
                return usage("--data needs the folder of the game's files");
            }
            options.data = value;
            ++i;
        } else if (arg == "--pads") {
            const std::string name = value != nullptr ? value : "";
            if (name != CONSOLE_PADS.name && name != DESKTOP_PADS.name) {
                return usage("--pads needs console or desktop");
            }
            options.pads = name == CONSOLE_PADS.name ? &CONSOLE_PADS : &DESKTOP_PADS;
            ++i;
        } else if (arg == "--ticks") {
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
            const std::string shotArgument = value != nullptr ? value : "";
            const std::string::size_type colon = shotArgument.find(':');
            long tick = 0;
            if (colon == std::string::npos || colon + 1 == shotArgument.size() ||
                !parseCount(shotArgument.substr(0, colon).c_str(), tick) || tick < 1) {
                return usage("--shot needs T:FILE.png with T at least 1");
            }
            if (!options.shots.emplace(tick, shotArgument.substr(colon + 1)).second) {
                return usage("--shot " + std::to_string(tick) + " given twice");
            }
            ++i;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + MessageText::name(arg));
        } else if (options.script.empty()) {
            options.script = arg;
        } else {
            return usage("more than one script: " + MessageText::name(arg));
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

// Collects the PNG's bytes as stb writes them, so that every write to the
// file can be checked.
void appendBytes(void* context, void* data, int size)
{
    std::string* bytes = static_cast<std::string*>(context);
    bytes->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The 16-bit 5-6-5 screen as an RGB PNG file.
bool saveScreen(SDL_Surface* screen, const std::string& path)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(screen->w) * screen->h * 3);
    if (!lockPixels(screen)) {
        return false;
    }
    for (int y = 0; y < screen->h; ++y) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) +
                                                            y * screen->pitch);
        for (int x = 0; x < screen->w; ++x) {
            const unsigned int p = row[x];
            unsigned char* out = &rgb[(static_cast<size_t>(y) * screen->w + x) * 3];
            out[0] = red565(p);
            out[1] = green565(p);
            out[2] = blue565(p);
        }
    }
    unlockPixels(screen);
    std::string png;
    if (stbi_write_png_to_func(appendBytes, &png, screen->w, screen->h, 3, rgb.data(), screen->w * 3) == 0) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

// Makes the --shot files' names absolute, then makes the game's folder the
// current one. False, having said why, when it cannot be entered.
bool enterDataFolder(Options& options)
{
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) {
        std::fprintf(stderr, "%s: cannot tell the current folder: %s\n", TOOL, std::strerror(errno));
        return false;
    }
    for (auto& shot : options.shots) {
        if (shot.second[0] != '/') {
            shot.second = std::string(here) + "/" + shot.second;
        }
    }
    if (chdir(options.data.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot use %s as the game's folder: %s\n", TOOL,
                     MessageText::name(options.data).c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Until the updates run, SIGINT, SIGTERM and SIGHUP end the tool at once,
    // whatever it waits on (a script that is a FIFO, a slow load).
    catchStopSignals();
    if (!toolStreamsReady(TOOL)) {
        return 1;
    }
    Options options;
    if (const int status = parseOptions(argc, argv, options)) {
        return status;
    }
    if (options.help) {
        printHelp();
        return 0;
    }
    std::vector<ScriptChange> changes;
    std::string error;
    if (!InputScript::read(options.script, changes, error)) {
        std::fprintf(stderr, "%s: %s\n", TOOL, error.c_str());
        return 2;
    }
    const long ticks = options.ticks >= 0 ? options.ticks : (changes.empty() ? 0 : changes.back().tick);
    if (!options.shots.empty() && options.shots.rbegin()->first > ticks) {
        return usage("--shot " + std::to_string(options.shots.rbegin()->first) +
                     " is past the last update, " + std::to_string(ticks));
    }

    // The game reads its files from its folder; the pictures asked for go
    // where they were named from.
    if (!options.data.empty()) {
        if (!enterDataFolder(options)) {
            return 2;
        }
    }

    // Headless unless the caller chose drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    ReplayDriver driver(*options.pads);
    for (const ScriptChange& change : changes) {
        if (const std::uint32_t missing = driver.missingButtons(change.word)) {
            std::fprintf(stderr, "%s: %s: tick %ld holds 0x%04X, which a %s pad has no button for\n", TOOL,
                         MessageText::name(options.script).c_str(), change.tick, static_cast<unsigned>(missing),
                         options.pads->name);
            return 2;
        }
    }
    if (!driver.open(error)) {
        std::fprintf(stderr, "%s: %s\n", TOOL, error.c_str());
        return 1;
    }
    SpriteRenderer* renderer = driver.shell.renderer;

    // SIGINT, SIGTERM and SIGHUP now end the run after the update under way,
    // with the trace written so far whole: 130 for SIGINT, 143 for SIGTERM,
    // 129 for SIGHUP, as a shell reports a process they end.
    deferStopSignals(true);
    std::uint32_t word = 0;
    size_t next = 0;
    for (long tick = 1; tick <= ticks && stopSignalCaught() == 0; ++tick) {
        if (next < changes.size() && changes[next].tick == tick) {
            word = changes[next].word;
            ++next;
        }
        driver.step(word);
        if (!writeOut(driver.traceLine(tick) + "\n")) {
            return stopSignalCaught() != 0 ? SIGNAL_STATUS_BASE + stopSignalCaught() : writeFailed("the trace");
        }

        // One picture per burst of updates, as the frame loop catching up.
        if (tick % options.burst != 0 && tick != ticks) {
            continue;
        }
        const auto shot = options.shots.find(tick);
        if (shot == options.shots.end()) {
            present(renderer);
            continue;
        }
        paintEntries(renderer);
        if (!saveScreen(renderer->screen, shot->second)) {
            return stopSignalCaught() != 0 ? SIGNAL_STATUS_BASE + stopSignalCaught() : writeFailed(shot->second);
        }
        showScreen(renderer);
    }
    return stopSignalCaught() != 0 ? SIGNAL_STATUS_BASE + stopSignalCaught() : 0;
}
