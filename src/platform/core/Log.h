#pragma once
// The device log. Everything goes through spdlog; outside strings are passed as
// values (never as the format string) and have control characters escaped.
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>
#include <vector>

namespace pg {

// Escapes control characters so an outside string cannot forge log lines,
// and writes bytes that are no UTF-8 character as \xNN, so a line stays
// valid text whatever the string held.
std::string EscapeForLog(std::string_view text);

// One for the process, safe to write from any thread.
spdlog::logger& DeviceLog();

// Keeps the last lines written, for tests that check fixed log lines.
void CaptureLog(bool on);
// Read while no other thread logs.
const std::vector<std::string>& CapturedLog();
void ClearCapturedLog();

}  // namespace pg
