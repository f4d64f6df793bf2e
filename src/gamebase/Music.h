#pragma once
// The music player: one long-lived object with the background tracks. Its
// source's volume is the saved "Music" switch (on only when it reads 1).
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace pg {

class Music : public Behaviour {
  public:
    // The newest player; empty once it is gone.
    static Ref<Music>& THIS();

    Ref<AudioSource> musicAudioSource;  // the source on this object, found on creation
    // Tracks by index: 0 home, 1 map, 2 to 4 in a level, 5 the boss.
    std::vector<std::string> music{"music_home",   "music_map",    "music_level1",
                                   "music_level2", "music_level3", "music_boss"};

    void Fields(FieldVisitor& v) override { v("music", music); }
    void Methods(MethodTable& m) override { m.Add("PlayTrack", &Music::PlayTrack); }
    void Awake() override;
    void OnDestroy() override;

    // What every caller does to change the music: stop, loop, set the
    // track's clip and start it. An index outside the list stops only.
    void PlayTrack(int index);
    // Loads a track now, so that starting it later reads no file.
    void Preload(int index) const;
    // A random track from first to last, both included, on the cosmetic
    // stream: the music never shifts the rules of play.
    void PlayRandomTrack(int first, int last);

    // 1 or 0 as the volume for a saved switch; only 1 means on.
    static float SwitchVolume(int saved) { return saved == 1 ? 1.0f : 0.0f; }
};

}  // namespace pg
