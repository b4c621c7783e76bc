/*
 * Paints the statistics as a tilted pie with its legend at the left, from the points given to
 * setPoints, which repaints. Each paint lays out the legend first, because its widest text decides
 * how much width the pie gets. It then gives each point an angle range in proportion to its share
 * of TotalCount. The front walls are drawn before the tops, so the tops cover the walls' upper
 * edges. A point with no positive count keeps its legend row but gets no slice, and a total of
 * zero or less draws only an empty outline.
 */
#include "hubmain/StatisticsChart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace papyra::hub {

namespace {

constexpr double kTilt = 0.7071;     // sine of the 45-degree elevation
constexpr double kDepthShare = 0.2;  // depth of the pie against its diameter
constexpr int kLegendBox = 15;

QColor ColourOf(const StatisticsPoint& point) {
    return QColor::fromRgb(point.colour);
}

// A point of the tilted ellipse at `degrees` (counter-clockwise from 3 o'clock).
QPointF OnEllipse(const QRectF& top, double degrees) {
    const double radians = degrees * M_PI / 180.0;
    // y is subtracted because screen y grows downwards, so 90 degrees is the back edge of the
    // ellipse and 270 is the front edge, nearest the viewer.
    return {top.center().x() + top.width() / 2 * std::cos(radians),
            top.center().y() - top.height() / 2 * std::sin(radians)};
}

}  // namespace

StatisticsChart::StatisticsChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Chart"));
}

void StatisticsChart::setPoints(std::vector<StatisticsPoint> points) {
    mPoints = std::move(points);
    update();
}

std::vector<std::string> StatisticsChart::legendTexts() const {
    std::vector<std::string> texts;
    const int total = TotalCount(mPoints);
    for (const StatisticsPoint& point : mPoints) texts.push_back(LegendText(point, total));
    return texts;
}

void StatisticsChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Example: a 500 by 300 widget gives an area from (10, 18), 480 by 264.
    const QRectF area(width() * 0.02, height() * 0.06, width() * 0.96, height() * 0.88);

    // Legend at the left, its rows centred vertically.
    const QFontMetrics metrics = painter.fontMetrics();
    const std::vector<std::string> texts = legendTexts();
    const int rowHeight = metrics.height() + 3;
    int legendWidth = 0;
    for (const std::string& text : texts)
        legendWidth =
            std::max(legendWidth, metrics.horizontalAdvance(QString::fromStdString(text)));
    legendWidth += kLegendBox + 6;
    // Top of the first row, so the rows together are centred: 4 rows of 20 pixels start 40 above
    // the centre.
    double y = area.center().y() - rowHeight * static_cast<double>(texts.size()) / 2;
    for (std::size_t i = 0; i < texts.size(); ++i, y += rowHeight) {
        // A box 10 pixels high, centred in its row.
        const QRectF box(area.left(), y + (rowHeight - 10) / 2.0, kLegendBox, 10);
        painter.setPen(Qt::black);
        // texts holds one line per point in the same order, so i is also a valid index into
        // mPoints.
        painter.setBrush(ColourOf(mPoints[i]));
        painter.drawRect(box);
        painter.drawText(QRectF(box.right() + 4, y, legendWidth, rowHeight), Qt::AlignVCenter,
                         QString::fromStdString(texts[i]));
    }

    // The pie in the rest, as large as fits with its depth.
    const QRectF pieArea(area.left() + legendWidth + 12, area.top(),
                         area.width() - legendWidth - 12, area.height());
    // The height needed is the top ellipse (diameter times kTilt) plus the depth (a tenth of the
    // diameter), hence the division by 0.8071: a 300 by 200 area gives min(300, 247.8). The result
    // is clamped at 0 when the legend leaves no width.
    const double diameter =
        std::max(0.0, std::min(pieArea.width(), pieArea.height() / (kTilt + kDepthShare / 2)));
    const double depth = diameter * kDepthShare / 2;
    QRectF top(0, 0, diameter, diameter * kTilt);
    // Raised by half the depth, so the top and the walls together are centred in pieArea.
    top.moveCenter(QPointF(pieArea.center().x(), pieArea.center().y() - depth / 2));
    const int total = TotalCount(mPoints);
    painter.setPen(QPen(Qt::black, 0.8));
    if (total <= 0) {
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(top);
        return;
    }

    // Slices as angle ranges, counter-clockwise from 3 o'clock.
    struct Slice {
        double from, span;
        QColor colour;
    };
    std::vector<Slice> slices;
    double angle = 0;
    for (const StatisticsPoint& point : mPoints) {
        // angle advances only by the spans drawn, so skipped points leave no gap.
        if (point.count <= 0) continue;
        const double span = 360.0 * point.count / total;
        slices.push_back({angle, span, ColourOf(point)});
        angle += span;
    }

    // The walls of the front half (180 to 360 degrees) first, then the tops.
    for (const Slice& slice : slices) {
        // Only the part of a slice between 180 and 360 degrees, the front half, shows a wall.
        // Example: a slice from 150 spanning 90 gets a wall from 180 to 240; a slice lying within
        // 0 to 180 gets none.
        const double from = std::max(slice.from, 180.0);
        const double to = std::min(slice.from + slice.span, 360.0);
        if (to <= from) continue;
        QPainterPath wall;
        // About one straight piece per 3 degrees, at least 2: a 60-degree wall gets 20.
        const int steps = std::max(2, static_cast<int>((to - from) / 3));
        for (int s = 0; s <= steps; ++s) {
            const QPointF p = OnEllipse(top, from + (to - from) * s / steps);
            s == 0 ? wall.moveTo(p) : wall.lineTo(p);
        }
        // Goes back along the same points moved down by depth, which closes the wall's outline.
        for (int s = steps; s >= 0; --s)
            wall.lineTo(OnEllipse(top, from + (to - from) * s / steps) + QPointF(0, depth));
        wall.closeSubpath();
        // Walls take a darker shade of their slice's colour.
        painter.setBrush(slice.colour.darker(140));
        painter.drawPath(wall);
    }
    for (const Slice& slice : slices) {
        painter.setBrush(slice.colour);
        // drawPie takes sixteenths of a degree; a single full slice is drawn as a plain ellipse,
        // so no edge line to the centre appears.
        if (slice.span >= 360.0)
            painter.drawEllipse(top);
        else
            painter.drawPie(top, static_cast<int>(std::lround(slice.from * 16)),
                            static_cast<int>(std::lround(slice.span * 16)));
    }
}

}  // namespace papyra::hub
