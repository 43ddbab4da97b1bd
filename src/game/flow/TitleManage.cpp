#include "TitleManage.h"

#include "PadButtons.h"
#include "SheetRect.h"
#include "SpriteItem.h"

namespace {

// Where setUp puts each picture (a SheetPicture), in logical units.
struct TitlePlacement {
    float x, y;
    int picture;
    float scale;
    unsigned char centred;
    unsigned char visible;
};

const TitlePlacement PLACEMENTS[TITLE_ITEMS] = {
    // Backdrop: 64 x 64 blown up to 352 x 352 pixels, more than the screen.
    { 320.0f, 240.0f, SHEET_TITLE_BACKDROP, 5.5f, 1, 1 },
    // Logo, above the screen until the intro drops it to y 16.
    { 16.0f, -64.0f, SHEET_TITLE_LOGO, 1.0f, 0, 1 },
    // Picture, beyond the right edge until the intro slides it to x 288.
    { 640.0f, 80.0f, SHEET_TITLE_ILLUSTRATION, 1.0f, 0, 1 },
    // Caption and prompt, shown once the intro is over.
    { 32.0f, 80.0f, SHEET_TITLE_SUBTITLE, 1.0f, 0, 0 },
    { 64.0f, 320.0f, SHEET_TITLE_PROMPT, 1.0f, 0, 0 },
};

const int LOGO = 1;
const int PICTURE = 2;
const int CAPTION = 3;
const int PROMPT = 4;

// Where the logo and the picture come to rest, logical units.
const float LOGO_REST_Y = 16.0f;
const float PICTURE_REST_X = 288.0f;
// How far each travels over the intro, logical units.
const double LOGO_DROP = 80.0;
const double PICTURE_SLIDE = 352.0;

bool startPressed(unsigned int pressed)
{
    return (pressed & FIRE_BUTTONS) != 0;
}

unsigned char evenHalf(int count, int halfPeriod)
{
    return (count / halfPeriod) % 2 == 0 ? 1 : 0;
}

}  // namespace

TitleManage::TitleManage() : phase(TITLE_PHASE_START), counter(0), startCue(0)
{
    for (int i = 0; i < TITLE_ITEMS; ++i) {
        items[i] = new SpriteItem();
    }
}

TitleManage::~TitleManage()
{
    for (int i = 0; i < TITLE_ITEMS; ++i) {
        delete items[i];
    }
}

void TitleManage::setRenderer(SpriteRenderer* renderer)
{
    for (int i = 0; i < TITLE_ITEMS; ++i) {
        items[i]->setRenderer(renderer);
    }
}

void TitleManage::setUp()
{
    for (int i = 0; i < TITLE_ITEMS; ++i) {
        const TitlePlacement& place = PLACEMENTS[i];
        SpriteItem* item = items[i];
        item->x = place.x;
        item->y = place.y;
        item->setPicture(place.picture);
        item->scale = place.scale;
        item->centred = place.centred;
        item->visible = place.visible;
        item->alpha = 1.0f;
        item->angle = 0.0f;
        item->alive = 1;
        item->textureSlot = TEXTURE_SPRITES;
    }
    phase = TITLE_PHASE_START;
    counter = 0;
}

bool TitleManage::tick(unsigned int pressed)
{
    startCue = 0;
    switch (phase) {
    case TITLE_PHASE_START:
        counter = TITLE_INTRO_TICKS;
        phase = TITLE_PHASE_INTRO;
        return true;

    case TITLE_PHASE_INTRO: {
        // A press cuts the intro short from the next update on.
        if (startPressed(pressed)) {
            phase = TITLE_PHASE_INTRO_END;
        }
        // Worked in double from the count as a float, stored as floats, so
        // every build lands on the same positions.
        const double k = static_cast<float>(counter);
        const double intro = TITLE_INTRO_TICKS;
        items[LOGO]->y = static_cast<float>(LOGO_REST_Y - k * LOGO_DROP / intro);
        items[PICTURE]->x = static_cast<float>(k * PICTURE_SLIDE / intro + PICTURE_REST_X);
        --counter;
        if (counter == 0) {
            phase = TITLE_PHASE_INTRO_END;
        }
        return true;
    }

    case TITLE_PHASE_INTRO_END:
        items[CAPTION]->visible = 1;
        items[PROMPT]->visible = 1;
        items[LOGO]->y = LOGO_REST_Y;
        items[PICTURE]->x = PICTURE_REST_X;
        counter = 0;
        phase = TITLE_PHASE_WAITING;
        return true;

    case TITLE_PHASE_WAITING:
        if (startPressed(pressed)) {
            startCue = 1;
            counter = TITLE_CONFIRM_COUNT;
            phase = TITLE_PHASE_CONFIRMING;
        }
        ++counter;
        items[PROMPT]->visible = evenHalf(counter, TITLE_SLOW_BLINK);
        return true;

    case TITLE_PHASE_CONFIRMING:
        items[PROMPT]->visible = evenHalf(counter, TITLE_FAST_BLINK);
        --counter;
        if (counter == 0) {
            phase = TITLE_PHASE_DONE;
            return false;
        }
        return true;

    case TITLE_PHASE_DONE:
        return false;

    default:
        return true;
    }
}

bool TitleManage::startCueRaised() const
{
    return startCue != 0;
}

bool TitleManage::draw()
{
    for (int i = 0; i < TITLE_ITEMS; ++i) {
        items[i]->draw();
    }
    return true;
}
