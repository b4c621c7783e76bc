/*
 * Builds and runs the Seekwell search dialog: the constructor lays out every widget at fixed
 * coordinates, wires each action to its slot and makes the window the workers' SeekwellControls.
 * Start and the library menus create a TThreadSearch, TThreadAdd or TThreadRemove with links(),
 * which hands the worker the hand-off queue, both lists, this window's progress controls and
 * workerDone as its completion. SeekwellState records which kinds run, and every start and
 * completion ends in Action_UpdateStateExecute, which enables commands from that state and shows
 * either the result list or the advanced filters. Closing is refused while a worker runs.
 */
#include "hubmain/seekwell/TFrmSearch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "common/CellTexts.h"
#include "common/MessageCodes.h"
#include "common/gui/CompactCells.h"
#include "common/gui/DialogLook.h"
#include "common/gui/ImagePreview.h"
#include "common/gui/ShowMessageOf.h"
#include "hubmain/seekwell/ResultIcons.h"
#include "hubmain/seekwell/SeekwellDescriptions.h"
#include "hubmain/seekwell/TThreadLibraryPass.h"

namespace papyra {

namespace {

// Size of the preview frame; the picture label and the caption label both fill its contents
// rectangle.
constexpr int kPreviewWidth = 200;
constexpr int kPreviewHeight = 150;
// Width asked of StatusPanelWidth for the hint panel; the found panel gets whatever is left of the
// window's width.
constexpr int kStatusPanel0Width = 450;
constexpr int kStatusBarHeight = 20;
// Status panels get no border here, so the progress bar's geometry below reduces to offsets of 1
// pixel.
constexpr int kStatusBorderWidth = 0;

// A flat button that takes its text, icon, tooltip and enabled state from the action, so enabling
// or disabling the action does the same to the button.
QToolButton* FlatButton(QWidget* parent, const char* name, QAction* action, QRect geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setGeometry(geometry);
    return button;
}

// A label placed at x, y and sized to its text.
QLabel* Label(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    // Mouse moves over a label reach the window, which shows the descriptions.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// "Any", "Auto" and every manner's Display cell text.
QStringList DisplayFilterItems() {
    // kAutoText is converted with its explicit size, not read as a zero-terminated string.
    QStringList items{
        QStringLiteral("Any"),
        QString::fromLatin1(kAutoText.data(), static_cast<qsizetype>(kAutoText.size()))};
    // Manners are taken by index from 0 to kMannerCount - 1, so list positions from 2 onward
    // follow the DisplayManner order.
    for (int manner = 0; manner < kMannerCount; ++manner)
        items << QString::fromStdString(MannerName(static_cast<DisplayManner>(manner)));
    return items;
}

// A non-editable drop-down list: the user can only pick one of the given items.
QComboBox* FixedList(QWidget* parent, const char* name, const QStringList& items, QRect geometry) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setEditable(false);
    box->setGeometry(geometry);
    return box;
}

}  // namespace

// A fixed-size dialog with only a title bar, system menu and close button.
TFrmSearch::TFrmSearch(Owner owner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mOwner(std::move(owner)),
      mIcons(MakeResultIcons()) {
    setWindowTitle(QStringLiteral("Seekwell"));
    setFixedSize(kClientSize);
    // Mouse tracking makes mouseMoveEvent run while no button is held, which the option
    // descriptions depend on.
    setMouseTracking(true);
    // The result model asks for an icon by number; numbers outside the six prepared icons get an
    // empty QVariant, so no icon is drawn.
    mResults.setIconProvider([this](int icon) {
        return icon >= 0 && icon < 6 ? QVariant(mIcons[static_cast<std::size_t>(icon)])
                                     : QVariant();
    });

    // Order matters: the actions must exist before the tabs, buttons, list and menus take them,
    // and buildMenus connects EdtDir, which buildTabs creates.
    buildActions();
    buildTabs();
    buildButtons();
    buildPreview();
    buildFilters();
    buildResultList();
    buildStatusBar();
    buildMenus();

    // A zero-interval single-shot timer folds several requests into one state update once control
    // returns to the event loop; restarting it while it is pending does not add a second run.
    mStateTimer = new QTimer(this);
    mStateTimer->setSingleShot(true);
    mStateTimer->setInterval(0);
    connect(mStateTimer, &QTimer::timeout, this, &TFrmSearch::Action_UpdateStateExecute);
    connect(SpdBtnAdvanced, &QToolButton::toggled, this, &TFrmSearch::scheduleStateUpdate);
    // Sets visibility and enabling at once instead of waiting for the first pass of the event
    // loop.
    Action_UpdateStateExecute();
}

// Carries the workers to their end before any member they reach is destroyed; the child widgets
// are destroyed later, in QWidget's destructor.
TFrmSearch::~TFrmSearch() {
    finishWorkers();
}

// A worker waits for this thread at every hand-off, so waiting for it to end
// means carrying out its hand-offs meanwhile, up to its completion.
void TFrmSearch::finishWorkers() {
    // Only a search has a stop flag; add and remove passes are carried to their end by the loop
    // below.
    mState.requestStop();
    while (mState.anyRunning()) mHandOff.runQueued(20);
}

void TFrmSearch::buildActions() {
    // One row per command; handler is a member-function pointer connected to the action's
    // triggered signal.
    struct Spec {
        SeekwellAction id;
        const char* name;
        const char* caption;
        const char* hint;
        void (TFrmSearch::*handler)();
    };
    const Spec specs[] = {
        {SeekwellAction::StartSearch, "Action_StartSearch", "Start search", "Start searching",
         &TFrmSearch::Action_StartSearchExecute},
        {SeekwellAction::StopSearch, "Action_StopSearch", "Stop search", "Stop searching",
         &TFrmSearch::Action_StopSearchExecute},
        {SeekwellAction::PopupMenuAdd, "Action_PopupMenuAdd", "Add to wallpaper library",
         "N.A. if the entry is already in wallpaper library",
         &TFrmSearch::Action_PopupMenuAddExecute},
        {SeekwellAction::PopupmenuRemove, "Action_PopupmenuRemove", "Remove from wallpaper library",
         "N.A. if the entry is not in wallpaper library",
         &TFrmSearch::Action_PopupmenuRemoveExecute},
        {SeekwellAction::AddAllToLibrary, "Action_AddAllToLibrary", "Add &all entries", "",
         &TFrmSearch::Action_AddAllToLibraryExecute},
        {SeekwellAction::AddSelToLibrary, "Action_AddSelToLibrary", "Add &highlighted entries", "",
         &TFrmSearch::Action_AddSelToLibraryExecute},
        {SeekwellAction::RemoveAllFromLibrary, "Action_RemoveAllFromLibrary", "Remove &all entries",
         "", &TFrmSearch::Action_RemoveAllFromLibraryExecute},
        {SeekwellAction::RemoveSelFromLibrary, "Action_RemoveSelFromLibrary",
         "Remove &highlighted entries", "", &TFrmSearch::Action_RemoveSelFromLibraryExecute},
        {SeekwellAction::Browse, "Action_Browse", "Select a &folder", "Browse",
         &TFrmSearch::Action_BrowseExecute},
        {SeekwellAction::Copy, "Action_Copy", "&Copy", "", &TFrmSearch::Action_CopyExecute},
        {SeekwellAction::SelectAll, "Action_SelectAll", "Select &all", "",
         &TFrmSearch::Action_SelectAllExecute},
        {SeekwellAction::LoadHelp, "Action_LoadHelp", "Help", "See help file",
         &TFrmSearch::Action_LoadHelpExecute},
    };
    // Each action lands at its SeekwellAction index, so an enumerator without a row here would
    // leave action() returning null for it.
    for (const Spec& spec : specs) {
        auto* action = new QAction(QString::fromUtf8(spec.caption), this);
        action->setObjectName(spec.name);
        // An empty hint leaves the action without a tooltip.
        if (*spec.hint) action->setToolTip(QString::fromUtf8(spec.hint));
        connect(action, &QAction::triggered, this, spec.handler);
        mActions.at(static_cast<std::size_t>(spec.id)) = action;
    }
    // Theme icons, with a style icon as fallback where the desktop theme lacks them.
    action(SeekwellAction::Copy)
        ->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"),
                                   style()->standardIcon(QStyle::SP_FileIcon)));
    action(SeekwellAction::SelectAll)
        ->setIcon(QIcon::fromTheme(QStringLiteral("edit-select-all"),
                                   style()->standardIcon(QStyle::SP_FileDialogListView)));
    action(SeekwellAction::Browse)->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
}

