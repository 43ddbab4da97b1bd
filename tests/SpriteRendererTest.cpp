// The renderer's record table, texture slots and present, with the pictures
// it shows compared pixel by pixel.

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>


#include "PictureFileCheck.h"
#include "SdlFixtures.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"
#include "TraceRun.h"

namespace {

using Rows = std::vector<std::string>;

// The first bytes of a PNG declaring width x height, and nothing after them:
// a decoder that trusted the header would size its picture before finding
// the data missing.
std::string pngHeader(Uint32 width, Uint32 height)
{
    auto u32 = [](Uint32 v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    return std::string("\x89PNG\r\n\x1a\n", 8) + u32(13) + "IHDR" + u32(width) + u32(height) +
           std::string("\x08\x02\x00\x00\x00", 5) + u32(0);
}

class SpriteRendererTest : public ::testing::Test {
protected:
    // sdl12-compat hands out the screen without clearing it (SDL 1.2 cleared
    // it): start from black as the game's first present would leave it.
    void SetUp() override { SDL_FillRect(session.renderer->screen, nullptr, 0); }

    void TearDown() override
    {
        for (SDL_Surface* s : owned) {
            SDL_FreeSurface(s);
        }
    }

    SDL_Surface* picture(const Rows& rows, bool keyed = false)
    {
        SDL_Surface* s = makePicture(rows, keyed);
        owned.push_back(s);
        return s;
    }

    // Claims the next record and fills every field, as a game object does.
    SpriteEntry* place(SDL_Surface* texture, int x, int y, int w, int h, unsigned char alpha = 255)
    {
        SpriteEntry* e = claimEntry(session.renderer);
        e->inUse = 1;
        e->texture = texture;
        e->x = x;
        e->y = y;
        e->width = w;
        e->height = h;
        e->srcX = 0;
        e->srcY = 0;
        e->scaleX = 1.0f;
        e->scaleY = 1.0f;
        e->angle = 0.0f;
        e->alpha = alpha;
        return e;
    }

    RendererSession session;
    std::vector<SDL_Surface*> owned;
};

TEST_F(SpriteRendererTest, CreatesTheScreenAndAFreeTable)
{
    SpriteRenderer* r = session.renderer;
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->screen, nullptr);
    EXPECT_EQ(r->screen->w, 320);
    EXPECT_EQ(r->screen->h, 240);
    EXPECT_EQ(r->screen->format->BitsPerPixel, 16);
    EXPECT_EQ(r->claimCount, 0);
    for (int i = 0; i < RENDERER_ENTRIES; ++i) {
        ASSERT_NE(r->entries[i], nullptr);
        EXPECT_EQ(r->entries[i]->inUse, 0);
        EXPECT_EQ(r->entries[i]->texture, nullptr);
    }
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        EXPECT_EQ(textureSurface(r, slot), nullptr);
    }
}

TEST_F(SpriteRendererTest, FullTableSharesTheLastRecord)
{
    SpriteRenderer* r = session.renderer;
    SpriteEntry* first = claimEntry(r);
    EXPECT_EQ(first, r->entries[0]);
    SpriteEntry* claim1024 = nullptr;
    for (int n = 2; n <= 1024; ++n) {
        claim1024 = claimEntry(r);
    }
    SpriteEntry* claim1025 = claimEntry(r);
    EXPECT_EQ(claim1024, r->entries[1023]);
    EXPECT_EQ(claim1025, r->entries[1023]);
    EXPECT_EQ(r->claimCount, 1024);

    first->inUse = 1;
    claim1025->inUse = 1;
    resetEntries(r);
    EXPECT_EQ(r->claimCount, 0);
    EXPECT_EQ(first->inUse, 0);
    EXPECT_EQ(claim1025->inUse, 0);
    EXPECT_EQ(claimEntry(r), r->entries[0]);
}

