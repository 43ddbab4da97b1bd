// The cost of the game's updates on the console's CPU, counted in executed
// ARMv4T instructions under the emulator (bench/arm/measure.sh runs it).
//
//   orvandelle-logic-cost CASE N
//   orvandelle-logic-cost --list     one line a case: name, default N, unit
//
// sets CASE up, then runs N units of it. Set-up, start-up and exit are the
// same for every N, so (count at N - count at 0) / N is the cost of one unit.
// Nothing is freed at the end: a teardown whose length depended on N would
// leak into the difference.
//
// Built as the game is built (C++03, the game library), against SDL 1.2
// with the dummy video driver, and started without SDL's timer and audio,
// whose threads the counter would count too. Textures come from
// texture1.png and background.png in the working directory when they are
// there, else from generated pictures of the same kind.

#include "BasicSystem.h"
#include "BonusShipManage.h"
#include "BulletBase.h"
#include "BulletMaker.h"
#include "BulletManage.h"
#include "ConvoyManage.h"
#include "GameApp.h"
#include "GameDirector.h"
#include "GameShell.h"
#include "Input.h"
#include "InputRecorder.h"
#include "MathHelpers.h"
#include "MyShipManage.h"
#include "RotozoomBlit.h"
#include "SheetRect.h"
#include "ShootingObject.h"
#include "SpriteEntry.h"
#include "SpriteRenderer.h"
#include "TextureBank.h"
#include "TitleManage.h"

#include <SDL.h>
#if ORV_SDL_GFX
#include <SDL_rotozoom.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Level 5 and later fire the densest patterns.
const int DENSEST_LEVEL = 5;
// The lists are topped up to this before measuring; the bullets then leave
// slowly enough that a few dozen updates stay close to it.
const int FILL_TARGET = BULLET_CAPACITY - 80;

// What the measured loop saw, printed once at the end.
struct Tally {
    long units;
    long members;  // bullet list members summed over the units
    long records;  // draw records summed over the units
    long hits;     // updates at which the ship was hit
};

Tally tally = {0, 0, 0, 0};

void fail(const char* what)
{
    std::fprintf(stderr, "LogicCost: %s: %s\n", what, SDL_GetError());
    std::fflush(stderr);
    _exit(1);
}

// A 512 x 512 sheet (or 320 x 240 picture) of 8 x 8 tiles with keyed grey
// corners, for a working directory without the generated assets.
SDL_Surface* makeSheet(const SDL_PixelFormat* f, int w, int h)
{
    SDL_Surface* sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, f->Rmask, f->Gmask, f->Bmask, 0);
    if (sheet == 0) {
        fail("no sheet");
    }
    const Uint32 grey = SDL_MapRGB(sheet->format, 128, 128, 128);
    for (int y = 0; y < h; ++y) {
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(sheet->pixels) + y * sheet->pitch);
        for (int x = 0; x < w; ++x) {
            const bool corner = (x % 8 == 0 || x % 8 == 7) && (y % 8 == 0 || y % 8 == 7);
            row[x] = corner ? static_cast<Uint16>(grey) : static_cast<Uint16>(x * 31 + y * 17);
        }
    }
    return sheet;
}