void TFrmSearch::buildTabs() {
    mPages = new QTabWidget(this);
    mPages->setObjectName("Pages");
    mPages->setGeometry(8, 8, 336, 118);

    // Tab 0, the disk search; flagsFromControls reads index 0 as SearchDisks.
    auto* disk = new QWidget;
    Label(disk, QStringLiteral("Filename or part of it"), 8, 12);
    EdtFilename = new QLineEdit(disk);
    EdtFilename->setObjectName("EdtFilename");
    EdtFilename->setGeometry(150, 8, 172, 23);
    EdtFilename->setToolTip(
        QStringLiteral("Enter all or part of the filename (wildcard NOT supported)"));
    Label(disk, QStringLiteral("Search in path:"), 8, 40);
    ChkSubfolder = new QCheckBox(QStringLiteral("Include files in sub-folders"), disk);
    ChkSubfolder->setObjectName("ChkSubfolder");
    ChkSubfolder->setGeometry(116, 37, 210, 22);
    ChkSubfolder->setChecked(true);
    ChkSubfolder->setToolTip(QStringLiteral("Search recursively"));
    // Starts at the home folder and is read-only: the path changes only through Browse, from the
    // button, the context menu or a double-click caught in eventFilter.
    EdtDir = new QLineEdit(QDir::homePath(), disk);
    EdtDir->setObjectName("EdtDir");
    EdtDir->setReadOnly(true);
    EdtDir->setGeometry(8, 64, 286, 23);
    EdtDir->setToolTip(QStringLiteral("To change the path, double-click the edit box"));
    // The button-coloured background marks the box as not typed into.
    EdtDir->setBackgroundRole(QPalette::Button);
    EdtDir->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    // Its right-click menu is PopupMenuDir, connected in buildMenus.
    EdtDir->setContextMenuPolicy(Qt::CustomContextMenu);
    EdtDir->installEventFilter(this);
    SpdBrowse = new QToolButton(disk);
    SpdBrowse->setObjectName("SpdBrowse");
    SpdBrowse->setAutoRaise(true);
    SpdBrowse->setDefaultAction(action(SeekwellAction::Browse));
    SpdBrowse->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SpdBrowse->setToolTip(QStringLiteral("Browse"));
    SpdBrowse->setGeometry(298, 64, 24, 23);
    mPages->addTab(disk, QStringLiteral("Search local &disks"));

    // Tab 1, the library search: its three fields become the LibraryNamePart, InscriptionPart and
    // DisplayFilter flags.
    auto* library = new QWidget;
    Label(library, QStringLiteral("Filename or part of it"), 8, 12);
    EdtFilename2 = new QLineEdit(library);
    EdtFilename2->setObjectName("EdtFilename2");
    EdtFilename2->setGeometry(150, 8, 172, 23);
    EdtFilename2->setToolTip(
        QStringLiteral("Enter all or part of the filename (wildcard NOT supported)"));
    Label(library, QStringLiteral("Inscription or part of it"), 8, 40);
    EdtInsc = new QLineEdit(QStringLiteral("Auto"), library);
    EdtInsc->setObjectName("EdtInsc");
    EdtInsc->setGeometry(150, 36, 172, 23);
    EdtInsc->setToolTip(QStringLiteral("Enter all or part of the inscription"));
    Label(library, QStringLiteral("Display"), 8, 68);
    // The display filter travels as the item's text, not its index.
    CmbDisplay = FixedList(library, "CmbDisplay", DisplayFilterItems(), QRect(150, 64, 172, 23));
    CmbDisplay->setToolTip(QStringLiteral("Choose the display manner"));
    mPages->addTab(library, QStringLiteral("Search wallpaper &library"));
    mPages->setCurrentIndex(0);
}

