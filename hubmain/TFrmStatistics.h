#pragma once

#include <QDialog>

#include "common/LibraryRows.h"

class QComboBox;
class QLabel;

namespace papyra::hub {

class StatisticsChart;

// The library statistics: how the entries divide up by image format,
// grouping or colour depth, as a pie with counts and percentages. Reads the
// rows when shown and on each change of base; changes nothing.
class TFrmStatistics : public QDialog {
  public:
    explicit TFrmStatistics(const LibraryRows& rows, QWidget* parent = nullptr);

    StatisticsChart* chart() const { return mChart; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildChart();

    const LibraryRows& mRows;
    QComboBox* CmbBasedOn = nullptr;
    QLabel* LblTotal = nullptr;
    StatisticsChart* mChart = nullptr;
};

}  // namespace papyra::hub
