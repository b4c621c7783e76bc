/*
 * Drives the search window through its actions, as a user would, and checks what it shows, asks
 * and stores. The fixture is itself the window's message presenter: each asked code is recorded
 * and the scripted `answer` is returned, so a test steers a question by setting `answer` before
 * the action. Images are laid out in `tree` before a search, and found entries reach `library`
 * through `libraryRows`. Each library change bumps `libraryChanged`. Searches and library work run
 * on a worker, so tests call waitUntilIdle before checking results. One plain test checks the
 * description bands on their own.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/CellTexts.h"
#include "hubmain/seekwell/SeekwellDescriptions.h"
#include "hubmain/seekwell/TFrmSearch.h"
#include "tests/gui/GuiTestMain.h"
#include "tests/seekwell/SeekwellHarness.h"

namespace papyra::test {
namespace {

// The search window over a plain library list, with catalogue messages
// recorded and answered.
class SeekwellWindow : public ::testing::Test, public MessagePresenter {
  protected:
    // Builds the window with the library rows, a counter for library changes and this fixture as
    // presenter. Pointing EdtDir at the tree's root makes searches scan the tree the test fills.
    // The members it uses are declared before `form`, so they exist when it is built and outlive
    // it.
    SeekwellWindow()
        : form(TFrmSearch::Owner{{}, libraryRows, [this] { ++libraryChanged; }, this}) {
        form.show();
        form.findChild<QLineEdit*>("EdtDir")->setText(QString::fromStdString(tree.root()));
    }

    // Records the code and returns `answer` as the user's choice, whatever the text.
    int showMessage(int code, const std::string& = {}) override {
        messages.push_back(code);
        return answer;
    }

    QAction* action(SeekwellAction id) { return form.action(id); }

    // Pumps events in slices of up to 20 ms while any worker runs, for at most 60 s. The last pass
    // delivers what was queued as the worker ended. An ASSERT failure here returns only from this
    // helper, not from the calling test.
    void waitUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (form.state().anyRunning() && std::chrono::steady_clock::now() < deadline)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(form.state().anyRunning());
        QApplication::processEvents();
    }

    // Starts a search and returns once every worker has stopped.
    void search() {
        action(SeekwellAction::StartSearch)->trigger();
        waitUntilIdle();
    }

    ImageTree tree;
    std::vector<LibraryEntry> library;
    VectorLibraryRows libraryRows{library};
    int libraryChanged = 0;
    std::vector<int> messages;
    // 6 lets a search clear old results and go ahead, as the first window test shows; 7 keeps
    // them.
    int answer = 6;
    TFrmSearch form;
};

// Probes the band edges: x 20 and 336 are inside, 19 and 337 outside. y 191 starts the first band,
// 220/221 is the border between the first two, 378 ends the last, and 190 and 379 fall outside.
TEST(SeekwellDescriptions, BandsFollowTheFilterRows) {
    struct Case {
        int x, y;
        const char* caption;
    } const cases[] = {
        {20, 191, "Image formats"},   {336, 220, "Image formats"}, {100, 221, "Validity"},
        {100, 256, "Dimensions"},     {100, 313, "Dimensions"},    {100, 345, "Grouping"},
        {100, 378, "Hidden folders"}, {19, 200, nullptr},          {337, 200, nullptr},
        {100, 190, nullptr},          {100, 379, nullptr},
    };
    for (const Case& c : cases) {
        const OptionDescription* d = DescriptionAt(c.x, c.y);
        // A missing description reads as an empty caption, so the comparison fails and reports the
        // point instead of dereferencing null.
        if (!c.caption)
            EXPECT_EQ(d, nullptr) << c.x << "," << c.y;
        else
            EXPECT_STREQ(d ? d->caption : "", c.caption) << c.x << "," << c.y;
    }
}

TEST_F(SeekwellWindow, StartsAtOnceThenAsksBeforeClearingResults) {
    tree.image("a.jpg", 64, 48);
    tree.image("b.bmp", 32, 24);
    EXPECT_EQ(form.windowTitle(), "Seekwell");
    EXPECT_EQ(form.size(), TFrmSearch::kClientSize);
    // There are no old results yet, so nothing is asked.
    search();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form.results().count(), 2u);
    EXPECT_EQ(form.foundPanel()->text(), "2 found");
    EXPECT_FALSE(form.progressBar()->isVisible());

    answer = 7;  // No keeps the old results
    tree.image("c.jpg", 8, 8);
    // Triggered directly: the refused start leaves no worker to wait for, and the count stays at 2
    // although c.jpg now exists.
    action(SeekwellAction::StartSearch)->trigger();
    EXPECT_EQ(messages, std::vector<int>{20});
    EXPECT_FALSE(form.state().anyRunning());
    EXPECT_EQ(form.results().count(), 2u);

    answer = 6;
    // The advanced panel is opened before this search to check that a search closes it and brings
    // the result list back.
    form.findChild<QToolButton*>("SpdBtnAdvanced")->setChecked(true);
    search();
    EXPECT_EQ(messages, (std::vector<int>{20, 20}));
    EXPECT_EQ(form.results().count(), 3u);
    EXPECT_FALSE(form.findChild<QToolButton*>("SpdBtnAdvanced")->isChecked());
    EXPECT_TRUE(form.resultList()->isVisible()) << "a new search brings the list back";
}

TEST_F(SeekwellWindow, RefusesToCloseWhileASearchRunsAndClosesAfterStop) {
    // Thirty files named .jpg that hold text give the search enough entries to still be under way
    // at the checks below.
    for (int i = 0; i < 30; ++i) tree.text("f" + std::to_string(i) + ".jpg", "bad");
    action(SeekwellAction::StartSearch)->trigger();
    // The worker waits for this thread at its first hand-off: the search runs.
    ASSERT_TRUE(form.state().running(SeekwellWorker::Search));
    EXPECT_TRUE(form.progressBar()->isVisible());
    EXPECT_FALSE(action(SeekwellAction::StartSearch)->isEnabled());
    EXPECT_TRUE(action(SeekwellAction::StopSearch)->isEnabled());
    EXPECT_FALSE(action(SeekwellAction::PopupMenuAdd)->isEnabled());
    EXPECT_FALSE(action(SeekwellAction::RemoveAllFromLibrary)->isEnabled());
    // Closing and Escape are each refused while the search runs, each with message 21, and the
    // window stays open.
    form.close();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(messages, (std::vector<int>{21, 21}));
    EXPECT_TRUE(form.isVisible());

    // Stop only asks the worker to end; the search ends when its message is handled in the event
    // loop, hence the wait.
    action(SeekwellAction::StopSearch)->trigger();
    EXPECT_TRUE(form.state().running(SeekwellWorker::Search)) << "running until the message";
    waitUntilIdle();
    EXPECT_TRUE(action(SeekwellAction::StartSearch)->isEnabled());
    EXPECT_FALSE(action(SeekwellAction::StopSearch)->isEnabled());
    // Once the search has stopped, closing asks nothing and hides the window.
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(messages, (std::vector<int>{21, 21}));
}

// Ended from outside (the program's end closes its dialogs with done()), the
// window closes at once; going, it stops the search and carries out the
// worker's remaining hand-offs instead of waiting for a worker that waits
// for it.
TEST_F(SeekwellWindow, ClosedFromOutsideDuringASearchEndsTheSearchWithoutHanging) {
    for (int i = 0; i < 30; ++i) tree.text("f" + std::to_string(i) + ".jpg", "bad");
    // A second window, so that closing it from outside leaves the fixture's window alone; it
    // shares the fixture's library and presenter.
    auto second = std::make_unique<TFrmSearch>(
        TFrmSearch::Owner{{}, libraryRows, [this] { ++libraryChanged; }, this});
    second->show();
    second->findChild<QLineEdit*>("EdtDir")->setText(QString::fromStdString(tree.root()));
    second->action(SeekwellAction::StartSearch)->trigger();
    ASSERT_TRUE(second->state().running(SeekwellWorker::Search));

    std::atomic<bool> ended{false};
    // A hang would block this thread for good, so a separate thread aborts the whole run after 600
    // × 50 ms = 30 s unless `ended` is set first.
    std::thread watchdog([&ended] {
        for (int i = 0; i < 600 && !ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!ended) {
            std::fprintf(stderr, "the window did not go within 30 s\n");
            std::abort();
        }
    });
    second->done(QDialog::Rejected);
    EXPECT_FALSE(second->isVisible());
    // Destroying the window must not wait on the worker; only after this returns is the watchdog
    // told to stop.
    second.reset();
    ended = true;
    watchdog.join();
    // Going this way asks no question.
    EXPECT_TRUE(messages.empty());
}

TEST_F(SeekwellWindow, AdvancedUncoversTheFiltersAndDescriptionsFollowTheMouse) {
    auto* advanced = form.findChild<QToolButton*>("SpdBtnAdvanced");
    EXPECT_FALSE(form.descriptionBox()->isVisible());
    // The advanced panel swaps the result list for the filters and the description box, and it
    // hides the Add button.
    advanced->click();
    QApplication::processEvents();
    EXPECT_FALSE(form.resultList()->isVisible());
    EXPECT_TRUE(form.descriptionBox()->isVisible());
    EXPECT_FALSE(form.findChild<QToolButton*>("SpdBtnAdd")->isVisible());
    // Hovering a band fills the box with that band's caption and text.
    QTest::mouseMove(&form, QPoint(60, 330));
    EXPECT_EQ(form.descriptionBox()->title(), "Grouping");
    EXPECT_TRUE(form.descriptionText()->text().startsWith("This option enables you"));
    QTest::mouseMove(&form, QPoint(400, 330));  // outside the bands: unchanged
    EXPECT_EQ(form.descriptionBox()->title(), "Grouping");
    advanced->click();
    QApplication::processEvents();
    EXPECT_TRUE(form.resultList()->isVisible());
}

TEST_F(SeekwellWindow, HeaderSortsAscendingCtrlASelectsAllAndPreviewNeedsOneRow) {
    tree.image("b.jpg", 800, 600);
    tree.image("a.bmp", 1024, 768);
    tree.image("c.jpg", 640, 480);
    search();
    QHeaderView* header = form.resultList()->horizontalHeader();
    // Reads the dimension cells in the order the results now hold.
    auto dimensions = [&] {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < form.results().count(); ++i)
            all.push_back(form.results().entryAt(i).cells[kCellDimensions]);
        return all;
    };
    // The values are sorted by number, not as text: as strings, "1024*768" would come first.
    const std::vector<std::string> ascending = {"640*480", "800*600", "1024*768"};
    // A second click on the same header keeps the ascending order rather than reversing it.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(kColumnDimensions) + 5, 5));
        EXPECT_EQ(dimensions(), ascending) << "click " << click;
    }

    form.resultList()->setFocus();
    // Ctrl+A selects all three rows; once the selection is cleared, Ctrl+Shift+A selects nothing.
    QTest::keyClick(form.resultList(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form.resultList()->selectionModel()->selectedRows().size(), 3);
    EXPECT_TRUE(form.previewLabel()->isVisible()) << "several rows: no preview";
    form.resultList()->clearSelection();
    QTest::keyClick(form.resultList(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form.resultList()->selectionModel()->selectedRows().empty());
}

// Each library run calls the change callback once, even a run that changes nothing. The counter
// goes 1, 2, 3 across add-selected, add-all and remove-all.
TEST_F(SeekwellWindow, AddHighlightedWithNothingSelectedStillRefreshesAndEnds) {
    tree.image("a.jpg", 64, 48);
    search();
    action(SeekwellAction::AddSelToLibrary)->trigger();
    // The add runs on its worker even with no row selected.
    EXPECT_TRUE(form.state().running(SeekwellWorker::Add));
    waitUntilIdle();
    EXPECT_TRUE(library.empty());
    EXPECT_EQ(libraryChanged, 1);

    action(SeekwellAction::AddAllToLibrary)->trigger();
    waitUntilIdle();
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(form.results().entryAt(0).icon, 5);
    action(SeekwellAction::RemoveAllFromLibrary)->trigger();
    waitUntilIdle();
    EXPECT_TRUE(library.empty());
    EXPECT_EQ(libraryChanged, 3);
}

}  // namespace
}  // namespace papyra::test

PAPYRA_GUI_TEST_MAIN()
