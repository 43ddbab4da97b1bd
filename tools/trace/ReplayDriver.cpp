/*
 * Plays the game from a sequence of button words and gives the result of each update as text.
 * open() has to succeed first, because step() and traceLine() use the host without checking for
 * null. Each step() pushes the button changes, polls them and ticks the game, which calls back
 * into recordCue() for its sounds. traceLine() then joins those sounds with the game's counters
 * and the renderer's records, so it describes the latest step only.
 */
#include "ReplayDriver.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "BasicSystem.h"
#include "BulletManage.h"
#include "GameApp.h"
#include "GameDirector.h"
#include "Input.h"
#include "SpriteRenderer.h"

namespace {

// The joystick-0 button events that turn pad 0's word `before` into `after`,
// each bit through the button the layout holds it with.
void pushButtons(const PadLayout& pads, std::uint32_t before, std::uint32_t after)
{
    // Only changed bits become events: going from 0x3 to 0x6 releases 0x1, leaves 0x2 alone and
    // presses 0x4.
    for (int row = 0; row < PAD_WORD_BITS; ++row) {
        const std::uint32_t mask = PAD_BUTTONS[row].bit;
        const int button = padButtonFor(pads, mask);
        // A negative button means the layout has none for this bit; the cast to Uint8 below would
        // turn it into a real-looking number.
        if ((before & mask) == (after & mask) || button < 0) {
            continue;
        }
        const bool down = (after & mask) != 0;
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.type = event.type;
        event.jbutton.which = 0;
        event.jbutton.button = static_cast<Uint8>(button);
        event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
}

int slotOf(SpriteRenderer* renderer, const SDL_Surface* texture)
{
    // Without this, a null texture would match the first slot whose surface is null.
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

}  // namespace

ReplayDriver::ReplayDriver(const PadLayout& layout) : pads(layout), held(0), opened(false)
{
}

// Needs only the layout, so it can be asked before open().
std::uint32_t ReplayDriver::missingButtons(std::uint32_t word) const
{
    std::uint32_t missing = 0;
    for (int row = 0; row < PAD_WORD_BITS; ++row) {
        const std::uint32_t mask = PAD_BUTTONS[row].bit;
        if ((word & mask) != 0 && padButtonFor(pads, mask) < 0) {
            missing |= mask;
        }
    }
    return missing;
}

ReplayDriver::~ReplayDriver()
{
    if (opened) {
        shell.closeServices();
    }
}

bool ReplayDriver::open(std::string& error, bool helperThreads)
{
    inputSetPadLayout(pads);
    if (!shell.openServices(helperThreads)) {
        error = std::string("SDL cannot start: ") + SDL_GetError();
        return false;
    }
    // Set before the later checks, so that the destructor closes the services even when open()
    // fails on the screen or the host.
    opened = true;
    if (shell.renderer == nullptr || shell.renderer->screen == nullptr) {
        error = std::string("no screen: ") + SDL_GetError();
        return false;
    }
    shell.createHost();
    if (shell.host == nullptr) {
        error = "the game host cannot be created";
        return false;
    }
    shell.host->facade->cueListener = recordCue;
    // The facade keeps this driver's address, so the driver must stay in place while the game
    // ticks.
    shell.host->facade->cueContext = this;
    return true;
}

void ReplayDriver::step(std::uint32_t word)
{
    // The events must be queued before the poll for this tick to see them, and the old cues
    // cleared before the tick appends new ones.
    pushButtons(pads, held, word);
    held = word;
    inputPoll();
    cueText.clear();
    GameApp::tick(shell.host);
}

GameDirector* ReplayDriver::director() const
{
    return shell.host != nullptr ? shell.host->director : nullptr;
}

void ReplayDriver::recordCue(void* context, char kind, int number)
{
    ReplayDriver* self = static_cast<ReplayDriver*>(context);
    if (!self->cueText.empty()) {
        // The quotes keep cues whole for a text search: "e1" is not found inside "e12".
        self->cueText += ',';
    }
    if (kind == 's') {
        self->cueText += "\"s\"";
    } else {
        self->cueText += '"' + std::string(1, kind) + std::to_string(number) + '"';
    }
}

std::string ReplayDriver::traceLine(long tick) const
{
    const GameApp* host = shell.host;
    const GameDirector* d = director();
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"t\":%ld,\"st\":%d,\"sc\":%d,\"hi\":%d,\"lv\":%d,\"gz\":%d,\"vol\":%d,\"bl\":%d,",
                  tick, d->state, d->score, d->highScore, d->level, d->grazeTotal, host->volume,
                  d->bullets->count);
    std::string line = head;
    line += "\"cues\":[" + cueText + "],\"recs\":[";
    SpriteRenderer* renderer = shell.renderer;
    for (int i = 0; i < renderer->claimCount; ++i) {
        const SpriteEntry* e = renderer->entries[i];
        char record[160];
        // Nine significant digits keep different 32-bit floats apart. The texture goes out as its
        // slot number, since its address can change from run to run.
        std::snprintf(record, sizeof record, "%s[%d,%d,%d,%d,%d,%d,%d,%.9g,%.9g,%d]",
                      i == 0 ? "" : ",", e->x, e->y, e->width, e->height, e->srcX, e->srcY,
                      e->alpha, static_cast<double>(e->scaleX), static_cast<double>(e->angle),
                      slotOf(renderer, e->texture));
        line += record;
    }
    line += "]}";
    return line;
}
