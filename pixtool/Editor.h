#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/services/MessagePresenter.h"
#include "effects/TProEffectImage.h"
#include "pixtool/EditorHost.h"
#include "pixtool/EditorMessages.h"

namespace papyra::editor {

// What the window shows of the editor's state: whether the file commands are
// enabled and the texts of the two status panels.
struct EditorState {
    bool fileOpen = false;
    std::string fileText;
    std::string dimensionText;
};

// The editor's behaviour without widgets: the file being edited
// (FImageFile), the picture in the effect image, and the commands of the
// toolbar. Without a file the picture is empty.
class Editor {
  public:
    Editor(EditorHost& host, MessagePresenter& messages, TProEffectImage& image)
        : mHost(host), mMessages(messages), mImage(image) {}

    // The command line, once the window shows: a first argument that is not
    // empty (surrounding quotes removed) is opened.
    void start(const std::vector<std::string>& arguments);

    void open();
    // Asks first (EditorMessage::ConfirmSave); only Yes writes, a bitmap to a ".bmp" name and
    // JPEG to every other name.
    void save();
    void saveAs(SaveKind kind);
    void reload();
    void adjustRgb();
    void crop();
    void flipHorizontally();
    void flipVertically();
    void rotate();
    // A filter menu item: the dialog of the effect with that caption (exact,
    // case-sensitive); any other caption does nothing.
    void applyFilter(std::string_view caption);

    const std::string& imageFile() const { return mImageFile; }
    EditorState state() const;

  private:
    void load(const std::string& path);
    void write(SaveKind kind);
    // Shows the editor's box; returns the button pressed.
    int show(EditorMessage code, const std::string& argument = {});

    EditorHost& mHost;
    MessagePresenter& mMessages;
    TProEffectImage& mImage;
    std::string mImageFile;  // FImageFile
};

// The first argument without surrounding double quotes.
std::string UnquotedArgument(std::string argument);

}  // namespace papyra::editor
