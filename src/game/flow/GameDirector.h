#ifndef ORVANDELLE_GAME_DIRECTOR_H
#define ORVANDELLE_GAME_DIRECTOR_H

class BasicSystem;
class PanelManage;
class MyShipManage;
class MyShotManage;
class ConvoyManage;
class BulletManage;
class BonusShipManage;
class BackGroundManage;
class TitleManage;

const int STATE_TITLE_INIT = 0;
const int STATE_TITLE = 1;
const int STATE_GAME_START = 2;
const int STATE_PLAY = 3;
const int STATE_GAME_OVER = 4;

// Updates of the game-over picture before the title returns (about 1.4 s).
const int GAME_OVER_TICKS = 90;
const int MARCH_SOUND_STEPS = 22;

// Owns every game manager and runs the game's states: title, game start,
// play and game over. Keeps the score, the level and the timers of a game.
class GameDirector {
public:
    int score;
    int highScore;          // best of this run; never stored
    int level;
    int state;
    int grazeTotal;
    int gameOverTimer;
    BasicSystem* basicSystem;  // not owned
    PanelManage* panel;
    MyShipManage* ship;
    MyShotManage* shot;
    ConvoyManage* convoy;
    BulletManage* bullets;
    BonusShipManage* bonusShip;
    BackGroundManage* background;
    TitleManage* title;
    int marchStep;       // place in the march notes; never reset
    int tickCount;       // tick calls since construction, in every state
    int bonusShipTimer;  // updates before the bonus ship is launched

    GameDirector();
    virtual ~GameDirector();

    void setBasicSystem(BasicSystem* system);
    void build();
    bool tick();
    void newGame();
    void startLevel();
    bool playTick();
    bool gameOverTick();

private:
    void bonusShipTick();
    // The pictures play and game over both draw last, in painting order.
    void drawPlayField();
    GameDirector(const GameDirector&);
    GameDirector& operator=(const GameDirector&);
};

#endif
