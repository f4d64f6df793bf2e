#pragma once
// A level piece that reaches up to the ship: the cycle the check refuses.
#include "gamebase/Names.h"
#include "player/Ship.h"
