/*
 * Passes the game's file changes and share requests on to script functions of the page. The mirror
 * first checks each path against its folder, so changes elsewhere never reach the browser's
 * storage. A move with just one end inside becomes a plain store or a removal.
 */
#include "platform/backend/web/WebServices.h"

// The page's side, in web/library_plumeguard.js.
extern "C" {
void pg_mirror_stored(const char* path);
void pg_mirror_moved(const char* from, const char* to);
void pg_mirror_removed(const char* path);
int pg_mirror_pending();
int pg_storage_refused();
int pg_share(const char* picture, const char* mime, const char* text, const char* title);
int pg_copy_text(const char* text);
}

namespace pg {

bool WebFileMirror::Mine(const std::string& path) const {
    // The slash check keeps neighbours out: with folder_ "/save", "/save/a" is inside, while
    // "/saves/a" and "/save" itself are not. folder_ must therefore not end in a slash.
    return path.size() > folder_.size() && path.compare(0, folder_.size(), folder_) == 0 &&
           path[folder_.size()] == '/';
}

void WebFileMirror::Stored(const std::string& path) {
    if (Mine(path)) pg_mirror_stored(path.c_str());
}

void WebFileMirror::Moved(const std::string& from, const std::string& to) {
    if (Mine(from) && Mine(to)) {
        pg_mirror_moved(from.c_str(), to.c_str());
    } else if (Mine(to)) {
        pg_mirror_stored(to.c_str());
    } else if (Mine(from)) {
        pg_mirror_removed(from.c_str());
    }
}

void WebFileMirror::Removed(const std::string& path) {
    if (Mine(path)) pg_mirror_removed(path.c_str());
}

int WebFileMirror::Pending() {
    return pg_mirror_pending();
}

bool WebFileMirror::Refused() {
    return pg_storage_refused() != 0;
}

bool WebShareDesk::SetClipboardText(const std::string& text) {
    return pg_copy_text(text.c_str()) != 0;
}

bool WebShareDesk::ShowSheet(const ShareRequest& request) {
    return pg_share(request.picturePath.c_str(), request.mimeType.c_str(), request.text.c_str(),
                    request.chooserTitle.c_str()) != 0;
}

}  // namespace pg
