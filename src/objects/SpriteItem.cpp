#include "SpriteItem.h"

#include "MathHelpers.h"
#include "SheetRect.h"
#include "SpriteRenderer.h"

SpriteItem::SpriteItem()
    : x(0.0f), y(0.0f), width(0), height(0), alpha(1.0f), scale(1.0f), srcX(0), srcY(0),
      angle(0.0f), centred(0), alive(0), visible(0), textureSlot(TEXTURE_SPRITES), renderer(0)
{
}

SpriteItem::~SpriteItem()
{
}

void SpriteItem::setRenderer(SpriteRenderer* r)
{
    renderer = r;
}

void SpriteItem::setPicture(int picture)
{
    const SheetRect& rect = SHEET_RECTS[picture];
    srcX = rect.x;
    srcY = rect.y;
    width = rect.w;
    height = rect.h;
}

bool SpriteItem::draw()
{
    if (visible != 1) {
        return true;
    }
    SpriteEntry* entry = claimEntry(renderer);
    entry->inUse = 1;
    entry->texture = textureSurface(renderer, textureSlot);
    // Logical units to pixels: truncate, then halve, both toward zero.
    entry->x = static_cast<int>(x) / 2;
    entry->y = static_cast<int>(y) / 2;
    if (centred == 1) {
        entry->x -= width / 2;
        entry->y -= height / 2;
    }
    entry->width = width;
    entry->height = height;
    entry->srcX = srcX;
    entry->srcY = srcY;
    // Opaque and upright are the common cases: they skip the console's
    // software double arithmetic and give the same values (an angle of -0
    // stays -0). alpha == 1.0f and angle == 0.0f are tested on the bits.
    entry->alpha = floatBits(alpha) == FLOAT_ONE_BITS
                       ? 255
                       : static_cast<unsigned char>(static_cast<int>(static_cast<double>(alpha) * 255.0));
    entry->scaleX = scale;
    entry->scaleY = scale;
    entry->angle = (floatBits(angle) & ~FLOAT_SIGN_BIT) == 0
                       ? angle
                       : static_cast<float>(static_cast<double>(angle) * 360.0 / 65536.0);
    return true;
}
