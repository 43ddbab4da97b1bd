#include "BulletMaker.h"

#include "BulletManage.h"
#include "MathHelpers.h"

namespace {

const int STRENGTH_LEVELS = 5;

// Emitters: a 16 x 16 picture that fires for a few updates or a second.
const int COLUMN_EMITTER_LIFE = 3;  // reaches life 1, its only volley, on the second update
const int EMITTER_LIFE = 60;        // about one second at 16 ms per update
const float EMITTER_SPEED_LIMIT = 5.0f;
// Patterns 1 and 3 rise at these speeds, by strength.
const float RISE_SPEED[STRENGTH_LEVELS] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f};

// Bullets.
const float BULLET_SPEED = 3.0f;
const float BULLET_SPEED_LIMIT = 5.0f;
const int BULLET_LIFE = 3600;
const int LONG_BULLET_LIFE = 6000;

// Column: one bullet per strength level, each 0.5 slower than the one before.
const float COLUMN_SPEED_STEP = 0.5f;

// Fan: period in updates, angular step between neighbours and pairs of side
// bullets around the aimed one.
const int FAN_PERIOD[STRENGTH_LEVELS] = {29, 29, 20, 18, 12};
const int FAN_STEP[STRENGTH_LEVELS] = {3640, 3276, 2184, 1820, 1456};
const int FAN_PAIRS[STRENGTH_LEVELS] = {1, 2, 3, 4, 5};
const float FAN_SPEED = 2.0f;

const int SNIPER_PERIOD[STRENGTH_LEVELS] = {29, 15, 15, 12, 10};
const float SNIPER_SPEED = 2.5f;

// Ring: bullets per ring, period, starting speed and the speed they
// accelerate to.
const int RING_COUNT[STRENGTH_LEVELS] = {10, 16, 24, 28, 36};
const int RING_PERIOD[STRENGTH_LEVELS] = {40, 40, 30, 25, 16};
const float RING_SPEED[STRENGTH_LEVELS] = {1.0f, 1.4f, 1.4f, 1.8f, 1.8f};
const float RING_LIMIT[STRENGTH_LEVELS] = {1.5f, 1.8f, 2.2f, 2.6f, 3.0f};
const float RING_ACCELERATION = 0.1f;

// Debris, by burst kind: fragments, base speed and life in updates.
const int INVADER_FRAGMENTS = 20;
const double INVADER_FRAGMENT_SPEED = 1.0;
const int INVADER_FRAGMENT_LIFE = 20;
const int BONUS_SHIP_FRAGMENTS = 80;
const double BONUS_SHIP_FRAGMENT_SPEED = 2.0;
const int BONUS_SHIP_FRAGMENT_LIFE = 30;
const int FRAGMENT_SIZE = 8;
const float FRAGMENT_ALPHA = 0.5f;
const float FRAGMENT_SPEED_LIMIT = 5.0f;

}  // namespace

BulletMaker::BulletMaker() : level(1), target(0), bulletList(0), source(0)
{
}

BulletMaker::~BulletMaker()
{
}

void BulletMaker::setTarget(ShootingObject* object)
{
    target = object;
}

void BulletMaker::setBulletList(BulletManage* list)
{
    bulletList = list;
}

void BulletMaker::setLevel(int n)
{
    level = n;
}

void BulletMaker::setSource(ShootingObject* invader)
{
    source = invader;
}

int BulletMaker::strength() const
{
    return (level < STRENGTH_LEVELS ? level : STRENGTH_LEVELS) - 1;
}

void BulletMaker::fire(int pattern)
{
    // Called by the convoy outside the bullet list's walks: running out of
    // memory here cuts the pattern short, as a full list would, and the
    // update goes on.
    try {
        firePattern(pattern);
    } catch (...) {
    }
}

void BulletMaker::firePattern(int pattern)
{
    const int l = strength();
    switch (pattern) {
    case PATTERN_COLUMN:
        launchEmitter(BEHAVIOUR_COLUMN, 0.0f, 0.0f, 0.0f, COLUMN_EMITTER_LIFE, true);
        break;
    case PATTERN_SNIPERS:
        // The second emitter travels 32768 + 16384 = straight up too, so the
        // pair coincides all its life and every volley comes twice.
        launchEmitter(BEHAVIOUR_SNIPER, ANGLE_UP, 0.0f, RISE_SPEED[l], EMITTER_LIFE, true);
        if (l >= 1) {
            launchEmitter(BEHAVIOUR_SNIPER, ANGLE_LEFT, ANGLE_DOWN, RISE_SPEED[l], EMITTER_LIFE,
                          true);
        }
        break;
    case PATTERN_FAN:
        launchEmitter(BEHAVIOUR_FAN, 0.0f, 0.0f, 0.0f, EMITTER_LIFE, true);
        break;
    case PATTERN_RINGS:
        // The second ring emitter cannot touch the ship.
        launchEmitter(BEHAVIOUR_RING, ANGLE_UP, 0.0f, RISE_SPEED[l], EMITTER_LIFE, true);
        if (l >= 2) {
            launchEmitter(BEHAVIOUR_RING, ANGLE_LEFT, ANGLE_DOWN, RISE_SPEED[l], EMITTER_LIFE,
                          false);
        }
        break;
    default:
        break;
    }
}