TEST_F(SpriteRendererTest, PresentPaintsRecordsInClaimOrderThenClears)
{
    SDL_Surface* back = picture({"AAAAAA", "AAAAAA", "AAAAAA"});
    SDL_Surface* front = picture({"BC", "DE"});
    place(back, 10, 20, 6, 3);
    place(front, 12, 21, 2, 2);
    // Drawn after the first, but partly off the left edge: SDL clips it.
    SpriteEntry* clipped = place(front, -1, 0, 2, 2);
    clipped->srcX = 0;

    present(session.renderer);
    const ShownFrame& frame = lastShownFrame();
    EXPECT_EQ(frame.letters(9, 19, 8, 5), (Rows{
        "........",
        ".AAAAAA.",
        ".AABCAA.",
        ".AADEAA.",
        "........",
    }));
    EXPECT_EQ(frame.letters(0, 0, 2, 2), (Rows{"C.", "E."}));

    // The screen was cleared after showing: a present with nothing claimed
    // shows black.
    resetEntries(session.renderer);
    present(session.renderer);
    const ShownFrame& empty = lastShownFrame();
    for (Uint16 p : empty.pixels) {
        ASSERT_EQ(p, 0);
    }
}

TEST_F(SpriteRendererTest, SkipsRecordsNotInUseOrWithoutTexture)
{
    SDL_Surface* tex = picture({"AB", "CD"});
    place(tex, 0, 0, 2, 2)->inUse = 2;
    place(nullptr, 4, 0, 2, 2);
    place(tex, 8, 0, 2, 2)->inUse = 0;
    place(tex, 12, 0, 2, 2);  // the only one drawn

    present(session.renderer);
    EXPECT_EQ(lastShownFrame().letters(0, 0, 14, 2), (Rows{
        "............AB",
        "............CD",
    }));
}

TEST_F(SpriteRendererTest, ColourKeyedPixelsStayTransparent)
{
    SDL_Surface* back = picture({"AAAA", "AAAA"});
    SDL_Surface* sprite = picture({"kBkk", "CkkD"}, true);
    place(back, 0, 0, 4, 2);
    place(sprite, 0, 0, 4, 2);
    present(session.renderer);
    EXPECT_EQ(lastShownFrame().letters(0, 0, 4, 2), (Rows{"ABAA", "CAAD"}));
}

TEST_F(SpriteRendererTest, RecordAlphaBlendsAsSdl1215AndLeavesTheTextureAlone)
{
    SDL_Surface* back = picture({"...."});
    SDL_Surface* white = picture({"####"});
    SDL_Surface* keyedWhite = picture({"#k##"}, true);
    place(white, 0, 0, 4, 1);
    present(session.renderer);
    EXPECT_EQ(lastShownFrame().at(0, 0), colourOf('#'));

    // Alpha 128 and 76 (a cancelled bullet) of white over black. Unkeyed,
    // SDL 1.2.15 blends with the top five bits of the alpha: 128 halves
    // every channel, rounding down (15 of 31, 31 of 63), and 76 takes 9 of
    // 32 steps (8 of 31, 17 of 63). Keyed, it widens the channels to 8 bits
    // and blends at the whole alpha: 76 gives 9 of 31 and 18 of 63. The key
    // pixel stays black. The textures keep their settings.
    struct Case {
        SDL_Surface* texture;
        unsigned char alpha;
        Uint16 shown;
    };
    const Case cases[] = {
        {white, 128, 0x7BEF},
        {white, 76, 0x4228},
        {keyedWhite, 76, 0x4A49},
    };
    for (const Case& c : cases) {
        resetEntries(session.renderer);
        place(back, 0, 0, 4, 1);
        place(c.texture, 0, 0, 4, 1, c.alpha);
        present(session.renderer);
        EXPECT_EQ(lastShownFrame().at(0, 0), c.shown) << int(c.alpha);
        EXPECT_EQ(lastShownFrame().at(1, 0), c.texture == keyedWhite ? colourOf('.') : c.shown);
        EXPECT_EQ(c.texture->format->alpha, 255);
        EXPECT_EQ(c.texture->flags & SDL_SRCALPHA, 0u);
    }

    // A texture at 200 drawn by a record at 255 is drawn opaque and keeps 200.
    SDL_SetAlpha(white, SDL_SRCALPHA, 200);
    resetEntries(session.renderer);
    place(back, 0, 0, 4, 1);
    place(white, 0, 0, 4, 1, 255);
    present(session.renderer);
    EXPECT_EQ(lastShownFrame().at(0, 0), colourOf('#'));
    EXPECT_EQ(white->format->alpha, 200);
    EXPECT_NE(white->flags & SDL_SRCALPHA, 0u);
}

