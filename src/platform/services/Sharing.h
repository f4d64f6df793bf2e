#pragma once
// The share sheet as the game sees it: a picture, its type, a text, a subject
// and the title of the app chooser. A phone hands these to its share sheet;
// the desktop has none, so it writes the note `share.txt` beside the picture
// in the save folder (labelled lines, below), puts the text on the clipboard
// and shows the folder in the desktop's file manager, so the player can send
// both with whatever they use. The clipboard and the file manager are the
// desk's: the app installs the desktop's one; headless runs and tests keep
// the recording one, which touches nothing outside the engine.
//
// share.txt, UTF-8, one value a line, in this order:
//   picture: <the picture's path>
//   type: <mime type>
//   subject: <subject>
//   title: <chooser title>
//   text: <share text>
// A backslash in a value is written "\\", a line feed "\n", a carriage
// return "\r", so every value stays on its line.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

struct ShareRequest {
    std::string picturePath;  // a file directly in the save folder
    std::string mimeType;
    std::string text;
    std::string subject;
    std::string chooserTitle;
};

// What the share sheet needs of the desktop around the game. Must not block.
class ShareDesk {
  public:
    virtual ~ShareDesk() = default;
    virtual bool SetClipboardText(const std::string& text) = 0;
    // Shows `folder` (the save folder) in the desktop's file manager.
    virtual bool OpenFolder(const std::string& folder) = 0;
    // A desk with a share sheet of its own (a browser's) shows the request
    // there, and nothing is written beside the picture; the desktop has none.
    virtual bool HasSheet() const { return false; }
    virtual bool ShowSheet(const ShareRequest& /*request*/) { return false; }
};

// Remembers what it was asked and does nothing else.
class RecordingShareDesk final : public ShareDesk {
  public:
    std::vector<std::string> clipboard;      // every text set, in order
    std::vector<std::string> foldersOpened;  // every folder asked for, in order
    bool SetClipboardText(const std::string& text) override {
        clipboard.push_back(text);
        return true;
    }
    bool OpenFolder(const std::string& folder) override {
        foldersOpened.push_back(folder);
        return true;
    }
};

class Sharing : public EngineService {
  public:
    static constexpr const char* kNoteFileName = "share.txt";

    // Shows the share sheet on the running engine. Nothing is written or
    // opened unless the picture is a plain file name directly in the save
    // folder (logged); the text reaches the clipboard all the same. False
    // when any part of the sheet could not be shown.
    static bool Share(const ShareRequest& request);
    bool Show(const ShareRequest& request);

    // The note's text for a request.
    static std::string NoteText(const ShareRequest& request);

    void UseDesk(std::unique_ptr<ShareDesk> desk) { desk_ = std::move(desk); }
    // The desk in use: the recording one unless the app installed another.
    ShareDesk& Desk();

    int sheetsShown = 0;  // since the engine started
    ShareRequest lastShared;

  private:
    std::unique_ptr<ShareDesk> desk_;
};

}  // namespace pg
