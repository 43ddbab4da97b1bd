// The rotated and scaled blit: pictures turned and zoomed onto the dummy
// screen, compared pixel by pixel. 'Z' is the screen's colour before the
// blit, so it marks every pixel the blit left alone.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "SdlFixtures.h"
#include "PixelBlend.h"
#include "RotozoomBlit.h"
#include "RotozoomReference.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

using Rows = std::vector<std::string>;

const Rows ABCD_EFGH = {"ABCD", "EFGH"};

// The picture turned a quarter counter-clockwise: its right edge on top.
Rows turnedLeft(const Rows& rows)
{
    const size_t w = rows[0].size();
    Rows out(w, std::string(rows.size(), ' '));
    for (size_t k = 0; k < w; ++k) {
        for (size_t m = 0; m < rows.size(); ++m) {
            out[k][m] = rows[m][w - 1 - k];
        }
    }
    return out;
}

// The expected screen rectangle (x, y, w, h): background 'Z' with the given
// picture at (px, py) inside it.
Rows screenWith(int w, int h, const Rows& picture, int px, int py)
{
    Rows out(h, std::string(w, 'Z'));
    for (size_t r = 0; r < picture.size(); ++r) {
        for (size_t c = 0; c < picture[r].size(); ++c) {
            out[py + r][px + c] = picture[r][c];
        }
    }
    return out;
}

class RotozoomBlitTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (SDL_Surface* s : owned) {
            SDL_FreeSurface(s);
        }
    }

    SDL_Surface* picture(const Rows& rows)
    {
        SDL_Surface* s = makePicture(rows, true);
        owned.push_back(s);
        return s;
    }

    SpriteEntry record(SDL_Surface* texture, int x, int y, int w, int h, float scale, float angle)
    {
        SpriteEntry e;
        e.inUse = 1;
        e.texture = texture;
        e.x = x;
        e.y = y;
        e.width = w;
        e.height = h;
        e.srcX = 0;
        e.srcY = 0;
        e.scaleX = scale;
        e.scaleY = scale;
        e.angle = angle;
        e.alpha = 255;
        return e;
    }

    SDL_Surface* screen() { return session.renderer->screen; }

    void clearScreen() { SDL_FillRect(screen(), nullptr, colourOf('Z')); }

    RendererSession session;
    std::vector<SDL_Surface*> owned;
};

struct TurnCase {
    const char* name;
    float scale;
    float angle;
    // Expected screen around a 4 x 2 record at (20, 20), from (17, 17), 10 x 9.
    Rows shown;
};

TEST_F(RotozoomBlitTest, FourByTwoPictureTurnedAndZoomed)
{
    const Rows unturned = screenWith(10, 9, ABCD_EFGH, 3, 3);
    const TurnCase cases[] = {
        // Square of 5 at (20, 19); the picture in its columns 2-3, rows 1-4.
        {"90 degrees", 1.0f, 90.0f, screenWith(10, 9, {"DH", "CG", "BF", "AE"}, 5, 3)},
        // Whole degrees only: 0.5 is 0, a 4 x 4 square one pixel above y
        // that looks exactly like the plain blit.
        {"half a degree", 1.0f, 0.5f, unturned},
        {"a full turn", 1.0f, 360.0f, unturned},
        {"a full turn back", 1.0f, -360.0f, unturned},
        {"just under a degree", 1.0f, 0.999f, unturned},
        // -90 counts back from 360: a quarter turn clockwise.
        {"-90 degrees", 1.0f, -90.0f, screenWith(10, 9, {"EA", "FB", "GC", "HD"}, 5, 3)},
        {"270 degrees", 1.0f, 270.0f, screenWith(10, 9, {"EA", "FB", "GC", "HD"}, 5, 3)},
        {"450 degrees", 1.0f, 450.0f, screenWith(10, 9, {"DH", "CG", "BF", "AE"}, 5, 3)},
        // Square of 8 at (18, 17); every source pixel a 2 x 2 block.
        {"scale 2", 2.0f, 0.0f,
         screenWith(10, 9, {"AABBCCDD", "AABBCCDD", "EEFFGGHH", "EEFFGGHH"}, 1, 2)},
        // Scale x 1024 truncates to 0: nothing is drawn.
        {"scale 0.0005", 0.0005f, 0.0f, screenWith(10, 9, {}, 0, 0)},
        {"negative scale", -1.0f, 0.0f, screenWith(10, 9, {}, 0, 0)},
    };
    SDL_Surface* tex = picture(ABCD_EFGH);
    for (const TurnCase& c : cases) {
        clearScreen();
        const SpriteEntry e = record(tex, 20, 20, 4, 2, c.scale, c.angle);
        blitRotozoom(session.renderer, &e);
        EXPECT_EQ(lettersAt(screen(), 17, 17, 10, 9), c.shown) << c.name;
    }
}

