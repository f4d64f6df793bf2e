#pragma once
// The browser's side of the services: the save folder mirrored to the
// browser's storage (IndexedDB), and a share sheet through the Web Share API.
#include <string>

#include "platform/services/Sharing.h"
#include "platform/store/FileSystem.h"

namespace pg {

// Every file change in the save folder becomes one write to the browser's
// storage, in the order the game made them. Each write is one transaction
// holding one whole step (a file's contents, or a rename with its contents),
// and a storage commits a store's transactions in the order they were
// begun, so a page closed or killed at any moment leaves what a desktop's
// disk would after a crash at the same moment: the old save or the new one.
class WebFileMirror final : public FileMirror {
  public:
    explicit WebFileMirror(std::string folder) : folder_(std::move(folder)) {}
    void Stored(const std::string& path) override;
    void Moved(const std::string& from, const std::string& to) override;
    void Removed(const std::string& path) override;

    // Writes begun and not yet committed.
    static int Pending();
    // True when the browser refused its storage (a private window, no quota):
    // the game plays on, and nothing is kept past the page.
    static bool Refused();

  private:
    bool Mine(const std::string& path) const;
    std::string folder_;
};

// The share sheet of the browser where it can share files; elsewhere the
// picture is downloaded and the text copied to the clipboard.
class WebShareDesk final : public ShareDesk {
  public:
    bool SetClipboardText(const std::string& text) override;
    bool OpenFolder(const std::string& /*folder*/) override { return false; }
    bool HasSheet() const override { return true; }
    bool ShowSheet(const ShareRequest& request) override;
};

}  // namespace pg
