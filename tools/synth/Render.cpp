/*
 * Turns a clip's note events into finished audio samples. RenderClip sizes the channel buffers,
 * renders each event through RenderNote into one reused mono buffer, and mixes that in with pan
 * and echo send; echo, DC removal, drive, end fade and level setting then run in that order.
 * RenderNote sums its patch's layers, each built by RenderLayer from an oscillator, an optional
 * filter and an amplitude envelope. Noise seeds are derived from the clip seed plus the event and
 * layer positions.
 */
#include "synth/Render.h"

#include <algorithm>
#include <cmath>

namespace pg::synth {

namespace {

// Pitch, filter and modulation move at this many samples per update; the phase
// increment is interpolated in between so sweeps stay smooth.
constexpr int kBlock = 16;

// Past the end, or without a duration, the result is the target, so a default sweep adds nothing.
// The exponential curve is shifted and rescaled to run exactly from 1 to 0, which avoids a pitch
// jump at the finish. Going from 12 to 0, halfway gives about 0.91 semitones where a linear sweep
// gives 6.
float SweepSemitones(const Sweep& s, float t) {
    if (s.time <= 0.0f || t >= s.time) return s.to;
    float x = t / s.time;
    if (!s.exponential) return s.from + (s.to - s.from) * x;
    constexpr float kFloor = 0.006737947f;  // e^-5
    float u = (std::exp(-5.0f * x) - kFloor) / (1.0f - kFloor);
    return s.to + (s.from - s.to) * u;
}

float VibratoSemitones(const Vibrato& v, float t) {
    if (v.depth <= 0.0f || t < v.delay) return 0.0f;
    // Fade in over a quarter second so a delayed vibrato does not start with a jolt.
    float fade = std::min(1.0f, (t - v.delay) / 0.25f);
    // Phase counts from the end of the delay, so the sine starts at zero together with the fade.
    return v.depth * fade * SineTurns(std::fmod(static_cast<double>(v.rate) * (t - v.delay), 1.0));
}

// A fixed frequency replaces only the note; transpose, detune, sweep and vibrato still apply.
// Offsets add up in semitones, so 440 Hz with a transpose of 12 becomes 880 Hz.
double LayerFrequency(const Layer& l, double noteFrequency, float t) {
    double base = l.fixed > 0.0f ? l.fixed : noteFrequency;
    double semis = l.transpose + l.detune / 100.0 + SweepSemitones(l.sweep, t) +
                   VibratoSemitones(l.vibrato, t);
    return base * std::exp2(semis / 12.0);
}

// Adds one layer on top of what `out` already holds, so the caller zeroes the buffer once and
// layers mix by running in turn. The size of `out` sets the longest the layer can sound.
void RenderLayer(const Layer& l, double noteFrequency, int gateSamples, float sampleRate,
                 uint64_t seed, std::vector<float>& out) {
    Envelope amp(l.env, sampleRate);
    Envelope filterEnv(l.filter.env, sampleRate);
    Svf filter;
    filter.SetType(l.filter.type);
    bool filtered = l.filter.type != FilterType::None;
    float keyScale = 1.0f;
    if (filtered && l.filter.keyTrack > 0.0f) {
        // Relative to middle C: a note an octave above it doubles the cutoff at keyTrack 1 and
        // raises it by about 1.41 at 0.5.
        keyScale = static_cast<float>(std::pow(noteFrequency / 261.6256, l.filter.keyTrack));
    }
    Rng rng(seed);
    double phase = l.phase;
    double modPhase = 0.0;
    float held = rng.NextBipolar();
    const int total = static_cast<int>(out.size());
    const float invRate = 1.0f / sampleRate;

    for (int start = 0; start < total; start += kBlock) {
        int end = std::min(total, start + kBlock);
        float t0 = start * invRate;
        float t1 = end * invRate;
        double inc0 = LayerFrequency(l, noteFrequency, t0) / sampleRate;
        // The end increment equals the next block's start increment, so pitch has no steps at
        // block borders.
        double inc1 = LayerFrequency(l, noteFrequency, t1) / sampleRate;
        // The last block can be shorter than kBlock, hence the division by its real length.
        double dInc = (inc1 - inc0) / (end - start);
        if (filtered) {
            float cutoff = l.filter.cutoff * keyScale;
            // The envelope is only read here, once per block; the sample loop advances it. With 2
            // octaves and a level of 0.5 the cutoff doubles.
            if (l.filter.hasEnv) cutoff *= std::exp2(l.filter.octaves * filterEnv.Level());
            filter.Set(cutoff, l.filter.q, sampleRate);
        }
        float fmIndex = 0.0f;
        if (l.fm) {
            // Without a ramp time the index sits at indexEnd from the first sample.
            float x = l.fm->time > 0.0f ? std::min(1.0f, t0 / l.fm->time) : 1.0f;
            // Index in radians, phase in cycles.
            fmIndex = (l.fm->index + (l.fm->indexEnd - l.fm->index) * x) / (2.0f * kPi);
        }
        float width = l.pulseWidth;
        if (l.pwmDepth > 0.0f) {
            width += l.pwmDepth * SineTurns(std::fmod(static_cast<double>(l.pwmRate) * t0, 1.0));
            // At a width of 0 or 1 the square would stop switching and turn into a constant.
            width = std::clamp(width, 0.02f, 0.98f);
        }
        double inc = inc0;
        for (int i = start; i < end; ++i, inc += dInc) {
            // Both envelopes release on the exact sample, not at a block border.
            if (i == gateSamples) {
                amp.Release();
                filterEnv.Release();
            }
            float level = amp.Next();
            if (l.filter.hasEnv) filterEnv.Next();
            double p = phase;
            if (l.fm) {
                p += fmIndex * SineTurns(modPhase);
                // Modulation can push the phase below 0 or past 1, while the waveforms below
                // expect it in 0 to 1.
                p -= std::floor(p);
                modPhase += inc * l.fm->ratio;
                modPhase -= std::floor(modPhase);
            }
            float s = 0.0f;
            switch (l.wave) {
                case Wave::Sine:
                    s = SineTurns(p);
                    break;
                case Wave::Saw:
                    s = static_cast<float>(2.0 * p - 1.0) - PolyBlep(p, inc);
                    break;
                case Wave::Square: {
                    // q is the phase measured from the falling edge: with width 0.25 it wraps to 0
                    // at p = 0.25. The two corrections thus smooth the rising edge at p = 0 and
                    // the falling one at p = width.
                    double q = p + 1.0 - width;
                    if (q >= 1.0) q -= 1.0;
                    s = (p < width ? 1.0f : -1.0f) + PolyBlep(p, inc) - PolyBlep(q, inc);
                    break;
                }
                case Wave::Triangle: {
                    double q = p + 0.5;
                    if (q >= 1.0) q -= 1.0;
                    // Runs from -1 at p = 0 to 1 at p = 0.5. Those are the two corners being
                    // rounded, scaled by inc because the slope per sample grows with pitch.
                    s = static_cast<float>(1.0 - 4.0 * std::abs(p - 0.5)) +
                        static_cast<float>(4.0 * inc) * (PolyBlamp(p, inc) - PolyBlamp(q, inc));
                    break;
                }
                case Wave::Noise:
                    s = l.pitched ? held : rng.NextBipolar();
                    break;
            }
            phase += inc;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                // One new random value per cycle, so a 440 Hz note changes value 440 times a
                // second.
                if (l.pitched) held = rng.NextBipolar();
            }
            if (filtered) s = filter.Process(s);
            out[i] += s * level * l.gain;
            if (amp.Done()) return;
        }
    }
}

// Long enough for the slowest layer to finish attack and decay; 0.01 + 0.2 s beside 0 + 0.5 s
// gives 0.5 s.
float OneShotGate(const Patch& patch) {
    float gate = 0.0f;
    for (const auto& l : patch.layers) gate = std::max(gate, l.env.attack + l.env.decay);
    return gate;
}

float LongestRelease(const Patch& patch) {
    float r = 0.0f;
    for (const auto& l : patch.layers) r = std::max(r, l.env.release);
    return r;
}

float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// Linear below the knee, then bends smoothly towards the ceiling; never reaches it.
float SoftCeiling(float x, float ceiling) {
    // With a ceiling of 1, anything up to 0.7 passes unchanged and only the excess is squeezed
    // into the remaining 0.3.
    float knee = 0.7f * ceiling;
    float a = std::abs(x);
    if (a <= knee) return x;
    float over = (a - knee) / (ceiling - knee);
    float y = knee + (ceiling - knee) * SoftClip(over);
    y = std::min(y, ceiling * 0.999f);
    return x < 0.0f ? -y : y;
}

// Removes DC (noise and pitched drops can leave some). Loops run twice so the filter
// state at the start matches the end.
void BlockDc(std::vector<float>& x, float sampleRate, bool loop) {
    float r = 1.0f - 2.0f * kPi * 10.0f / sampleRate;
    float prevIn = 0.0f, prevOut = 0.0f;
    if (loop) {
        // This pass only warms up the filter state; the samples are rewritten in the second one.
        for (float v : x) {
            prevOut = v - prevIn + r * prevOut;
            prevIn = v;
        }
    }
    for (float& v : x) {
        float y = v - prevIn + r * prevOut;
        prevIn = v;
        prevOut = y;
        v = y;
    }
}

}  // namespace

