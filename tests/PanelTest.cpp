/*
 * Checks the score panel by reading its items back as text. Values go in through the setters and
 * reach the items on update, so the tests call update before they look. The helpers turn digit
 * pictures into a string and check each place on the way, so one comparison covers value, order
 * and position. The last test follows the same items through draw into the renderer's entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "PanelManage.h"
#include "PictureCheck.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

// Reads the glyphs of the visible items first..first+count-1 in the given
// order, checking each is a digit glyph on row y.
std::string glyphs(const PanelManage& panel, const int* order, int count, float y)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const SpriteItem& item = panel.items[order[i]];
        // Hidden items add nothing to the text, so a missing digit shows up as a shorter string.
        if (item.visible != 1) {
            continue;
        }
        EXPECT_EQ(item.centred, 0);
        EXPECT_EQ(item.y, y);
        int digit = 0;
        // The search ends at 10 when no digit picture matches; the text then gets a '?' and the
        // check below names the item.
        while (digit < 10 && !showsPicture(item, SHEET_DIGIT_0 + digit)) {
            ++digit;
        }
        EXPECT_LT(digit, 10) << "item " << order[i] << " shows no digit";
        text += static_cast<char>(digit < 10 ? '0' + digit : '?');
    }
    return text;
}

// The eight fixed places, read left to right: the units digit lives in the
// first item, at the rightmost place.
std::string fixedWidth(const PanelManage& panel, int first, float y)
{
    int order[8];
    for (int i = 0; i < 8; ++i) {
        // Items run from right to left, so the order is reversed: with first 2, order[0] is item 9
        // at x 480 and order[7] is item 2 at x 592.
        order[i] = first + 7 - i;
        EXPECT_EQ(panel.items[first + i].x, 480.0f + 16.0f * static_cast<float>(7 - i));
    }
    return glyphs(panel, order, 8, y);
}

// Left-aligned numbers fill their items from the first, at x 480, 496, ...
std::string leftAligned(const PanelManage& panel, int first, float y)
{
    int order[6];
    for (int i = 0; i < 6; ++i) {
        order[i] = first + i;
        // Only shown digits have their place checked; a hidden item may lie anywhere.
        if (panel.items[first + i].visible == 1) {
            EXPECT_EQ(panel.items[first + i].x, 480.0f + 16.0f * static_cast<float>(i));
        }
    }
    return glyphs(panel, order, 6, y);
}

}  // namespace

TEST(Panel, ScoresShowEightDigitsWithLeadingZeros)
{
    struct Case {
        int value;
        const char* shown;
    };
    // A value of more than eight digits keeps its last eight: 123456789 loses the leading 1, and
    // 900001234 shows its inner zeros as leading ones.
    const Case cases[] = {
        { 0, "00000000" },
        { 1230, "00001230" },
        { 12345678, "12345678" },
        { 123456789, "23456789" },
        { 900001234, "00001234" },
    };
    for (const Case& c : cases) {
        PanelManage panel;
        panel.setScore(c.value);
        panel.setHighScore(c.value);
        panel.update();
        // The score's digits start at item 2 and the high score's at item 11, so the same value
        // must come out right on both rows.
        EXPECT_EQ(fixedWidth(panel, 2, 82.0f), c.shown) << c.value;
        EXPECT_EQ(fixedWidth(panel, 11, 142.0f), c.shown) << c.value;
    }
}

TEST(Panel, UnitsDigitOfTheScoreSitsAtTheRightmostPlace)
{
    PanelManage panel;
    panel.setScore(1230);
    panel.update();
    EXPECT_EQ(panel.items[2].x, 592.0f);
    EXPECT_TRUE(showsPicture(panel.items[2], SHEET_DIGIT_0));
    EXPECT_TRUE(showsPicture(panel.items[3], SHEET_DIGIT_3));
}

TEST(Panel, GrazeCountAndLevelAreLeftAlignedWithoutLeadingZeros)
{
    struct Case {
        int value;
        const char* shown;
    };
    // The last six digits are taken first and leading zeros dropped after that: 1000005 leaves
    // 000005 and shows "5". One digit always stays, so 3000000 shows "0".
    const Case cases[] = {
        { 0, "0" },
        { 7, "7" },
        { 1234, "1234" },
        { 100, "100" },
        { 999999, "999999" },
        { 7654321, "654321" },
        { 1000005, "5" },
        { 3000000, "0" },
    };
    for (const Case& c : cases) {
        PanelManage panel;
        panel.setGrazeCount(c.value);
        panel.setLevel(c.value);
        panel.update();
        EXPECT_EQ(leftAligned(panel, 21, 202.0f), c.shown) << c.value;
        EXPECT_EQ(leftAligned(panel, 31, 262.0f), c.shown) << c.value;
        // Items after the last shown digit stay invisible.
        const int length = static_cast<int>(std::string(c.shown).size());
        // The text alone would not tell which items are hidden, so the rest of the six are checked
        // by index.
        for (int i = length; i < 6; ++i) {
            EXPECT_EQ(panel.items[21 + i].visible, 0) << c.value << " item " << 21 + i;
            EXPECT_EQ(panel.items[31 + i].visible, 0) << c.value << " item " << 31 + i;
        }
    }
}

TEST(Panel, AShorterNumberHidesTheDigitsOfTheLongerOneBefore)
{
    PanelManage panel;
    panel.setGrazeCount(123456);
    panel.update();
    panel.setGrazeCount(8);
    panel.update();
    EXPECT_EQ(leftAligned(panel, 21, 202.0f), "8");
    // The 8 takes item 21; the five items the longer number used after it must be switched off, or
    // the old digits would still stand beside it.
    for (int item = 22; item <= 26; ++item) {
        EXPECT_EQ(panel.items[item].visible, 0) << item;
        EXPECT_EQ(panel.items[item].alive, 0) << item;
    }
}

TEST(Panel, GameOverPictureFollowsTheFlagOnTheNextUpdate)
{
    PanelManage panel;
    panel.setGameOver(1);
    panel.update();
    const SpriteItem& picture = panel.items[38];
    EXPECT_EQ(picture.visible, 1);
    EXPECT_TRUE(showsPicture(picture, SHEET_GAME_OVER));
    EXPECT_EQ(picture.x, 224.0f);
    EXPECT_EQ(picture.y, 240.0f);

    panel.setGameOver(0);
    // The setter alone changes nothing on the panel; the picture goes away only with the next
    // update.
    EXPECT_EQ(picture.visible, 1);
    panel.update();
    EXPECT_EQ(picture.visible, 0);
}

TEST(Panel, DrawPaintsTheBackdropFirstThenLabelsAndDigitsInItemOrder)
{
    RendererSession session;
    PanelManage panel;
    panel.setRenderer(session.renderer);
    panel.draw();
    // Before the first update a draw claims no entries, not even one for the backdrop.
    EXPECT_EQ(session.renderer->claimCount, 0);

    panel.setScore(5);
    panel.setHighScore(6);
    panel.setGrazeCount(12);
    panel.setLevel(3);
    panel.setGameOver(1);
    panel.update();
    panel.draw();

    // Backdrop, score label, 8 digits, high-score label, 8 digits, graze
    // label, 2 digits, level label, 1 digit, game over.
    ASSERT_EQ(session.renderer->claimCount, 1 + 1 + 8 + 1 + 8 + 1 + 2 + 1 + 1 + 1);
    SpriteEntry* const* e = session.renderer->entries;
    EXPECT_EQ(e[0]->x, 224);
    EXPECT_EQ(e[0]->y, 0);
    EXPECT_TRUE(showsPicture(*e[0], SHEET_PANEL));
    EXPECT_EQ(e[1]->x, 240);
    EXPECT_EQ(e[1]->y, 32);
    EXPECT_TRUE(showsPicture(*e[1], SHEET_LABEL_SCORE));
    // Entries hold half the item's coordinates: x 592 becomes 296 and y 82 becomes 41. The units
    // digit comes first because its item does.
    EXPECT_EQ(e[2]->x, 240 + 7 * 8);  // units digit of the score
    EXPECT_EQ(e[2]->y, 41);
    EXPECT_TRUE(showsPicture(*e[2], SHEET_DIGIT_5));
    EXPECT_TRUE(showsPicture(*e[10], SHEET_LABEL_HIGH_SCORE));
    EXPECT_TRUE(showsPicture(*e[19], SHEET_LABEL_GRAZE));
    EXPECT_EQ(e[20]->x, 240);         // graze "1"
    EXPECT_EQ(e[21]->x, 248);         // graze "2"
    EXPECT_TRUE(showsPicture(*e[22], SHEET_LABEL_LEVEL));
    EXPECT_EQ(e[24]->x, 112);         // game over
    EXPECT_EQ(e[24]->y, 120);
    EXPECT_TRUE(showsPicture(*e[24], SHEET_GAME_OVER));

    // These items belong to none of the pictures counted above and must stay hidden even with
    // everything on the panel set.
    for (int item : { 19, 27, 28, 29, 37, 39, 45, 49 }) {
        EXPECT_EQ(panel.items[item].visible, 0) << item;
    }
}
