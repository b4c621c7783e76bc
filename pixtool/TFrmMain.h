#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "pixtool/Editor.h"
#include "pixtool/EditorHost.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;

namespace papyra::editor {

class EffectImageView;

// The editor's main window ("Pixmend"): the toolbar of commands, the picture
// and the status bar. The commands' behaviour is Editor's; this form shows
// its state and provides its dialogs.
class TFrmMain : public QMainWindow, private EditorHost {
    Q_OBJECT

  public:
    // The boxes go through `messages`, which outlives the window.
    explicit TFrmMain(MessagePresenter& messages);

    // Start: shows the window, then opens the command line's first argument.
    void FormCreate(const std::vector<std::string>& arguments);
    // Enables the file commands and fills the status panels.
    void Action_UpdateStateUpdate();

    const Editor& editor() const { return mEditor; }
    EffectImageView* imageView() const { return mImage; }
    QMenu* filterMenu() const { return mFilterMenu; }
    QMenu* saveAsMenu() const { return mSaveAsMenu; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private slots:
    void Action_OpenExecute();
    void Action_SaveExecute();
    void Action_SaveAsExecute();
    void Action_ReloadExecute();
    void Action_RGBExecute();
    void Action_CropExecute();
    void Action_FlipHorizontallyExecute();
    void Action_FlipVerticallyExecute();
    void Action_RotateExecute();
    void Action_FilterExecute();
    void Action_SaveAsBmpExecute();
    void Action_SaveAsJpegExecute();
    void Action_HelpExecute();
    void Action_AboutExecute();
    void ApplyFilter();
    void FormResize();

  private:
    // EditorHost
    std::optional<std::string> chooseFileToOpen() override;
    std::optional<std::string> chooseFileToSave(SaveKind kind) override;
    PreviewDialogResult runFilterDialog(const EffectInfo& effect, TProEffectImage& image) override;
    PreviewDialogResult runRgbDialog(TProEffectImage& image) override;
    void runCropDialog(TProEffectImage& image) override;

    QAction* makeAction(const char* name, const QString& caption, const QString& hint,
                        const char* picture, void (TFrmMain::*handler)());
    void buildToolBar();
    void buildMenus();
    // Runs a command; a failure nobody expected is shown, never passed on.
    template <class Command>
    void runCommand(Command command);

    EffectImageView* mImage = nullptr;
    Editor mEditor;
    QFrame* mBevel = nullptr;
    QToolBar* mToolBar = nullptr;
    QLabel* mPanelFile = nullptr;
    QLabel* mPanelSize = nullptr;
    QMenu* mSaveAsMenu = nullptr;
    QMenu* mFilterMenu = nullptr;
    // Actions whose enabling follows the open file.
    std::vector<QAction*> mFileActions;
};

}  // namespace papyra::editor