// The game's start-up minus sound and joystick: SDL video on the dummy
// driver, the renderer, the host (which loads the textures) and seed 1.
GameApp* startGame()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fail("SDL_Init");
    }
    SpriteRenderer* renderer = createRenderer(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH);
    if (renderer == 0 || renderer->screen == 0) {
        fail("no screen");
    }
    seedRandom(1);
    GameApp* app = GameApp::create(renderer);
    if (app == 0) {
        fail("no host");
    }
    TextureBank* bank = renderer->textures;
    const SDL_PixelFormat* f = renderer->screen->format;
    if (bank->slots[TEXTURE_SPRITES] == 0) {
        std::fprintf(stderr, "LogicCost: no texture1.png here; using a generated sheet\n");
        bank->slots[TEXTURE_SPRITES] = makeSheet(f, SHEET_SIZE, SHEET_SIZE);
        SDL_SetColorKey(bank->slots[TEXTURE_SPRITES], SDL_SRCCOLORKEY,
                        SDL_MapRGB(f, SHEET_KEY_GREY, SHEET_KEY_GREY, SHEET_KEY_GREY));
    }
    if (bank->slots[TEXTURE_BACKGROUND] == 0) {
        bank->slots[TEXTURE_BACKGROUND] = makeSheet(f, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    return app;
}

// Pad 0 as a player might hold it: a new fire press every other update and
// the ship swept left and right, 32 updates each way.
void setPad(int update)
{
    inputFeed(0, (update % 2 == 0 ? BUTTON_A : 0) | ((update / 32) % 2 == 0 ? BUTTON_RIGHT : BUTTON_LEFT));
}

// Rings (and fans when asked) from a level-5 gun at the middle of the
// field, stepping the list between volleys, until it nears its limit.
void fillList(BulletManage* bullets, MyShipManage* ship, SpriteRenderer* renderer, bool withFans)
{
    static ShootingObject muzzle;
    muzzle.x = 224.0f;
    muzzle.y = 240.0f;
    static BulletMaker gun;
    gun.setRenderer(renderer);
    gun.setTarget(ship);
    gun.setBulletList(bullets);
    gun.setSource(&muzzle);
    gun.setLevel(DENSEST_LEVEL);
    int volley = 0;
    while (bullets->count < FILL_TARGET) {
        gun.fire(withFans && volley % 2 == 1 ? PATTERN_FAN : PATTERN_RINGS);
        bullets->update();
        ++volley;
    }
}

// The director in play at level 5 with a near-full bullet list.
GameApp* startDensePlay()
{
    GameApp* app = startGame();
    GameDirector* d = app->director;
    d->newGame();
    d->level = DENSEST_LEVEL;
    d->startLevel();
    d->state = STATE_PLAY;
    fillList(d->bullets, d->ship, app->facade->renderer, true);
    return app;
}

// One update as the host runs it. A hit would move the director to the
// game-over picture; it is put back in play so every unit is a play update.
void playUpdate(GameApp* app, int update)
{
    setPad(update);
    app->director->state = STATE_PLAY;
    tally.members += app->director->bullets->count;
    GameApp::tick(app);
    tally.records += app->facade->renderer->claimCount;
    if (app->director->state != STATE_PLAY) {
        ++tally.hits;
    }
}

// --- the cases ---------------------------------------------------------

// The bullet list alone, as the desktop benchmark runs it: level-5 rings,
// then step, collide and draw.
void caseBullets(int n)
{
    SpriteRenderer* renderer = startGame()->facade->renderer;
    static MyShipManage ship;
    ship.setRenderer(renderer);
    ship.reset();
    BulletManage* bullets = new BulletManage;
    fillList(bullets, &ship, renderer, false);
    for (int i = 0; i < n; ++i) {
        tally.members += bullets->count;
        resetEntries(renderer);
        bullets->update();
        if (bullets->collide(ship)) {
            ++tally.hits;
        }
        bullets->drawAll();
        tally.records += renderer->claimCount;
    }
}

// Play updates at level 5 with a near-full list (rings and fans), logic only.
void casePlay(int n)
{
    GameApp* app = startDensePlay();
    for (int i = 0; i < n; ++i) {
        playUpdate(app, i);
    }
}

// The same, each update followed by drawing the frame.
void casePlayFrame(int n)
{
    GameApp* app = startDensePlay();
    for (int i = 0; i < n; ++i) {
        playUpdate(app, i);
        present(app->facade->renderer);
    }
}

// A session recorded as --record records it, into /dev/null: pad 0's word
// is noted once an update, and a line is written when it changed.
InputRecorder* startRecording()
{
    static InputRecorder recorder;
    recorder.open("/dev/null", "cost");
    return &recorder;
}

// play-frame while recording. Here pad 0's word changes at every update
// (fire every other update), so every update writes a line: the most a
// recording ever costs.
void caseRecordedFrame(int n)
{
    GameApp* app = startDensePlay();
    InputRecorder* recorder = startRecording();
    for (int i = 0; i < n; ++i) {
        playUpdate(app, i);
        recorder->note(i + 1, inputHeld(0));
        present(app->facade->renderer);
    }
}

// The recorder alone while pad 0's word stays as it was, the common case:
// nothing but the comparison.
void caseRecordHeld(int n)
{
    InputRecorder* recorder = startRecording();
    recorder->note(1, BUTTON_A);
    for (int i = 0; i < n; ++i) {
        recorder->note(i + 2, BUTTON_A);
    }
}

// Play updates from the start of level 1: few bullets, the common case.
void caseFirstLevel(int n)
{
    GameApp* app = startGame();
    GameDirector* d = app->director;
    d->state = STATE_PLAY;
    for (int i = 0; i < n; ++i) {
        playUpdate(app, i);
    }
}

// The title once its intro is over, logic only or with the frame drawn.
GameApp* startTitle()
{
    GameApp* app = startGame();
    for (int i = 0; i < TITLE_INTRO_TICKS + 4; ++i) {
        GameApp::tick(app);
    }
    return app;
}

void caseTitle(int n, bool drawFrame)
{
    GameApp* app = startTitle();
    for (int i = 0; i < n; ++i) {
        GameApp::tick(app);
        tally.records += app->facade->renderer->claimCount;
        if (drawFrame) {
            present(app->facade->renderer);
        }
    }
}

// The rotated blit alone: the title backdrop (64 x 64 at 5.5 times) and a
// half-transparent 8 x 8 debris piece at a new angle each time.
SpriteEntry sheetRecord(SpriteRenderer* renderer, int x, int y, int size, int srcX, int srcY,
                        float scale, unsigned char alpha)
{
    SpriteEntry e;
    e.inUse = 1;
    e.x = x;
    e.y = y;
    e.width = size;
    e.height = size;
    e.srcX = srcX;
    e.srcY = srcY;
    e.scaleX = scale;
    e.scaleY = scale;
    e.angle = 0.0f;
    e.alpha = alpha;
    e.texture = textureSurface(renderer, TEXTURE_SPRITES);
    return e;
}

void caseBackdrop(int n)
{
    SpriteRenderer* renderer = startGame()->facade->renderer;
    const SpriteEntry e = sheetRecord(renderer, 128, 88, 64, 0, 448, 5.5f, 255);
    for (int i = 0; i < n; ++i) {
        blitRotozoom(renderer, &e);
    }
}

void caseDebris(int n)
{
    SpriteRenderer* renderer = startGame()->facade->renderer;
    SpriteEntry e = sheetRecord(renderer, 100, 100, 8, 128, 0, 1.0f, 127);
    int turn = 0;
    for (int i = 0; i < n; ++i) {
        e.angle = static_cast<float>(turn);
        turn = (turn + 7) % 360;
        blitRotozoom(renderer, &e);
    }
}

#if ORV_SDL_GFX
// The same two pictures through SDL_gfx: rotozoomSurface makes a new
// surface of the turned and zoomed picture, which is blitted centred on the
// same point as blitRotozoom's square and freed. The picture is cut out of
// the sheet into a surface of its own first (set-up, not measured), since
// rotozoomSurface takes a whole surface.
SDL_Surface* cutOut(SpriteRenderer* renderer, int x, int y, int size)
{
    SDL_Surface* sheet = textureSurface(renderer, TEXTURE_SPRITES);
    const SDL_PixelFormat* f = sheet->format;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 16, f->Rmask, f->Gmask, f->Bmask, 0);
    if (picture == 0) {
        fail("no picture");
    }
    for (int row = 0; row < size; ++row) {
        const Uint8* from = static_cast<const Uint8*>(sheet->pixels) + (y + row) * sheet->pitch + x * 2;
        std::memcpy(static_cast<Uint8*>(picture->pixels) + row * picture->pitch, from, size * 2);
    }
    if ((sheet->flags & SDL_SRCCOLORKEY) != 0) {
        SDL_SetColorKey(picture, SDL_SRCCOLORKEY, f->colorkey);
    }
    return picture;
}