void TFrmSearch::buildButtons() {
    // A button shows its action's icon text: the buttons' own captions.
    action(SeekwellAction::StartSearch)->setIconText(QStringLiteral("&Start"));
    action(SeekwellAction::StopSearch)->setIconText(QStringLiteral("S&top"));
    action(SeekwellAction::LoadHelp)->setIcon(QIcon(QStringLiteral(":/seekwell/help.svg")));
    SpdBtnStart =
        FlatButton(this, "SpdBtnStart", action(SeekwellAction::StartSearch), {8, 132, 72, 26});
    SpdBtnStop =
        FlatButton(this, "SpdBtnStop", action(SeekwellAction::StopSearch), {84, 132, 72, 26});
    SpdBtnHelp =
        FlatButton(this, "SpdBtnHelp", action(SeekwellAction::LoadHelp), {160, 132, 26, 26});
    // Help shows only its icon, unlike the two text buttons beside it.
    SpdBtnHelp->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Advanced is a plain checkable button with no action; the constructor connects its toggled
    // signal to a scheduled state update, which swaps the result list for the filters.
    SpdBtnAdvanced = new QToolButton(this);
    SpdBtnAdvanced->setObjectName("SpdBtnAdvanced");
    SpdBtnAdvanced->setAutoRaise(true);
    SpdBtnAdvanced->setCheckable(true);
    SpdBtnAdvanced->setText(QStringLiteral("Advanced"));
    SpdBtnAdvanced->setToolTip(QStringLiteral("Advanced search options"));
    SpdBtnAdvanced->setGeometry(264, 132, 80, 26);
}

