#ifndef ORVANDELLE_PICTURE_CHECK_H
#define ORVANDELLE_PICTURE_CHECK_H

#include <gtest/gtest.h>

#include "SheetRect.h"

// Whether a sprite or a draw record shows sheet picture `picture` (a
// SheetPicture): its source rectangle and size as SheetRect.h lays them out.
// Use as EXPECT_TRUE(showsPicture(item, SHEET_SHIP)).
template <typename Drawn>
::testing::AssertionResult showsPicture(const Drawn& drawn, int picture)
{
    const SheetRect& r = SHEET_RECTS[picture];
    if (drawn.srcX == r.x && drawn.srcY == r.y && drawn.width == r.w && drawn.height == r.h) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "shows (" << drawn.srcX << ", " << drawn.srcY << ") " << drawn.width << " x "
           << drawn.height << ", not " << r.name << " at (" << r.x << ", " << r.y << ") " << r.w
           << " x " << r.h;
}

#endif
