// The score panel: its backdrop, the four labels, the ten digits and the
// game-over sign. The panel sits at screen x 224..319; each label is drawn at
// panel x 16 with its number 9 pixels below it (labels at panel y 32, 62, 92
// and 122), so the backdrop carries a recessed window behind each pair.

#include <cmath>
#include <string>

#include "BitmapFont.h"
#include "BlockLetters.h"
#include "Lettering.h"
#include "Palette.h"
#include "SpriteArt.h"

namespace {

const int PANEL_W = 96;
const int PANEL_H = 240;
const int READOUT_X = 16;
const int FIRST_LABEL_Y = 32;
const int READOUT_PITCH = 30;

// Digits stand 8 pixels apart in 9-pixel boxes: the glyph keeps to columns
// 1..6 so the overlapping ninth column is always empty.
Image digit(int d)
{
    const Image mask = BitmapFont::regular().render(std::string(1, static_cast<char>('0' + d)), rgb(255, 255, 255));
    const Image ink = verticalGradient(mask, {rgb(236, 250, 255), rgb(150, 220, 255), rgb(64, 150, 240)});
    Image out(9, 8);
    out.paste(withShadow(ink, rgb(10, 16, 44), 1, 1), 1, 0);
    return out;
}

Image label(const std::string& text, int width)
{
    const Image mask = BitmapFont::narrow().render(text, rgb(255, 255, 255));
    const Image ink = verticalGradient(mask, {rgb(255, 236, 150), rgb(255, 170, 40), rgb(230, 100, 20)});
    Image out(width, 8);
    out.paste(withShadow(ink, rgb(40, 12, 6), 1, 1), 0, 0);
    return out;
}

Image gameOver()
{
    // Bold letters on a dark sign with a red rim, so that it reads over
    // bullets and background alike.
    const std::string text = "GAME OVER";
    Image letters(100, 11);
    int x = 0;
    int width = 0;
    for (char c : text) {
        if (c == ' ') {
            x += 5;
            continue;
        }
        letters.paste(blockLetter(c), x, 0);
        width = x + 7;
        x += 9;
    }
    Image trimmed(width, 11);
    trimmed.paste(letters, 0, 0);
    const Image ink = verticalGradient(trimmed, {rgb(255, 252, 210), rgb(255, 220, 60), rgb(255, 130, 20),
                                                 rgb(220, 40, 40)});
    const Image sign = withShadow(ink, rgb(90, 10, 40), 1, 1);

    Image out(100, 16);
    for (int yy = 0; yy < 16; ++yy) {
        for (int xx = 0; xx < 100; ++xx) {
            Rgba c = rgb(22, 8, 34);
            if (yy == 0 || yy == 15 || xx == 0 || xx == 99) {
                c = rgb(10, 4, 16);
            } else if (yy == 1 || yy == 14 || xx == 1 || xx == 98) {
                c = rgb(210, 60, 80);
            }
            out.set(xx, yy, c);
        }
    }
    out.paste(sign, (100 - sign.width()) / 2, 2);
    return out;
}

Rgba panelMetal(int x, int y)
{
    // Brushed dark blue metal: a slow vertical sheen and faint horizontal grain.
    const double sheen = 0.5 + 0.5 * std::sin(y * 0.035 + 0.6);
    const int grain = ((x * 7 + y * 13) % 5 == 0) ? 6 : 0;
    return rgb(30 + static_cast<int>(16 * sheen) + grain, 34 + static_cast<int>(18 * sheen) + grain,
               62 + static_cast<int>(26 * sheen) + grain);
}

void recessedBox(Image& panel, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            Rgba c = rgb(8, 10, 26);
            if (j == y || i == x) {
                c = rgb(4, 4, 12);
            } else if (j == y + h - 1 || i == x + w - 1) {
                c = rgb(92, 104, 150);
            } else if (j == y + 1 || i == x + 1) {
                c = rgb(4, 6, 18);
            } else if ((j - y) % 2 == 0) {
                c = rgb(12, 16, 36);  // faint scan lines, like a display window
            }
            panel.set(i, j, c);
        }
    }
}