TEST_F(SpriteRendererTest, TurnedOrScaledRecordsTakeTheRotatedBlit)
{
    // The rotated blit keys its square with the texture's key value, which is
    // 0 (black) for an unkeyed picture, so black pixels of the picture drop
    // out there while the plain blit paints them.
    SDL_Surface* back = picture({"AAAA", "AAAA"});
    SDL_Surface* sprite = picture({"B.", ".C"});
    struct Case {
        float scaleX, scaleY, angle;
        Rows shown;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f, {"B.", ".C"}},
        {1.0f, 1.0f, 0.0001f, {"BA", "AC"}},
        {1.0f, 1.0f, -0.0f, {"B.", ".C"}},
        {1.0f, 1.0001f, 0.0f, {"BA", "AC"}},
    };
    for (const Case& c : cases) {
        resetEntries(session.renderer);
        place(back, 0, 0, 4, 2);
        SpriteEntry* e = place(sprite, 1, 0, 2, 2);
        e->scaleX = c.scaleX;
        e->scaleY = c.scaleY;
        e->angle = c.angle;
        present(session.renderer);
        EXPECT_EQ(lastShownFrame().letters(1, 0, 2, 2), c.shown)
            << "scale " << c.scaleX << " x " << c.scaleY << ", angle " << c.angle;
    }
}

TEST_F(SpriteRendererTest, LoadTextureConvertsIntoInRangeSlotsOnly)
{
    ScratchDir dir;
    SDL_Surface* source = picture({"ABC", "DEF"});
    ASSERT_TRUE(savePng(source, "sheet.png"));
    SpriteRenderer* r = session.renderer;

    loadTexture(r, 16, "sheet.png", 1, 1);
    loadTexture(r, -1, "sheet.png", 1, 1);
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        EXPECT_EQ(textureSurface(r, slot), nullptr);
    }
    EXPECT_EQ(textureSurface(r, 16), nullptr);
    EXPECT_EQ(textureSurface(r, -1), nullptr);

    loadTexture(r, 15, "sheet.png", 1, 1);
    SDL_Surface* loaded = textureSurface(r, 15);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->format->BitsPerPixel, r->screen->format->BitsPerPixel);
    EXPECT_EQ(loaded->format->Rmask, r->screen->format->Rmask);
    EXPECT_EQ(loaded->format->Gmask, r->screen->format->Gmask);
    EXPECT_EQ(loaded->format->Bmask, r->screen->format->Bmask);
    EXPECT_EQ(lettersAt(loaded, 0, 0, 3, 2), (Rows{"ABC", "DEF"}));

    // Reloading frees the old picture first (the sanitizer build would see a
    // leak otherwise); a reload that fails leaves the slot empty.
    loadTexture(r, 15, "sheet.png", 1, 1);
    EXPECT_NE(textureSurface(r, 15), nullptr);
    loadTexture(r, 15, "missing.png", 1, 1);
    EXPECT_EQ(textureSurface(r, 15), nullptr);
    dir.write("broken.png", "\x89PNG\r\n\x1a\n not really a picture");
    loadTexture(r, 0, "sheet.png", 1, 1);
    loadTexture(r, 0, "broken.png", 1, 1);
    EXPECT_EQ(textureSurface(r, 0), nullptr);
}