// The two labels overlap in the frame; mPreview is handed both, together with the picture's
// rectangle, for show and clear.
void TFrmSearch::buildPreview() {
    auto* frame = new QFrame(this);
    frame->setObjectName("PnlPreview");
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(352, 8, kPreviewWidth, kPreviewHeight);
    Image1 = new QLabel(frame);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setGeometry(frame->contentsRect());
    LblPreview = new QLabel(QStringLiteral("Image preview"), frame);
    LblPreview->setObjectName("LblPreview");
    LblPreview->setAlignment(Qt::AlignCenter);
    LblPreview->setGeometry(frame->contentsRect());
    mPreview.emplace(Image1, LblPreview, Image1->geometry());
}

// The advanced filters share the window area below the tabs with the result list, and
// Action_UpdateStateExecute shows one or the other.
void TFrmSearch::buildFilters() {
    const int x = 20;
    const int listX = 110;
    const int listWidth = 226;
    Label(this, QStringLiteral("Image format"), x, 197);
    // Each filter list is read as its current index into TSearchFlags, so the item order here is
    // the numbering the search receives.
    CmbFormat =
        FixedList(this, "CmbFormat",
                  {QStringLiteral("All supported files (*.bmp, *.jpeg, *.jpg)"),
                   QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("JPEG (*.jpeg, *.jpg)")},
                  QRect(listX, 194, listWidth, 23));
    Label(this, QStringLiteral("Validity"), x, 231);
    CmbValidity = FixedList(this, "CmbValidity",
                            {QStringLiteral("All images"), QStringLiteral("Valid images only"),
                             QStringLiteral("Invalid images only")},
                            QRect(listX, 228, listWidth, 23));
    const QStringList tests = {QStringLiteral("At least"), QStringLiteral("Exactly"),
                               QStringLiteral("At most"), QStringLiteral("Ignore")};
    Label(this, QStringLiteral("Dimensions"), x, 265);
    Label(this, QStringLiteral("Width"), listX, 265);
    CmbWidth = FixedList(this, "CmbWidth", tests, QRect(150, 262, 90, 23));
    // Both size tests start at kIgnoreSize; the chosen test and the spin box value, from 0 to
    // 2000, travel as WidthTest/WidthValue and HeightTest/HeightValue.
    CmbWidth->setCurrentIndex(kIgnoreSize);
    SpinWidth = new QSpinBox(this);
    SpinWidth->setObjectName("SpinWidth");
    SpinWidth->setRange(0, 2000);
    SpinWidth->setGeometry(244, 262, 60, 23);
    Label(this, QStringLiteral("pixels"), 308, 265);
    Label(this, QStringLiteral("Height"), listX, 289);
    CmbHeight = FixedList(this, "CmbHeight", tests, QRect(150, 286, 90, 23));
    CmbHeight->setCurrentIndex(kIgnoreSize);
    SpinHeight = new QSpinBox(this);
    SpinHeight->setObjectName("SpinHeight");
    SpinHeight->setRange(0, 2000);
    SpinHeight->setGeometry(244, 286, 60, 23);
    Label(this, QStringLiteral("pixels"), 308, 289);
    Label(this, QStringLiteral("Grouping"), x, 323);
    CmbGrouping =
        FixedList(this, "CmbGrouping",
                  {QStringLiteral("All wallpapers"), QStringLiteral("Large wallpapers only"),
                   QStringLiteral("Small wallpapers only")},
                  QRect(listX, 320, listWidth, 23));
    // Kept in a member so Action_UpdateStateExecute can show this row only in advanced mode.
    LblHidden = Label(this, QStringLiteral("Hidden folders"), x, 357);
    ChkHidden = new QCheckBox(QStringLiteral("Search for files in hidden folders as well"), this);
    ChkHidden->setObjectName("ChkHidden");
    ChkHidden->setChecked(true);
    ChkHidden->setGeometry(listX, 354, 440, 22);

    // mouseMoveEvent replaces this box's title and text with the description under the cursor.
    GpDes = new QGroupBox(QStringLiteral("Description"), this);
    GpDes->setObjectName("GpDes");
    GpDes->setGeometry(344, 186, 208, 160);
    LblInfo = new QLabel(QString::fromUtf8(kDescriptionIntro), GpDes);
    LblInfo->setObjectName("LblInfo");
    LblInfo->setWordWrap(true);
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblInfo->setGeometry(10, 22, 188, 132);
    for (QWidget* control :
         std::initializer_list<QWidget*>{CmbFormat, CmbValidity, CmbWidth, SpinWidth, CmbHeight,
                                         SpinHeight, CmbGrouping, ChkHidden})
        control->setMouseTracking(false);
}

