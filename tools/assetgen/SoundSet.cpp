// Every effect and the bonus-ship music, synthesised from square, triangle
// and noise voices the way an 8-bit sound chip would play them.

#include "SoundSet.h"

#include <cmath>
#include <stdexcept>

#include "SoundFile.h"

namespace {

double note(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// One step of the march: a hard low pulse over a triangle an octave down and
// a short thump, like feet landing together.
Track marchNote(int midi, double seconds)
{
    Track track(seconds + 0.02);
    Tone pulse;
    pulse.wave = Wave::Square;
    pulse.duty = 0.25;
    pulse.startHz = note(midi) * 1.02;
    pulse.endHz = note(midi);
    pulse.seconds = seconds;
    pulse.decayPower = 2.2;
    pulse.volume = 0.35;
    track.add(pulse, 0);
    Tone body;
    body.wave = Wave::Triangle;
    body.startHz = note(midi - 12);
    body.endHz = note(midi - 12) * 0.97;
    body.seconds = seconds;
    body.decayPower = 1.5;
    body.volume = 0.6;
    track.add(body, 0);
    Tone thump;
    thump.wave = Wave::Noise;
    thump.startHz = 900;
    thump.endHz = 200;
    thump.seconds = 0.03;
    thump.decayPower = 2;
    thump.volume = 0.25;
    track.add(thump, 0);
    track.soften(5000);
    track.normalise(0.7);
    return track;
}

// The start chime: a rising major arpeggio with a ringing echo.
Track startChime()
{
    Track track(0.9);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        Tone t;
        t.wave = Wave::Square;
        t.duty = 0.25;
        t.startHz = t.endHz = note(notes[i]);
        t.seconds = i == 4 ? 0.4 : 0.12;
        t.decayPower = 1.2;
        t.volume = 0.4;
        track.add(t, 0.06 * i);
        Tone under = t;
        under.wave = Wave::Triangle;
        under.startHz = under.endHz = note(notes[i] - 12);
        under.volume = 0.3;
        track.add(under, 0.06 * i);
    }
    track.echo(0.11, 0.35);
    track.soften(7000);
    track.normalise(0.75);
    return track;
}

// The player's shot: a quick falling zap, kept light because it repeats.
Track shotZap()
{
    Track track(0.16);
    Tone zap;
    zap.wave = Wave::Square;
    zap.duty = 0.5;
    zap.startHz = 1500;
    zap.endHz = 320;
    zap.seconds = 0.15;
    zap.decayPower = 1.4;
    zap.volume = 0.5;
    track.add(zap, 0);
    Tone edge;
    edge.wave = Wave::Noise;
    edge.startHz = 4000;
    edge.endHz = 2000;
    edge.seconds = 0.03;
    edge.decayPower = 2;
    edge.volume = 0.15;
    track.add(edge, 0);
    track.soften(6000);
    track.normalise(0.5);
    return track;
}

// A blast of falling noise over a falling tone; `size` stretches it.
Track explosion(double seconds, double noiseHz, double toneHz, double peak)
{
    Track track(seconds + 0.05);
    Tone rumble;
    rumble.wave = Wave::Noise;
    rumble.startHz = noiseHz;
    rumble.endHz = noiseHz * 0.15;
    rumble.seconds = seconds;
    rumble.attack = 0.004;
    rumble.decayPower = 1.8;
    rumble.volume = 0.7;
    track.add(rumble, 0);
    Tone drop;
    drop.wave = Wave::Square;
    drop.duty = 0.5;
    drop.startHz = toneHz;
    drop.endHz = toneHz * 0.2;
    drop.seconds = seconds * 0.6;
    drop.decayPower = 2;
    drop.volume = 0.35;
    track.add(drop, 0);
    track.soften(4500);
    track.normalise(peak);
    return track;
}

// The ship's loss: a long heavy explosion with a sinking siren over it.
Track shipDown()
{
    Track track(1.5);
    track.mix(explosion(1.4, 1400, 220, 1.0), 0, 1.0);
    Tone siren;
    siren.wave = Wave::Square;
    siren.duty = 0.25;
    siren.startHz = 880;
    siren.endHz = 110;
    siren.seconds = 0.9;
    siren.decayPower = 1.2;
    siren.volume = 0.3;
    siren.vibratoHz = 12;
    siren.vibratoDepth = 0.04;
    track.add(siren, 0.02);
    track.normalise(0.9);
    return track;
}

// The bonus ship brought down: a blast, then a bright rising reward jingle.
Track bonusDown()
{
    Track track(1.2);
    track.mix(explosion(0.6, 2200, 500, 1.0), 0, 1.0);
    const int notes[] = {79, 83, 86, 91, 95};
    for (int i = 0; i < 5; ++i) {
        Tone t;
        t.wave = Wave::Square;
        t.duty = 0.125;
        t.startHz = t.endHz = note(notes[i]);
        t.seconds = 0.18;
        t.decayPower = 1.5;
        t.volume = 0.3;
        track.add(t, 0.22 + 0.07 * i);
    }
    track.echo(0.09, 0.3);
    track.normalise(0.85);
    return track;
}

// A graze: a tiny bright tick. It may sound on every 16 ms update, so it is
// short enough not to pile up.
Track grazeTick()
{
    Track track(0.045);
    Tone tick;
    tick.wave = Wave::Triangle;
    tick.startHz = 2600;
    tick.endHz = 3600;
    tick.seconds = 0.04;
    tick.attack = 0.001;
    tick.decayPower = 2.5;
    tick.volume = 0.5;
    track.add(tick, 0);
    Tone glint = tick;
    glint.wave = Wave::Square;
    glint.duty = 0.125;
    glint.startHz = 5200;
    glint.endHz = 7000;
    glint.seconds = 0.02;
    glint.volume = 0.12;
    track.add(glint, 0);
    track.normalise(0.3);
    return track;
}

// While the bonus ship flies: two bars in A minor at 150 beats a minute over
// the ship's warbling hum. Every voice is mixed round the loop, so the tails
// of the last notes ring on into the first and the loop has no seam.
Track bonusMusic()
{
    const double step = 0.1;  // one sixteenth at 150 beats a minute
    const int steps = 32;
    Track track(step * steps, true);

    // The hum: 900 Hz wobbling eight times a bar; both a whole number of
    // cycles over the loop, so its phase meets itself at the joint.
    Tone hum;
    hum.wave = Wave::Triangle;
    hum.startHz = hum.endHz = 900;
    hum.seconds = step * steps;
    hum.attack = 0;
    hum.decayPower = 0;
    hum.volume = 0.1;
    hum.vibratoHz = 5;
    hum.vibratoDepth = 0.12;
    track.add(hum, 0);

    // Bass: eighth notes on the roots of Am, F, G, E.
    const int roots[] = {45, 41, 43, 40};
    for (int i = 0; i < steps / 2; ++i) {
        const int root = roots[i / 4];
        Tone bass;
        bass.wave = Wave::Triangle;
        bass.startHz = bass.endHz = note(root + ((i % 2) ? 12 : 0));
        bass.seconds = step * 1.8;
        bass.decayPower = 1.3;
        bass.volume = 0.55;
        track.add(bass, i * 2 * step);
    }
    // Lead: a restless arpeggio climbing through each chord.
    const int chords[4][4] = {{69, 72, 76, 81}, {65, 69, 72, 77}, {67, 71, 74, 79}, {64, 68, 71, 76}};
    const int shape[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int i = 0; i < steps; ++i) {
        Tone lead;
        lead.wave = Wave::Square;
        lead.duty = 0.25;
        lead.startHz = lead.endHz = note(chords[i / 8][shape[i % 8]] + 12);
        lead.seconds = step * 0.9;
        lead.decayPower = 1.6;
        lead.volume = 0.18;
        track.add(lead, i * step);
    }
    // Drums: a falling-pitch kick on the beats, a noise tick between them.
    for (int i = 0; i < steps; ++i) {
        if (i % 4 == 0) {
            Tone kick;
            kick.wave = Wave::Sine;
            kick.startHz = 160;
            kick.endHz = 45;
            kick.seconds = 0.12;
            kick.decayPower = 2;
            kick.volume = 0.35;
            track.add(kick, i * step);
        } else if (i % 4 == 2) {
            Tone hat;
            hat.wave = Wave::Noise;
            hat.startHz = hat.endHz = 6000;
            hat.seconds = 0.04;
            hat.decayPower = 3;
            hat.volume = 0.16;
            track.add(hat, i * step);
        }
    }
    track.echo(step * 3, 0.25);
    track.soften(6000);
    track.normalise(0.65);
    return track;
}

Track marchNote1() { return marchNote(50, 0.16); }
Track marchNote2() { return marchNote(48, 0.16); }
Track marchNote3() { return marchNote(46, 0.16); }
Track marchNote4() { return marchNote(45, 0.16); }
Track marchNote5() { return marchNote(52, 0.11); }
Track marchNote6() { return marchNote(53, 0.11); }
Track marchNote7() { return marchNote(57, 0.11); }
Track invaderBurst() { return explosion(0.35, 3000, 700, 0.75); }

struct SoundMaker {
    const char* file;
    Track (*make)();
};

#define ORV_SOUND_MAKER(id, kind, number, file, maker) {file, maker},
const SoundMaker MAKERS[] = {ORV_SOUNDS(ORV_SOUND_MAKER)};
#undef ORV_SOUND_MAKER

}  // namespace

Track soundFor(const std::string& file)
{
    for (const SoundMaker& maker : MAKERS) {
        if (file == maker.file) {
            return maker.make();
        }
    }
    throw std::runtime_error("no sound made for " + file);
}
