#ifndef ORVANDELLE_TITLE_MANAGE_H
#define ORVANDELLE_TITLE_MANAGE_H

class SpriteItem;
struct SpriteRenderer;

const int TITLE_ITEMS = 5;

// Title animation phases.
const int TITLE_PHASE_START = 0;
const int TITLE_PHASE_INTRO = 1;
const int TITLE_PHASE_INTRO_END = 2;
const int TITLE_PHASE_WAITING = 3;
const int TITLE_PHASE_CONFIRMING = 4;
const int TITLE_PHASE_DONE = 5;

// Updates the two sliding pictures take to reach their places.
const int TITLE_INTRO_TICKS = 90;
// Half-period of the prompt's blink while waiting for start, in updates.
const int TITLE_SLOW_BLINK = 30;
// Start confirmation: the accepting update sets the count to this and then
// adds one like every waiting update, so the prompt blinks fast for 91
// updates before the game begins.
const int TITLE_CONFIRM_COUNT = 90;
// Half-period of the prompt's blink while confirming, in updates.
const int TITLE_FAST_BLINK = 3;

// The title screen: a backdrop, a logo that drops in, a picture that slides
// in from the right, a caption and a blinking prompt that waits for A or B.
class TitleManage {
public:
    SpriteItem* items[TITLE_ITEMS];  // owned; drawn in index order
    int phase;
    int counter;                     // countdown or count-up of the phase
    unsigned char startCue;          // 1 only on the update that accepted start

    TitleManage();
    virtual ~TitleManage();

    void setRenderer(SpriteRenderer* renderer);
    // Puts every picture back in its starting place and restarts the intro.
    void setUp();
    // One update with pad 0's newly-pressed buttons; false once the game is
    // to start.
    bool tick(unsigned int pressed);
    bool startCueRaised() const;
    // Always true.
    bool draw();

private:
    TitleManage(const TitleManage&);
    TitleManage& operator=(const TitleManage&);
};

#endif
