#include "GameDirector.h"

// The managers arrive with the game rules; until then an update draws nothing.

GameDirector::GameDirector() : basicSystem(0), tickCount(0)
{
}

GameDirector::~GameDirector()
{
}

void GameDirector::setBasicSystem(BasicSystem* system)
{
    basicSystem = system;
}

void GameDirector::build()
{
}

bool GameDirector::tick()
{
    ++tickCount;
    return true;
}
