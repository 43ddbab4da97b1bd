// The title screen: the logo, the subtitle, the start prompt, the large
// illustration and the backdrop tile that the title draws 5.5 times enlarged
// (nearest neighbour) behind everything, centred on the screen. Of the tile,
// columns 3..61 and rows 10..54 reach the screen.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "BitmapFont.h"
#include "BlockLetters.h"
#include "Lettering.h"
#include "Palette.h"
#include "Random.h"
#include "SpriteArt.h"

namespace {

Image logo()
{
    const std::string name = "ORVANDELLE";
    // Ten letters at 16 pixels each fill the 160 columns exactly, leaving two blank columns after
    // each 14-pixel letter. A longer name needs a wider picture and a matching rectangle in
    // SHEET_RECTS.
    Image mask(160, 22);
    int x = 0;
    for (char c : name) {
        // Doubled with rounded diagonals to 14 x 22.
        mask.paste(blockLetter(c).smoothDoubled(), x, 0);
        x += 16;
    }
    // Chrome above the horizon line, molten gold below it.
    Image face = verticalGradient(mask, {rgb(250, 252, 255), rgb(150, 200, 255), rgb(60, 110, 220),
                                         rgb(255, 236, 140), rgb(255, 150, 30), rgb(190, 40, 30)});
    for (int y = 0; y < face.height(); ++y) {
        for (int i = 0; i < face.width(); ++i) {
            // Row 11 is the first row of the lower half of the 22-row letters. Only opaque pixels
            // are recoloured, so the horizon line stays inside the letter shapes.
            if (face.at(i, y).a != 0 && y == 11) {
                face.set(i, y, rgb(255, 255, 240));
            }
        }
    }
    const Image outlined = face.outlined(paletteColour('k'), true);
    // A flat silhouette of the outlined letters: transparency is kept and every visible pixel
    // becomes the same purple.
    Image deep = outlined;
    for (int y = 0; y < deep.height(); ++y) {
        for (int i = 0; i < deep.width(); ++i) {
            if (deep.at(i, y).a != 0) {
                deep.set(i, y, rgb(70, 20, 96));
            }
        }
    }
    Image out(160, 32);
    // A three-pixel extrusion down and to the right gives the letters depth.
    for (int d = 3; d >= 1; --d) {
        // The farthest copy goes first, at (2, 5), then (1, 4) and (0, 3). The face follows at
        // (-1, 2), so each layer covers all but a thin edge of the one beneath.
        out.paste(deep, d - 1, 2 + d);
    }
    out.paste(outlined, -1, 2);
    return out;
}

Image subtitle()
{
    // The strokes are thickened before colouring so that the gradient covers the added pixels too,
    // and the outline comes last so that it surrounds the final shape.
    const Image mask = emboldened(BitmapFont::regular().render("GRAZE INVASION", rgb(255, 255, 255), 1));
    const Image ink = verticalGradient(mask, {rgb(255, 210, 250), rgb(240, 110, 220), rgb(170, 60, 210)});
    const Image text = ink.outlined(paletteColour('k'), true);
    Image out(96, 16);
    out.paste(text, (96 - text.width()) / 2, 3);
    return out;
}

Image prompt()
{
    const Image mask = emboldened(BitmapFont::regular().render("PRESS FIRE", rgb(255, 255, 255), 1));
    const Image ink = verticalGradient(mask, {rgb(255, 255, 255), rgb(170, 240, 255), rgb(60, 170, 255)});
    const Image text = ink.outlined(paletteColour('k'), true);
    Image out(80, 16);
    const int x = (80 - text.width()) / 2;
    out.paste(text, x, 3);
    // Pointers either side of the words.
    const Rgba tip = rgb(255, 220, 60);
    // Column i of each pointer is 2 * i + 1 pixels tall, so they measure 1, 3 and 5 going towards
    // the words and both tips point outward.
    for (int i = 0; i < 3; ++i) {
        for (int j = -i; j <= i; ++j) {
            out.set(x - 6 + i, 7 + j, tip);
            out.set(x + text.width() + 5 - i, 7 + j, tip);
        }
    }
    return out;
}

// 4 x 4 ordered dither: large flat pixels blend between neighbouring shades.
double bayer(int x, int y)
{
    // The half step puts the thresholds between 0.03125 and 0.96875, so a fraction of 0 never
    // picks the next shade. Masking with 3 repeats the matrix every four pixels.
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// Maps t in 0..1 along the ramp, with the dither choosing between two neighbouring shades. For 11
// shades, t = 0.45 falls midway between shades 4 and 5: pixel (0, 0) with threshold 0.03125 takes
// 5, pixel (1, 0) with 0.53125 takes 4. Values of t outside the range take the end shades. The
// ramp must not be empty.
Rgba ditheredRamp(const std::vector<Rgba>& ramp, double t, int x, int y)
{
    if (t <= 0) {
        return ramp.front();
    }
    const double scaled = t * (ramp.size() - 1);
    size_t i = static_cast<size_t>(scaled);
    if (i >= ramp.size() - 1) {
        return ramp.back();
    }
    return (scaled - i) > bayer(x, y) ? ramp[i + 1] : ramp[i];
}

// Paints back to front: sky, stars, planet, moon, hills. Each layer overwrites the pixels beneath
// it, so the order decides what hides what.
Image backdropTile()
{
    Image tile(64, 64);
    const std::vector<Rgba> sky = {rgb(6, 6, 22),   rgb(10, 8, 32),   rgb(16, 12, 44),  rgb(24, 14, 56),
                                   rgb(34, 18, 68), rgb(46, 20, 80),  rgb(62, 24, 90),  rgb(80, 28, 98),
                                   rgb(102, 34, 104), rgb(128, 42, 108), rgb(156, 52, 112)};
    const int horizon = 47;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The power holds the sky dark until near the horizon: row 24 gives t of about 0.23, a
            // blend of shades 2 and 3 out of 0 to 10. Below the horizon t exceeds 1 and the last
            // shade is used, which the hills then cover.
            const double t = std::pow(y / static_cast<double>(horizon), 2.2);
            tile.set(x, y, ditheredRamp(sky, t, x, y));
        }
    }
    // Stars, fewer toward the glowing horizon.
    Random random(1977);
    for (int i = 0; i < 70; ++i) {
        const int x = random.range(0, 63);
        const int y = random.range(0, horizon - 6);
        // The lower the row, the more draws are dropped: at row 20 those below about 0.34, at row
        // 41 those below about 0.70. A dropped star makes no draw for its kind, so changing this
        // test also shifts the stars after it.
        if (random.unit() * horizon < y * 0.8) {
            continue;
        }
        // Kind 0 is a bright star with four dim arms, 1 to 3 are plain mid-bright points, and the
        // rest are faint.
        const int kind = random.range(0, 9);
        if (kind == 0) {
            tile.set(x, y, rgb(255, 250, 220));
            tile.set(x - 1, y, rgb(110, 100, 170));
            tile.set(x + 1, y, rgb(110, 100, 170));
            tile.set(x, y - 1, rgb(110, 100, 170));
            tile.set(x, y + 1, rgb(110, 100, 170));
        } else if (kind < 4) {
            tile.set(x, y, rgb(200, 200, 240));
        } else {
            tile.set(x, y, rgb(100, 92, 150));
        }
    }
    // A banded planet between the subtitle and the start prompt, shaded in
    // flat steps like hand-placed pixels.
    const double px = 15.5, py = 30.5, pr = 6.2;
    const std::vector<Rgba> lightBand = {rgb(52, 18, 44), rgb(126, 52, 52), rgb(206, 112, 62), rgb(250, 190, 118)};
    const std::vector<Rgba> darkBand = {rgb(44, 14, 44), rgb(104, 40, 56), rgb(176, 86, 64), rgb(232, 156, 100)};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Measured from the pixel's centre and in units of the radius, so the planet is the
            // unit circle.
            const double dx = (x + 0.5 - px) / pr, dy = (y + 0.5 - py) / pr;
            const double rr = dx * dx + dy * dy;
            if (rr < 1.0) {
                // Height of the sphere's surface towards the viewer; (dx, dy, dz) is then the
                // surface normal, and the next sum weighs it against the light's direction. At the
                // planet's centre the light is 0.7, which gives level 2.
                const double dz = std::sqrt(1.0 - rr);
                // Lit from the upper right.
                const double light = std::max(0.0, dx * 0.55 - dy * 0.45 + dz * 0.7);
                const int level = std::min(3, static_cast<int>(light * 3.6));
                // Adding 10 keeps the value positive so that % 2 alternates evenly. The dx term
                // tilts the bands, each roughly two pixels thick.
                const bool band = static_cast<int>(std::floor((dy + 0.25 * dx) * 3.2 + 10)) % 2 == 0;
                tile.set(x, y, (band ? lightBand : darkBand)[static_cast<size_t>(level)]);
            }
        }
    }
    // A small moon off the planet's shoulder.
    const int moon[][3] = {{24, 23, 2}, {25, 23, 3}, {24, 24, 1}, {25, 24, 2}};
    const Rgba moonShades[] = {rgb(60, 50, 90), rgb(150, 140, 190), rgb(220, 214, 240)};
    for (const auto& m : moon) {
        tile.set(m[0], m[1], moonShades[m[2] - 1]);
    }
    // Jagged alien hills in front of the horizon glow.
    Random hills(42);
    double height = 4;
    for (int x = 0; x < 64; ++x) {
        height += hills.range(-1, 1);
        // A random walk held within 2..7, so the ridge stays in rows 40 to 45 and moves at most
        // one row per column.
        height = height < 2 ? 2 : (height > 7 ? 7 : height);
        const int top = horizon - static_cast<int>(height);
        for (int y = top; y < 64; ++y) {
            Rgba c = rgb(22, 8, 34);
            if (y == top) {
                c = rgb(120, 40, 96);
            } else if (y > horizon + 1) {
                // The slope darkens from row 49 on and reaches the last shade at row 59, where the
                // fraction is 12 / 12.
                c = ditheredRamp({rgb(22, 8, 34), rgb(12, 6, 22), rgb(6, 4, 14)}, (y - horizon) / 12.0, x, y);
            }
            tile.set(x, y, c);
        }
    }
    return tile;
}

