// The game host and its facade on the real platform services: volume buttons
// arrive as joystick events through the input module, textures load from the
// scratch folder.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "BasicSystem.h"
#include "GameApp.h"
#include "Input.h"
#include "SheetRect.h"
#include "SdlFixtures.h"
#include "SoundBank.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

// Every effect channel and the music at the same volume, or -1.
int mixerVolume()
{
    const int v = Mix_VolumeMusic(-1);
    for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
        if (Mix_Volume(channel, -1) != v) {
            return -1;
        }
    }
    return v;
}

void setMixerVolume(int v)
{
    Mix_Volume(-1, v);
    Mix_VolumeMusic(v);
}

// A picture of width x height pixels written as a PNG: the rows given at
// its top-left corner, the rest black.
bool writePicture(const std::string& path, int width, int height, std::vector<std::string> rows = {})
{
    rows.resize(static_cast<size_t>(height));
    for (std::string& row : rows) {
        row.resize(static_cast<size_t>(width), '.');
    }
    SDL_Surface* picture = makePicture(rows, false);
    const bool written = savePng(picture, path);
    SDL_FreeSurface(picture);
    return written;
}

class GameAppTest : public ::testing::Test {
protected:
    void TearDown() override { stopHost(); }

    // Undoes startHost, so that a test may start again.
    void stopHost()
    {
        GameApp::destroy(app);
        app = nullptr;
        destroyRenderer(renderer);
        renderer = nullptr;
        soundShutdown();
        // Without a list the bank counts as disabled and leaves the mixer open.
        if (mixerOpen()) {
            Mix_CloseAudio();
        }
        inputShutdown();
        inputSetPadLayout(defaultPadLayout());
    }

    // Starts the services and the host the way the game does, in the
    // scratch folder with whatever files the test wrote there.
    void startHost()
    {
        // The volume buttons are the console's.
        inputSetPadLayout(CONSOLE_PADS);
        inputInit();
        soundInit();
        renderer = createRenderer(320, 240, 16);
        ASSERT_NE(renderer, nullptr);
        app = GameApp::create(renderer);
        ASSERT_NE(app, nullptr);
    }

    // One update with the given volume buttons going down, then one with
    // them coming up again.
    void press(std::initializer_list<int> buttons)
    {
        for (int b : buttons) pushButton(0, b, true);
        update();
        for (int b : buttons) pushButton(0, b, false);
        update();
    }

    bool update()
    {
        inputPoll();
        return GameApp::tick(app);
    }

    ScratchDir dir;
    SdlSession sdl{SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK};
    SpriteRenderer* renderer = nullptr;
    GameApp* app = nullptr;
};

TEST_F(GameAppTest, VolumeButtonsStepBySixteen)
{
    dir.write("sounddat.lst", "");
    startHost();
    EXPECT_EQ(app->volume, 96);
    EXPECT_EQ(mixerVolume(), 96);

    press({GP2X_VOL_UP});
    EXPECT_EQ(app->volume, 112);
    EXPECT_EQ(mixerVolume(), 112);
    press({GP2X_VOL_UP});
    EXPECT_EQ(app->volume, 128);
    EXPECT_EQ(mixerVolume(), 128);
    // Up at 128 changes nothing and tells the mixer nothing.
    setMixerVolume(77);
    press({GP2X_VOL_UP});
    EXPECT_EQ(app->volume, 128);
    EXPECT_EQ(mixerVolume(), 77);

    // Both in one update at 128: the raise is refused, the lowering goes through.
    press({GP2X_VOL_UP, GP2X_VOL_DOWN});
    EXPECT_EQ(app->volume, 112);
    EXPECT_EQ(mixerVolume(), 112);

    // Down to 0 in multiples of 16; down at 0 tells the mixer nothing.
    for (int expected : {96, 80, 64, 48, 32, 16, 0}) {
        press({GP2X_VOL_DOWN});
        EXPECT_EQ(app->volume, expected);
        EXPECT_EQ(mixerVolume(), expected);
    }
    setMixerVolume(77);
    press({GP2X_VOL_DOWN});
    EXPECT_EQ(app->volume, 0);
    EXPECT_EQ(mixerVolume(), 77);

    // Both at 0: up to 16 and back to 0, and the mixer hears both.
    press({GP2X_VOL_DOWN, GP2X_VOL_UP});
    EXPECT_EQ(app->volume, 0);
    EXPECT_EQ(mixerVolume(), 0);
}

TEST_F(GameAppTest, BothVolumeButtonsFromTheStartEndWhereTheyBegan)
{
    dir.write("sounddat.lst", "");
    startHost();
    setMixerVolume(77);
    press({GP2X_VOL_UP, GP2X_VOL_DOWN});
    EXPECT_EQ(app->volume, 96);
    EXPECT_EQ(mixerVolume(), 96);  // set twice, to 112 and back to 96
    press({GP2X_VOL_DOWN});
    EXPECT_EQ(app->volume, 80);
}

TEST_F(GameAppTest, HoldingAVolumeButtonCountsOnce)
{
    dir.write("sounddat.lst", "");
    startHost();
    pushButton(0, GP2X_VOL_DOWN, true);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(update());
        EXPECT_EQ(app->volume, 80);
    }
    pushButton(0, GP2X_VOL_DOWN, false);
    update();
    pushButton(0, GP2X_VOL_DOWN, true);
    update();
    EXPECT_EQ(app->volume, 64);
}

TEST_F(GameAppTest, EveryUpdateStartsWithAnEmptyTable)
{
    startHost();
    SpriteEntry* e = claimEntry(renderer);
    e->inUse = 1;
    claimEntry(renderer);
    EXPECT_TRUE(update());
    EXPECT_EQ(renderer->claimCount, 0);
    EXPECT_EQ(e->inUse, 0);
}

