/*
 * Plays clips through SDL_mixer, with one table slot per mixer channel and a further slot for the
 * music stream. Play picks the slot by whether the clip was loaded as a chunk or a stream, and
 * later calls find it again by voice id. Loop changes the mixer cannot make on a running sound are
 * left in the slot for Update to carry out, so Update has to be called regularly. A mixer callback
 * runs the limiter over the summed output.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/Log.h"

namespace pg {

namespace {
// SDL_mixer has one output for the process, whichever thread opens it.
std::atomic<bool> deviceOpen{false};

// A loop switched on this soon after the start restarts from the top, which
// nobody hears; later it waits for the end of the pass under way.
constexpr uint32_t kRestartWindowMs = 50;
}  // namespace

void SdlAudioDevice::ChunkFree::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}

void SdlAudioDevice::MusicFree::operator()(Mix_Music* m) const {
    Mix_FreeMusic(m);
}

// The mixer counts a paused sound as playing, so voices keep their slots through a pause.
bool SdlAudioDevice::MixPlaying(int ch) const {
    return IsStream(ch) ? Mix_PlayingMusic() != 0 : Mix_Playing(ch) != 0;
}

void SdlAudioDevice::MixHalt(int ch) {
    if (IsStream(ch))
        Mix_HaltMusic();
    else
        Mix_HaltChannel(ch);
}

bool SdlAudioDevice::MixStart(int ch, const Clip& clip, bool loop) {
    // The counts differ: Mix_PlayMusic takes the number of plays, so 1 is once, while
    // Mix_PlayChannel takes the number of repeats, so 0 is once. For both, -1 loops.
    if (IsStream(ch)) return clip.stream && Mix_PlayMusic(clip.stream.get(), loop ? -1 : 1) == 0;
    return clip.chunk && Mix_PlayChannel(ch, clip.chunk.get(), loop ? -1 : 0) >= 0;
}

void SdlAudioDevice::MixPause(int ch) {
    if (IsStream(ch))
        Mix_PauseMusic();
    else
        Mix_Pause(ch);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int channels) {
    // The exchange claims the output in one step, so of two threads in Open only one goes on. Each
    // failure below gives the claim back, or no device could be opened again.
    if (deviceOpen.exchange(true)) {
        DeviceLog().error("audio: a device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        DeviceLog().warn("audio: no audio subsystem: {}", EscapeForLog(SDL_GetError()));
        deviceOpen = false;
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        DeviceLog().warn("audio: cannot open output: {}", EscapeForLog(Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::max(1, channels)));
}

// The table has one entry more than the mixer has channels: with 32 channels, slots 0 to 31 play
// chunks and slot 32 is the stream.
SdlAudioDevice::SdlAudioDevice(int channels)
    : channels_(static_cast<size_t>(channels) + 1), streamSlot_(channels) {
    Mix_AllocateChannels(channels);
    // Nothing else may take our channels behind our back.
    Mix_ReserveChannels(channels);
    int freq = 0;
    int outChannels = 0;
    Uint16 format = 0;
    // 44100 Hz in 2 channels of 16 bits gives 176400 bytes per second, which LoadClip uses to turn
    // sizes into lengths and back.
    if (Mix_QuerySpec(&freq, &format, &outChannels) != 0)
        bytesPerSecond_ = freq * outChannels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    // The limiter reads 16-bit stereo, as the output is opened.
    if (format == AUDIO_S16SYS && outChannels == 2) {
        // Set up before the callback is registered, since the audio thread may call PostMix from
        // then on.
        limiter_ = Limiter(freq);
        Mix_SetPostMix(&SdlAudioDevice::PostMix, this);
    } else {
        DeviceLog().warn("audio: output is not 16-bit stereo; no limiter on the master");
    }
}

void SdlAudioDevice::PostMix(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A stereo frame is 4 bytes, so a buffer of 4096 bytes is 1024 frames.
    device->limiter_.Process(reinterpret_cast<int16_t*>(stream),
                             static_cast<size_t>(std::max(0, bytes)) / (2 * sizeof(int16_t)));
}

SdlAudioDevice::~SdlAudioDevice() {
    // The callback goes first, as it holds a pointer to this object.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    clips_.clear();  // chunks go before the mixer closes
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Cleared last, so no other Open gets through while this output is still closing.
    deviceOpen = false;
}

// A handle is the clip's index plus one, which leaves 0 to mean failure. A path that is already
// loaded gives its existing handle.
ClipHandle SdlAudioDevice::LoadClip(const std::string& path) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].path == path) return static_cast<ClipHandle>(i + 1);
    Clip c;
    c.path = path;
    // A long clip (a music track, 6 MB decoded) is streamed from its file.
    // A WAV file is as long as its sound decoded; a compressed one is
    // judged by its duration.
    Mix_Music* stream = nullptr;
    // A negative size, from a file that does not open or a duration the library cannot tell, leads
    // to the chunk branch, where Mix_LoadWAV decodes the file whole or the failure is logged.
    Sint64 decodedBytes = -1;
    const bool wav = path.size() >= 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
    if (wav) {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        decodedBytes = rw ? SDL_RWsize(rw) : -1;
        if (rw) SDL_RWclose(rw);
    } else if ((stream = Mix_LoadMUS(path.c_str()))) {
        // At 176400 bytes per second a 30 second track counts as 5292000 bytes.
        decodedBytes = static_cast<Sint64>(Mix_MusicDuration(stream) * bytesPerSecond_);
    }
    // Short enough to keep decoded: the stream was opened only to measure it.
    if (decodedBytes <= static_cast<Sint64>(kStreamBytes) && stream) {
        Mix_FreeMusic(stream);
        stream = nullptr;
    }
    if (decodedBytes > static_cast<Sint64>(kStreamBytes)) {
        // A WAV has only been measured so far, while a compressed file already has its stream
        // open.
        if (!stream) stream = Mix_LoadMUS(path.c_str());
        if (!stream) {
            DeviceLog().warn("audio: {}: {}", EscapeForLog(path), EscapeForLog(Mix_GetError()));
            return 0;
        }
        c.stream.reset(stream);
        c.length = static_cast<float>(std::max(0.0, Mix_MusicDuration(stream)));
    } else {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            DeviceLog().warn("audio: {}: {}", EscapeForLog(path), EscapeForLog(Mix_GetError()));
            return 0;
        }
        c.chunk.reset(chunk);
        // Mix_LoadWAV converts to the output's format, so alen is in output bytes: 88200 at 176400
        // per second is 0.5 seconds.
        c.length = bytesPerSecond_ > 0
                       ? static_cast<float>(chunk->alen) / static_cast<float>(bytesPerSecond_)
                       : 0;
    }
    clips_.push_back(std::move(c));
    return static_cast<ClipHandle>(clips_.size());
}

size_t SdlAudioDevice::ClipBytes() const {
    size_t bytes = 0;
    for (const Clip& c : clips_)
        if (c.chunk) bytes += c.chunk->alen;
    return bytes;
}

const SdlAudioDevice::Clip* SdlAudioDevice::FindClip(ClipHandle clip) const {
    return clip > 0 && static_cast<size_t>(clip) <= clips_.size()
               ? &clips_[static_cast<size_t>(clip) - 1]
               : nullptr;
}

float SdlAudioDevice::ClipLength(ClipHandle clip) const {
    const Clip* c = FindClip(clip);
    return c ? c->length : 0.0f;
}

// A voice waiting for its restart counts as sounding even after its pass has ended, so its slot is
// not given away before Update starts it again.
bool SdlAudioDevice::Sounding(int ch) const {
    return channels_[static_cast<size_t>(ch)].voice != 0 &&
           (MixPlaying(ch) || channels_[static_cast<size_t>(ch)].restart);
}

// A slot is not cleared when its sound ends by itself, so a matching id is also checked against
// the mixer, and an ended voice gives -1.
int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice == voice)
            return Sounding(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    return -1;
}

float SdlAudioDevice::GroupVolume(GroupId group) const {
    auto it = groupVolume_.find(group);
    return it == groupVolume_.end() ? 1.0f : it->second;
}

void SdlAudioDevice::ApplyVolume(int ch) {
    const Channel& c = channels_[static_cast<size_t>(ch)];
    // Mixed with headroom; the limiter on the master brings the sum back up.
    const float v = std::clamp(c.volume * GroupVolume(c.group), 0.0f, 1.0f) * Limiter::kHeadroom;
    // A voice at 0.8 in a group at 0.5 has v = 0.4 * 0.5 = 0.2, and 0.2 * 128 = 25.6 is rounded to
    // 26.
    const int volume = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
    if (IsStream(ch))
        Mix_VolumeMusic(volume);
    else
        Mix_Volume(ch, volume);
}

VoiceId SdlAudioDevice::Play(ClipHandle clip, GroupId group, float volume, bool loop) {
    const Clip* c = FindClip(clip);
    if (!c) return 0;
    int ch = -1;
    if (c->stream) {
        // One stream at a time: a new one takes over from the last.
        ch = streamSlot_;
        if (channels_[static_cast<size_t>(ch)].voice != 0) MixHalt(ch);
    }
    // A stream already has its slot, so this search and the eviction below pass it by.
    for (int i = 0; i < streamSlot_ && ch < 0; ++i)
        if (!Sounding(i)) ch = i;
    if (ch < 0) {
        // Full: the oldest sound that will end anyway makes room.
        const uint32_t now = SDL_GetTicks();
        uint32_t longest = 0;
        for (size_t i = 0; i < static_cast<size_t>(streamSlot_); ++i) {
            const Channel& o = channels_[i];
            // The ages are unsigned differences, which stay right when the tick counter wraps. At
            // 2000, sounds started at 1000 and 1400 are 1000 and 600 ms old, and the first is
            // taken.
            if (!o.loop && (ch < 0 || now - o.startedMs > longest)) {
                longest = now - o.startedMs;
                ch = static_cast<int>(i);
            }
        }
        // Every channel holds a loop, so the new sound is dropped and none of them is cut off.
        if (ch < 0) return 0;
        Mix_HaltChannel(ch);
    }
    Channel& slot = channels_[static_cast<size_t>(ch)];
    // Clears any restart or stop time left by the last voice. That voice's id then matches no
    // slot, so later calls with it do nothing.
    slot = Channel{};
    slot.voice = nextVoice_++;
    slot.group = group;
    slot.clip = clip;
    slot.volume = std::clamp(volume, 0.0f, 1.0f);
    slot.loop = loop;
    slot.startedMs = SDL_GetTicks();
    // Set before the start, so nothing is heard at the channel's previous volume.
    ApplyVolume(ch);
    if (!MixStart(ch, *c, loop)) {
        DeviceLog().warn("audio: cannot play {}: {}", EscapeForLog(c->path),
                         EscapeForLog(Mix_GetError()));
        slot = Channel{};
        return 0;
    }
    // A sound started during a pause is held at once and resumes with the others.
    if (paused_) MixPause(ch);
    return slot.voice;
}

void SdlAudioDevice::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    MixHalt(ch);
    channels_[static_cast<size_t>(ch)] = Channel{};
}

void SdlAudioDevice::StopGroup(GroupId group) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        // Goes by the voice id and not by Sounding, so slots whose sound has already ended are
        // cleared too.
        if (channels_[i].voice != 0 && channels_[i].group == group) {
            MixHalt(static_cast<int>(i));
            channels_[i] = Channel{};
        }
    }
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

bool SdlAudioDevice::IsGroupPlaying(GroupId group) const {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].group == group && Sounding(static_cast<int>(i))) return true;
    return false;
}

void SdlAudioDevice::SetLoop(VoiceId voice, bool loop) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    // Asking for the state it already has must change nothing, or a repeated call would restart
    // the sound.
    if (c.loop == loop) return;
    c.loop = loop;
    const Clip* clip = FindClip(c.clip);
    if (IsStream(ch)) {
        // The stream's pass count cannot change while it plays: it is
        // restarted, or halted where its pass ends (see Update).
        if (loop) {
            c.stopAtMs = 0;
            if (!paused_ && SDL_GetTicks() - c.startedMs < kRestartWindowMs) {
                MixStart(ch, *clip, true);
                c.startedMs = SDL_GetTicks();
            } else {
                c.restart = true;
            }
        } else if (c.restart) {
            c.restart = false;
        } else {
            const uint32_t lengthMs =
                std::max<uint32_t>(1, static_cast<uint32_t>(clip->length * 1000));
            // For a 60 second track that has looped for 150 seconds, into is 30000, so Update
            // halts it 30000 ms from now.
            const uint32_t into = (SDL_GetTicks() - c.startedMs) % lengthMs;
            c.stopAtMs = SDL_GetTicks() + (lengthMs - into);
        }
        return;
    }
    if (loop) {
        // The mixer cannot change the loop count of a running chunk.
        if (!paused_ && SDL_GetTicks() - c.startedMs < kRestartWindowMs) {
            Mix_PlayChannel(ch, clip->chunk.get(), -1);
            c.startedMs = SDL_GetTicks();
        } else {
            c.restart = true;
        }
        // Takes back an expiry set by an earlier switch to not looping, which would otherwise cut
        // the sound off.
        Mix_ExpireChannel(ch, -1);
        return;
    }
    if (c.restart) {
        c.restart = false;  // it was still on its single pass
        return;
    }
    // Let the pass under way finish. The position is estimated from the wall
    // clock; the mixer itself keeps the pause out of the expiry.
    const uint32_t lengthMs = std::max<uint32_t>(1, static_cast<uint32_t>(clip->length * 1000));
    const uint32_t into = (SDL_GetTicks() - c.startedMs) % lengthMs;
    // A 2 second clip started 5 seconds ago is 1000 ms into its third pass and expires in another
    // 1000 ms.
    Mix_ExpireChannel(ch, static_cast<int>(lengthMs - into));
}

void SdlAudioDevice::SetGroupVolume(GroupId group, float volume) {
    // Kept even when the group has no voices, so sounds started later take it up through
    // ApplyVolume.
    groupVolume_[group] = std::clamp(volume, 0.0f, 1.0f);
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice != 0 && channels_[i].group == group)
            ApplyVolume(static_cast<int>(i));
}

void SdlAudioDevice::ReleaseGroup(GroupId group) {
    StopGroup(group);
    // With the entry gone, a later use of the same group id is back at volume 1.
    groupVolume_.erase(group);
}

void SdlAudioDevice::SetPaused(bool paused) {
    // A second pause must not overwrite pausedAt_, or the gap taken on resuming would be too
    // short.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        pausedAt_ = SDL_GetTicks();
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        // Keep the start times true to the clip positions.
        const uint32_t gap = SDL_GetTicks() - pausedAt_;
        for (Channel& c : channels_) {
            // Paused at 5000 and resumed at 8000, a sound started at 4000 now counts from 7000 and
            // is still 1000 ms in.
            c.startedMs += gap;
            // 0 means no stop is planned, so it must not be shifted.
            if (c.stopAtMs) c.stopAtMs += gap;
        }
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void SdlAudioDevice::Update() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        const int ch = static_cast<int>(i);
        if (c.stopAtMs && !paused_ && SDL_GetTicks() >= c.stopAtMs) {
            MixHalt(ch);
            c = Channel{};
            continue;
        }
        // The restart waits until the pass under way has ended, so the loop begins without cutting
        // it short.
        if (!c.restart || MixPlaying(ch)) continue;
        c.restart = false;
        const Clip* clip = FindClip(c.clip);
        if (clip && MixStart(ch, *clip, true)) {
            c.startedMs = SDL_GetTicks();
            // The pass may have ended just before the pause, so a restart can fall within it and
            // has to be held.
            if (paused_) MixPause(ch);
        } else {
            c = Channel{};
        }
    }
}

}  // namespace pg