Image glowDisc(int radius, const std::vector<Rgba>& ramp)
{
    Image disc(radius * 2, radius * 2);
    for (int y = 0; y < radius * 2; ++y) {
        for (int x = 0; x < radius * 2; ++x) {
            const double r = std::hypot(x + 0.5 - radius, y + 0.5 - radius) / radius;
            // Halving the coordinates makes the dither in 2 x 2 blocks. The disc is solid inside
            // about 0.39 of the radius and thins out towards the rim: at 0.8 of it, 5 blocks in 16
            // are drawn.
            if (r < 1.0 && (1.0 - r) * 1.6 > bayer(x / 2, y / 2)) {
                disc.set(x, y, ditheredRamp(ramp, 1.0 - r, x / 2, y / 2));
            }
        }
    }
    return disc;
}

Image illustration(const std::map<std::string, Image>& sprites)
{
    // Later pastes cover earlier ones, so each halo goes in before the figure it surrounds. Both
    // halos are centred on column 88, the middle of the picture. Sprites are fetched with at(),
    // which throws if a name is missing.
    Image art(176, 208);
    // A purple halo behind the great invader.
    art.paste(glowDisc(56, {rgb(40, 16, 72), rgb(80, 30, 120), rgb(130, 60, 170)}), 32, -14);
    const Image invader = sprites.at("invader-march-0").smoothDoubled().smoothDoubled();
    const Image small = sprites.at("invader-march-1").smoothDoubled();
    art.paste(small, 4, 14);
    art.paste(small, 140, 14);
    art.paste(invader, 56, -6);

    // A ring of bullets spreading from the invader.
    const Image spread = sprites.at("bullet-spread").scaled(2);
    for (int i = 0; i < 9; ++i) {
        // Nine angles from 20 to 160 degrees. Rows grow downward, so the arc opens below the
        // invader. The fifth bullet, at 90 degrees, is pasted at (82, 104).
        const double a = (20 + 17.5 * i) * 3.14159265358979 / 180.0;
        const int bx = 88 + static_cast<int>(std::lround(std::cos(a) * 70)) - 6;
        const int by = 52 + static_cast<int>(std::lround(std::sin(a) * 58)) - 6;
        art.paste(spread, bx, by);
    }
    const Image aimed = sprites.at("bullet-aimed").scaled(2);
    art.paste(aimed, 60, 150);
    art.paste(aimed, 126, 138);
    const Image column = sprites.at("bullet-column").scaled(2);
    art.paste(column, 24, 96);
    art.paste(column, 24, 116);
    art.paste(column, 154, 100);

    // The player's ship rising, its shot on the way up.
    art.paste(glowDisc(22, {rgb(20, 40, 90), rgb(40, 90, 170), rgb(90, 170, 240)}), 66, 176);
    const Image ship = sprites.at("ship").smoothDoubled().smoothDoubled();
    art.paste(ship, 56, 110);
    const Image shot = sprites.at("shot").smoothDoubled();
    art.paste(shot, 80, 80);
    // Sparks where a bullet grazes past the wing.
    const Rgba spark = rgb(255, 240, 120);
    // Left pixel of each spark; the loop adds an orange one to its right.
    const int sparks[][2] = {{52, 160}, {49, 166}, {56, 168}, {47, 158}};
    for (const auto& s : sparks) {
        art.set(s[0], s[1], spark);
        art.set(s[0] + 1, s[1], rgb(255, 170, 40));
    }
    return art;
}

}  // namespace

// The names and picture sizes here must agree with SHEET_RECTS, or spriteSheet() throws. The
// illustration draws on a fresh set of play field sprites, so a change to those shows up in it as
// well.
std::map<std::string, Image> titleSprites()
{
    return {
        {"title-logo", logo()},
        {"title-subtitle", subtitle()},
        {"title-prompt", prompt()},
        {"title-illustration", illustration(playFieldSprites())},
        {"title-backdrop", backdropTile()},
    };
}
