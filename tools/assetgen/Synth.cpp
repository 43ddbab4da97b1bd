/*
 * Renders notes into a buffer of doubles at SAMPLE_RATE and saves it as a WAV file. Notes, other
 * tracks and echoes are all summed in through mixAt(), the one place that decides what happens
 * past the end of the track. echo(), normalise() and soften() work on what the buffer holds when
 * they are called, so the order of calls changes the result. Samples may exceed -1..1 while
 * mixing; writeWav() clips them.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

const double TWO_PI = 6.283185307179586;

// The noise channel of old sound chips: a 15-bit shift register clocked at
// the tone's pitch; lower pitches give a deeper rumble.
class NoiseRegister {
public:
    double step(double phaseAdvance)
    {
        clock += phaseAdvance;
        // A loop, not an if: at 16 clocks a period, pitches above 2756.25 Hz advance by more than
        // one clock per sample.
        while (clock >= 1.0) {
            clock -= 1.0;
            const unsigned bit = (bits ^ (bits >> 1)) & 1u;
            bits = (bits >> 1) | (bit << 14);
        }
        return (bits & 1u) ? 1.0 : -1.0;
    }

private:
    // Must start non-zero: from all zeros the feedback bit would stay 0 and the output would never
    // change.
    unsigned bits = 1;
    double clock = 0;
};

}  // namespace

Track::Track(double seconds, bool looping)
    : data(static_cast<size_t>(std::lround(seconds * SAMPLE_RATE)), 0.0), looping(looping)
{
}

// Expects an index of zero or more, and a looping track of at least one sample. In a looping track
// of 4410 samples, index 4500 lands on 90; without looping it is dropped.
void Track::mixAt(long index, double value)
{
    const long size = static_cast<long>(data.size());
    if (looping) {
        index %= size;
    } else if (index >= size) {
        return;
    }
    data[static_cast<size_t>(index)] += value;
}

void Track::add(const Tone& tone, double at)
{
    const long first = std::lround(at * SAMPLE_RATE);
    const long count = std::lround(tone.seconds * SAMPLE_RATE);
    const double ratio = tone.endHz / tone.startHz;
    double phase = 0;
    NoiseRegister noise;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double progress = static_cast<double>(i) / count;
        // Equal times give equal pitch ratios: from 440 to 880 Hz the halfway pitch is about 622
        // Hz, not 660. startHz must not be zero.
        double hz = tone.startHz * std::pow(ratio, progress);
        if (tone.vibratoDepth > 0) {
            hz *= 1.0 + tone.vibratoDepth * std::sin(TWO_PI * tone.vibratoHz * t);
        }
        const double advance = hz / SAMPLE_RATE;
        double value = 0;
        switch (tone.wave) {
        case Wave::Square: value = phase < tone.duty ? 1.0 : -1.0; break;
        // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back to -1.
        case Wave::Triangle: value = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
        case Wave::Sine: value = std::sin(TWO_PI * phase); break;
        case Wave::Noise: value = noise.step(advance * 16); break;
        }
        // Phase is accumulated, not computed from t, so a sliding or wavering pitch causes no
        // jumps in the wave.
        phase += advance;
        phase -= std::floor(phase);

        double envelope;
        // With an attack of 0 this branch is never taken, so there is no division by zero. With
        // decayPower 2, the level halfway through the decay is 0.25.
        if (t < tone.attack) {
            envelope = t / tone.attack;
        } else {
            const double rest = (t - tone.attack) / (tone.seconds - tone.attack);
            envelope = std::pow(1.0 - rest, tone.decayPower);
        }
        mixAt(first + i, value * envelope * tone.volume);
    }
}

void Track::mix(const Track& other, double at, double gain)
{
    const long first = std::lround(at * SAMPLE_RATE);
    for (size_t i = 0; i < other.data.size(); ++i) {
        mixAt(first + static_cast<long>(i), other.data[i] * gain);
    }
}

void Track::echo(double delaySeconds, double gain)
{
    // Reading from a copy gives a single echo; reading data itself would pick up echoes just added
    // and repeat them.
    const std::vector<double> dry = data;
    const long delay = std::lround(delaySeconds * SAMPLE_RATE);
    for (size_t i = 0; i < dry.size(); ++i) {
        mixAt(static_cast<long>(i) + delay, dry[i] * gain);
    }
}

void Track::normalise(double peak)
{
    double loudest = 0;
    for (double v : data) {
        loudest = std::max(loudest, std::fabs(v));
    }
    if (loudest == 0) {
        throw std::runtime_error("silent track");
    }
    for (double& v : data) {
        v *= peak / loudest;
    }
}

void Track::soften(double cutoffHz)
{
    // The share of the remaining distance the filter covers per sample: a cutoff of 4410 Hz gives
    // about 0.47.
    const double k = 1.0 - std::exp(-TWO_PI * cutoffHz / SAMPLE_RATE);
    // A looping track is filtered twice round: the first pass only settles the
    // filter on the loop's end, so the start continues from it seamlessly.
    const int passes = looping ? 2 : 1;
    // Kept apart from data so that the second pass still reads unfiltered samples.
    std::vector<double> out(data.size());
    double state = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < data.size(); ++i) {
            state += (data[i] - state) * k;
            out[i] = state;
        }
    }
    data = out;
}

namespace {

void put16(std::FILE* f, unsigned v)
{
    // WAV numbers are little-endian, so the low byte goes first: 0x1234 is written as 34 12.
    std::fputc(static_cast<int>(v & 0xff), f);
    std::fputc(static_cast<int>((v >> 8) & 0xff), f);
}

void put32(std::FILE* f, unsigned long v)
{
    put16(f, static_cast<unsigned>(v & 0xffff));
    put16(f, static_cast<unsigned>((v >> 16) & 0xffff));
}

}  // namespace

void Track::writeWav(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    const unsigned long bytes = data.size() * 2;
    std::fputs("RIFF", f);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // chunk's header, then the samples.
    put32(f, 36 + bytes);
    std::fputs("WAVEfmt ", f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, SAMPLE_RATE);
    put32(f, SAMPLE_RATE * 2);
    put16(f, 2);
    put16(f, 16);
    std::fputs("data", f);
    put32(f, bytes);
    for (double v : data) {
        const double clipped = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
        // Scaling by 32767 lets +1 fit in 16 bits; -1 becomes -32767, stored as 0x8001.
        const long sample = std::lround(clipped * 32767.0);
        put16(f, static_cast<unsigned>(sample) & 0xffffu);
    }
    // Buffered bytes may reach the disk only here, so a failed close means an incomplete file.
    if (std::fclose(f) != 0) {
        throw std::runtime_error("cannot finish " + path);
    }
}
