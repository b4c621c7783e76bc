#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/LibraryRows.h"

namespace papyra {

// What the library statistics divide the entries by.
enum class StatisticsBase { ImageFormat, Grouping, Colors };

// The base named by its caption: "Image format", "Grouping" or "Colors".
std::optional<StatisticsBase> StatisticsBaseOf(std::string_view caption);
const char* StatisticsBaseCaption(StatisticsBase base);

// One slice of the chart: its label, how many entries it counts and its
// colour as 0xRRGGBB.
struct StatisticsPoint {
    std::string label;
    int count = 0;
    std::uint32_t colour = 0;
    friend bool operator==(const StatisticsPoint&, const StatisticsPoint&) = default;
};

// Counts the entries into every category of the base (cell texts compared
// exactly) in one pass. Every category is present, also with 0; the points
// are ordered by count, largest first, equal counts in the categories' order.
std::vector<StatisticsPoint> CountLibrary(const LibraryRows& rows, StatisticsBase base);

// "Bitmap 6 (75%)": label, count and the rounded share of `total`, the sum of
// all counts (0% when the total is 0).
std::string LegendText(const StatisticsPoint& point, int total);
int TotalCount(const std::vector<StatisticsPoint>& points);

}  // namespace papyra