void BulletMaker::launchEmitter(int kind, float direction, float offset, float rise,
                                int lifetime, bool hittable)
{
    BulletMaker* emitter = new BulletMaker();
    emitter->x = source->x;
    emitter->y = source->y;
    emitter->srcX = 112;
    emitter->srcY = 32;
    emitter->width = 16;
    emitter->height = 16;
    emitter->alpha = 1.0f;
    emitter->angle = 0.0f;
    emitter->centred = 1;
    emitter->alive = 1;
    emitter->visible = 1;
    // Both radii stay 0: the emitter hits only when the ship's own hit
    // circle reaches its centre.
    emitter->hitEnabled = hittable ? 1 : 0;
    emitter->grazeEnabled = 0;
    emitter->spin = 0.0f;
    emitter->acceleration = 0.0f;
    emitter->speedLimit = EMITTER_SPEED_LIMIT;
    emitter->level = level;
    emitter->target = target;
    emitter->bulletList = bulletList;
    emitter->source = source;
    emitter->renderer = renderer;
    emitter->behaviour = kind;
    emitter->heading = direction;
    emitter->headingOffset = offset;
    emitter->speed = rise;
    emitter->life = lifetime;
    append(emitter);
}

bool BulletMaker::update()
{
    const bool living = move();
    // The behaviour runs even on the update of death, on the life move left.
    switch (behaviour) {
    case BEHAVIOUR_COLUMN:
        dropColumn();
        break;
    case BEHAVIOUR_FAN:
        fireFan();
        break;
    case BEHAVIOUR_SNIPER:
        fireSniper();
        break;
    case BEHAVIOUR_RING:
        fireRing();
        break;
    default:
        break;
    }
    return living;
}

void BulletMaker::dropColumn()
{
    if (life != 1) {
        return;
    }
    // All from one point: the speeds spread them into a falling line.
    const int bullets = strength() + 1;
    for (int i = 0; i < bullets; ++i) {
        BulletMaker* bullet = new BulletMaker();
        prepareColumnBullet(bullet);
        bullet->heading = ANGLE_DOWN;
        bullet->speed = BULLET_SPEED - COLUMN_SPEED_STEP * static_cast<float>(i);
        bullet->life = BULLET_LIFE;
        append(bullet);
    }
}

void BulletMaker::fireFan()
{
    const int l = strength();
    if (life % FAN_PERIOD[l] != 1) {
        return;
    }
    BulletMaker* aimed = new BulletMaker();
    prepareSpreadBullet(aimed);
    aimAt(aimed, target);
    aimed->speed = FAN_SPEED;
    aimed->life = BULLET_LIFE;
    const float centre = aimed->heading;
    append(aimed);

    // Pairs outward from the aimed bullet, plus side first. Headings below 0
    // are fine: the motion step wraps them.
    const float step = static_cast<float>(FAN_STEP[l]);
    float plus = centre;
    float minus = centre;
    for (int i = 0; i < FAN_PAIRS[l]; ++i) {
        plus += step;
        minus -= step;
        appendFanBullet(plus);
        appendFanBullet(minus);
    }
}

void BulletMaker::appendFanBullet(float direction)
{
    BulletMaker* bullet = new BulletMaker();
    prepareSpreadBullet(bullet);
    bullet->heading = direction;
    bullet->speed = FAN_SPEED;
    bullet->life = BULLET_LIFE;
    append(bullet);
}

void BulletMaker::fireSniper()
{
    if (life % SNIPER_PERIOD[strength()] != 1) {
        return;
    }
    BulletMaker* bullet = new BulletMaker();
    prepareAimedBullet(bullet);
    aimAt(bullet, target);
    bullet->speed = SNIPER_SPEED;
    bullet->life = LONG_BULLET_LIFE;
    append(bullet);
}

void BulletMaker::fireRing()
{
    const int l = strength();
    if (life % RING_PERIOD[l] != 1) {
        return;
    }
    // The heading is summed in single precision, so its rounding carries
    // into the later bullets: at 24 bullets the 13th flies along degree 179.
    const int bullets = RING_COUNT[l];
    const float step = 65536.0f / static_cast<float>(bullets);
    float direction = 0.0f;
    for (int i = 0; i < bullets; ++i) {
        BulletMaker* bullet = new BulletMaker();
        prepareSpreadBullet(bullet);
        bullet->heading = direction;
        bullet->speed = RING_SPEED[l];
        bullet->speedLimit = RING_LIMIT[l];
        bullet->acceleration = RING_ACCELERATION;
        bullet->life = LONG_BULLET_LIFE;
        append(bullet);
        direction += step;
    }
}