void rivet(Image& panel, int x, int y)
{
    panel.set(x, y, rgb(190, 200, 230));
    panel.set(x + 1, y, rgb(110, 120, 160));
    panel.set(x, y + 1, rgb(110, 120, 160));
    panel.set(x + 1, y + 1, rgb(16, 18, 36));
}

Image panelBackdrop(const Image& emblem)
{
    Image panel(PANEL_W, PANEL_H);
    for (int y = 0; y < PANEL_H; ++y) {
        for (int x = 0; x < PANEL_W; ++x) {
            panel.set(x, y, panelMetal(x, y));
        }
    }
    // Edge against the play field: a lit rim and a dark groove.
    for (int y = 0; y < PANEL_H; ++y) {
        panel.set(0, y, rgb(14, 12, 30));
        panel.set(1, y, rgb(150, 170, 230));
        panel.set(2, y, rgb(90, 104, 160));
        panel.set(3, y, rgb(20, 22, 44));
        panel.set(PANEL_W - 1, y, rgb(14, 12, 30));
    }
    // Title plate.
    recessedBox(panel, 8, 6, 82, 16);
    const Image name = verticalGradient(BitmapFont::narrow().render("ORVANDELLE", rgb(255, 255, 255)),
                                        {rgb(220, 190, 255), rgb(170, 100, 250)});
    panel.paste(name, 8 + (82 - name.width()) / 2, 10);

    for (int i = 0; i < 4; ++i) {
        const int labelY = FIRST_LABEL_Y + READOUT_PITCH * i;
        recessedBox(panel, READOUT_X - 5, labelY - 4, 76, 23);
    }
    // The emblem in the free space below the readouts.
    const int emblemTop = FIRST_LABEL_Y + READOUT_PITCH * 4 + 4;
    const int ringCx = PANEL_W / 2;
    const int ringCy = emblemTop + 44;
    for (int y = emblemTop; y < PANEL_H; ++y) {
        for (int x = 4; x < PANEL_W - 1; ++x) {
            const double r = std::hypot(x - ringCx + 0.5, y - ringCy + 0.5);
            if (r < 34) {
                const bool scan = (y % 2) == 0;
                panel.set(x, y, scan ? rgb(10, 20, 30) : rgb(6, 14, 24));
                if (std::fabs(r - 22) < 0.5 || std::fabs(r - 11) < 0.5 || x == ringCx || y == ringCy) {
                    panel.set(x, y, rgb(20, 70, 64));
                }
            } else if (r < 36) {
                panel.set(x, y, rgb(92, 104, 150));
            } else if (r < 37.2) {
                panel.set(x, y, rgb(10, 10, 24));
            }
        }
    }
    panel.paste(emblem, ringCx - emblem.width() / 2, ringCy - emblem.height() / 2);
    const int rivets[][2] = {{6, 26}, {88, 26}, {6, 152}, {88, 152}, {6, 232}, {88, 232}};
    for (const auto& r : rivets) {
        rivet(panel, r[0], r[1]);
    }
    return panel;
}

}  // namespace

std::map<std::string, Image> panelSprites()
{
    std::map<std::string, Image> sprites;
    for (int d = 0; d < 10; ++d) {
        sprites["digit-" + std::to_string(d)] = digit(d);
    }
    sprites["label-score"] = label("SCORE", 32);
    sprites["label-high-score"] = label("HI-SCORE", 40);
    sprites["label-graze"] = label("GRAZE", 32);
    sprites["label-level"] = label("LEVEL", 32);
    sprites["game-over"] = gameOver();
    const Image invader = playFieldSprites().at("invader-march-0");
    sprites["panel"] = panelBackdrop(invader.scaled(2));
    return sprites;
}
