/*
 * Turns a mask or picture into finished lettering; each function leaves its input alone and
 * returns a new image, so the steps chain, gradient first and shadow after.
 */
#include "Lettering.h"

#include "Palette.h"

Image verticalGradient(const Image& mask, const std::vector<Rgba>& stops)
{
    Image out(mask.width(), mask.height());
    const int last = mask.height() > 1 ? mask.height() - 1 : 1;
    for (int y = 0; y < mask.height(); ++y) {
        const double t = static_cast<double>(y) / last * (stops.size() - 1);
        size_t i = static_cast<size_t>(t);
        // Needs two or more stops. With 8 rows and 3 stops, row 7 gives t = 2, so i drops to 1 and
        // the blend ends on the last stop.
        if (i >= stops.size() - 1) {
            i = stops.size() - 2;
        }
        const Rgba c = mix(stops[i], stops[i + 1], t - i);
        for (int x = 0; x < mask.width(); ++x) {
            if (mask.at(x, y).a != 0) {
                out.set(x, y, c);
            }
        }
    }
    return out;
}

Image withShadow(const Image& picture, Rgba shadow, int dx, int dy)
{
    Image out(picture.width() + dx, picture.height() + dy);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.at(x, y).a != 0) {
                out.set(x + dx, y + dy, shadow);
            }
        }
    }
    out.paste(picture, 0, 0);
    return out;
}

Image emboldened(const Image& mask)
{
    Image out(mask.width() + 1, mask.height());
    out.paste(mask, 1, 0);
    // Pasting skips transparent pixels, so this copy adds to the shifted one.
    out.paste(mask, 0, 0);
    return out;
}
