#include "MyShipManage.h"

#include "PadButtons.h"
#include "SheetRect.h"

MyShipManage::MyShipManage()
{
}

MyShipManage::~MyShipManage()
{
}

void MyShipManage::reset()
{
    setPicture(SHEET_SHIP);
    x = SHIP_HOME_X;
    // 460: the picture's last two rows fall below the screen.
    y = static_cast<float>(SHIP_BOTTOM - height / 2);
    alpha = 1.0f;
    scale = 1.0f;
    centred = 1;
    alive = 1;
    visible = 1;
    setHitRadius(SHIP_HIT_RADIUS);
    setGrazeRadius(SHIP_GRAZE_RADIUS);
    hitEnabled = 1;
    grazeEnabled = 1;
}

bool MyShipManage::update(unsigned int held, unsigned int /*pressed*/)
{
    if ((held & BUTTON_LEFT) != 0) {
        // Both directions held is a full stop, not a win for either side.
        if ((held & BUTTON_RIGHT) == 0 && x > SHIP_LEFT_LIMIT) {
            x -= SHIP_SPEED;
        }
    } else if ((held & BUTTON_RIGHT) != 0 && x < SHIP_RIGHT_LIMIT) {
        x += SHIP_SPEED;
    }
    return true;
}