TEST_F(SpriteRendererTest, PicturesThatAreNoPngOrTooLargeOrNoFileAreRefusedBeforeDecoding)
{
    ScratchDir dir;
    SpriteRenderer* r = session.renderer;
    ASSERT_TRUE(savePng(picture({"AB", "CD"}), "good.png"));
    const std::string good = slurp("good.png");
    ASSERT_GT(good.size(), 40u);
    SDL_Surface* bmp = picture({"AB"});
    ASSERT_EQ(SDL_SaveBMP(bmp, "bitmap.png"), 0);
    ASSERT_EQ(mkdir("folder.png", 0755), 0);
    ASSERT_EQ(symlink("/dev/zero", "device.png"), 0);
    ASSERT_EQ(symlink("loop.png", "loop.png"), 0);
    dir.write("huge.png", pngHeader(16000, 40000));
    dir.write("wide.png", pngHeader(PICTURE_MAX_SIDE + 1, 1));
    dir.write("tall.png", pngHeader(1, PICTURE_MAX_SIDE + 1));
    dir.write("empty-header.png", pngHeader(0, 5));
    dir.write("cut.png", good.substr(0, good.size() - 20));
    dir.write("text.png", "just some text\n");
    dir.write("nothing.png", "");
    struct Case {
        const char* file;
        bool missing;
        const char* reason;  // a part of it; "" for the decoder's own words
    };
    const Case cases[] = {
        {"missing.png", true, "No such file"},
        {"folder.png", false, "not a regular file"},
        {"device.png", false, "not a regular file"},
        {"loop.png", false, "symbolic links"},
        {"bitmap.png", false, "not a PNG"},
        {"text.png", false, "not a PNG"},
        {"nothing.png", false, "not a PNG"},
        {"huge.png", false, "a PNG of 16000 x 40000 pixels, larger than 2048 x 2048"},
        {"wide.png", false, "2049 x 1 pixels, larger than"},
        {"tall.png", false, "1 x 2049 pixels, larger than"},
        {"empty-header.png", false, "no pixels"},
        {"cut.png", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        loadTexture(r, 2, "good.png", 1, 1);
        ASSERT_NE(textureSurface(r, 2), nullptr);
        const TextureLoad load = loadTexture(r, 2, c.file, 1, 1);
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(textureSurface(r, 2), nullptr);
        EXPECT_EQ(load.missing, c.missing);
        EXPECT_NE(std::string(load.reason), "");
        EXPECT_NE(std::string(load.reason).find(c.reason), std::string::npos) << load.reason;
    }

    // Exactly the largest side loads, either way round.
    for (const Rows& rows : {Rows{std::string(PICTURE_MAX_SIDE, 'A')}, Rows(PICTURE_MAX_SIDE, "B")}) {
        ASSERT_TRUE(savePng(picture(rows), "edge.png"));
        const TextureLoad load = loadTexture(r, 3, "edge.png", 1, 1);
        EXPECT_TRUE(load.loaded) << load.reason;
        ASSERT_NE(textureSurface(r, 3), nullptr);
        EXPECT_EQ(textureSurface(r, 3)->w * textureSurface(r, 3)->h, PICTURE_MAX_SIDE);
    }
}

TEST_F(SpriteRendererTest, APictureSmallerThanItsSlotNeedsIsRefusedNamingBothSizes)
{
    ScratchDir dir;
    SpriteRenderer* r = session.renderer;
    // The sprite sheet's draws reach 512 x 512 pixels, the background's
    // 256 x 256; a larger picture serves either.
    struct Need {
        const char* what;
        int side;
    };
    const Need sheet = {"sheet", 512};
    const Need background = {"background", 256};
    struct Case {
        int width, height;
        const Need& need;
        bool taken;
    };
    const Case cases[] = {
        {16, 16, sheet, false},
        {2048, 1, sheet, false},
        {511, 512, sheet, false},
        {512, 511, sheet, false},
        {256, 256, sheet, false},
        {256, 256, background, true},
        {512, 512, sheet, true},
        {512, 512, background, true},
        {255, 300, background, false},
        {2048, 600, sheet, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        SCOPED_TRACE(name + " as the " + c.need.what);
        // Black, with one letter at its top-left corner to tell it loaded.
        Rows rows(c.height, std::string(c.width, '.'));
        rows[0][0] = 'A';
        ASSERT_TRUE(savePng(picture(rows), name));
        const TextureLoad load = loadTexture(r, 4, name.c_str(), c.need.side, c.need.side);
        EXPECT_EQ(load.loaded, c.taken) << load.reason;
        EXPECT_FALSE(load.missing);
        if (c.taken) {
            ASSERT_NE(textureSurface(r, 4), nullptr);
            EXPECT_EQ(textureSurface(r, 4)->w, c.width);
            EXPECT_EQ(textureSurface(r, 4)->h, c.height);
            EXPECT_EQ(lettersAt(textureSurface(r, 4), 0, 0, 2, 1), Rows{"A."});
        } else {
            EXPECT_EQ(textureSurface(r, 4), nullptr);
            const std::string side = std::to_string(c.need.side);
            EXPECT_EQ(std::string(load.reason), "a PNG of " + std::to_string(c.width) + " x " +
                                                    std::to_string(c.height) + " pixels, its slot needs at least " +
                                                    side + " x " + side);
        }
    }

    // Refused before decoding: a header alone, declaring too small a picture,
    // says its size and not the decoder's complaint about the missing rest.
    dir.write("header.png", pngHeader(100, 700));
    const TextureLoad load = loadTexture(r, 4, "header.png", 512, 512);
    EXPECT_STREQ(load.reason, "a PNG of 100 x 700 pixels, its slot needs at least 512 x 512");
}

}  // namespace