void gfxBlit(SpriteRenderer* renderer, SDL_Surface* picture, int centreX, int centreY, double angle,
             double zoom, unsigned char alpha)
{
    SDL_Surface* turned = rotozoomSurface(picture, angle, zoom, SMOOTHING_OFF);
    if (turned == 0) {
        fail("rotozoomSurface");
    }
    if (alpha != 255) {
        SDL_SetAlpha(turned, SDL_SRCALPHA, alpha);
    }
    SDL_Rect at;
    at.x = static_cast<Sint16>(centreX - turned->w / 2);
    at.y = static_cast<Sint16>(centreY - turned->h / 2);
    SDL_BlitSurface(turned, 0, renderer->screen, &at);
    SDL_FreeSurface(turned);
}

void caseBackdropGfx(int n)
{
    SpriteRenderer* renderer = startGame()->facade->renderer;
    SDL_Surface* picture = cutOut(renderer, 0, 448, 64);
    for (int i = 0; i < n; ++i) {
        gfxBlit(renderer, picture, 128 + 32, 88 + 32, 0.0, 5.5, 255);
    }
}

void caseDebrisGfx(int n)
{
    SpriteRenderer* renderer = startGame()->facade->renderer;
    SDL_Surface* picture = cutOut(renderer, 128, 0, 8);
    int turn = 0;
    for (int i = 0; i < n; ++i) {
        gfxBlit(renderer, picture, 100 + 4, 100 + 4, static_cast<double>(turn), 1.0, 127);
        turn = (turn + 7) % 360;
    }
}
#endif

