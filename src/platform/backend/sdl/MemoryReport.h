#pragma once
// Where the desktop game's memory goes, for --memory-report: the process's
// resident and peak resident size (from /proc), the textures the drawing
// device holds (sprite rasters, texts), the decoded sound clips, and what is
// left for code, the heap and the graphics driver.
#include <string>

namespace pg {

class SdlRenderDevice;
class SdlAudioDevice;

struct ProcessMemory {
    double residentMb = 0;  // VmRSS
    double peakMb = 0;      // VmHWM
};
// Zeros where /proc cannot be read.
ProcessMemory ReadProcessMemory();

// A few lines, each ending in '\n'; audio may be null.
std::string MemoryReport(const SdlRenderDevice& device, const SdlAudioDevice* audio);

}  // namespace pg
