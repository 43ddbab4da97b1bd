// The pictures that move on the play field, drawn as grids over the shared
// palette (Palette.cpp). The invaders and the ship face the player with their
// centre at the middle of their 16 x 24 box, where their hit circles lie.

#include "SpriteArt.h"

#include "Palette.h"

namespace {

// The left half mirrors the right about the line between columns 7 and 8, and one empty row is
// left above the nose and below the flame, so the drawing stays centred in the box. A change on
// one side needs its mirror on the other.
Image ship()
{
    return Image::fromGrid({
        "................",
        ".......kk.......",
        "......kwwk......",
        "......kGGk......",
        ".....kgCCgk.....",
        ".....kgccgk.....",
        ".....kgccgk.....",
        ".....kdbbdk.....",
        "....kdgGGgdk....",
        "....kdgwwgdk....",
        "...kRdgGGgdRk...",
        "..kRrdgGGgdrRk..",
        ".kRrkdgGGgdkrRk.",
        "kRrkgdgwwgdgkrRk",
        "kRkgGdgGGgdGgkRk",
        "kkgGGdgGGgdGGgkk",
        "kgGGgddggddgGGgk",
        "kdddkkdkkdkkdddk",
        ".kkk.kOkkOk.kkk.",
        ".....kyOOyk.....",
        ".....kYyyYk.....",
        "......kYYk......",
        ".......yy.......",
        "................",
    });
}

// The wide-legged step of the march. The score panel also uses this frame as its emblem at double
// size: 32 x 48 has a half diagonal of about 28.8, which fits inside the dark disc of radius 34.
// An edit here therefore changes the panel too, and a larger box could spill over the ring.
Image invaderFrame0()
{
    return Image::fromGrid({
        "................",
        "................",
        "................",
        ".....kkkkkk.....",
        "...kkEEEEEEkk...",
        "..kEEllEEllEEk..",
        ".kEEEEEEEEEEEEk.",
        ".keEkkkEEkkkEek.",
        "keekYRkEEkRYkeek",
        "keekRRkEEkRRkeek",
        "keeekkkEEkkkeeek",
        "kneeeeeeeeeeeenk",
        "knneEeEeeEeEennk",
        ".knnkknnnnkknnk.",
        "..kTk.kTTk.kTk..",
        ".kTk..kTTk..kTk.",
        ".kTk.kTkkTk.kTk.",
        "kTk..kTkkTk..kTk",
        "kuk..kukkuk..kuk",
        ".k....k..k....k.",
        "................",
        "................",
        "................",
        "................",
    });
}

// The drawn-in step. Rows 0 to 13 repeat the first frame exactly and only the legs in rows 14 to
// 19 differ, so the head and body hold still when the two frames alternate. Changes to the body
// belong in both grids.
Image invaderFrame1()
{
    return Image::fromGrid({
        "................",
        "................",
        "................",
        ".....kkkkkk.....",
        "...kkEEEEEEkk...",
        "..kEEllEEllEEk..",
        ".kEEEEEEEEEEEEk.",
        ".keEkkkEEkkkEek.",
        "keekYRkEEkRYkeek",
        "keekRRkEEkRRkeek",
        "keeekkkEEkkkeeek",
        "kneeeeeeeeeeeenk",
        "knneEeEeeEeEennk",
        ".knnkknnnnkknnk.",
        "...kTkkTTkkTk...",
        "...kTkkTTkkTk...",
        "..kTk.kTTk.kTk..",
        "..kTk..kk..kTk..",
        "..kuk.kuuk.kuk..",
        "...k...kk...k...",
        "................",
        "................",
        "................",
        "................",
    });
}

// A burst without the dark outline of the living invader, white at its heart and orange at the
// tips. The scattered 'E' specks take the light green of the invader's body, so the blast looks
// like pieces of it.
Image invaderDeath()
{
    return Image::fromGrid({
        "................",
        "................",
        "................",
        ".......y........",
        "..o....y....o...",
        "...o..yY...o....",
        "....o.YW..o..E..",
        "..E..oYWYo......",
        ".....yWWWy...o..",
        "..oyyWWWWWyyo...",
        "o..OYWWWWWYO...o",
        "....OyWWWYyO....",
        "...o.OYWYO.o....",
        "..o...yYy...o...",
        ".o.E..o.o....o..",
        "......o..o...E..",
        "...E.o....o.....",
        "..........o.....",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    });
}

// Both frames come from one grid and differ only in seven pixels of the rim, so the hull cannot
// shift between them.
Image bonusShip(bool lightsA)
{
    Image picture = Image::fromGrid({
        "........................",
        "........................",
        "........................",
        "........................",
        "........................",
        "........kkkkkkkk........",
        ".......kCWCCCCCCk.......",
        "......kcWCEEEECCck......",
        "......kccEREEREcck......",
        "......kbcnEEEEncbk......",
        "...kkkkkkkkkkkkkkkkkk...",
        ".kkGGGGGGGGwwGGGGGGGGkk.",
        "kGGwGGGGwGGGGGGwGGGGwGGk",
        "kgGGGGGGGGGGGGGGGGGGGGgk",
        ".kggggggggggggggggggggk.",
        "..kkddddgddddddgddddkk..",
        "....kkkkkkkkkkkkkkkk....",
        ".......kOyyOOyyOk.......",
        "........kOOkkOOk........",
        ".........kk..kk.........",
        "........................",
        "........................",
        "........................",
        "........................",
    });
    // The running lights along the rim take turns: the two frames alternate
    // every four updates while the ship flies.
    const int litA[] = {3, 9, 15, 21};
    // Together the two lists place a lamp on every third column from 3 to 21, and no column is in
    // both.
    const int litB[] = {6, 12, 18};
    // Row 12 is the widest row of the hull, counted from the top of the grid; adding or removing
    // rows above it means changing this number. The lamps replace what the grid has there, while
    // its white glints at columns 8 and 20 remain.
    for (int x : litA) {
        picture.set(x, 12, paletteColour(lightsA ? 'y' : 'r'));
    }
    // Lamps that are off turn dark red instead of vanishing, so with lightsA set columns 6, 12 and
    // 18 stay visible between the yellow ones.
    for (int x : litB) {
        picture.set(x, 12, paletteColour(lightsA ? 'r' : 'y'));
    }
    return picture;
}

// The bright, broad head is at the top and the tail thins to single blue pixels that step from
// column 3 to column 4, giving the shot an upward direction without any turning.
Image shot()
{
    return Image::fromGrid({
        "...CC...",
        "..cWWc..",
        "..CWWC..",
        "..CWWC..",
        "..cWWc..",
        "..cCCc..",
        "..cCCc..",
        "..BCCB..",
        "..BccB..",
        "...cc...",
        "...cc...",
        "...Bc...",
        "...cB...",
        "...B....",
        "....B...",
        "........",
    });
}

// Drawn at half opacity while they spin, so they keep to the brightest colours.
Image debris(int which)
{
    switch (which) {
    case 0:
        return Image::fromGrid({
            "........",
            ".WY.....",
            ".YWYy...",
            ".yYWYyo.",
            "..oyYWy.",
            "...oyYy.",
            ".....oo.",
            "........",
        });
    case 1:
        return Image::fromGrid({
            "...Y....",
            "...W....",
            ".y.W.y..",
            "YWWWWWY.",
            ".y.W.y..",
            "...W....",
            "...Y....",
            "........",
        });
    // Takes 2 and any other number, so every path returns a picture.
    default:
        return Image::fromGrid({
            "........",
            "..YWY...",
            ".YWWWYo.",
            ".yWWYyo.",
            ".oyYyo..",
            "..ooo...",
            "........",
            "........",
        });
    }
}

// The three bullets share a white core but each has its own rim colour, pink magenta here, amber
// and red below, so the kinds can be told apart at a glance.
Image spreadBullet()
{
    return Image::fromGrid({
        ".QQQQ.",
        "QMWWMQ",
        "QWWWWQ",
        "QWWWWQ",
        "QMWWMQ",
        ".QQQQ.",
    });
}

// Taller than it is wide, with the rim darkening from amber to orange towards the bottom.
Image columnBullet()
{
    return Image::fromGrid({
        ".OO.",
        "OYYO",
        "OWWO",
        "OWWO",
        "OYWO",
        "oYYo",
        "oOOo",
        ".oo.",
    });
}

// Unchanged by a quarter turn, so the picture favours none of the four directions.
Image aimedBullet()
{
    return Image::fromGrid({
        "..RRRR..",
        ".RppppR.",
        "RppWWppR",
        "RpWWWWpR",
        "RpWWWWpR",
        "RppWWppR",
        ".RppppR.",
        "..RRRR..",
    });
}

// Rings run from the dark outline through lilac and purple to magenta and a white core, six pixels
// across at its widest.
Image emitter()
{
    return Image::fromGrid({
        "......kkkk......",
        "....kkMMMMkk....",
        "...kMmvvvvmMk...",
        "..kMvvqqqqvvMk..",
        ".kMvqqQQQQqqvMk.",
        ".kmvqQQWWQQqvmk.",
        "kMvqQWWWWWWQqvMk",
        "kMvqQWWWWWWQqvMk",
        "kMvqQWWWWWWQqvMk",
        "kMvqQWWWWWWQqvMk",
        ".kmvqQQWWQQqvmk.",
        ".kMvqqQQQQqqvMk.",
        "..kMvvqqqqvvMk..",
        "...kMmvvvvmMk...",
        "....kkMMMMkk....",
        "......kkkk......",
    });
}

}  // namespace

// The keys must match the names in the sheet layout table, and each grid the size given there:
// "shot" is 8 x 16, "bullet-column" 4 x 8. The panel code also fetches "invader-march-0" with
// at(), which throws if that key is gone. Each call draws all the pictures anew.
std::map<std::string, Image> playFieldSprites()
{
    return {
        {"ship", ship()},
        {"invader-march-0", invaderFrame0()},
        {"invader-march-1", invaderFrame1()},
        {"invader-death", invaderDeath()},
        {"bonus-ship-0", bonusShip(true)},
        {"bonus-ship-1", bonusShip(false)},
        {"shot", shot()},
        {"debris-0", debris(0)},
        {"debris-1", debris(1)},
        {"debris-2", debris(2)},
        {"bullet-spread", spreadBullet()},
        {"bullet-column", columnBullet()},
        {"bullet-aimed", aimedBullet()},
        {"emitter", emitter()},
    };
}
