/*
 * Carries out one share request through a desk. The text goes to the clipboard first, then the
 * picture's path is checked against the save folder, and then either the desk's own sheet takes
 * the request or a note is written beside the picture and the folder opened. Share forwards to
 * Show on the running engine's instance. A clipboard or note that fails only turns the result
 * false and the later steps still run, while a missing folder or a refused picture ends the call
 * at once.
 */
#include "platform/services/Sharing.h"

#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/store/FileSystem.h"

namespace pg {

namespace {

// The backslash is escaped too, so the note reads back without doubt: a line feed becomes \n,
// while a backslash followed by the letter n becomes \\n.
void AppendValue(std::string& out, const char* label, const std::string& value) {
    out += label;
    out += ": ";
    for (const char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    out += '\n';
}

// The picture's file name when it lies directly in `folder`; empty otherwise.
std::string NameIn(const std::string& folder, const std::string& picture) {
    // The slash at the end keeps out a sibling folder: with `/s/save`, the path `/s/save2/a.png`
    // does not start with `/s/save/`.
    const std::string prefix = folder + "/";
    if (picture.size() <= prefix.size() || picture.compare(0, prefix.size(), prefix) != 0)
        return {};
    std::string name = picture.substr(prefix.size());
    if (name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return {};
    return name;
}

}  // namespace

bool Sharing::Share(const ShareRequest& request) {
    return Engine::Current().Get<Sharing>().Show(request);
}

ShareDesk& Sharing::Desk() {
    // Made on first use, and again after UseDesk was given null. The reference returned holds
    // until UseDesk replaces the desk.
    if (!desk_) desk_ = std::make_unique<RecordingShareDesk>();
    return *desk_;
}

std::string Sharing::NoteText(const ShareRequest& request) {
    std::string out;
    AppendValue(out, "picture", request.picturePath);
    AppendValue(out, "type", request.mimeType);
    AppendValue(out, "subject", request.subject);
    AppendValue(out, "title", request.chooserTitle);
    AppendValue(out, "text", request.text);
    return out;
}

bool Sharing::Show(const ShareRequest& request) {
    // Counted and remembered before the checks, so refused requests appear here as well.
    ++sheetsShown;
    lastShared = request;
    bool shown = true;
    // The text is what the player pastes into a message, so it goes to the
    // clipboard even when nothing can be written.
    if (!Desk().SetClipboardText(request.text)) {
        DeviceLog().warn("share: the text could not be put on the clipboard");
        shown = false;
    }
    const std::string folder = Application::SaveFolder();
    if (folder.empty()) {
        DeviceLog().warn("share: no save folder, nothing written beside {}",
                         EscapeForLog(request.picturePath));
        return false;
    }
    const std::string picture = NameIn(folder, request.picturePath);
    if (picture.empty()) {
        DeviceLog().warn("share refused, the picture is not in the save folder: {}",
                         EscapeForLog(request.picturePath));
        return false;
    }
    if (Desk().HasSheet()) {
        // `shown` still carries the clipboard's result, so a sheet that worked can end in false.
        if (Desk().ShowSheet(request)) return shown;
        DeviceLog().warn("share: the share sheet could not be shown");
        return false;
    }
    const std::string note = folder + "/" + kNoteFileName;
    if (WriteWholeFile(note, BytesOf(NoteText(request)))) {
        // The desktop shows no sheet, so the log says where the share is.
        DeviceLog().info("share: {} and {} are in {}", EscapeForLog(picture), kNoteFileName,
                         EscapeForLog(folder));
    } else {
        DeviceLog().warn("share: could not write {}", EscapeForLog(note));
        shown = false;
    }
    if (!Desk().OpenFolder(folder)) {
        DeviceLog().warn("share: could not open the folder {}", EscapeForLog(folder));
        shown = false;
    }
    return shown;
}

}  // namespace pg