// The update at which a level is cleared, with its frame: the last invader
// is gone, every bullet that can still hit is cancelled for points and the
// new level's start empties the list. Each unit clears a level over a list
// of its own, filled at set-up like play-frame's (the clear empties it); the
// unit also marks the 40 invaders dead, some 200 instructions.
const int CLEAR_LISTS = 10;

void killConvoy(ConvoyManage* convoy)
{
    for (int i = 0; i < INVADER_COUNT; ++i) {
        EnemyObject& invader = convoy->invaders[i];
        invader.alive = 0;
        invader.visible = 0;
        invader.hitEnabled = 0;
        invader.dying = 0;
    }
}

void caseClearFrame(int n)
{
    if (n > CLEAR_LISTS) {
        std::fprintf(stderr, "LogicCost: clear-frame runs at most %d units\n", CLEAR_LISTS);
        _exit(2);
    }
    GameApp* app = startDensePlay();
    GameDirector* d = app->director;
    BulletManage* lists[CLEAR_LISTS];
    lists[0] = d->bullets;
    for (int k = 1; k < CLEAR_LISTS; ++k) {
        lists[k] = new BulletManage;
        fillList(lists[k], d->ship, app->facade->renderer, true);
    }
    for (int i = 0; i < n; ++i) {
        d->bullets = lists[i];
        d->convoy->bulletMaker->setBulletList(lists[i]);
        d->level = DENSEST_LEVEL;
        killConvoy(d->convoy);
        playUpdate(app, i);
        present(app->facade->renderer);
    }
}

// A level-3 play frame while the 80 fragments of a bonus ship fly: level-3
// play without firing for a while (the convoy's patterns fill the field as
// in a game), then the bonus ship's burst where it flies, then the units.
const int BURST_WARM_UP = 600;

void caseBurstFrame(int n)
{
    GameApp* app = startGame();
    GameDirector* d = app->director;
    d->newGame();
    d->level = 3;
    d->startLevel();
    for (int i = 0; i < BURST_WARM_UP; ++i) {
        inputFeed(0, (i / 32) % 2 == 0 ? BUTTON_RIGHT : BUTTON_LEFT);
        d->state = STATE_PLAY;
        GameApp::tick(app);
    }
    BulletMaker debris;
    debris.setRenderer(app->facade->renderer);
    debris.setBulletList(d->bullets);
    debris.burst(BURST_BONUS_SHIP, FIELD_CENTRE_X, BONUS_SHIP_Y);
    for (int i = 0; i < n; ++i) {
        playUpdate(app, i);
        present(app->facade->renderer);
    }
}

// present alone: an empty table (the screen is still shown and cleared), or
// 800 plain 8 x 8 keyed records spread over the screen, the aimed bullet's
// picture, as a near-full bullet list draws them, opaque or faded.
void presentRecords(int n, int count, unsigned char alpha)
{
    SpriteRenderer* renderer = startGame()->facade->renderer;
    for (int i = 0; i < n; ++i) {
        resetEntries(renderer);
        for (int k = 0; k < count; ++k) {
            SpriteEntry* e = claimEntry(renderer);
            *e = sheetRecord(renderer, (k * 37) % 312, (k * 23) % 232, 8, 128, 16, 1.0f, alpha);
        }
        tally.records += renderer->claimCount;
        present(renderer);
    }
}

