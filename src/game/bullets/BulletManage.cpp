#include "BulletManage.h"

#include <new>

#include "BulletMaker.h"
#include "ShootingObject.h"

namespace {

// Every member is a BulletMaker; the links live in BulletBase.
BulletMaker* successorOf(const BulletMaker* member)
{
    return static_cast<BulletMaker*>(member->next);
}

}  // namespace

BulletManage::BulletManage() : count(0), head(0), tail(0), grazeCount(0)
{
}

BulletManage::~BulletManage()
{
    destroyMembers();
}

bool BulletManage::add(BulletMaker* member)
{
    if (count >= BULLET_CAPACITY) {
        return false;
    }
    if (head == 0) {
        head = member;
    }
    member->next = 0;
    member->prev = tail;
    ++count;
    if (tail != 0) {
        tail->next = member;
    }
    tail = member;
    return true;
}

void BulletManage::remove(BulletMaker* member)
{
    if (head == member) {
        head = successorOf(member);
    }
    if (tail == member) {
        tail = static_cast<BulletMaker*>(member->prev);
    }
    if (member->prev != 0) {
        member->prev->next = member->next;
    }
    if (member->next != 0) {
        member->next->prev = member->prev;
    }
    delete member;
    --count;
}

bool BulletManage::update()
{
    if (count == 0) {
        return false;
    }
    try {
        // The successor is fetched before the member fires, so bullets it
        // appends are stepped in this walk unless it was the last member.
        BulletMaker* member = head;
        while (member != 0) {
            BulletMaker* following = successorOf(member);
            if (!member->update()) {
                remove(member);
            }
            member = following;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory while a behaviour fires ends this update's
        // walk; the members not reached yet simply wait for the next update.
    }
    return true;
}

bool BulletManage::collide(const ShootingObject& ship)
{
    grazeCount = 0;
    bool hit = false;
    try {
        BulletMaker* member = head;
        while (member != 0) {
            BulletMaker* following = successorOf(member);
            if (member->hitEnabled != 0) {
                const int contact = member->contactWith(ship);
                if (contact == CONTACT_HIT) {
                    hit = true;
                } else if (contact == CONTACT_GRAZE) {
                    // Cleared so that a bullet scores its graze only once.
                    member->grazeEnabled = 0;
                    ++grazeCount;
                }
            }
            member = following;
        }
    } catch (...) {
        // The members tested so far stand; the rest wait for the next pass.
    }
    return hit;
}

int BulletManage::drawAll()
{
    int calls = 0;
    for (BulletMaker* member = head; member != 0 && calls < BULLET_CAPACITY;
         member = successorOf(member)) {
        member->draw();
        ++calls;
    }
    return calls;
}

int BulletManage::cancelAll()
{
    int points = 0;
    for (BulletMaker* member = head; member != 0; member = successorOf(member)) {
        if (member->hitEnabled != 0) {
            member->alpha = CANCELLED_ALPHA;
            member->hitEnabled = 0;
            member->life = CANCELLED_LIFE;
            points += CANCEL_POINTS;
        }
    }
    return points;
}

void BulletManage::clear()
{
    destroyMembers();
    head = 0;
    tail = 0;
    count = 0;
}

void BulletManage::destroyMembers()
{
    try {
        BulletMaker* member = head;
        while (member != 0) {
            BulletMaker* following = successorOf(member);
            delete member;
            member = following;
        }
    } catch (...) {
        // Nothing more can be done for the rest; the list is emptied anyway.
    }
}
