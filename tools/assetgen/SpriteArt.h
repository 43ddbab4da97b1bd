#ifndef ORVANDELLE_SPRITE_ART_H
#define ORVANDELLE_SPRITE_ART_H

#include <map>
#include <string>

#include "Image.h"

// Every picture of the sprite sheet, by its name in src/objects/SheetRect.h.
std::map<std::string, Image> playFieldSprites();
std::map<std::string, Image> panelSprites();
std::map<std::string, Image> titleSprites();

#endif
