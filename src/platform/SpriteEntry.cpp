/*
 * Starts a record unclaimed and without a texture, so painting skips it.
 */
#include "SpriteEntry.h"

SpriteEntry::SpriteEntry()
    : inUse(0), x(0), y(0), width(0), height(0), srcX(0), srcY(0), scaleX(1.0f), scaleY(1.0f),
      angle(0.0f), alpha(255), texture(0)
{
}
