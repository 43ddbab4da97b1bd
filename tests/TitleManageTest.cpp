#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Input.h"
#include "PictureCheck.h"
#include "SheetRect.h"
#include "SpriteEntry.h"
#include "SpriteItem.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"
#include "TitleManage.h"

namespace {

// Updates from setUp before the first waiting update: one to start, 90 of
// intro, one to settle the pictures.
const int UPDATES_BEFORE_WAITING = 1 + 90 + 1;

class TitleManageTest : public ::testing::Test {
protected:
    TitleManageTest()
    {
        title.setRenderer(session.renderer);
        title.setUp();
    }

    void run(int updates)
    {
        for (int i = 0; i < updates; ++i) {
            title.tick(0);
        }
    }

    RendererSession session;
    TitleManage title;
};

// What one update left behind, for comparing whole runs.
struct Snapshot {
    int phase;
    int counter;
    bool answer;
    bool cue;
    float logoY;
    float pictureX;
    unsigned char captionVisible;
    unsigned char promptVisible;

    bool operator==(const Snapshot& o) const
    {
        return phase == o.phase && counter == o.counter && answer == o.answer && cue == o.cue &&
               logoY == o.logoY && pictureX == o.pictureX &&
               captionVisible == o.captionVisible && promptVisible == o.promptVisible;
    }
};

Snapshot tickAndSnap(TitleManage& title, unsigned int pressed)
{
    bool answer = title.tick(pressed);
    return Snapshot{title.phase, title.counter, answer, title.startCueRaised(),
                    title.items[1]->y, title.items[2]->x,
                    title.items[3]->visible, title.items[4]->visible};
}

// setUp's layout: x, y, the sheet picture, scale, centred, visible.
struct Placement {
    float x, y;
    int picture;
    float scale;
    int centred, visible;
};

const Placement SET_UP_LAYOUT[TITLE_ITEMS] = {
    {320, 240, SHEET_TITLE_BACKDROP, 5.5f, 1, 1},
    {16, -64, SHEET_TITLE_LOGO, 1, 0, 1},
    {640, 80, SHEET_TITLE_ILLUSTRATION, 1, 0, 1},
    {32, 80, SHEET_TITLE_SUBTITLE, 1, 0, 0},
    {64, 320, SHEET_TITLE_PROMPT, 1, 0, 0},
};

void expectSetUpLayout(const TitleManage& title)
{
    EXPECT_EQ(title.phase, TITLE_PHASE_START);
    EXPECT_EQ(title.counter, 0);
    for (int i = 0; i < TITLE_ITEMS; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const Placement& p = SET_UP_LAYOUT[i];
        const SpriteItem& item = *title.items[i];
        EXPECT_EQ(item.x, p.x);
        EXPECT_EQ(item.y, p.y);
        EXPECT_TRUE(showsPicture(item, p.picture));
        EXPECT_EQ(item.scale, p.scale);
        EXPECT_EQ(item.centred, p.centred);
        EXPECT_EQ(item.visible, p.visible);
        EXPECT_EQ(item.alpha, 1.0f);
        EXPECT_EQ(item.angle, 0.0f);
        EXPECT_EQ(item.alive, 1);
        EXPECT_EQ(item.textureSlot, TEXTURE_SPRITES);
    }
}

}  // namespace

TEST_F(TitleManageTest, SetUpLaysOutThePicturesAndRestoresThemAfterAGame)
{
    {
        SCOPED_TRACE("first set-up");
        expectSetUpLayout(title);
    }

    // A whole title run: intro, start accepted, confirmation over.
    run(UPDATES_BEFORE_WAITING + 10);
    title.tick(BUTTON_A);
    run(100);
    ASSERT_EQ(title.phase, TITLE_PHASE_DONE);
    ASSERT_EQ(title.items[1]->y, 16.0f);
    ASSERT_EQ(title.items[2]->x, 288.0f);
    ASSERT_EQ(title.items[3]->visible, 1);
    title.items[0]->x = 1.0f;  // anything a game might have disturbed

    title.setUp();
    SCOPED_TRACE("set-up after a game");
    expectSetUpLayout(title);
}

// Intro update n uses k = 91 - n. Mid-intro rows are values where single
// precision arithmetic would land on a neighbouring float.
TEST_F(TitleManageTest, IntroSlidesTheLogoDownAndThePictureLeft)
{
    struct Row {
        int introUpdate;
        float logoY;
        float pictureX;
    };
    const Row rows[] = {
        {1, -64.0f, 640.0f},
        {2, -63.1111107f, 636.088867f},
        {3, -62.2222214f, 632.177795f},
        {62, -9.77777767f, 401.422211f},
        {90, 15.1111107f, 291.911102f},
    };

    title.tick(0);  // the first update only starts the intro
    EXPECT_EQ(title.items[1]->y, -64.0f);
    EXPECT_EQ(title.items[2]->x, 640.0f);

    int done = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("intro update " + std::to_string(row.introUpdate));
        run(row.introUpdate - done - 1);
        EXPECT_TRUE(title.tick(0));
        done = row.introUpdate;
        EXPECT_EQ(title.items[1]->y, row.logoY);
        EXPECT_EQ(title.items[2]->x, row.pictureX);
        EXPECT_EQ(title.items[3]->visible, 0);
        EXPECT_EQ(title.items[4]->visible, 0);
    }

    // The next update settles both pictures and shows caption and prompt.
    EXPECT_TRUE(title.tick(0));
    EXPECT_EQ(title.items[1]->y, 16.0f);
    EXPECT_EQ(title.items[2]->x, 288.0f);
    EXPECT_EQ(title.items[3]->visible, 1);
    EXPECT_EQ(title.items[4]->visible, 1);
    EXPECT_EQ(title.phase, TITLE_PHASE_WAITING);
}

