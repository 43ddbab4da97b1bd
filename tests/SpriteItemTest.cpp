// Drawing an object into a record, and the hit and graze circles.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "SdlFixtures.h"
#include "ShootingObject.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

// Runs draw() against a live renderer and looks at the result from two sides: the fields written
// into the claimed record, and the pixels after present(). SetUp puts the picture in slot 0 and
// makes the item visible. The tests never set textureSlot to 0, so they rely on a fresh item
// drawing from that slot.
class SpriteItemDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet = makePicture({"AB", "CD"}, true);
        session.renderer->textures->slots[0] = sheet;  // the bank frees it
        item.setRenderer(session.renderer);
        item.visible = 1;
        // sdl12-compat hands out the screen without clearing it.
        SDL_FillRect(session.renderer->screen, nullptr, 0);
    }

    // Records keep the values of their previous use: dirty the first one so
    // that every field the draw leaves alone shows.
    void dirtyFirstRecord()
    {
        // Claiming right after a reset yields entries[0], the record the next draw will get.
        SpriteEntry* e = claimEntry(session.renderer);
        e->inUse = 7;
        e->x = e->y = e->width = e->height = e->srcX = e->srcY = -99;
        e->scaleX = e->scaleY = e->angle = -99.0f;
        e->alpha = 3;
        // A non-null pointer that is no surface. It serves only to be told apart from the sheet
        // and must be overwritten before anything presents this record.
        e->texture = reinterpret_cast<SDL_Surface*>(&item);
        // Rewinds claimCount to 0 so that draw() claims this same record again; without it the
        // draw would take entries[1] and the stale values would go unnoticed.
        resetEntries(session.renderer);
    }

    // Declared before the item so that it is destroyed after it: the item holds this session's
    // renderer pointer.
    RendererSession session;
    SDL_Surface* sheet = nullptr;
    SpriteItem item;
};

TEST_F(SpriteItemDraw, FillsEveryFieldOfTheNextRecord)
{
    // Inputs first, then what the record must hold. Positions go in at twice the screen's scale,
    // alpha as a fraction of 1 and angle in 65536ths of a turn; the record has whole pixels, 0 to
    // 255 and degrees.
    struct Case {
        float x, y;
        int width, height;
        unsigned char centred;
        float alpha, angle;
        int recordX, recordY;
        unsigned char recordAlpha;
        float recordAngle;
    };
    // Halves are cut toward zero, not rounded down: -3.9 gives -1.95 and so -1. Centring takes off
    // half the size in pixels: 100 / 2 - 16 / 2 = 42 and 60 / 2 - 24 / 2 = 18. Alpha is cut as
    // well: 0.5 * 255 = 127.5 gives 127. For the angle, 16384 * 360 / 65536 = 90.
    const Case cases[] = {
        {3.0f, -3.0f, 16, 24, 0, 1.0f, 0.0f, 1, -1, 255, 0.0f},
        {3.9f, 3.9f, 16, 24, 0, 1.0f, 0.0f, 1, 1, 255, 0.0f},
        {-3.9f, -1.0f, 16, 24, 0, 1.0f, 0.0f, -1, 0, 255, 0.0f},
        {100.0f, 60.0f, 16, 24, 1, 1.0f, 0.0f, 42, 18, 255, 0.0f},
        // A width of 9 moves the record 4 pixels left; any centred value
        // but 1 means the top-left corner.
        {100.0f, 60.0f, 9, 7, 1, 1.0f, 0.0f, 46, 27, 255, 0.0f},
        {100.0f, 60.0f, 9, 7, 2, 1.0f, 0.0f, 50, 30, 255, 0.0f},
        {0.0f, 0.0f, 2, 2, 0, 0.5f, 0.0f, 0, 0, 127, 0.0f},
        {0.0f, 0.0f, 2, 2, 0, 0.25f, 0.0f, 0, 0, 63, 0.0f},
        {0.0f, 0.0f, 2, 2, 0, 0.999f, 0.0f, 0, 0, 254, 0.0f},
        {0.0f, 0.0f, 2, 2, 0, 0.0f, 0.0f, 0, 0, 0, 0.0f},
        {0.0f, 0.0f, 2, 2, 0, 1.0f, 16384.0f, 0, 0, 255, 90.0f},
        {0.0f, 0.0f, 2, 2, 0, 1.0f, 32768.0f, 0, 0, 255, 180.0f},
        // Not wrapped: a turn and a quarter is 450 degrees.
        {0.0f, 0.0f, 2, 2, 0, 1.0f, 65535.0f, 0, 0, 255, 359.9945068359375f},
        {0.0f, 0.0f, 2, 2, 0, 1.0f, 81920.0f, 0, 0, 255, 450.0f},
        {0.0f, 0.0f, 2, 2, 0, 1.0f, -16384.0f, 0, 0, 255, -90.0f},
    };
    for (const Case& c : cases) {
        dirtyFirstRecord();
        item.x = c.x;
        item.y = c.y;
        item.width = c.width;
        item.height = c.height;
        item.centred = c.centred;
        item.alpha = c.alpha;
        item.angle = c.angle;
        // One scale must reach both scaleX and scaleY, while the unequal source offsets below
        // would reveal a swap of srcX and srcY.
        item.scale = 1.5f;
        item.srcX = 5;
        item.srcY = 6;
        item.draw();
        // Each pass starts from a count of 0, so exactly one claim also proves that entries[0] is
        // the record just drawn.
        ASSERT_EQ(session.renderer->claimCount, 1);
        const SpriteEntry* e = session.renderer->entries[0];
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y << " centred " << int(c.centred)
                                        << " alpha " << c.alpha << " angle " << c.angle);
        EXPECT_EQ(e->inUse, 1);
        EXPECT_EQ(e->texture, sheet);
        EXPECT_EQ(e->x, c.recordX);
        EXPECT_EQ(e->y, c.recordY);
        EXPECT_EQ(e->width, c.width);
        EXPECT_EQ(e->height, c.height);
        EXPECT_EQ(e->srcX, 5);
        EXPECT_EQ(e->srcY, 6);
        EXPECT_EQ(e->alpha, c.recordAlpha);
        EXPECT_EQ(e->scaleX, 1.5f);
        EXPECT_EQ(e->scaleY, 1.5f);
        EXPECT_EQ(e->angle, c.recordAngle);
    }
}

