/*
 * Shows a pie of the library rows split by a chosen base in a fixed-size dialog. The constructor
 * lays out the base combo, an OK button and the chart with two labels drawn on it. showEvent fills
 * in the total and the chart on each program-made show. Each change of the combo's text rebuilds
 * the chart from the same rows, which the dialog only reads.
 */
#include "hubmain/TFrmStatistics.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "common/gui/DialogLook.h"
#include "hubmain/StatisticsChart.h"

namespace papyra::hub {

namespace {

QLabel* ChartLabel(QWidget* chart, const char* name, const QString& text, int top) {
    auto* label = new QLabel(text, chart);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setGeometry(6, top, 200, 16);
    return label;
}

}  // namespace

TFrmStatistics::TFrmStatistics(const LibraryRows& rows, QWidget* parent)
    : QDialog(parent), mRows(rows) {
    setObjectName(QStringLiteral("FrmStatistics"));
    setWindowTitle(QStringLiteral("Wallpaper library statistics"));
    SetDialogFont(this);
    FixDialogSize(this, 446, 280);
    // Only the system menu: no close box of its own beside it.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    auto* basedOn = new QLabel(QStringLiteral("Based on"), this);
    basedOn->setGeometry(18, 15, 52, 16);
    CmbBasedOn = new QComboBox(this);
    CmbBasedOn->setObjectName(QStringLiteral("CmbBasedOn"));
    CmbBasedOn->addItems(
        {QStringLiteral("Image format"), QStringLiteral("Grouping"), QStringLiteral("Colors")});
    CmbBasedOn->setToolTip(QStringLiteral("Choose a base"));
    CmbBasedOn->setGeometry(72, 11, 121, 22);
    basedOn->setBuddy(CmbBasedOn);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setToolTip(QStringLiteral("Close the dialog"));
    ok->setGeometry(352, 10, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    mChart = new StatisticsChart(this);
    mChart->setGeometry(18, 45, 409, 225);
    // Tops count up from the chart's 225-pixel height: 187 and 204 leave the total's 16-pixel line
    // ending at 220, inside the chart.
    ChartLabel(mChart, "Label1", QStringLiteral("Wallpaper library"), 225 - 38);
    LblTotal = ChartLabel(mChart, "LblTotal", QStringLiteral("Total files: 0"), 225 - 21);

    // Connected last, after addItems has set the first text and mChart exists, so filling the
    // combo never reaches buildChart with a null chart.
    connect(CmbBasedOn, &QComboBox::currentTextChanged, this, &TFrmStatistics::buildChart);
}

void TFrmStatistics::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    CentreOnScreen(this);
    LblTotal->setText(QStringLiteral("Total files: ") + QString::number(mRows.count()));
    buildChart();
}

void TFrmStatistics::buildChart() {
    // A text the base lookup does not recognise falls back to counting by image format.
    const auto base = StatisticsBaseOf(CmbBasedOn->currentText().toStdString());
    mChart->setPoints(CountLibrary(mRows, base.value_or(StatisticsBase::ImageFormat)));
}

}  // namespace papyra::hub
