/*
 * Builds the memory report: it reads the process's resident sizes from /proc/self/status, asks the
 * render device and the audio device what they hold, and formats both into one text. What the two
 * devices do not account for is printed as the rest.
 */
#include "platform/backend/sdl/MemoryReport.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlRenderDevice.h"

namespace pg {
namespace {

constexpr double kMb = 1024.0 * 1024.0;

double Mb(size_t bytes) {
    return static_cast<double>(bytes) / kMb;
}

}  // namespace

ProcessMemory ReadProcessMemory() {
    ProcessMemory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        long kb = 0;
        // The kernel gives kB, so 204800 kB becomes 200.0 MB; a line that matches neither pattern
        // changes nothing.
        if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kb) == 1) m.residentMb = kb / 1024.0;
        if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kb) == 1) m.peakMb = kb / 1024.0;
    }
    return m;
}

std::string MemoryReport(const SdlRenderDevice& device, const SdlAudioDevice* audio) {
    const ProcessMemory process = ReadProcessMemory();
    const SdlRenderDevice::Memory d = device.MemoryUse();
    const size_t clips = audio ? audio->ClipBytes() : 0;
    char out[1024];
    // The last figure is resident size minus sprites, texts and clips, so it goes below zero when
    // /proc gave zeros. The text is cut at 1023 characters.
    std::snprintf(out, sizeof out,
                  "memory: peak resident %.1f MB, now %.1f MB, drawn by %s\n"
                  "memory:   sprite rasters %.1f MB in %zu textures (at most %.1f MB)\n"
                  "memory:   text %.1f MB in %zu textures (at most %.1f MB), %zu fonts open\n"
                  "memory:   sound clips %.1f MB decoded, of %zu (long ones are streamed)\n"
                  "memory:   the rest (code, heap, graphics driver) %.1f MB now\n",
                  process.peakMb, process.residentMb,
                  device.Software() ? "SDL's software renderer" : "the graphics driver",
                  Mb(d.spriteBytes), d.sprites, Mb(d.spritePeak), Mb(d.textBytes), d.texts,
                  Mb(d.textPeak), d.fonts, Mb(clips), audio ? audio->ClipCount() : size_t{0},
                  process.residentMb - Mb(d.spriteBytes + d.textBytes + clips));
    return out;
}

}  // namespace pg