TEST_F(SpriteItemDraw, OnlyVisibleOneClaimsARecord)
{
    // Visibility is a comparison with 1, not a test for non-zero. No reset is needed between
    // values because none of them may claim.
    for (unsigned char v : {0, 2, 255}) {
        item.visible = v;
        item.draw();
        EXPECT_EQ(session.renderer->claimCount, 0) << "visible " << int(v);
    }
    // An empty texture slot still claims its record, which then draws nothing.
    item.visible = 1;
    // SetUp filled slot 0 only, so this one is in range but empty.
    item.textureSlot = 5;
    item.draw();
    ASSERT_EQ(session.renderer->claimCount, 1);
    EXPECT_EQ(session.renderer->entries[0]->texture, nullptr);
    EXPECT_EQ(session.renderer->entries[0]->inUse, 1);
    // Past the end of the slot table: the lookup must give null rather than read beyond it.
    // Nothing was reset since the previous draw, so this claim lands in entries[1].
    item.textureSlot = 99;
    item.draw();
    EXPECT_EQ(session.renderer->claimCount, 2);
    EXPECT_EQ(session.renderer->entries[1]->texture, nullptr);
}

TEST_F(SpriteItemDraw, DrawnObjectAppearsOnTheScreen)
{
    item.x = 21.0f;  // pixel 10
    item.y = 9.0f;   // pixel 4
    item.width = 2;
    item.height = 2;
    item.draw();
    present(session.renderer);
    // The 4 x 4 window starts one pixel up and left of the sprite at (10, 4), so the ring of dots
    // also catches a draw that is shifted or too large.
    EXPECT_EQ(lastShownFrame().letters(9, 3, 4, 4), (std::vector<std::string>{
        "....",
        ".AB.",
        ".CD.",
        "....",
    }));
}

// Two circles, the second offset from the first by (dx, dy), and whether they should meet.
// Touching counts: at (4, 3) the distance is 5, equal to the radii 1 + 4, while at (4, 3.1) the
// squared distance 25.61 exceeds 25. An enabled flag counts when it is anything but 0, unlike the
// visible flag.
struct CircleCase {
    const char* name;
    unsigned char enabledA, enabledB;
    float radiusA, radiusB;
    float dx, dy;
    bool meet;
};

// The same table serves both tests: hitTest reads the hit fields, grazeTest
// the graze fields, and each must ignore the other's.
const CircleCase CIRCLE_CASES[] = {
    {"first disabled, same place", 0, 1, 5.0f, 5.0f, 0.0f, 0.0f, false},
    {"second disabled, same place", 1, 0, 5.0f, 5.0f, 0.0f, 0.0f, false},
    {"both enabled flags at 2", 2, 2, 1.0f, 1.0f, 0.0f, 0.0f, true},
    {"radii 0 and 0, same place", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f, true},
    {"radii 0 and 0, a hair apart", 1, 1, 0.0f, 0.0f, 0.001f, 0.0f, false},
    {"touching along x", 1, 1, 1.0f, 4.0f, 5.0f, 0.0f, true},
    {"touching along -y", 1, 1, 1.0f, 4.0f, 0.0f, -5.0f, true},
    {"touching at 4, 3", 1, 1, 1.0f, 4.0f, 4.0f, 3.0f, true},
    {"just apart at 4, 3.1", 1, 1, 1.0f, 4.0f, 4.0f, 3.1f, false},
    {"outside the box at 5.01", 1, 1, 1.0f, 4.0f, 5.01f, 0.0f, false},
    {"inside the box, outside the circle", 1, 1, 1.0f, 4.0f, 4.0f, 4.0f, false},
    {"diagonal 12 units, sum 15", 1, 1, 4.0f, 11.0f, 8.49f, 8.49f, true},
    {"diagonal 12 units, sum 5", 1, 1, 1.0f, 4.0f, 8.49f, 8.49f, false},
};

