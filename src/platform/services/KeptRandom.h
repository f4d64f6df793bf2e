#pragma once
// A random text made once and kept in a file of the save folder, read back on
// every later launch: the device's identifier, the messaging token. Read and
// written like the saved store's files: nothing but a plain file is read,
// and a write never goes through a link planted under the name. The text
// itself is never logged.
#include <cstddef>
#include <string>
#include <string_view>

namespace pg {

// `digits` lower-case hex digits: those kept in `folder`/`fileName`, or new
// ones written there (a file holding anything else is replaced). With an
// empty folder, new ones that last only as long as the caller keeps them.
// `what` names the text in the log ("identifier").
std::string KeptRandomHex(const std::string& folder, const char* fileName, std::size_t digits,
                          std::string_view what);

}  // namespace pg