TEST_F(RotozoomBlitTest, OnlyOneAxisScaledStretchesThatAxis)
{
    SDL_Surface* tex = picture(ABCD_EFGH);
    clearScreen();
    SpriteEntry e = record(tex, 20, 20, 4, 2, 1.0f, 0.0f);
    e.scaleY = 2.0f;
    blitRotozoom(session.renderer, &e);
    // Square of max(4, 4) = 4 at (20, 19): the rows doubled, the columns not.
    EXPECT_EQ(lettersAt(screen(), 19, 18, 6, 6),
              screenWith(6, 6, {"ABCD", "ABCD", "EFGH", "EFGH"}, 1, 1));
}

TEST_F(RotozoomBlitTest, TallPictureAtNinetyDegrees)
{
    Rows rows;
    for (int r = 0; r < 24; ++r) {
        std::string row;
        for (int c = 0; c < 16; ++c) {
            row += static_cast<char>('A' + (c * 3 + r * 7) % 26);
        }
        rows.push_back(row);
    }
    SDL_Surface* tex = picture(rows);
    clearScreen();
    const SpriteEntry e = record(tex, 100, 100, 16, 24, 1.0f, 90.0f);
    blitRotozoom(session.renderer, &e);
    // Square of 33 at (92, 96): the turned 24 x 16 picture in its columns
    // 5-28 and rows 9-24, so centred on the record's centre (108, 112) give
    // or take the half pixel. Nothing else of the square shows.
    EXPECT_EQ(lettersAt(screen(), 91, 95, 35, 35), screenWith(35, 35, turnedLeft(rows), 6, 10));
}

TEST_F(RotozoomBlitTest, HalfAlphaBlendsThePictureButNotTheKeyedBorder)
{
    SDL_Surface* white = picture({"####", "####"});
    clearScreen();
    // A keyed blit at 128 blends white half way into the background.
    const Uint16 blended = keyedFadePixel(colourOf('#'), colourOf('Z'), 128);
    ASSERT_NE(blended, colourOf('#'));
    ASSERT_NE(blended, colourOf('Z'));

    SpriteEntry e = record(white, 20, 20, 4, 2, 2.0f, 0.0f);
    e.alpha = 128;
    blitRotozoom(session.renderer, &e);
    // Square of 8 at (18, 17): rows 19-22 hold the picture, the rest is key.
    for (int y = 16; y < 26; ++y) {
        for (int x = 17; x < 27; ++x) {
            const bool inPicture = x >= 18 && x < 26 && y >= 19 && y < 23;
            ASSERT_EQ(pixelAt(screen(), x, y), inPicture ? blended : colourOf('Z'))
                << "at " << x << ", " << y;
        }
    }
}

struct SmallSheetCase {
    const char* name;
    int srcX, srcY, width, height;
    Rows shown;  // from (19, 18), 8 x 7
};

TEST_F(RotozoomBlitTest, RectangleReachingPastTheSheetReadsTransparent)
{
    // The sheet is 4 x 2; the records name rectangles that reach past its
    // edges. Pixels outside the sheet come out as key, never as whatever
    // memory lies beyond it (the sanitizer build would stop on such a read).
    const SmallSheetCase cases[] = {
        {"right and below", 1, 1, 6, 4, screenWith(8, 7, {"FGH"}, 1, 2)},
        {"left and above", -2, -1, 4, 3, screenWith(8, 7, {"ZZZZ", "ZZAB", "ZZEF"}, 1, 2)},
        {"far below", 0, 40, 4, 2, screenWith(8, 7, {}, 0, 0)},
    };
    SDL_Surface* tex = picture(ABCD_EFGH);
    for (const SmallSheetCase& c : cases) {
        clearScreen();
        SpriteEntry e = record(tex, 20, 20, c.width, c.height, 1.0f, 0.5f);
        e.srcX = c.srcX;
        e.srcY = c.srcY;
        blitRotozoom(session.renderer, &e);
        EXPECT_EQ(lettersAt(screen(), 19, 18, 8, 7), c.shown) << c.name;
    }
}