class CircleTest : public ::testing::Test {
protected:
    // a at (100, 200); b moved by (dx, dy) from it.
    void place(const CircleCase& c)
    {
        a.x = 100.0f;
        a.y = 200.0f;
        // The smallest offset in the table, 0.001, still survives being added to 100 in a float,
        // so the "hair apart" case does not collapse into the same place.
        b.x = 100.0f + c.dx;
        b.y = 200.0f + c.dy;
    }

    ShootingObject a;
    ShootingObject b;
};

TEST_F(CircleTest, HitTestUsesOnlyTheHitCircles)
{
    for (const CircleCase& c : CIRCLE_CASES) {
        place(c);
        a.hitEnabled = c.enabledA;
        b.hitEnabled = c.enabledB;
        a.setHitRadius(c.radiusA);
        b.setHitRadius(c.radiusB);
        // The graze circles are huge and on, the hit test must not care.
        a.grazeEnabled = b.grazeEnabled = 1;
        a.grazeRadius = b.grazeRadius = 1000.0f;
        EXPECT_EQ(a.hitTest(b), c.meet) << c.name;
        // The answer may not depend on which object asks, so a single disabled flag must block the
        // test from either side.
        EXPECT_EQ(b.hitTest(a), c.meet) << c.name << " (other way round)";
    }
}

TEST_F(CircleTest, GrazeTestUsesOnlyTheGrazeCircles)
{
    for (const CircleCase& c : CIRCLE_CASES) {
        place(c);
        a.grazeEnabled = c.enabledA;
        b.grazeEnabled = c.enabledB;
        a.setGrazeRadius(c.radiusA);
        b.setGrazeRadius(c.radiusB);
        // The reverse of the hit test's setup: hit circles off and of no size, so a graze test
        // that consulted them would miss the cases that should meet.
        a.hitEnabled = b.hitEnabled = 0;
        a.hitRadius = b.hitRadius = 0.0f;
        EXPECT_EQ(a.grazeTest(b), c.meet) << c.name;
        EXPECT_EQ(b.grazeTest(a), c.meet) << c.name << " (other way round)";
    }
}

TEST_F(CircleTest, BulletNearTheShipGrazesWithoutHitting)
{
    // The ship's circles are 1 and 4, an ordinary bullet's 4 and 11.
    a.hitEnabled = b.hitEnabled = 1;
    a.grazeEnabled = b.grazeEnabled = 1;
    a.setHitRadius(1.0f);
    a.setGrazeRadius(4.0f);
    b.setHitRadius(4.0f);
    b.setGrazeRadius(11.0f);
    // 8.49 along both axes is a distance of about 12: beyond the hit radii 4 + 1 = 5, within the
    // graze radii 11 + 4 = 15.
    b.x = a.x + 8.49f;
    b.y = a.y + 8.49f;
    EXPECT_FALSE(b.hitTest(a));
    EXPECT_TRUE(b.grazeTest(a));
    EXPECT_EQ(b.contactWith(a), CONTACT_GRAZE);
}

TEST_F(CircleTest, ContactAnswersAsHitThenGrazeTest)
{
    // Random circles, flags and places around the touching distances.
    std::srand(31);
    // Steps of 0.01 from -20 to 20: a remainder of 0 gives -20, 4000 gives 20.
    auto unit = [] { return static_cast<float>(std::rand() % 4001) / 100.0f - 20.0f; };
    for (int n = 0; n < 20000; ++n) {
        // Takes 0, 1 and 2, so that enabled values other than 1 are covered too; the second
        // object's flags are 0 or 1, and on about three times in four.
        a.hitEnabled = static_cast<unsigned char>(std::rand() % 3);
        b.hitEnabled = static_cast<unsigned char>(std::rand() % 4 != 0);
        a.grazeEnabled = static_cast<unsigned char>(std::rand() % 3);
        b.grazeEnabled = static_cast<unsigned char>(std::rand() % 4 != 0);
        a.setHitRadius(std::fabs(unit()) / 2.0f);
        b.setHitRadius(std::fabs(unit()) / 2.0f);
        // Adding to the hit radius keeps each graze circle at least as large as the hit circle it
        // surrounds.
        a.setGrazeRadius(a.hitRadius + std::fabs(unit()));
        b.setGrazeRadius(b.hitRadius + std::fabs(unit()));
        a.x = 100.0f + unit();
        a.y = 200.0f + unit();
        // The hit test is asked first, so a pair that passes both tests counts as a hit;
        // contactWith() must keep that precedence.
        const int expected = a.hitTest(b) ? CONTACT_HIT : a.grazeTest(b) ? CONTACT_GRAZE : CONTACT_NONE;
        ASSERT_EQ(a.contactWith(b), expected) << "case " << n;
    }
}

}  // namespace
