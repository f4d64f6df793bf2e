#pragma once
// The share sheet's desk on the desktop: the text goes to the clipboard the
// app hands in (the window's), the folder to the file manager through a
// FolderOpener that opens nothing outside the save folder.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/backend/desktop/FolderOpener.h"
#include "platform/services/Sharing.h"

namespace pg {

class DesktopShareDesk final : public ShareDesk {
  public:
    using Clipboard = std::function<bool(const std::string& text)>;
    DesktopShareDesk(std::unique_ptr<FolderOpener> opener, Clipboard clipboard)
        : opener_(std::move(opener)), clipboard_(std::move(clipboard)) {}

    bool SetClipboardText(const std::string& text) override {
        return clipboard_ && clipboard_(text);
    }
    bool OpenFolder(const std::string& folder) override { return opener_ && opener_->Open(folder); }

  private:
    std::unique_ptr<FolderOpener> opener_;
    Clipboard clipboard_;
};

}  // namespace pg
