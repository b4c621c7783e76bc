#pragma once

#include <QWidget>
#include <vector>

#include "common/LibraryStatistics.h"

namespace papyra::hub {

// The statistics' pie: a three-dimensional pie tilted towards the viewer
// (elevation 45 degrees, depth a fifth of the pie, no perspective) with its
// legend at the left, colour boxes 15 pixels wide. No axes, walls, frame or
// title; margins of 6 % at the top and bottom and 2 % at the sides.
class StatisticsChart : public QWidget {
  public:
    explicit StatisticsChart(QWidget* parent = nullptr);

    // Points in the order of slices and legend (CountLibrary's order).
    void setPoints(std::vector<StatisticsPoint> points);
    const std::vector<StatisticsPoint>& points() const { return mPoints; }
    // The legend's lines, as drawn.
    std::vector<std::string> legendTexts() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<StatisticsPoint> mPoints;
};

}  // namespace papyra::hub
