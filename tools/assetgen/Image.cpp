/*
 * Holds a picture as one row-by-row array of colours, where alpha 0 means transparent. Drawing
 * changes the picture in place through set, which drops whatever falls outside, so shapes may
 * overlap the edges. Scaling and outlining leave the source alone and return a new, larger
 * picture. The two PNG writers differ in how they express transparency: one keeps an alpha
 * channel, the other substitutes a colour.
 */
#include "Image.h"

#include <stb_image_write.h>

#include <stdexcept>

#include "Palette.h"

Image::Image() : w(0), h(0)
{
}

Image::Image(int width, int height, Rgba fill)
    : w(width), h(height), pixels(static_cast<size_t>(width) * height, fill)
{
}

Image Image::fromGrid(const std::vector<const char*>& rows)
{
    // The first row fixes the width that all others must match; no rows give a 0 x 0 picture.
    const int height = static_cast<int>(rows.size());
    const int width = height == 0 ? 0 : static_cast<int>(std::string(rows[0]).size());
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const std::string row = rows[y];
        if (static_cast<int>(row.size()) != width) {
            throw std::runtime_error("grid row " + std::to_string(y) + " is " + std::to_string(row.size()) +
                                     " wide, expected " + std::to_string(width) + ": " + row);
        }
        for (int x = 0; x < width; ++x) {
            image.set(x, y, paletteColour(row[x]));
        }
    }
    return image;
}

void Image::set(int x, int y, Rgba c)
{
    if (contains(x, y)) {
        pixels[static_cast<size_t>(y) * w + x] = c;
    }
}

void Image::fillRect(int x, int y, int width, int height, Rgba c)
{
    for (int j = y; j < y + height; ++j) {
        for (int i = x; i < x + width; ++i) {
            set(i, j, c);
        }
    }
}

void Image::paste(const Image& source, int x, int y)
{
    for (int j = 0; j < source.h; ++j) {
        for (int i = 0; i < source.w; ++i) {
            // Transparent source pixels leave the target showing. Others replace it outright, with
            // no blending.
            if (source.at(i, j).a != 0) {
                set(x + i, y + j, source.at(i, j));
            }
        }
    }
}

Image Image::scaled(int factor) const
{
    Image out(w * factor, h * factor);
    for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x) {
            // Integer division repeats each source pixel: at factor 3, output columns 0 to 2 all
            // read column 0.
            out.set(x, y, at(x / factor, y / factor));
        }
    }
    return out;
}

namespace {

bool same(Rgba a, Rgba b)
{
    // Two transparent pixels match whatever colour they carry, and a transparent one never matches
    // an opaque one.
    if (a.a == 0 || b.a == 0) {
        return a.a == b.a;
    }
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

}  // namespace

// Doubles the size with the Scale2x rule, which rounds diagonal steps without inventing new
// colours. Each pixel becomes four, and a corner takes the colour of its two adjoining neighbours
// when they match each other and neither matches the neighbour opposite the other. For a clear
// pixel with ink above and to the left but clear right and below, only the top-left quarter
// becomes ink.
Image Image::smoothDoubled() const
{
    Image out(w * 2, h * 2);
    // Beyond the border counts as transparent, so edge pixels need no special case.
    auto sample = [this](int x, int y) { return contains(x, y) ? at(x, y) : CLEAR; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba p = at(x, y);
            const Rgba a = sample(x, y - 1);
            const Rgba b = sample(x + 1, y);
            const Rgba c = sample(x - 1, y);
            const Rgba d = sample(x, y + 1);
            Rgba q1 = p, q2 = p, q3 = p, q4 = p;
            if (same(c, a) && !same(c, d) && !same(a, b)) q1 = a;
            if (same(a, b) && !same(a, c) && !same(b, d)) q2 = b;
            if (same(d, c) && !same(d, b) && !same(c, a)) q3 = c;
            if (same(b, d) && !same(b, a) && !same(d, c)) q4 = d;
            out.set(2 * x, 2 * y, q1);
            out.set(2 * x + 1, 2 * y, q2);
            out.set(2 * x, 2 * y + 1, q3);
            out.set(2 * x + 1, 2 * y + 1, q4);
        }
    }
    return out;
}

Image Image::outlined(Rgba colour, bool diagonals) const
{
    Image out(w + 2, h + 2);
    // The loop runs one pixel past each side to make room for the rim: a 4 x 3 picture becomes 6 x
    // 5, with source (0, 0) at (1, 1).
    for (int y = -1; y <= h; ++y) {
        for (int x = -1; x <= w; ++x) {
            if (opaque(x, y)) {
                out.set(x + 1, y + 1, at(x, y));
                continue;
            }
            bool edge = opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1);
            if (diagonals) {
                edge = edge || opaque(x - 1, y - 1) || opaque(x + 1, y - 1) || opaque(x - 1, y + 1) ||
                       opaque(x + 1, y + 1);
            }
            if (edge) {
                out.set(x + 1, y + 1, colour);
            }
        }
    }
    return out;
}

void Image::writeRgbaPng(const std::string& path) const
{
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(w) * h * 4);
    for (const Rgba& p : pixels) {
        // Alpha is written as 0 or 255 only, and transparent pixels all get the same CLEAR value.
        const Rgba c = p.a == 0 ? CLEAR : Rgba{p.r, p.g, p.b, 255};
        bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    if (stbi_write_png(path.c_str(), w, h, 4, bytes.data(), w * 4) == 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

void Image::writePng(const std::string& path, Rgba transparentAs) const
{
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(w) * h * 3);
    for (const Rgba& p : pixels) {
        // With three channels there is no alpha, so transparentAs marks the transparent pixels;
        // ink of that same colour could not be told apart from them.
        const Rgba c = p.a == 0 ? transparentAs : p;
        bytes.push_back(c.r);
        bytes.push_back(c.g);
        bytes.push_back(c.b);
    }
    if (stbi_write_png(path.c_str(), w, h, 3, bytes.data(), w * 3) == 0) {
        throw std::runtime_error("cannot write " + path);
    }
}
