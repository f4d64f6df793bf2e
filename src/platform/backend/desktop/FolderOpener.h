#pragma once
// Shows a folder in the desktop's file manager through its opener
// (xdg-open), for the share sheet. It opens only folders inside the one it
// was given (the save folder): a path is resolved with its links first, so
// a link that leads out is refused like any path outside; each refusal is
// logged. The opener is started with an argument list, never through a
// shell, and the game does not wait for it: a thread of its own waits for
// each one and collects it the moment it ends, so none is left a zombie
// while the game plays on.
#include <atomic>
#include <memory>
#include <string>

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
    int Running() const;
    // The process id of the last opener started; 0 before any.
    int LastChild() const { return lastChild_; }

  protected:
    // Starts the program with the resolved folder as its one argument.
    virtual bool Launch(const std::string& folder);

  private:
    std::string root_;
    std::string program_;
    // Shared with the threads that wait for the openers, which may outlive
    // this object.
    std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
    int lastChild_ = 0;
};

}  // namespace pg
