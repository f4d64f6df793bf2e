#pragma once
// The ship reads the level below it, as it may.
#include "levelplay/Turn.h"
