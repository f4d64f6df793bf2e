/*
 * Builds one logger for the whole process, which writes to stderr and also offers each message to
 * a capture sink that stores text only while switched on. Both are made on first use and shared
 * from then on. EscapeForLog is separate: callers apply it themselves to outside text.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>

namespace pg {
namespace {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    bool on = false;
    std::vector<std::string> lines;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is the bare message, without the time and level of the console pattern. It
        // is only a view, so the text is copied.
        if (on) lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

std::shared_ptr<CaptureSink>& Capture() {
    static auto sink = std::make_shared<CaptureSink>();
    return sink;
}

}  // namespace

std::string EscapeForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Unsigned matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and pass the
    // control character test below.
    for (unsigned char c : text) {
        // Doubling the backslash keeps a typed "\n" distinct from an escaped newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += "\\x";
                    // The byte 0x1b gives 1 and then b, so it is written as \x1b.
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
            }
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

spdlog::logger& DeviceLog() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto log =
            std::make_shared<spdlog::logger>("device", spdlog::sinks_init_list{console, Capture()});
        log->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
        log->set_level(spdlog::level::info);
        return log;
    }();
    return *logger;
}

void CaptureLog(bool on) {
    DeviceLog();
    Capture()->on = on;
}

const std::vector<std::string>& CapturedLog() {
    return Capture()->lines;
}
void ClearCapturedLog() {
    Capture()->lines.clear();
}

}  // namespace pg
