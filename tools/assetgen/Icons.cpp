#include "Icons.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Lettering.h"
#include "Palette.h"

namespace {

// The invader of the convoy, redrawn at 24 and 32 pixels with the sprite's
// colours: a lime-spotted dome, red eyes, teal tentacles. A few stars of the
// field ('g', 'G') are part of each drawing, placed clear of the invader.
Image invader24()
{
    return Image::fromGrid({
        "........................",
        "...g.................G..",
        "........................",
        "........kkkkkkkk........",
        "......kkEEEEEEEEkk......",
        ".....kEEllEEEEllEEk.....",
        "....kEEEEllEEllEEEEk....",
        "....kEEEEEEEEEEEEEEk....",
        "...keEkkkkkEEkkkkkEek...",
        "...keEkYRRkEEkRRYkEek...",
        "...keEkRRrkEEkrRRkEek...",
        "...keekkkkkEEkkkkkeek...",
        "...kneeeeeeeeeeeeeenk...",
        "...knneEeeEeeEeeEennk...",
        "....knnnnnnnnnnnnnnk....",
        ".....kkTkkTkkTkkTkk.....",
        ".....kTk.kTkkTk.kTk.....",
        "....kTk..kTkkTk..kTk....",
        "....kTk.kTk..kTk.kTk....",
        "...kuk..kuk..kuk..kuk...",
        "....k....k....k....k....",
        "......................g.",
        "..G.....................",
        "........................",
    });
}

Image invader32()
{
    return Image::fromGrid({
        "................................",
        "....g...................G.......",
        "..........................g.....",
        "..........kkkkkkkkkkkk..........",
        "........kkEEEEEEEEEEEEkk........",
        "......kkEEEllEEEEEEllEEEkk......",
        "..g..kEEEElllEEEEEElllEEEEk.....",
        "....kEEEEEEllEEEEEEllEEEEEEk....",
        "....kEEEEEEEEEEEEEEEEEEEEEEk....",
        "...keeEkkkkkkEEEEEEkkkkkkEeek...",
        "...keeEkYYRRkEEEEEEkRRYYkEeek...",
        "...keeEkYRRRkEEEEEEkRRRYkEeek...",
        "...keeekRRRrkEEEEEEkrRRRkeeek...",
        "...keeekkkkkkEEEEEEkkkkkkeeek...",
        "...kneeeeeeeeeeeeeeeeeeeeeenk...",
        "...knneEeeEeeEeeeeEeeEeeEennk...",
        "....knnnkknnnnnnnnnnnnkknnnk....",
        ".....kkk.kTTkknnnnkkTTk.kkk.....",
        "........kTTk.kTTTTk.kTTk........",
        ".......kTTk..kTkkTk..kTTk.......",
        "......kTTk..kTTkkTTk..kTTk......",
        "......kTk...kTk..kTk...kTk......",
        ".....kTTk..kTTk..kTTk..kTTk.....",
        ".....kuk...kuk....kuk...kuk.....",
        ".G...kuk...kuk....kuk...kuk.....",
        "......k.....k......k.....k......",
        "............................g...",
        "...g............................",
        "..................G.............",
        "................................",
        "................................",
        "................................",
    });
}

// A square of the given size with its corners rounded off at the radius,
// shaded from deep blue at the top to violet at the bottom and rimmed in
// a lighter violet.
Image field(int size, int radius)
{
    Image mask(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance into the corner square, from its inner corner.
            const int dx = std::max(0, std::max(radius - x, x - (size - 1 - radius)));
            const int dy = std::max(0, std::max(radius - y, y - (size - 1 - radius)));
            if (dx * dx + dy * dy <= radius * radius) {
                mask.set(x, y, rgb(255, 255, 255));
            }
        }
    }
    Image out = verticalGradient(mask, {rgb(6, 6, 22), rgb(16, 12, 44), rgb(46, 20, 80)});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool edge = !mask.opaque(x - 1, y) || !mask.opaque(x + 1, y) || !mask.opaque(x, y - 1) ||
                              !mask.opaque(x, y + 1);
            if (mask.opaque(x, y) && edge) {
                out.set(x, y, rgb(86, 50, 140));
            }
        }
    }
    return out;
}

Image composed(const Image& drawing, int radius)
{
    Image out = field(drawing.width(), radius);
    out.paste(drawing, 0, 0);
    return out;
}

}  // namespace

Image icon(int size)
{
    switch (size) {
    case 32: return composed(invader32(), 4);
    case 48: return composed(invader24(), 3).scaled(2);
    case 256: return composed(invader32(), 4).scaled(8);
    default: break;
    }
    throw std::runtime_error("no icon of size " + std::to_string(size));
}
