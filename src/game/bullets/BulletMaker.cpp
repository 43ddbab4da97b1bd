#include "BulletMaker.h"

#include <new>

#include "BulletManage.h"
#include "MathHelpers.h"
#include "SheetRect.h"

namespace {

// Units: positions and speeds in logical units (two per screen pixel) and
// logical units per update; headings and spins in 65536ths of a turn; lives
// and periods in updates (16 ms each). Tables by strength hold one column
// per level 1..5.
const int STRENGTH_LEVELS = 5;

// Every object the maker makes flies no faster than this, units per update;
// only the ring bullets (RING_LIMIT) are held slower.
const float SPEED_LIMIT = 5.0f;

// Emitters: a 16 x 16 picture that fires for a few updates or a second.
const int COLUMN_EMITTER_LIFE = 3;  // reaches life 1, its only volley, on the second update
const int EMITTER_LIFE = 60;        // about one second at 16 ms per update
// Patterns 1 and 3 rise at these speeds (units per update), by strength.
const float RISE_SPEED[STRENGTH_LEVELS] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f};

// The bullets the emitters fire, one row per kind: the picture, the hit and
// graze radii (logical units; the graze ring is where a near miss scores)
// and the life in updates, long enough to cross the field at any speed.
struct BulletKind {
    int picture;
    float hitRadius;
    float grazeRadius;
    int life;
};

const int BULLET_COLUMN = 0;  // the column pattern's falling line
const int BULLET_FAN = 1;     // the fan's aimed bullet and its side pairs
const int BULLET_SNIPER = 2;  // the snipers' aimed shots
const int BULLET_RING = 3;    // the rings' accelerating bullets

const BulletKind BULLET_KINDS[] = {
    {SHEET_BULLET_COLUMN, 4.0f, 11.0f, 3600},
    {SHEET_BULLET_SPREAD, 5.0f, 12.0f, 3600},
    {SHEET_BULLET_AIMED, 7.0f, 14.0f, 6000},
    {SHEET_BULLET_SPREAD, 5.0f, 12.0f, 6000},
};

// Column: one bullet per strength level, the first at COLUMN_SPEED, each
// next one COLUMN_SPEED_STEP slower, so that the line spreads as it falls.
const float COLUMN_SPEED = 3.0f;
const float COLUMN_SPEED_STEP = 0.5f;

// Fan: period in updates, angular step between neighbours (65536ths of a
// turn: 3640 is 20 degrees) and pairs of side bullets around the aimed one.
const int FAN_PERIOD[STRENGTH_LEVELS] = {29, 29, 20, 18, 12};
const int FAN_STEP[STRENGTH_LEVELS] = {3640, 3276, 2184, 1820, 1456};
const int FAN_PAIRS[STRENGTH_LEVELS] = {1, 2, 3, 4, 5};
const float FAN_SPEED = 2.0f;

const int SNIPER_PERIOD[STRENGTH_LEVELS] = {29, 15, 15, 12, 10};
const float SNIPER_SPEED = 2.5f;

// Ring: bullets per ring, period, starting speed and the speed they
// accelerate to, gaining RING_ACCELERATION each update.
const int RING_COUNT[STRENGTH_LEVELS] = {10, 16, 24, 28, 36};
const int RING_PERIOD[STRENGTH_LEVELS] = {40, 40, 30, 25, 16};
const float RING_SPEED[STRENGTH_LEVELS] = {1.0f, 1.4f, 1.4f, 1.8f, 1.8f};
const float RING_LIMIT[STRENGTH_LEVELS] = {1.5f, 1.8f, 2.2f, 2.6f, 3.0f};
const float RING_ACCELERATION = 0.1f;

// Debris, by burst kind (BURST_INVADER, BURST_BONUS_SHIP): how many
// fragments, their slowest speed and their life in updates.
struct BurstKind {
    int fragments;
    double baseSpeed;
    int life;
};

const BurstKind BURST_KINDS[] = {
    {20, 1.0, 20},
    {80, 2.0, 30},
};

