/*
 * Checks the statistics dialog over an in-memory library. The first test covers the total label
 * and the legend texts and labels the chart builds for each choice in the "based on" box. It also
 * checks that the rows are read again each time the dialog is shown, and that Return closes it.
 * The second test grabs the painted chart and scans its pixels for slice colours. Entry builds a
 * row whose icon, grouping and colors vary while the other cells stay fixed, and Labels pulls the
 * point labels out of a chart.
 */
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "hubmain/StatisticsChart.h"
#include "hubmain/TFrmStatistics.h"
#include "tests/gui/GuiTestMain.h"

namespace papyra::hub {
namespace {

LibraryEntry Entry(int icon, const std::string& grouping, const std::string& colors) {
    LibraryEntry entry;
    entry.caption = "x.jpg";
    entry.cells = {"800*600", grouping, colors, "Auto", "Auto", "/p/"};
    entry.icon = icon;
    return entry;
}

std::vector<std::string> Labels(const StatisticsChart& chart) {
    std::vector<std::string> labels;
    for (const StatisticsPoint& point : chart.points()) labels.push_back(point.label);
    return labels;
}

TEST(StatisticsDialogTest, ShowsTheTotalAndRebuildsTheChartForEachBase) {
    // The format counts follow the icons: the three rows with icon 1 give "Bitmap 3 (60%)", which
    // is 3 of 5, and the single rows with 2 and 0 give 20% each.
    std::vector<LibraryEntry> entries{Entry(1, "Large", "Truecolor"), Entry(1, "Large", "x"),
                                      Entry(1, "Large", "Truecolor"), Entry(2, "Large", ""),
                                      Entry(0, "Large", "truecolor")};
    VectorLibraryRows rows(entries);
    TFrmStatistics dialog(rows);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Wallpaper library statistics");
    EXPECT_EQ(dialog.findChild<QLabel*>("LblTotal")->text(), "Total files: 5");
    auto* base = dialog.findChild<QComboBox*>("CmbBasedOn");
    EXPECT_EQ(base->currentText(), "Image format");
    EXPECT_EQ(dialog.chart()->legendTexts(),
              (std::vector<std::string>{"Bitmap 3 (60%)", "Jpeg 1 (20%)", "Invalid 1 (20%)"}));

    base->setCurrentText("Grouping");
    // All five rows are "Large", so the other two groups still get legend entries, with 0 and 0%.
    EXPECT_EQ(dialog.chart()->legendTexts(),
              (std::vector<std::string>{"Large 5 (100%)", "Small 0 (0%)", "N/A 0 (0%)"}));
    base->setCurrentText("Colors");
    // The colors cells hold differently cased and empty values, yet the labels are the same six in
    // a fixed order.
    EXPECT_EQ(Labels(*dialog.chart()),
              (std::vector<std::string>{"Unknown", "Truecolor", "2 colors", "16 colors",
                                        "256 colors", "Highcolor"}));
    EXPECT_EQ(dialog.findChild<QLabel*>("LblTotal")->text(), "Total files: 5");

    // The dialog reads the rows when shown, and OK closes it.
    entries.push_back(Entry(2, "Small", "Truecolor"));
    // The new row counts only because the rows object sees the vector it was built on, and the
    // dialog reads it again when shown.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>("LblTotal")->text(), "Total files: 6");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
}

// The slices are drawn in their colours: sample the pie's middle row.
TEST(StatisticsDialogTest, TheChartPaintsEverySliceThatCounts) {
    // No row has icon 0, so the Invalid category counts nothing, while the other two get equal
    // slices.
    std::vector<LibraryEntry> entries{Entry(1, "", ""), Entry(2, "", "")};
    VectorLibraryRows rows(entries);
    TFrmStatistics dialog(rows);
    dialog.show();
    const QImage picture = dialog.chart()->grab().toImage();
    bool blue = false, yellow = false, red = false;
    // Starting a third of the way across skips the legend boxes at the left, which are drawn even
    // for a zero count.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = picture.width() / 3; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            blue |= c == qRgb(0, 0, 255);
            yellow |= c == qRgb(255, 255, 0);
            red |= c == qRgb(255, 0, 0);
        }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(yellow);
    EXPECT_FALSE(red);  // Invalid counts 0: no slice, only its legend box at the left
}

}  // namespace
}  // namespace papyra::hub

PAPYRA_GUI_TEST_MAIN()