void TFrmSearch::buildResultList() {
    ListView1 = new QTableView(this);
    ListView1->setObjectName("ListView1");
    ListView1->setToolTip(QStringLiteral("Search result"));
    ListView1->setGeometry(8, 166, 544, 190);
    ListView1->verticalHeader()->hide();
    // Each row is one font line plus 4 pixels high.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->setCornerButtonEnabled(false);
    // Whole-row extended selection serves both the preview, which needs exactly one row, and the
    // highlighted add and remove passes.
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setItemDelegate(new CompactItemDelegate(ListView1));
    // The selection looks the same when the list has no focus.
    QPalette palette = ListView1->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    ListView1->setPalette(palette);
    ListView1->setModel(&mResults);
    // Must follow setModel, since the view creates a new selection model for each model it is
    // given; the result rows answer isSelected from it.
    mResults.setSelectionModel(ListView1->selectionModel());
    struct Column {
        int width;
        int minimum;
    };
    // Starting width and smallest allowed width of each of the five columns.
    const Column columns[kResultColumnCount] = {{100, 60}, {70, 70}, {60, 60}, {60, 50}, {210, 50}};
    QHeaderView* header = ListView1->horizontalHeader();
    header->setSectionsClickable(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    // A floor for every column; the handler below raises it per column.
    header->setMinimumSectionSize(50);
    for (int c = 0; c < kResultColumnCount; ++c) header->resizeSection(c, columns[c].width);
    // columns is captured by copy, so the lambda keeps its own table after this function returns.
    // A column narrowed below its minimum springs back: dragging column 1 to 60 resizes it to 70,
    // which re-emits the signal with 70 and stops there.
    connect(header, &QHeaderView::sectionResized, this, [header, columns](int c, int, int size) {
        if (c >= 0 && c < kResultColumnCount && size < columns[c].minimum)
            header->resizeSection(c, columns[c].minimum);
    });
    // Header clicks sort through the model; the view's own sorting is never enabled.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { mResults.sortByColumn(column); });
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFrmSearch::selectionChanged);
    // The filter catches Ctrl+A on the list.
    ListView1->installEventFilter(this);
    // Keeps the list above the filter controls that occupy the same area.
    ListView1->raise();

    // These two buttons open the add and remove menus at the cursor.
    SpdBtnAdd =
        FlatButton(this, "SpdBtnAdd", action(SeekwellAction::PopupMenuAdd), {8, 360, 200, 24});
    SpdBtnRemove = FlatButton(this, "SpdBtnRemove", action(SeekwellAction::PopupmenuRemove),
                              {212, 360, 220, 24});
}

