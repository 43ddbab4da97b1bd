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
    int score;              // points of the game in play, or of the last one until a new game
    int highScore;          // best of this run; never stored
    int level;              // 1 for a new game, one more for every cleared convoy
    int state;              // one of STATE_*
    int grazeTotal;         // bullets grazed in this game (100 points each)
    int gameOverTimer;      // updates left of the game-over picture
    BasicSystem* basicSystem;  // not owned
    // The managers below are made by build() and owned here.
    PanelManage* panel;
    MyShipManage* ship;
    MyShotManage* shot;
    ConvoyManage* convoy;       // owns the bullet maker that build() gives it
    BulletManage* bullets;
    BonusShipManage* bonusShip;
    BackGroundManage* background;
    TitleManage* title;
    int marchStep;       // place in the march notes; never reset
    int tickCount;       // tick calls since construction, in every state
    int bonusShipTimer;  // updates before the bonus ship is launched

    // Nothing is made yet: set the facade, then call build() once.
    GameDirector();
    // Deletes the managers that build() made; the facade is left alone.
    virtual ~GameDirector();

    // The facade every sound, button and draw record goes through.
    void setBasicSystem(BasicSystem* system);
    // Makes every manager on the facade's renderer and lays out a first
    // game (newGame, startLevel); the state is then STATE_TITLE_INIT. The
    // facade must be set first. Draws one random number (see startLevel).
    void build();
    // One update of the state in force; always true (quitting is the
    // caller's business). The title's set-up update and the game-start
    // update draw nothing.
    bool tick();
    // A fresh game: the ship at home, no bonus ship, level 1, score and
    // grazes 0, the background laid out anew with target opacity 0, the
    // panel showing the high score as it stands now. Keeps the high score,
    // the march note, the shot and the bullets (startLevel clears the bullets).
    void newGame();
    // Lays out the convoy for `level` and clears every bullet; re-arms the
    // bonus ship for 1200..2400 updates with one random draw. Keeps the
    // score, grazes, the ship and its shot where they are, and a bonus ship
    // in flight flies on.
    void startLevel();
    // One play update, drawn in full. False when the ship was hit or the
    // invaders reached its row (that update's grazes still count). A
    // cleared convoy scores 1000 per bullet cancelled and starts the next
    // level within the same update, once the field is drawn.
    bool playTick();
    // One update of the game-over picture: everything but the convoy is
    // drawn as it stood. False on the last of GAME_OVER_TICKS updates, which
    // also takes the score as high score when it is higher.
    bool gameOverTick();

private:
    void bonusShipTick();
    // Everything play and game over draw, in painting order, after the
    // update's logic; game over leaves the invaders out.
    void drawPlayField(bool withInvaders);
    GameDirector(const GameDirector&);
    GameDirector& operator=(const GameDirector&);
};

#endif