void BulletMaker::prepareColumnBullet(BulletMaker* bullet) const
{
    prepareBullet(bullet, 120, 16, 4, 8, 4.0f, 11.0f, ANGLE_DOWN, BULLET_LIFE);
}

void BulletMaker::prepareSpreadBullet(BulletMaker* bullet) const
{
    prepareBullet(bullet, 112, 16, 6, 6, 5.0f, 12.0f, ANGLE_DOWN, BULLET_LIFE);
}

void BulletMaker::prepareAimedBullet(BulletMaker* bullet) const
{
    prepareBullet(bullet, 128, 16, 8, 8, 7.0f, 14.0f, ANGLE_UP, LONG_BULLET_LIFE);
}

void BulletMaker::prepareBullet(BulletMaker* bullet, int pictureX, int pictureY,
                                int pictureWidth, int pictureHeight, float hit, float graze,
                                float direction, int lifetime) const
{
    bullet->behaviour = BEHAVIOUR_NONE;
    bullet->x = x;
    bullet->y = y;
    bullet->srcX = pictureX;
    bullet->srcY = pictureY;
    bullet->width = pictureWidth;
    bullet->height = pictureHeight;
    bullet->alpha = 1.0f;
    bullet->angle = 0.0f;
    bullet->centred = 1;
    bullet->alive = 1;
    bullet->visible = 1;
    bullet->hitEnabled = 1;
    bullet->grazeEnabled = 1;
    bullet->hitRadius = hit;
    bullet->grazeRadius = graze;
    bullet->heading = direction;
    bullet->headingOffset = 0.0f;
    bullet->spin = 0.0f;
    bullet->acceleration = 0.0f;
    bullet->speedLimit = BULLET_SPEED_LIMIT;
    bullet->speed = BULLET_SPEED;
    bullet->life = lifetime;
    bullet->renderer = renderer;
}

void BulletMaker::aimAt(BulletMaker* bullet, const ShootingObject* at)
{
    // Whole logical units; a target above the bullet gives a negative heading.
    const int dx = static_cast<int>(at->x - bullet->x);
    const int dy = static_cast<int>(at->y - bullet->y);
    bullet->heading = static_cast<float>(angleOf(dy, dx));
}

void BulletMaker::append(BulletMaker* object) const
{
    if (!bulletList->add(object)) {
        delete object;
    }
}

void BulletMaker::burst(int kind, float px, float py)
{
    int fragments;
    double baseSpeed;
    int lifetime;
    if (kind == BURST_INVADER) {
        fragments = INVADER_FRAGMENTS;
        baseSpeed = INVADER_FRAGMENT_SPEED;
        lifetime = INVADER_FRAGMENT_LIFE;
    } else if (kind == BURST_BONUS_SHIP) {
        fragments = BONUS_SHIP_FRAGMENTS;
        baseSpeed = BONUS_SHIP_FRAGMENT_SPEED;
        lifetime = BONUS_SHIP_FRAGMENT_LIFE;
    } else {
        return;
    }
    // The random draws of a fragment come in a fixed order (picture, heading,
    // speed, spin, slowdown) so that a game replays from its inputs. Running
    // out of memory ends the burst with the fragments made so far, as a full
    // list would: bursts come from the convoy and the director, outside the
    // bullet list's walks.
    try {
        for (int i = 0; i < fragments; ++i) {
            appendFragment(px, py, baseSpeed, lifetime);
        }
    } catch (...) {
    }
}

void BulletMaker::appendFragment(float px, float py, double baseSpeed, int lifetime)
{
    BulletMaker* fragment = new BulletMaker();
    fragment->behaviour = BEHAVIOUR_NONE;
    fragment->x = px;
    fragment->y = py;
    fragment->width = FRAGMENT_SIZE;
    fragment->height = FRAGMENT_SIZE;
    fragment->centred = 1;
    fragment->alive = 1;
    fragment->visible = 1;
    fragment->alpha = FRAGMENT_ALPHA;
    fragment->angle = 0.0f;
    fragment->srcX = 128 + FRAGMENT_SIZE * randomRange(0, 2);
    fragment->srcY = 0;
    fragment->heading = randomUnit() * 65535.0f;
    fragment->speed = static_cast<float>(baseSpeed + 2.0 * static_cast<double>(randomUnit()));
    fragment->spin = static_cast<float>(randomRange(0, 1000) + 3000);
    fragment->acceleration =
        static_cast<float>(-0.02 - 0.01 * static_cast<double>(randomUnit()));
    fragment->speedLimit = FRAGMENT_SPEED_LIMIT;
    fragment->life = lifetime;
    fragment->hitEnabled = 0;
    fragment->grazeEnabled = 0;
    fragment->renderer = renderer;
    append(fragment);
}