void TFrmSearch::buildStatusBar() {
    StatusBar1 = new QWidget(this);
    StatusBar1->setObjectName("StatusBar1");
    // The bottom strip of the fixed client area: 560 wide, from y 389 down to 409.
    StatusBar1->setGeometry(0, kClientSize.height() - kStatusBarHeight, kClientSize.width(),
                            kStatusBarHeight);
    const QString hint = QStringLiteral("Click \"Start search\" button to start a new search...");
    auto* panel0 = new QLabel(hint, StatusBar1);
    panel0->setObjectName("StatusPanel0");
    panel0->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The panel width comes from StatusPanelWidth given 450 and the hint; the found panel and the
    // progress bar take their geometry from it.
    const int panel0Width = StatusPanelWidth(panel0, kStatusPanel0Width, hint);
    panel0->setGeometry(0, 0, panel0Width, kStatusBarHeight);
    // The found count runs from panel 0 to the window's edge.
    mFoundPanel = new QLabel(QStringLiteral("0 found"), StatusBar1);
    mFoundPanel->setObjectName("StatusPanel1");
    mFoundPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mFoundPanel->setGeometry(panel0Width, 0, kClientSize.width() - panel0Width, kStatusBarHeight);
    // The progress bar lies over panel 0.
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setTextVisible(false);
    // With a border of 0 this is x 0, y 1, one pixel narrower than panel 0 and 19 high: for a
    // 450-wide panel, 449 by 19.
    ProgressBar1->setGeometry(kStatusBorderWidth, kStatusBorderWidth + 1,
                              panel0Width + kStatusBorderWidth - 1,
                              kStatusBarHeight - kStatusBorderWidth - 1);
    // A placeholder range until a worker calls resetProgress; the bar stays hidden until
    // setProgressVisible.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
}

void TFrmSearch::buildMenus() {
    PopupMenuAdd = new QMenu(this);
    PopupMenuAdd->addAction(action(SeekwellAction::AddAllToLibrary));
    PopupMenuAdd->addAction(action(SeekwellAction::AddSelToLibrary));
    PopupMenuAdd->addSeparator();
    // Cancel has no handler: choosing it just closes the menu.
    PopupMenuAdd->addAction(QStringLiteral("&Cancel"));
    PopupMenuRemove = new QMenu(this);
    PopupMenuRemove->addAction(action(SeekwellAction::RemoveAllFromLibrary));
    PopupMenuRemove->addAction(action(SeekwellAction::RemoveSelFromLibrary));
    PopupMenuRemove->addSeparator();
    PopupMenuRemove->addAction(QStringLiteral("&Cancel"));
    PopupMenuDir = new QMenu(this);
    PopupMenuDir->addAction(action(SeekwellAction::SelectAll));
    PopupMenuDir->addAction(action(SeekwellAction::Copy));
    PopupMenuDir->addSeparator();
    PopupMenuDir->addAction(action(SeekwellAction::Browse));
    // The menu pops up at the click point mapped to screen coordinates.
    connect(EdtDir, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuDir->popup(EdtDir->mapToGlobal(at)); });
}

// Restarting a pending single-shot timer still gives only one update.
void TFrmSearch::scheduleStateUpdate() {
    mStateTimer->start();
}

void TFrmSearch::Action_UpdateStateExecute() {
    const bool advanced = SpdBtnAdvanced->isChecked();
    // Advanced mode swaps the result list and its add and remove buttons for the description box
    // and the hidden-folders option.
    ListView1->setVisible(!advanced);
    SpdBtnAdd->setVisible(!advanced);
    SpdBtnRemove->setVisible(!advanced);
    GpDes->setVisible(advanced);
    LblHidden->setVisible(advanced);
    ChkHidden->setVisible(advanced);
    // While any worker runs, Start and both library menus are off; Stop is on only while a search
    // runs.
    action(SeekwellAction::StartSearch)->setEnabled(mState.canStartSearch());
    action(SeekwellAction::StopSearch)->setEnabled(mState.canStopSearch());
    action(SeekwellAction::PopupMenuAdd)->setEnabled(mState.canOpenLibraryMenus());
    action(SeekwellAction::PopupmenuRemove)->setEnabled(mState.canOpenLibraryMenus());
    // The items inside the menus follow the same rule as the buttons that open them.
    for (SeekwellAction id :
         {SeekwellAction::AddAllToLibrary, SeekwellAction::AddSelToLibrary,
          SeekwellAction::RemoveAllFromLibrary, SeekwellAction::RemoveSelFromLibrary})
        action(id)->setEnabled(mState.canOpenLibraryMenus());
}