void RenderNote(const Patch& patch, double frequency, double gate, float sampleRate, uint64_t seed,
                std::vector<float>& out) {
    double held = patch.oneShot ? OneShotGate(patch) : gate;
    int gateSamples = static_cast<int>(std::lround(held * sampleRate));
    // Gate, longest release and one spare sample: 0.5 s plus 0.25 s at 44100 Hz is 22050 + 11025 +
    // 1 samples.
    int total = gateSamples + static_cast<int>(std::ceil(LongestRelease(patch) * sampleRate)) + 1;
    out.assign(static_cast<size_t>(total), 0.0f);
    for (size_t i = 0; i < patch.layers.size(); ++i) {
        RenderLayer(patch.layers[i], frequency, gateSamples, sampleRate, MixSeed(seed, i), out);
    }
    if (patch.drive > 0.0f) {
        // Scales the curve so that an input of 1 still comes out as 1, whatever the drive.
        float norm = 1.0f / SoftClip(patch.drive);
        for (float& v : out) v = SoftClip(v * patch.drive) * norm;
    }
    if (patch.gain != 1.0f) {
        for (float& v : out) v *= patch.gain;
    }
}

Audio RenderClip(const Clip& clip) {
    const float rate = static_cast<float>(clip.sampleRate);
    const bool stereo = clip.channels == 2;

    // Length: fixed, or until the last note and its echoes have died away.
    size_t frames = 0;
    if (clip.length > 0.0) {
        frames = static_cast<size_t>(std::llround(clip.length * rate));
    } else {
        double end = 0.0;
        for (const auto& e : clip.events) {
            const Patch& p = clip.patches[e.patch];
            double held = p.oneShot ? OneShotGate(p) : e.gate;
            end = std::max(end, e.time + held + LongestRelease(p));
        }
        if (clip.echo && clip.echo->feedback > 0.0f) {
            // Repeats are left to fall 40 dB; the last fade takes care of the rest.
            double repeats = std::log(0.01) / std::log(clip.echo->feedback);
            // Feedback 0.5 takes about 6.6 repeats to fall that far; with the first echo added, a
            // 0.3 s delay extends the clip by about 2.3 s. The extension is capped at 4 s.
            end += std::min(4.0, clip.echo->seconds * (repeats + 1.0));
        } else if (clip.echo) {
            end += clip.echo->seconds;
        }
        frames = static_cast<size_t>(std::ceil(end * rate)) + 1;
    }

    std::vector<float> left(frames, 0.0f), right(stereo ? frames : 0, 0.0f), send;
    if (clip.echo) send.assign(frames, 0.0f);

    std::vector<float> note;
    for (size_t n = 0; n < clip.events.size(); ++n) {
        const NoteEvent& e = clip.events[n];
        RenderNote(clip.patches[e.patch], e.frequency, e.gate, rate, MixSeed(clip.seed, n), note);
        // Equal-power pan.
        float angle = (e.pan + 1.0f) * 0.25f * kPi;
        // The factor of root two makes a centred note come out at gain 1 on both sides; hard left
        // gives 1.41 and 0. Mono ignores pan.
        float gl = stereo ? std::cos(angle) * 1.41421356f : 1.0f;
        float gr = std::sin(angle) * 1.41421356f;
        gl *= e.gain;
        gr *= e.gain;
        float gs = e.gain * e.send;
        size_t start = static_cast<size_t>(std::llround(e.time * rate));
        for (size_t i = 0; i < note.size(); ++i) {
            size_t at = start + i;
            if (at >= frames) {
                if (!clip.loop) break;
                // The modulo also covers tails longer than the loop, which wrap several times.
                at %= frames;
            }
            float v = note[i];
            left[at] += v * gl;
            if (stereo) right[at] += v * gr;
            if (!send.empty()) send[at] += v * gs;
        }
    }

    if (clip.echo) ApplyEcho(*clip.echo, rate, clip.loop, send, left, stereo ? &right : nullptr);

    std::vector<std::vector<float>*> channels{&left};
    if (stereo) channels.push_back(&right);
    for (auto* ch : channels) {
        // DC goes before the drive, since an offset would make the soft clip bend one side more
        // than the other.
        BlockDc(*ch, rate, clip.loop);
        if (clip.drive > 0.0f) {
            float norm = 1.0f / SoftClip(clip.drive);
            for (float& v : *ch) v = SoftClip(v * clip.drive) * norm;
        }
    }

    // A cut-short one-shot fades over its last few milliseconds instead of clicking.
    if (!clip.loop) {
        // Loops skip this because a fade would leave a dip at the seam. At 44100 Hz it spans 352
        // samples, and the last one becomes exactly 0.
        size_t fade = std::min(frames, static_cast<size_t>(0.008f * rate));
        for (auto* ch : channels) {
            for (size_t i = 0; i < fade; ++i) {
                (*ch)[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
            }
        }
    }

    // Measured across all channels together, so one shared gain keeps the stereo balance.
    float peak = 0.0f;
    double sumSquares = 0.0;
    for (auto* ch : channels) {
        for (float v : *ch) {
            peak = std::max(peak, std::abs(v));
            sumSquares += static_cast<double>(v) * v;
        }
    }
    // A silent clip stays as it is; both branches would divide by zero.
    if (peak > 0.0f) {
        if (clip.rmsDb) {
            double rms = std::sqrt(sumSquares / (frames * channels.size()));
            float gain = DbToGain(*clip.rmsDb) / static_cast<float>(rms);
            float ceiling = DbToGain(clip.ceilingDb);
            for (auto* ch : channels) {
                for (float& v : *ch) v = SoftCeiling(v * gain, ceiling);
            }
        } else {
            // A measured peak of 0.5 and the default of -3 dB give a gain of about 1.42.
            float gain = DbToGain(clip.peakDb.value_or(-3.0f)) / peak;
            for (auto* ch : channels) {
                for (float& v : *ch) v *= gain;
            }
        }
    }

    Audio audio;
    audio.sampleRate = clip.sampleRate;
    audio.channels = clip.channels;
    audio.samples.push_back(std::move(left));
    if (stereo) audio.samples.push_back(std::move(right));
    return audio;
}

}  // namespace pg::synth
