#ifndef ORVANDELLE_SOUND_SET_H
#define ORVANDELLE_SOUND_SET_H

#include <string>

#include "Synth.h"

// The synthesised sound of a file named in the sound table (src/objects/SoundFile.h).
Track soundFor(const std::string& file);

#endif