TEST_F(RotozoomBlitTest, NothingForAFreeRecordOrNoTexture)
{
    SDL_Surface* tex = picture(ABCD_EFGH);
    const Rows untouched = screenWith(10, 9, {}, 0, 0);
    clearScreen();
    SpriteEntry e = record(tex, 20, 20, 4, 2, 2.0f, 0.0f);
    e.inUse = 0;
    blitRotozoom(session.renderer, &e);
    EXPECT_EQ(lettersAt(screen(), 17, 17, 10, 9), untouched);
    e.inUse = 1;
    e.texture = nullptr;
    blitRotozoom(session.renderer, &e);
    EXPECT_EQ(lettersAt(screen(), 17, 17, 10, 9), untouched);
}

}  // namespace

namespace {

// The screen the blit must leave behind, on a screen cleared to
// `background`, for an opaque record.
std::vector<Uint16> referenceScreen(SDL_Surface* screen, const SpriteEntry& e, Uint16 background)
{
    std::vector<Uint16> out(static_cast<size_t>(screen->w) * screen->h, background);
    const RotozoomReference square(e);
    const Uint16 key = static_cast<Uint16>(e.texture->format->colorkey);
    for (int j = 0; square.draws && j < square.side; ++j) {
        for (int i = 0; i < square.side; ++i) {
            Uint16 pixel = 0;
            const int sx = square.left + i;
            const int sy = square.top + j;
            if (square.texel(i, j, pixel) && pixel != key && sx >= 0 && sx < screen->w && sy >= 0 &&
                sy < screen->h) {
                out[static_cast<size_t>(sy) * screen->w + sx] = pixel;
            }
        }
    }
    return out;
}

}  // namespace

TEST_F(RotozoomBlitTest, MatchesThePlainMappingForManyRecords)
{
    // A sheet of distinct colours with keyed holes; records at random places,
    // sizes, scales and angles, some reaching past the sheet's edges.
    std::vector<std::string> rows(40, std::string(48, 'A'));
    const std::string letters = "ABCDEFGHk";
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 48; ++x) {
            rows[y][x] = letters[(x * 7 + y * 3 + x * y) % letters.size()];
        }
    }
    SDL_Surface* tex = picture(rows);
    std::srand(2024);
    auto between = [](int lo, int hi) { return lo + std::rand() % (hi - lo + 1); };
    for (int n = 0; n < 300; ++n) {
        SpriteEntry e = record(tex, between(-30, 300), between(-30, 220), between(1, 40),
                               between(1, 40), between(20, 400) / 100.0f,
                               static_cast<float>(between(-720, 720)));
        e.srcX = between(-10, 50);
        e.srcY = between(-10, 45);
        if (n % 3 == 0) {
            e.scaleY = between(20, 400) / 100.0f;
        }
        if (n % 5 == 0) {
            e.angle = n % 2 == 0 ? 0.0f : 180.0f;
        }
        SCOPED_TRACE(testing::Message() << "record " << n << ": " << e.width << "x" << e.height
                                        << " from (" << e.srcX << "," << e.srcY << ") scale "
                                        << e.scaleX << "/" << e.scaleY << " angle " << e.angle);
        clearScreen();
        blitRotozoom(session.renderer, &e);
        const std::vector<Uint16> expected = referenceScreen(screen(), e, colourOf('Z'));
        int differences = 0;
        for (int y = 0; y < screen()->h; ++y) {
            for (int x = 0; x < screen()->w; ++x) {
                differences += pixelAt(screen(), x, y) != expected[static_cast<size_t>(y) * screen()->w + x];
            }
        }
        ASSERT_EQ(differences, 0);
    }
}
