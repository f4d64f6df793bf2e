#pragma once
// Shows a folder in the desktop's file manager through its opener
// (xdg-open), for the share sheet. It opens only folders inside the one it
// was given (the save folder): a path is resolved with its links first, so
// a link that leads out is refused like any path outside; each refusal is
// logged. The opener is started with an argument list, never through a
// shell, and is not waited on; children that have ended are collected on
// later calls.
#include <string>
#include <vector>

namespace pg {

class FolderOpener {
  public:
    explicit FolderOpener(std::string root, std::string program = "xdg-open");
    virtual ~FolderOpener();
    FolderOpener(const FolderOpener&) = delete;
    FolderOpener& operator=(const FolderOpener&) = delete;

    // True when `path` is the root or a folder below it and the opener was
    // started with it.
    bool Open(const std::string& path);
    // `path` with its links resolved when that is the root or a folder
    // below it; empty otherwise.
    std::string Resolve(const std::string& path) const;
    // Openers started and not yet ended.
    int Running();

  protected:
    // Starts the program with the resolved folder as its one argument.
    virtual bool Launch(const std::string& folder);

  private:
    std::string root_;
    std::string program_;
    std::vector<int> children_;  // process ids
};

}  // namespace pg
