#ifndef ORVANDELLE_SYNTH_H
#define ORVANDELLE_SYNTH_H

#include <cstdint>
#include <string>
#include <vector>

constexpr int SAMPLE_RATE = 44100;

enum class Wave { Square, Triangle, Noise, Sine };

// One sounding note: a waveform whose pitch slides exponentially from
// startHz to endHz, shaped by a linear attack and a decay to silence.
struct Tone {
    Wave wave = Wave::Square;
    double startHz = 440;
    double endHz = 440;
    double seconds = 0.1;
    double attack = 0.002;
    // Shape of the fall after the attack: 1 linear, larger falls faster.
    double decayPower = 1.0;
    double volume = 0.5;
    // Share of the period a square wave is high.
    double duty = 0.5;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the pitch
};

// A mono track of samples in -1..1. A looping track mixes what runs past its
// end back in at its start, so the loop joins without a seam.
class Track {
public:
    explicit Track(double seconds, bool looping = false);

    void add(const Tone& tone, double at);
    // Adds another track, starting at the given time.
    void mix(const Track& other, double at, double gain);
    // Adds a copy of everything so far, delayed and quieter.
    void echo(double delaySeconds, double gain);
    // Scales the track so its loudest sample has the given size.
    void normalise(double peak);
    // Softens the top of the spectrum (one-pole low-pass), around the joint
    // too when the track loops.
    void soften(double cutoffHz);
    const std::vector<double>& samples() const { return data; }

    // 16-bit mono PCM WAV.
    void writeWav(const std::string& path) const;

private:
    void mixAt(long index, double value);

    std::vector<double> data;
    bool looping;
};

#endif
