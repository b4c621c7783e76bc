// Seekwell as the program shows it on an X server: the application frame's
// font, a search that finds a 1280*1024 truecolour picture, and the cells,
// headers and status panels read whole on the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <cstdlib>

#include "common/gui/AppFrame.h"
#include "common/gui/CompactCells.h"
#include "hubmain/seekwell/TFrmSearch.h"
#include "tests/seekwell/SeekwellHarness.h"

namespace papyra::test {
namespace {

// Answers every box with Yes.
class YesToAll final : public MessagePresenter {
  public:
    int showMessage(int, const std::string& = {}) override { return 6; }
    int showBox(const CatalogueMessage&) override { return 6; }
};

// True when `text` is drawn whole in the cell at (row, column).
bool CellShowsWhole(const QTableView& view, int row, int column, const QString& text) {
    const QRect cell = view.visualRect(view.model()->index(row, column));
    const bool icon = !view.model()->index(row, column).data(Qt::DecorationRole).isNull();
    const QRect room = CompactCellLayout::Of(cell, icon).text;
    return view.fontMetrics().elidedText(text, Qt::ElideRight, room.width()) == text &&
           view.fontMetrics().horizontalAdvance(text) <= room.width();
}

TEST(SeekwellLook, ColumnsShowDimensionsAndColoursUncut) {
    ImageTree tree;
    tree.image("img0544.jpg", 1280, 1024);
    tree.image("pics/wall0001.bmp", 64, 48);
    AppFrame frame([] {});
    std::vector<LibraryEntry> entries;
    VectorLibraryRows library(entries);
    YesToAll yes;
    TFrmSearch form(TFrmSearch::Owner{{}, library, nullptr, yes});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.findChild<QLineEdit*>("EdtDir")->setText(QString::fromStdString(tree.root()));
    form.action(SeekwellAction::StartSearch)->trigger();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (form.state().anyRunning() && std::chrono::steady_clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(form.state().anyRunning());
    QTest::qWait(200);

    QTableView& view = *form.resultList();
    // The cells are laid out as CompactCellLayout says.
    ASSERT_NE(dynamic_cast<CompactItemDelegate*>(view.itemDelegate()), nullptr);
    ASSERT_EQ(view.model()->rowCount(), 2);
    int big = -1;
    for (int row = 0; row < 2; ++row)
        if (view.model()->index(row, 0).data().toString() == "img0544.jpg") big = row;
    ASSERT_GE(big, 0);
    struct Case {
        int column;
        const char* text;
    } const cases[] = {{0, "img0544.jpg"}, {1, "1280*1024"}, {2, "Large"}, {3, "Truecolor"}};
    for (const Case& c : cases) {
        EXPECT_EQ(view.model()->index(big, c.column).data().toString(), c.text);
        EXPECT_TRUE(CellShowsWhole(view, big, c.column, c.text)) << c.text;
    }
    // The headers' captions fit their sections, beside the style's margins.
    const QHeaderView* header = view.horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        const QString caption = view.model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(header->fontMetrics().horizontalAdvance(caption) + 8, header->sectionSize(column))
            << caption.toStdString();
    }
    // The found count fits its panel, which runs to the window's edge.
    const QLabel* found = form.foundPanel();
    EXPECT_EQ(found->text(), "2 found");
    EXPECT_EQ(found->mapTo(&form, QPoint(found->width(), 0)).x(), form.width());
    EXPECT_LE(found->fontMetrics().horizontalAdvance("1000000 found") + 2 * found->frameWidth(),
              found->contentsRect().width());

    // What the X server shows, kept beside the test's files for a look.
    const QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), form.size() * shot.devicePixelRatio());
    const char* folder = std::getenv("TEST_TMPDIR");
    if (folder) shot.save(QString::fromLocal8Bit(folder) + "/seekwell-look.png");
}

}  // namespace
}  // namespace papyra::test

int main(int argc, char** argv) {
    // A real X server: the test runs under with-xvfb.sh.
    if (std::getenv("DISPLAY")) ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
