#ifndef ORVANDELLE_GAME_DIRECTOR_H
#define ORVANDELLE_GAME_DIRECTOR_H

class BasicSystem;

// Owns every game manager and runs the game's states.
class GameDirector {
public:
    BasicSystem* basicSystem;  // not owned
    int tickCount;             // tick calls since construction

    GameDirector();
    virtual ~GameDirector();

    void setBasicSystem(BasicSystem* system);
    void build();
    bool tick();
};

#endif
