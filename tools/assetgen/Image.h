#ifndef ORVANDELLE_IMAGE_H
#define ORVANDELLE_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;  // 0: transparent, anything else: opaque
};

constexpr Rgba CLEAR = {0, 0, 0, 0};

constexpr Rgba rgb(int r, int g, int b)
{
    return Rgba{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

// A picture with on/off transparency, the way the game's colour key sees it.
class Image {
public:
    Image();
    Image(int width, int height, Rgba fill = CLEAR);
    // Rows of characters, one per pixel, looked up in the shared palette.
    static Image fromGrid(const std::vector<const char*>& rows);

    int width() const { return w; }
    int height() const { return h; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgba at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    bool opaque(int x, int y) const { return contains(x, y) && at(x, y).a != 0; }
    // Outside the picture: ignored.
    void set(int x, int y, Rgba c);
    void fillRect(int x, int y, int width, int height, Rgba c);
    // Copies the opaque pixels of the source with its top-left corner at (x, y).
    void paste(const Image& source, int x, int y);
    // Each pixel becomes a factor x factor block.
    Image scaled(int factor) const;
    // Doubles the size, rounding diagonal steps (the EPX / Scale2x rule).
    Image smoothDoubled() const;
    // A one-pixel border of the colour around every opaque pixel, the picture
    // growing by one pixel on each side.
    Image outlined(Rgba colour, bool diagonals) const;

    // 8-bit RGB PNG; transparent pixels are written as the given colour.
    void writePng(const std::string& path, Rgba transparentAs) const;
    // 8-bit RGBA PNG: transparent pixels keep alpha 0 (icons).
    void writeRgbaPng(const std::string& path) const;

private:
    int w;
    int h;
    std::vector<Rgba> pixels;
};

#endif
