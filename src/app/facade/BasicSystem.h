#ifndef ORVANDELLE_BASIC_SYSTEM_H
#define ORVANDELLE_BASIC_SYSTEM_H

struct SpriteRenderer;

// The pictures, read from the working directory.
const char* const SPRITE_SHEET_FILE = "texture1.png";
const char* const BACKGROUND_FILE = "background.png";

// Sound requests as the game makes them, for an observer such as the replay
// tool: 'e' an effect, 'm' music, 's' stopping the music (number 0).
typedef void (*CueListener)(void* context, char kind, int number);

// The one door from game logic to the platform: textures, pad 0's buttons,
// sound effects and music.
class BasicSystem {
public:
    SpriteRenderer* renderer;  // not owned
    CueListener cueListener;   // optional; sees every request, played or not
    void* cueContext;

    BasicSystem();
    virtual ~BasicSystem();

    void loadTextures();
    void beginUpdate();
    unsigned int held() const;
    unsigned int pressed() const;
    void playEffect(int number);
    void playMusic(int number);
    void stopMusic();

private:
    void tell(char kind, int number);
    // One line on standard error when `file` did not load into `slot`.
    void reportMissing(int slot, const char* file) const;
    BasicSystem(const BasicSystem&);
    BasicSystem& operator=(const BasicSystem&);
};

#endif
