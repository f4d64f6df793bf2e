#pragma once
// Sound through SDL2_mixer: 44.1 kHz stereo, a fixed set of mixer channels
// shared by every group. A channel is lent to one voice at a time and tagged
// with its group; when all are busy the oldest sound that would end anyway
// gives up its channel. Long clips (music) are streamed from their file, not
// decoded into memory: one plays at a time, on the mixer's music stream,
// which the code below treats as one more channel.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Limiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace pg {

class SdlAudioDevice : public AudioDevice {
  public:
    // Opens the default output; null (and a log line) when there is none.
    // One device at a time.
    static std::unique_ptr<SdlAudioDevice> Open(int channels = 32);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    ClipHandle LoadClip(const std::string& path) override;
    float ClipLength(ClipHandle clip) const override;
    VoiceId Play(ClipHandle clip, GroupId group, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopGroup(GroupId group) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsGroupPlaying(GroupId group) const override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetGroupVolume(GroupId group, float volume) override;
    void ReleaseGroup(GroupId group) override;
    void SetPaused(bool paused) override;
    void Update() override;

    // The decoded sound held in memory: clips loaded (streamed ones too)
    // and the bytes of those decoded.
    size_t ClipCount() const { return clips_.size(); }
    size_t ClipBytes() const;
    // Clips longer than this many bytes of output are streamed.
    static constexpr size_t kStreamBytes = 2 * 1024 * 1024;

  private:
    // The master's limiter, run by the mixer on its own thread after it has
    // added up every voice (at the limiter's headroom).
    static void PostMix(void* self, uint8_t* stream, int bytes);
    Limiter limiter_;

    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    struct MusicFree {
        void operator()(Mix_Music* m) const;
    };
    struct Clip {
        std::string path;
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
        std::unique_ptr<Mix_Music, MusicFree> stream;  // instead of chunk, when long
        float length = 0;
    };
    struct Channel {
        VoiceId voice = 0;
        GroupId group = 0;
        ClipHandle clip = 0;
        float volume = 1;
        bool loop = false;
        bool restart = false;  // looping was switched on late: go on when it ends
        uint32_t startedMs = 0;
        uint32_t stopAtMs = 0;  // the stream: where its last pass ends (0: not set)
    };

    explicit SdlAudioDevice(int channels);
    int ChannelOf(VoiceId voice) const;  // -1 when it has ended
    bool Sounding(int ch) const;
    void ApplyVolume(int ch);
    float GroupVolume(GroupId group) const;
    const Clip* FindClip(ClipHandle clip) const;
    // The mixer's calls for a channel, the stream's slot included.
    bool IsStream(int ch) const { return ch == streamSlot_; }
    bool MixPlaying(int ch) const;
    void MixHalt(int ch);
    bool MixStart(int ch, const Clip& clip, bool loop);
    void MixPause(int ch);

    std::vector<Clip> clips_;
    std::vector<Channel> channels_;  // the mixer's channels, then the stream's slot
    int streamSlot_ = 0;
    std::unordered_map<GroupId, float> groupVolume_;
    VoiceId nextVoice_ = 1;
    int bytesPerSecond_ = 44100 * 4;
    uint32_t pausedAt_ = 0;
    bool paused_ = false;
};

}  // namespace pg