TEST_F(GameAppTest, SpriteSheetGreyIsTransparentAndTheBackgroundKeepsIt)
{
    ASSERT_TRUE(writePicture(dir.path() + "/texture1.png", SHEET_SIZE, SHEET_SIZE, {"kAkk", "BkkC"}));
    ASSERT_TRUE(writePicture(dir.path() + "/background.png", BACKGROUND_PICTURE_SIZE, BACKGROUND_PICTURE_SIZE,
                             {"kkkk", "kkDk"}));
    startHost();

    SDL_Surface* slot0 = textureSurface(renderer, 0);
    SDL_Surface* slot1 = textureSurface(renderer, 1);
    ASSERT_NE(slot0, nullptr);
    ASSERT_NE(slot1, nullptr);
    EXPECT_NE(slot0->flags & SDL_SRCCOLORKEY, 0u);
    EXPECT_EQ(slot0->format->colorkey, SDL_MapRGB(slot0->format, 128, 128, 128));
    EXPECT_EQ(slot1->flags & SDL_SRCCOLORKEY, 0u);

    // The background's grey shows; the sheet's grey lets it through.
    update();
    for (int slot : {1, 0}) {
        SpriteEntry* e = claimEntry(renderer);
        e->inUse = 1;
        e->texture = textureSurface(renderer, slot);
        e->x = 10;
        e->y = 10;
        e->width = 4;
        e->height = 2;
        e->srcX = 0;
        e->srcY = 0;
        e->scaleX = e->scaleY = 1.0f;
        e->angle = 0.0f;
        e->alpha = 255;
    }
    present(renderer);
    EXPECT_EQ(lastShownFrame().letters(10, 10, 4, 2), (std::vector<std::string>{"kAkk", "BkDC"}));
}

TEST_F(GameAppTest, MissingFilesLeaveSlotsEmptyAndTheGameRunsOn)
{
    dir.write("texture1.png", "not a picture");
    startHost();
    EXPECT_EQ(textureSurface(renderer, 0), nullptr);
    EXPECT_EQ(textureSurface(renderer, 1), nullptr);
    EXPECT_FALSE(soundBank.soundEnabled);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(update());
        present(renderer);
    }
    press({GP2X_VOL_UP});
    EXPECT_EQ(app->volume, 112);
}

TEST_F(GameAppTest, APictureNotLoadedSaysWhyAndOnlyAMissingOneSendsTheUserToTheFolder)
{
    dir.write("texture1.png", "BM not a picture");
    testing::internal::CaptureStderr();
    startHost();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string sheet = "orvandelle: cannot load texture1.png from " + dir.path() + " (not a PNG)\n";
    const std::string background = "orvandelle: cannot load background.png from " + dir.path() +
                                   " (No such file or directory): start the game from the folder that holds "
                                   "its files, or through its launcher\n";
    EXPECT_EQ(said, sheet + background);
}

TEST_F(GameAppTest, APictureTooSmallForItsUseIsSaidAndLeftOutAndTheGameRunsOn)
{
    // The sprite sheet's rectangles reach 512 pixels right and down, the
    // background is drawn 256 x 256: either may be larger, neither smaller.
    // The two files swapped: the background's picture cannot be the sheet,
    // the sheet's serves as a background (its top-left corner).
    struct Case {
        const char* what;
        int sheetWidth, sheetHeight, backgroundSide;
        const char* said;  // about texture1.png, or "" for nothing
    };
    const Case cases[] = {
        {"16 x 16", 16, 16, BACKGROUND_PICTURE_SIZE, "a PNG of 16 x 16 pixels, its slot needs at least 512 x 512"},
        {"2048 x 1", 2048, 1, BACKGROUND_PICTURE_SIZE, "a PNG of 2048 x 1 pixels, its slot needs at least 512 x 512"},
        {"swapped", BACKGROUND_PICTURE_SIZE, BACKGROUND_PICTURE_SIZE, SHEET_SIZE,
         "a PNG of 256 x 256 pixels, its slot needs at least 512 x 512"},
        {"larger", 1024, 600, 300, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writePicture(dir.path() + "/texture1.png", c.sheetWidth, c.sheetHeight));
        ASSERT_TRUE(writePicture(dir.path() + "/background.png", c.backgroundSide, c.backgroundSide));
        testing::internal::CaptureStderr();
        startHost();
        const std::string said = testing::internal::GetCapturedStderr();
        const bool refused = c.said[0] != '\0';
        EXPECT_EQ(said, refused ? "orvandelle: cannot load texture1.png from " + dir.path() + " (" + c.said + ")\n"
                                : "");
        EXPECT_EQ(textureSurface(renderer, TEXTURE_SPRITES) == nullptr, refused);
        EXPECT_NE(textureSurface(renderer, TEXTURE_BACKGROUND), nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(update());
            present(renderer);
        }
        stopHost();
    }
}

TEST_F(GameAppTest, MusicStopsWhenTexturesLoadAndWhenTheHostGoes)
{
    dir.write("tune.wav", wavFile(44100));
    dir.write("sounddat.lst", "M001 tune.wav\nS001 tune.wav\n");
    startHost();
    app->facade->playMusic(1);
    app->facade->playEffect(1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    app->facade->loadTextures();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);

    app->facade->playMusic(1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    GameApp::destroy(app);
    app = nullptr;
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(GameAppNull, NullHostAnswersFalseAndDestroysNothing)
{
    EXPECT_FALSE(GameApp::tick(nullptr));
    GameApp::destroy(nullptr);
}

}  // namespace
