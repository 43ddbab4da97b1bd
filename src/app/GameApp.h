#ifndef ORVANDELLE_GAME_APP_H
#define ORVANDELLE_GAME_APP_H

struct SpriteRenderer;
class BasicSystem;
class GameDirector;

// VOL+ and VOL- move the volume by this much within the sound bank's range
// (SoundBank.h).
const int VOLUME_STEP = 16;

// The game host: owns the facade and the director, handles the volume
// buttons and starts every update with an empty table of draw records.
struct GameApp {
    int volume;
    BasicSystem* facade;
    GameDirector* director;

    // Null, having built nothing, when the host cannot be allocated.
    static GameApp* create(SpriteRenderer* renderer);
    // One logic update; a null host answers false.
    static bool tick(GameApp* app);
    static void destroy(GameApp* app);
};

#endif
