#ifndef ORVANDELLE_BULLET_MANAGE_H
#define ORVANDELLE_BULLET_MANAGE_H

class BulletBase;
class BulletMaker;
class ShootingObject;

const int BULLET_CAPACITY = 800;

// Clearing a level cancels every member that can still hit the ship: it can
// no longer hit, fades to CANCELLED_ALPHA and flies on for CANCELLED_LIFE
// updates (about a quarter of a second) so that the player sees the field
// empty. cancelAll counts CANCEL_POINTS for each, and the director scores
// CLEAR_BONUS_FACTOR times that count: 1000 points a cancelled member.
const float CANCELLED_ALPHA = 0.3f;
const int CANCELLED_LIFE = 15;
const int CANCEL_POINTS = 100;
const int CLEAR_BONUS_FACTOR = 10;

// Owns every enemy bullet, emitter and debris piece, in creation order.
class BulletManage {
public:
    int count;
    BulletMaker* head;
    BulletMaker* tail;
    int grazeCount;  // grazes found by the latest collide

    BulletManage();
    virtual ~BulletManage();

    // Appends at the tail; false (the object is not taken) when full.
    bool add(BulletMaker* member);
    // Steps every member once, oldest first, destroying those that die;
    // false when the list was empty.
    bool update();
    // Hit and graze pass against the ship; true if any member hit it.
    bool collide(const ShootingObject& ship);
    // Draws the members oldest first, at most BULLET_CAPACITY of them;
    // answers the number of draw calls.
    int drawAll();
    // Cancels every member that can still hit (see CANCEL_POINTS); answers
    // CANCEL_POINTS for each.
    int cancelAll();
    // Destroys every member; grazeCount keeps its value.
    void clear();

private:
    void remove(BulletMaker* member);
    void destroyMembers();
    BulletManage(const BulletManage&);
    BulletManage& operator=(const BulletManage&);
};

#endif
