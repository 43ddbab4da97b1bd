#ifndef ORVANDELLE_PLAY_FIELD_H
#define ORVANDELLE_PLAY_FIELD_H

// The play field in logical units, two to a screen pixel: the screen's left
// 224 x 240 pixels, with the score panel right of it. Objects that leave it
// die; the ship, the formation, the bonus ship and the background keep to it.
const float FIELD_WIDTH = 448.0f;
const float FIELD_HEIGHT = 480.0f;
const float FIELD_CENTRE_X = FIELD_WIDTH / 2.0f;
const float FIELD_CENTRE_Y = FIELD_HEIGHT / 2.0f;

#endif
