#pragma once
// The bottom folder includes nothing of the game.