// Reads both tabs' fields every time, and SearchDisks tells the search which set applies. Name and
// inscription parts are trimmed; the folder path is taken as shown.
TSearchFlags TFrmSearch::flagsFromControls() const {
    TSearchFlags flags;
    flags.SearchDisks = mPages->currentIndex() == 0;
    flags.FormatFilter = static_cast<std::uint8_t>(CmbFormat->currentIndex());
    flags.ValidityFilter = static_cast<std::uint8_t>(CmbValidity->currentIndex());
    flags.WidthTest = static_cast<std::uint8_t>(CmbWidth->currentIndex());
    flags.HeightTest = static_cast<std::uint8_t>(CmbHeight->currentIndex());
    flags.GroupingFilter = static_cast<std::uint8_t>(CmbGrouping->currentIndex());
    flags.WidthValue = SpinWidth->value();
    flags.HeightValue = SpinHeight->value();
    flags.FileNamePart = EdtFilename->text().trimmed().toStdString();
    flags.SubFolders = ChkSubfolder->isChecked();
    flags.HiddenFolders = ChkHidden->isChecked();
    flags.StartFolder = EdtDir->text().toStdString();
    flags.LibraryNamePart = EdtFilename2->text().trimmed().toStdString();
    flags.InscriptionPart = EdtInsc->text().trimmed().toStdString();
    flags.DisplayFilter = CmbDisplay->currentText().toStdString();
    return flags;
}

// A fresh bundle for each worker: references to the hand-off queue, the library, the results and
// this window as SeekwellControls, plus workerDone as the completion.
SeekwellLinks TFrmSearch::links() {
    return SeekwellLinks{mHandOff,
                         mOwner.library,
                         mResults,
                         *this,
                         [this](SeekwellWorker worker) { workerDone(worker); },
                         mOwner.libraryChanged};
}

void TFrmSearch::Action_StartSearchExecute() {
    // Ignored while a search runs. A non-empty list is discarded only after the user answers Yes
    // to the confirmation.
    if (mState.running(SeekwellWorker::Search)) return;
    if (mResults.count() > 0 && mOwner.messages.showMessage(kMessageConfirmNewSearch) != kIdYes)
        return;
    // Unchecking Advanced brings the result list back into view for the new results.
    SpdBtnAdvanced->setChecked(false);
    // Cleared before the worker exists, so it starts from an empty list.
    mResults.clear();
    // The criteria are read from the controls at this moment; edits made during the search do not
    // reach it.
    mState.startedSearch(
        std::make_unique<TThreadSearch>(flagsFromControls(), mOwner.rules, links()));
    // Disables Start and the library menus and enables Stop for the running search.
    Action_UpdateStateExecute();
}

void TFrmSearch::Action_StopSearchExecute() {
    // Only sets the stop flag; the state changes when the search's completion arrives in
    // workerDone.
    mState.requestStop();
}

void TFrmSearch::Action_PopupMenuAddExecute() {
    PopupMenuAdd->popup(QCursor::pos());
}

void TFrmSearch::Action_PopupmenuRemoveExecute() {
    PopupMenuRemove->popup(QCursor::pos());
}

void TFrmSearch::startLibraryPass(bool add, bool highlighted) {
    const SeekwellWorker kind = add ? SeekwellWorker::Add : SeekwellWorker::Remove;
    // Ignored while a pass of the same kind runs; the command enabling already keeps a pass from
    // starting while any worker runs.
    if (mState.running(kind)) return;
    const PassMode mode = highlighted ? PassMode::Highlighted : PassMode::All;
    std::unique_ptr<WorkerThread> worker;
    if (add)
        worker = std::make_unique<TThreadAdd>(links(), mode);
    else
        worker = std::make_unique<TThreadRemove>(links(), mode);
    // The slot waits for this kind's previous thread before replacing it.
    mState.started(kind, std::move(worker));
    Action_UpdateStateExecute();
}