void caseEmptyPresent(int n)
{
    presentRecords(n, 0, 255);
}

void caseSprites(int n)
{
    presentRecords(n, BULLET_CAPACITY, 255);
}

// The same records faded as a cancelled bullet draws them: its alpha as a
// byte, truncated as SpriteItem::draw does (0.3: 76).
const unsigned char CANCELLED_ALPHA_BYTE =
    static_cast<unsigned char>(static_cast<int>(static_cast<double>(CANCELLED_ALPHA) * 255.0));

void caseFadedSprites(int n)
{
    presentRecords(n, BULLET_CAPACITY, CANCELLED_ALPHA_BYTE);
}

// A case and the N measure.sh runs it at by default. The work of an update
// varies (volleys, the march, the shot), so a count is an average over N;
// the bullet cases stay short enough that the list is still close to full
// at the end.
struct Case {
    const char* name;
    void (*run)(int n);
    int defaultUnits;
    const char* unit;
};

void caseTitleLogic(int n)
{
    caseTitle(n, false);
}

void caseTitleFrame(int n)
{
    caseTitle(n, true);
}

// In the order of measure.sh's table.
const Case CASES[] = {
    {"bullets", caseBullets, 20, "update of a near-full bullet list (step, collide, draw records)"},
    {"play", casePlay, 20, "play update at level 5, near-full list, logic only"},
    {"play-frame", casePlayFrame, 10, "play update at level 5, near-full list, with present"},
    {"recorded-frame", caseRecordedFrame, 10, "play-frame while recording, a line written every update"},
    {"record-held", caseRecordHeld, 1000, "the recorder's note of an unchanged pad word"},
    {"clear-frame", caseClearFrame, 10, "level-clear update at level 5 over a near-full list, with present"},
    {"burst-frame", caseBurstFrame, 10, "level-3 play update while a bonus ship's burst flies, with present"},
    {"first-level", caseFirstLevel, 60, "play update from the start of level 1, logic only"},
    {"title", caseTitleLogic, 60, "title update, logic only"},
    {"title-frame", caseTitleFrame, 10, "title update with present"},
    {"backdrop", caseBackdrop, 10, "rotated blit of the 64 x 64 backdrop at 5.5 times"},
#if ORV_SDL_GFX
    {"backdrop-gfx", caseBackdropGfx, 10, "the backdrop through SDL_gfx's rotozoomSurface and a blit"},
#endif
    {"debris", caseDebris, 100, "rotated blit of one 8 x 8 debris piece"},
#if ORV_SDL_GFX
    {"debris-gfx", caseDebrisGfx, 100, "the debris piece through SDL_gfx's rotozoomSurface and a blit"},
#endif
    {"empty-present", caseEmptyPresent, 10, "present of an empty table: show and clear the screen"},
    {"sprites", caseSprites, 10, "present of 800 plain 8 x 8 keyed records"},
    {"faded-sprites", caseFadedSprites, 10, "present of 800 8 x 8 keyed records at alpha 76"},
};
const int CASE_COUNT = sizeof CASES / sizeof CASES[0];

}  // namespace

int main(int argc, char** argv)
{
    const char* const usage = "usage: orvandelle-logic-cost CASE N | --list\n";
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s", usage);
        std::printf("Sets CASE up, then runs N units of it; --list prints each case's name,\n"
                    "default N and unit, tab-separated (bench/arm/measure.sh counts them).\n");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (int i = 0; i < CASE_COUNT; ++i) {
            std::printf("%s\t%d\t%s\n", CASES[i].name, CASES[i].defaultUnits, CASES[i].unit);
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const int n = std::atoi(argv[2]);
    for (int i = 0; i < CASE_COUNT; ++i) {
        if (std::strcmp(argv[1], CASES[i].name) != 0) {
            continue;
        }
        CASES[i].run(n);
        tally.units = n;
        // Fixed-width numbers: the printing costs the same for every N.
        std::printf("LogicCost %s: units %6ld members %9ld records %9ld hits %6ld\n", CASES[i].name,
                    tally.units, tally.members, tally.records, tally.hits);
        std::fflush(stdout);
        _exit(0);
    }
    std::fprintf(stderr, "LogicCost: no case %s\n", argv[1]);
    return 2;
}