TEST_F(TitleManageTest, PressDuringTheIntroOnlySkipsIt)
{
    struct Row {
        int introUpdate;
        float logoY;  // where the press update still moves the logo
        unsigned int pressed;
    };
    const Row rows[] = {
        {1, -64.0f, BUTTON_A},
        {62, -9.77777767f, BUTTON_B},
        {90, 15.1111107f, BUTTON_A | BUTTON_B},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("press on intro update " + std::to_string(row.introUpdate));
        title.setUp();
        run(1 + row.introUpdate - 1);

        EXPECT_TRUE(title.tick(row.pressed));
        EXPECT_FALSE(title.startCueRaised());
        EXPECT_EQ(title.items[1]->y, row.logoY);
        EXPECT_EQ(title.items[3]->visible, 0);

        // The intro ends on the next update, as if it had run its course.
        EXPECT_TRUE(title.tick(0));
        EXPECT_EQ(title.phase, TITLE_PHASE_WAITING);
        EXPECT_EQ(title.counter, 0);
        EXPECT_EQ(title.items[1]->y, 16.0f);
        EXPECT_EQ(title.items[2]->x, 288.0f);
        EXPECT_EQ(title.items[3]->visible, 1);

        // Without a further press the title waits for good.
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(title.tick(0));
            ASSERT_FALSE(title.startCueRaised());
        }
        EXPECT_EQ(title.phase, TITLE_PHASE_WAITING);
    }
}

TEST_F(TitleManageTest, PromptBlinksEveryThirtyUpdatesWhileWaiting)
{
    struct Row {
        int first, last;  // waiting updates, counting from 1
        unsigned char visible;
    };
    const Row rows[] = {
        {1, 29, 1}, {30, 59, 0}, {60, 89, 1}, {90, 119, 0}, {120, 149, 1}, {150, 150, 0},
    };
    run(UPDATES_BEFORE_WAITING);
    ASSERT_EQ(title.items[4]->visible, 1);

    for (const Row& row : rows) {
        for (int w = row.first; w <= row.last; ++w) {
            SCOPED_TRACE("waiting update " + std::to_string(w));
            ASSERT_TRUE(title.tick(0));
            ASSERT_EQ(title.counter, w);
            ASSERT_EQ(title.items[4]->visible, row.visible);
            ASSERT_EQ(title.items[3]->visible, 1);
        }
    }
}

TEST_F(TitleManageTest, OnlyAOrBStartsTheGame)
{
    struct Row {
        unsigned int pressed;
        bool starts;
    };
    const Row rows[] = {
        {BUTTON_A, true},
        {BUTTON_B, true},
        {BUTTON_A | BUTTON_LEFT, true},
        {0, false},
        {BUTTON_START, false},
        {BUTTON_X | BUTTON_Y | BUTTON_L | BUTTON_R | BUTTON_SELECT, false},
        {BUTTON_UP | BUTTON_DOWN | BUTTON_LEFT | BUTTON_RIGHT | BUTTON_CLICK, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("pressed 0x" + std::to_string(row.pressed));
        title.setUp();
        run(UPDATES_BEFORE_WAITING + 4);

        EXPECT_TRUE(title.tick(row.pressed));
        EXPECT_EQ(title.startCueRaised(), row.starts);
        EXPECT_EQ(title.phase, row.starts ? TITLE_PHASE_CONFIRMING : TITLE_PHASE_WAITING);
    }
}

// The accepted press, at waiting updates where the prompt is shown and where
// it is hidden: the cue is up for that update alone, the prompt goes dark,
// then 91 confirming updates blink it every 3, and the 91st ends the title.
TEST_F(TitleManageTest, AcceptedPressConfirmsForNinetyOneUpdates)
{
    std::string blink =
        "11 000111 000111 000111 000111 000111 000111 000111 "
        "000111 000111 000111 000111 000111 000111 000111 00011";
    blink.erase(std::remove(blink.begin(), blink.end(), ' '), blink.end());
    ASSERT_EQ(blink.size(), 91u);

    for (int pressAt : {1, 45, 200}) {
        SCOPED_TRACE("press on waiting update " + std::to_string(pressAt));
        title.setUp();
        run(UPDATES_BEFORE_WAITING + pressAt - 1);

        EXPECT_TRUE(title.tick(BUTTON_A));
        EXPECT_TRUE(title.startCueRaised());
        EXPECT_EQ(title.counter, 91);
        EXPECT_EQ(title.items[4]->visible, 0);

        for (int c = 1; c <= 91; ++c) {
            SCOPED_TRACE("confirming update " + std::to_string(c));
            bool answer = title.tick(0);
            ASSERT_EQ(answer, c < 91);
            ASSERT_FALSE(title.startCueRaised());
            ASSERT_EQ(title.items[4]->visible, blink[c - 1] == '1' ? 1 : 0);
        }
        EXPECT_EQ(title.phase, TITLE_PHASE_DONE);
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(title.tick(0));
        }
    }
}

