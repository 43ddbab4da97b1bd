#ifndef ORVANDELLE_BULLET_MAKER_H
#define ORVANDELLE_BULLET_MAKER_H

#include "BulletBase.h"

class BulletManage;

// What an object does after moving each update.
const int BEHAVIOUR_NONE = 0;
const int BEHAVIOUR_COLUMN = 1;
const int BEHAVIOUR_FAN = 2;
const int BEHAVIOUR_SNIPER = 3;
const int BEHAVIOUR_RING = 4;

// The patterns the convoy fires.
const int PATTERN_COLUMN = 0;
const int PATTERN_SNIPERS = 1;
const int PATTERN_FAN = 2;
const int PATTERN_RINGS = 3;

// Debris kinds.
const int BURST_INVADER = 1;
const int BURST_BONUS_SHIP = 2;

// The convoy's gun (the factory), the emitters it places in the bullet list
// and the bullets and debris they make are all of this class.
class BulletMaker : public BulletBase {
public:
    int level;                 // patterns use min(level, 5)
    ShootingObject* target;    // what aimed bullets aim at; not owned
    BulletManage* bulletList;  // receives every object made; not owned
    ShootingObject* source;    // the invader the next pattern starts from; not owned

    BulletMaker();
    virtual ~BulletMaker();

    void setTarget(ShootingObject* object);
    void setBulletList(BulletManage* list);
    void setLevel(int n);
    void setSource(ShootingObject* invader);

    // Creates pattern 0..3's emitters in the bullet list. Out of memory, the
    // emitters made so far stay and the rest are not made, as when the list
    // is full.
    void fire(int pattern);
    // Per update, for list members: move, then the behaviour (which runs even
    // on the update of death). Answers move's answer.
    bool update();
    // Explosion debris at (px, py): kind 1 an invader, kind 2 the bonus ship.
    // Out of memory, the burst ends with the fragments made so far.
    void burst(int kind, float px, float py);

private:
    // 0..4: the level's column in the strength tables; level 5 and later
    // all use the last one.
    int strength() const;

    void firePattern(int pattern);
    void appendFragment(float px, float py, double baseSpeed, int lifetime);
    void launchEmitter(int kind, float direction, float offset, float rise, int lifetime,
                       bool hittable);

    void dropColumn();
    void fireFan();
    void appendFanBullet(float direction);
    void fireSniper();
    void fireRing();

    // A new object at (px, py) showing the sheet picture, visible, without a
    // behaviour, not yet able to hit, at rest and limited to the common speed
    // limit. Emitters, bullets and debris all start from it.
    BulletMaker* spawn(int picture, float px, float py) const;
    // A bullet of the kind (a row of the kinds table) at this emitter's
    // position, with its radii and life; the firing behaviour sets its heading
    // and speed.
    BulletMaker* newBullet(int kind) const;
    static void aimAt(BulletMaker* bullet, const ShootingObject* at);

    // Hands the object to the bullet list, or destroys it when the list is full.
    void append(BulletMaker* object) const;
};

#endif
