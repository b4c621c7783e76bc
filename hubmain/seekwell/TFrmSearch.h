#pragma once

#include <QDialog>
#include <QIcon>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "common/Settings.h"
#include "common/gui/ImagePreview.h"
#include "common/services/MessagePresenter.h"
#include "hubmain/seekwell/SearchFlags.h"
#include "hubmain/seekwell/SearchResultModel.h"
#include "hubmain/seekwell/SeekwellLinks.h"
#include "hubmain/seekwell/SeekwellState.h"
#include "hubmain/seekwell/UiHandOff.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTimer;
class QTableView;

namespace papyra {

// Seekwell's commands.
enum class SeekwellAction {
    StartSearch,
    StopSearch,
    PopupMenuAdd,
    PopupmenuRemove,
    AddAllToLibrary,
    AddSelToLibrary,
    RemoveAllFromLibrary,
    RemoveSelFromLibrary,
    Browse,
    Copy,
    SelectAll,
    LoadHelp,
};
inline constexpr std::size_t kSeekwellActionCount =
    static_cast<std::size_t>(SeekwellAction::LoadHelp) + 1;

// Seekwell, the image search window: criteria on two tabs and in the advanced
// filters, the result list with a preview, and the commands that add found
// files to the library or remove them. The work runs in one worker at a time;
// the window refuses to close while one runs.
class TFrmSearch : public QDialog, private SeekwellControls {
    Q_OBJECT

  public:
    // What the window needs of the main window: its display rules (copied),
    // its library list, and its state update after an add or remove pass.
    struct Owner {
        TDisplayRules rules;
        LibraryRows& library;
        std::function<void()> libraryChanged;
        // Shows the catalogue's boxes; outlives the window.
        MessagePresenter& messages;
    };

    explicit TFrmSearch(Owner owner, QWidget* parent = nullptr);
    ~TFrmSearch() override;

    static constexpr QSize kClientSize{560, 409};

    QAction* action(SeekwellAction id) const { return mActions.at(static_cast<std::size_t>(id)); }
    SearchResultModel& results() { return mResults; }
    const SeekwellState& state() const { return mState; }
    QTableView* resultList() const { return ListView1; }
    QLabel* foundPanel() const { return mFoundPanel; }
    QProgressBar* progressBar() const { return ProgressBar1; }
    QLabel* previewLabel() const { return LblPreview; }
    QGroupBox* descriptionBox() const { return GpDes; }
    QLabel* descriptionText() const { return LblInfo; }

  public slots:
    void Action_UpdateStateExecute();
    // Escape and closing the window: refused with message 21 while a worker
    // runs. done() itself (as at the program's end) closes at once; the
    // workers are then stopped when the window goes.
    void reject() override;

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void Action_StartSearchExecute();
    void Action_StopSearchExecute();
    void Action_PopupMenuAddExecute();
    void Action_PopupmenuRemoveExecute();
    void Action_AddAllToLibraryExecute();
    void Action_AddSelToLibraryExecute();
    void Action_RemoveAllFromLibraryExecute();
    void Action_RemoveSelFromLibraryExecute();
    void Action_BrowseExecute();
    void Action_CopyExecute();
    void Action_SelectAllExecute();
    void Action_LoadHelpExecute();

  private:
    // SeekwellControls: the progress bar and the found count.
    void resetProgress(int maximum) override;
    void stepProgress() override;
    void stepProgressBy(int steps) override;
    void setProgressVisible(bool visible) override;
    void setFoundText(const std::string& text) override;

    void buildActions();
    void buildTabs();
    void buildButtons();
    void buildPreview();
    void buildResultList();
    void buildFilters();
    void buildStatusBar();
    void buildMenus();
    TSearchFlags flagsFromControls() const;
    SeekwellLinks links();
    void workerDone(SeekwellWorker worker);
    void selectionChanged();
    void startLibraryPass(bool add, bool highlighted);
    void scheduleStateUpdate();
    void finishWorkers();

    Owner mOwner;
    UiHandOff mHandOff;
    SearchResultModel mResults;
    SeekwellState mState;
    std::array<QIcon, 6> mIcons;
    QTimer* mStateTimer = nullptr;

    QTabWidget* mPages = nullptr;
    QLineEdit* EdtFilename = nullptr;
    QCheckBox* ChkSubfolder = nullptr;
    QLineEdit* EdtDir = nullptr;
    QToolButton* SpdBrowse = nullptr;
    QLineEdit* EdtFilename2 = nullptr;
    QLineEdit* EdtInsc = nullptr;
    QComboBox* CmbDisplay = nullptr;
    QToolButton* SpdBtnStart = nullptr;
    QToolButton* SpdBtnStop = nullptr;
    QToolButton* SpdBtnHelp = nullptr;
    QToolButton* SpdBtnAdvanced = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LblPreview = nullptr;
    std::optional<PreviewPicture> mPreview;
    QTableView* ListView1 = nullptr;
    QComboBox* CmbFormat = nullptr;
    QComboBox* CmbValidity = nullptr;
    QComboBox* CmbWidth = nullptr;
    QSpinBox* SpinWidth = nullptr;
    QComboBox* CmbHeight = nullptr;
    QSpinBox* SpinHeight = nullptr;
    QComboBox* CmbGrouping = nullptr;
    QLabel* LblHidden = nullptr;
    QCheckBox* ChkHidden = nullptr;
    QGroupBox* GpDes = nullptr;
    QLabel* LblInfo = nullptr;
    QToolButton* SpdBtnAdd = nullptr;
    QToolButton* SpdBtnRemove = nullptr;
    QWidget* StatusBar1 = nullptr;
    QLabel* mFoundPanel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QMenu* PopupMenuAdd = nullptr;
    QMenu* PopupMenuRemove = nullptr;
    QMenu* PopupMenuDir = nullptr;
    std::array<QAction*, kSeekwellActionCount> mActions{};
};

}  // namespace papyra