// Each fragment draws one of the three debris pictures, half transparent,
// at its base speed plus up to FRAGMENT_EXTRA_SPEED, spinning 3000..4000
// units per update and losing 0.02..0.03 units per update of speed each
// update until its life ends.
const int FRAGMENT_PICTURES = 3;
const float FRAGMENT_ALPHA = 0.5f;
const double FRAGMENT_EXTRA_SPEED = 2.0;
const int FRAGMENT_SPIN = 3000;
const int FRAGMENT_SPIN_SPREAD = 1000;
const double FRAGMENT_SLOWDOWN = 0.02;
const double FRAGMENT_SLOWDOWN_SPREAD = 0.01;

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
    } catch (const std::bad_alloc&) {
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
    BulletMaker* emitter = spawn(SHEET_EMITTER, source->x, source->y);
    // Both radii stay 0: the emitter hits only when the ship's own hit
    // circle reaches its centre.
    emitter->hitEnabled = hittable ? 1 : 0;
    emitter->level = level;
    emitter->target = target;
    emitter->bulletList = bulletList;
    emitter->source = source;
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
        BulletMaker* bullet = newBullet(BULLET_COLUMN);
        bullet->heading = ANGLE_DOWN;
        bullet->speed = COLUMN_SPEED - COLUMN_SPEED_STEP * static_cast<float>(i);
        append(bullet);
    }
}

void BulletMaker::fireFan()
{
    const int l = strength();
    if (life % FAN_PERIOD[l] != 1) {
        return;
    }
    BulletMaker* aimed = newBullet(BULLET_FAN);
    aimAt(aimed, target);
    aimed->speed = FAN_SPEED;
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
    BulletMaker* bullet = newBullet(BULLET_FAN);
    bullet->heading = direction;
    bullet->speed = FAN_SPEED;
    append(bullet);
}

void BulletMaker::fireSniper()
{
    if (life % SNIPER_PERIOD[strength()] != 1) {
        return;
    }
    BulletMaker* bullet = newBullet(BULLET_SNIPER);
    aimAt(bullet, target);
    bullet->speed = SNIPER_SPEED;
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
        BulletMaker* bullet = newBullet(BULLET_RING);
        bullet->heading = direction;
        bullet->speed = RING_SPEED[l];
        bullet->speedLimit = RING_LIMIT[l];
        bullet->acceleration = RING_ACCELERATION;
        append(bullet);
        direction += step;
    }
}

BulletMaker* BulletMaker::spawn(int picture, float px, float py) const
{
    BulletMaker* object = new BulletMaker();
    object->behaviour = BEHAVIOUR_NONE;
    object->x = px;
    object->y = py;
    object->setPicture(picture);
    object->alpha = 1.0f;
    object->angle = 0.0f;
    object->centred = 1;
    object->alive = 1;
    object->visible = 1;
    object->headingOffset = 0.0f;
    object->spin = 0.0f;
    object->acceleration = 0.0f;
    object->speedLimit = SPEED_LIMIT;
    object->renderer = renderer;
    return object;
}

BulletMaker* BulletMaker::newBullet(int kind) const
{
    const BulletKind& k = BULLET_KINDS[kind];
    BulletMaker* bullet = spawn(k.picture, x, y);
    bullet->hitEnabled = 1;
    bullet->grazeEnabled = 1;
    bullet->hitRadius = k.hitRadius;
    bullet->grazeRadius = k.grazeRadius;
    bullet->life = k.life;
    return bullet;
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
    if (kind != BURST_INVADER && kind != BURST_BONUS_SHIP) {
        return;
    }
    const BurstKind& debris = BURST_KINDS[kind - BURST_INVADER];
    // The random draws of a fragment come in a fixed order (picture, heading,
    // speed, spin, slowdown) so that a game replays from its inputs. Running
    // out of memory ends the burst with the fragments made so far, as a full
    // list would: bursts come from the convoy and the director, outside the
    // bullet list's walks.
    try {
        for (int i = 0; i < debris.fragments; ++i) {
            appendFragment(px, py, debris.baseSpeed, debris.life);
        }
    } catch (const std::bad_alloc&) {
    }
}

void BulletMaker::appendFragment(float px, float py, double baseSpeed, int lifetime)
{
    BulletMaker* fragment =
        spawn(SHEET_DEBRIS_0 + randomRange(0, FRAGMENT_PICTURES - 1), px, py);
    fragment->alpha = FRAGMENT_ALPHA;
    fragment->heading = randomUnit() * 65535.0f;
    fragment->speed =
        static_cast<float>(baseSpeed + FRAGMENT_EXTRA_SPEED * static_cast<double>(randomUnit()));
    fragment->spin = static_cast<float>(randomRange(0, FRAGMENT_SPIN_SPREAD) + FRAGMENT_SPIN);
    fragment->acceleration = static_cast<float>(
        -FRAGMENT_SLOWDOWN - FRAGMENT_SLOWDOWN_SPREAD * static_cast<double>(randomUnit()));
    fragment->life = lifetime;
    append(fragment);
}