// A press outside the intro and the waiting phase leaves every update of the
// run exactly as it was without it.
TEST_F(TitleManageTest, PressesOutsideIntroAndWaitingAreIgnored)
{
    const int accept = UPDATES_BEFORE_WAITING + 10;  // the update that accepts start
    const int total = accept + 91 + 5;

    auto record = [&](int extraPressAt) {
        title.setUp();
        std::vector<Snapshot> trace;
        for (int u = 1; u <= total; ++u) {
            unsigned int pressed = (u == accept || u == extraPressAt) ? BUTTON_B : 0;
            trace.push_back(tickAndSnap(title, pressed));
        }
        return trace;
    };
    const std::vector<Snapshot> plain = record(-1);
    ASSERT_EQ(plain[accept - 1].phase, TITLE_PHASE_CONFIRMING);
    ASSERT_TRUE(plain[accept - 1].cue);
    ASSERT_FALSE(plain[accept + 91 - 1].answer);
    ASSERT_TRUE(plain[accept + 90 - 1].answer);

    struct Row {
        const char* name;
        int update;
        int phaseBefore;
    };
    const Row rows[] = {
        {"start", 1, TITLE_PHASE_START},
        {"intro end", UPDATES_BEFORE_WAITING, TITLE_PHASE_INTRO_END},
        {"first confirming", accept + 1, TITLE_PHASE_CONFIRMING},
        {"mid confirming", accept + 50, TITLE_PHASE_CONFIRMING},
        {"last confirming", accept + 91, TITLE_PHASE_CONFIRMING},
        {"done", accept + 93, TITLE_PHASE_DONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int phaseBefore = row.update == 1 ? TITLE_PHASE_START : plain[row.update - 2].phase;
        ASSERT_EQ(phaseBefore, row.phaseBefore);
        const std::vector<Snapshot> pressed = record(row.update);
        for (int u = 0; u < total; ++u) {
            ASSERT_TRUE(pressed[u] == plain[u]) << "differs on update " << u + 1;
        }
    }
}

// Every title update draws the backdrop first: 64 x 64 at 5.5 times, centred
// on the 320 x 240 screen; hidden pictures claim no record.
TEST_F(TitleManageTest, DrawsTheBackdropCentredEveryUpdate)
{
    SpriteRenderer* renderer = session.renderer;
    int update = 0;
    auto drawUpdate = [&](unsigned int pressed) {
        ++update;
        resetEntries(renderer);
        bool answer = title.tick(pressed);
        title.draw();

        SCOPED_TRACE("update " + std::to_string(update));
        int shown = 3 + title.items[3]->visible + title.items[4]->visible;
        EXPECT_EQ(renderer->claimCount, shown);
        const SpriteEntry& backdrop = *renderer->entries[0];
        EXPECT_EQ(backdrop.inUse, 1);
        EXPECT_EQ(backdrop.x, 160 - 32);
        EXPECT_EQ(backdrop.y, 120 - 32);
        EXPECT_TRUE(showsPicture(backdrop, SHEET_TITLE_BACKDROP));
        EXPECT_EQ(backdrop.scaleX, 5.5f);
        EXPECT_EQ(backdrop.scaleY, 5.5f);
        EXPECT_EQ(backdrop.alpha, 255);
        return answer;
    };

    // During the intro only backdrop, logo and picture are drawn.
    drawUpdate(0);
    drawUpdate(0);
    EXPECT_EQ(renderer->claimCount, 3);
    EXPECT_EQ(renderer->entries[1]->y, -32);  // logo still above the screen
    EXPECT_EQ(renderer->entries[2]->x, 320);  // picture just off the right edge

    while (title.phase != TITLE_PHASE_WAITING) {
        drawUpdate(0);
    }
    // Waiting: all five, in index order, at their resting places.
    const int expected[5][2] = {{128, 88}, {8, 8}, {144, 40}, {16, 40}, {32, 160}};
    ASSERT_EQ(renderer->claimCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(renderer->entries[i]->x, expected[i][0]) << "record " << i;
        EXPECT_EQ(renderer->entries[i]->y, expected[i][1]) << "record " << i;
    }

    for (int i = 0; i < 40; ++i) {
        drawUpdate(0);
    }
    drawUpdate(BUTTON_A);
    EXPECT_EQ(renderer->claimCount, 4);  // prompt dark on the accepting update
    while (drawUpdate(0)) {
    }
    EXPECT_EQ(title.phase, TITLE_PHASE_DONE);
}
