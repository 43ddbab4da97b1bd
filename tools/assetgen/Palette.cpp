#include "Palette.h"

#include <stdexcept>
#include <string>

Rgba paletteColour(char c)
{
    switch (c) {
    case '.': return CLEAR;
    // neutrals
    case 'x': return rgb(8, 6, 16);        // near black
    case 'k': return rgb(20, 16, 38);      // outline
    case 'd': return rgb(50, 56, 86);      // dark steel
    case 'g': return rgb(98, 108, 142);    // steel
    case 'G': return rgb(166, 176, 206);   // light steel
    case 'w': return rgb(226, 232, 250);   // off white
    case 'W': return rgb(255, 255, 255);   // white
    // blues
    case 'b': return rgb(26, 40, 110);     // dark blue
    case 'B': return rgb(50, 98, 218);     // blue
    case 'c': return rgb(70, 176, 255);    // cyan
    case 'C': return rgb(176, 234, 255);   // pale cyan
    // reds
    case 'r': return rgb(120, 18, 44);     // dark red
    case 'R': return rgb(222, 48, 60);     // red
    case 'p': return rgb(255, 128, 148);   // pink
    // oranges and yellows
    case 'o': return rgb(226, 100, 18);    // orange
    case 'O': return rgb(255, 164, 36);    // amber
    case 'y': return rgb(255, 224, 64);    // yellow
    case 'Y': return rgb(255, 250, 186);   // pale yellow
    case 'h': return rgb(92, 40, 20);      // dark brown
    // greens
    case 'n': return rgb(18, 82, 56);      // dark green
    case 'e': return rgb(52, 168, 84);     // green
    case 'E': return rgb(140, 232, 100);   // light green
    case 'l': return rgb(214, 255, 140);   // lime highlight
    // teals
    case 't': return rgb(14, 80, 96);      // dark teal
    case 'T': return rgb(34, 186, 180);    // teal
    case 'u': return rgb(150, 240, 230);   // pale teal
    // purples and magentas
    case 'v': return rgb(58, 24, 100);     // dark purple
    case 'm': return rgb(132, 56, 196);    // purple
    case 'M': return rgb(204, 136, 255);   // lilac
    case 'q': return rgb(190, 30, 140);    // magenta
    case 'Q': return rgb(255, 104, 210);   // pink magenta
    default: break;
    }
    throw std::runtime_error(std::string("no palette colour for '") + c + "'");
}

Rgba mix(Rgba a, Rgba b, double t)
{
    auto lerp = [t](int p, int q) { return static_cast<int>(p + (q - p) * t + 0.5); };
    return rgb(lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b));
}