void TFrmSearch::Action_AddAllToLibraryExecute() {
    startLibraryPass(true, false);
}
void TFrmSearch::Action_AddSelToLibraryExecute() {
    startLibraryPass(true, true);
}
void TFrmSearch::Action_RemoveAllFromLibraryExecute() {
    startLibraryPass(false, false);
}
void TFrmSearch::Action_RemoveSelFromLibraryExecute() {
    startLibraryPass(false, true);
}

void TFrmSearch::Action_BrowseExecute() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Please select a folder"), QString(), QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string, which leaves the path unchanged.
    if (!folder.isEmpty()) EdtDir->setText(folder);
}

void TFrmSearch::Action_CopyExecute() {
    // Copies only the selected part of the path, and nothing when no text is selected.
    if (EdtDir->hasSelectedText()) QApplication::clipboard()->setText(EdtDir->selectedText());
}

void TFrmSearch::Action_SelectAllExecute() {
    EdtDir->selectAll();
}

void TFrmSearch::Action_LoadHelpExecute() {
    ShowHelpTopic(kHelpSearch);
}

void TFrmSearch::workerDone(SeekwellWorker worker) {
    // handleDone's result is not needed: the command state is refreshed either way.
    mState.handleDone(worker);
    Action_UpdateStateExecute();
}

void TFrmSearch::selectionChanged() {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    // Exactly one selected row is previewed; none or several clear the preview.
    if (rows.size() == 1) {
        const LibraryEntry row = mResults.entryAt(static_cast<std::size_t>(rows.front().row()));
        // A picture larger than the frame shrinks to fit, keeping its proportions.
        mPreview->show(row.fullPath(), PreviewFit{true, false});
        return;
    }
    mPreview->clear();
}

void TFrmSearch::resetProgress(int maximum) {
    // A maximum of 0 or less becomes 1, since a range of 0 to 0 makes QProgressBar show a busy
    // indicator instead of a position.
    ProgressBar1->setRange(0, maximum > 0 ? maximum : 1);
    ProgressBar1->setValue(0);
}

// QProgressBar repaints at once at every visible change: the steps between
// two hand-offs make one change.
void TFrmSearch::stepProgressBy(int steps) {
    const int maximum = ProgressBar1->maximum();
    int position = ProgressBar1->value();
    // Example: with maximum 3 and value 2, three steps go 3, 0, 1, and only 1 is set.
    for (int i = 0; i < steps; ++i) position = NextProgressPosition(position, maximum);
    ProgressBar1->setValue(position);
}

void TFrmSearch::stepProgress() {
    const int maximum = ProgressBar1->maximum();
    // One step sent straight to the bar; at the maximum it wraps to 0.
    ProgressBar1->setValue(NextProgressPosition(ProgressBar1->value(), maximum));
}

void TFrmSearch::setProgressVisible(bool visible) {
    ProgressBar1->setVisible(visible);
}

void TFrmSearch::setFoundText(const std::string& text) {
    mFoundPanel->setText(QString::fromStdString(text));
}

void TFrmSearch::reject() {
    if (mState.anyRunning()) {
        mOwner.messages.showMessage(kMessageSeekwellBusy);
        return;
    }
    QDialog::reject();
}

void TFrmSearch::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // DescriptionAt goes by window coordinates; where it finds nothing, the box keeps its last
    // text.
    if (const OptionDescription* description = DescriptionAt(at.x(), at.y())) {
        GpDes->setTitle(QString::fromUtf8(description->caption));
        LblInfo->setText(QString::fromUtf8(description->text));
    }
    QDialog::mouseMoveEvent(event);
}

bool TFrmSearch::eventFilter(QObject* watched, QEvent* event) {
    // Consumed, so the line edit does not also treat the double-click as word selection.
    if (watched == EdtDir && event->type() == QEvent::MouseButtonDblClick) {
        Action_BrowseExecute();
        return true;
    }
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Exactly Ctrl: Ctrl+Shift+A and other combinations pass through to the list.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            ListView1->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace papyra
