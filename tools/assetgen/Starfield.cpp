/*
 * Paints the square background in two stages: coloured gas from layered noise, then stars on top.
 * One noise field decides how dense the gas is and a second one its hue, both sampled for each
 * pixel. The stars must come after the gas, because the brighter ones blend their glow into the
 * pixels already there. Each random generator starts from a fixed seed, and changing the number or
 * order of its draws moves the stars that follow.
 */
#include "Starfield.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Palette.h"
#include "Random.h"

namespace {

// Smooth value noise on a lattice of random values, summed over octaves.
class ValueNoise {
public:
    ValueNoise(int cells, std::uint32_t seed) : cells(cells), values(static_cast<size_t>(cells) * cells)
    {
        Random random(seed);
        for (double& v : values) {
            v = random.unit();
        }
    }

    // Wraps around, so the noise tiles over the lattice.
    double at(double x, double y) const
    {
        // floor rather than a plain cast, so negative coordinates also round down and x - x0 stays
        // within 0..1.
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        const double a = lattice(x0, y0), b = lattice(x0 + 1, y0);
        const double c = lattice(x0, y0 + 1), d = lattice(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }

private:
    // The slope is zero at 0 and at 1, so neighbouring cells meet without a visible crease.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    double lattice(int x, int y) const
    {
        // % keeps the sign of a negative x, hence the second step: with 64 cells, -1 becomes 63.
        const int i = ((x % cells) + cells) % cells;
        const int j = ((y % cells) + cells) % cells;
        return values[static_cast<size_t>(j) * cells + i];
    }

    int cells;
    std::vector<double> values;
};

double fractal(const ValueNoise& noise, double x, double y)
{
    // The weights 0.5, 0.25 and so on add up to 0.96875. Frequencies are whole multiples, so the
    // sum still tiles over the lattice.
    double sum = 0, amplitude = 0.5, frequency = 1;
    for (int octave = 0; octave < 5; ++octave) {
        sum += noise.at(x * frequency, y * frequency) * amplitude;
        amplitude *= 0.5;
        frequency *= 2;
    }
    return sum;
}

}  // namespace

Image starfield(int size)
{
    Image picture(size, size);
    const ValueNoise cloud(64, 2024);
    const ValueNoise tint(64, 77);
    const Rgba deep = rgb(5, 5, 16);
    const Rgba violet = rgb(54, 22, 80);
    const Rgba teal = rgb(12, 42, 76);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The picture spans 4 lattice cells, so the fifth octave, 16 times finer, spans 64:
            // exactly the lattice, with no repeat.
            const double scale = 4.0 / size;
            double density = fractal(cloud, x * scale, y * scale);
            // A diagonal band keeps the nebula to one part of the picture.
            const double band = std::exp(-std::pow((x - y * 0.7 - size * 0.2) / (size * 0.35), 2));
            // Density up to 0.35 becomes empty sky. The max is needed because pow of a negative
            // base with exponent 1.6 is NaN.
            density = std::pow(std::max(0.0, density - 0.35) / 0.65, 1.6) * (0.35 + 0.65 * band);
            const double hue = fractal(tint, x * scale * 0.7 + 9, y * scale * 0.7 + 3);
            const Rgba gas = mix(teal, violet, std::min(1.0, std::max(0.0, (hue - 0.3) * 2.5)));
            picture.set(x, y, mix(deep, gas, std::min(1.0, density * 1.3)));
        }
    }
    Random random(31337);
    for (int i = 0; i < 420; ++i) {
        const int x = random.range(0, size - 1);
        const int y = random.range(0, size - 1);
        // Cubing makes most stars dim: a draw of 0.5 gives brightness 0.125 and level 55.
        const double brightness = std::pow(random.unit(), 3.0);
        const int level = 40 + static_cast<int>(brightness * 120);
        const Rgba star = rgb(level, level, std::min(255, level + 24));
        picture.set(x, y, star);
        if (brightness > 0.6) {
            const int around[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& d : around) {
                if (picture.contains(x + d[0], y + d[1])) {
                    picture.set(x + d[0], y + d[1], mix(picture.at(x + d[0], y + d[1]), star, 0.35));
                }
            }
        }
    }
    return picture;
}
