#pragma once
// The players of sound and music that every scene finds, stored by the
// running engine, so a new game starts without them and two engines never
// share one. Game code reaches them as Music::THIS() and FXSound::THIS().
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace pg {

class Music;
class FXSound;

struct SoundPlayers : EngineService {
    Ref<Music> music;
    Ref<FXSound> fxSound;
};

}  // namespace pg
