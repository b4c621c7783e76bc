/*
 * Counts library rows into fixed categories for one base: image format from the icon number,
 * grouping from the Grouping cell, or colours from the Colors cell. Each category carries a label
 * and a colour. The counts are sorted highest first, and LegendText turns one point into a label
 * with its count and rounded percentage.
 */
#include "common/LibraryStatistics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/CellTexts.h"

namespace papyra {

namespace {

constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kFuchsia = 0xFF00FF;
constexpr std::uint32_t kGreen = 0x008000;
constexpr std::uint32_t kLime = 0x00FF00;

struct Category {
    const char* label;
    std::uint32_t colour;
};

constexpr std::array<Category, 3> kFormatCategories{
    {{"Bitmap", kBlue}, {"Jpeg", kYellow}, {"Invalid", kRed}}};
constexpr std::array<Category, 3> kGroupingCategories{
    {{"Small", kBlue}, {"Large", kYellow}, {"N/A", kRed}}};
constexpr std::array<Category, 6> kColorsCategories{{{"2 colors", kBlue},
                                                     {"16 colors", kYellow},
                                                     {"256 colors", kFuchsia},
                                                     {"Highcolor", kGreen},
                                                     {"Truecolor", kLime},
                                                     {"Unknown", kRed}}};

// The category index an entry counts under, or -1 for none.
int CategoryOf(const LibraryEntry& entry, StatisticsBase base) {
    switch (base) {
        case StatisticsBase::ImageFormat:
            // Icons 1, 2 and 0 map to Bitmap, Jpeg and Invalid. Any other icon value is counted
            // nowhere.
            if (entry.icon == 1) return 0;
            if (entry.icon == 2) return 1;
            if (entry.icon == 0) return 2;
            return -1;
        case StatisticsBase::Grouping: {
            const std::string& cell = entry.cells[kCellGrouping];
            if (cell == kGroupingSmall) return 0;
            if (cell == kGroupingLarge) return 1;
            // Any text other than the small and large grouping texts counts as N/A, including an
            // empty cell.
            return 2;
        }
        case StatisticsBase::Colors: {
            const std::string& cell = entry.cells[kCellColors];
            // The loop stops before the last label, so any unmatched text lands in Unknown, as
            // does the literal "Unknown".
            for (std::size_t i = 0; i + 1 < kColorsCategories.size(); ++i)
                if (cell == kColorsCategories[i].label) return static_cast<int>(i);
            return static_cast<int>(kColorsCategories.size() - 1);
        }
    }
    return -1;
}

template <std::size_t N>
std::vector<StatisticsPoint> PointsOf(const std::array<Category, N>& categories) {
    std::vector<StatisticsPoint> points;
    for (const Category& c : categories) points.push_back({c.label, 0, c.colour});
    return points;
}

}  // namespace

// Matches the exact caption, with case. Any other text yields nullopt.
std::optional<StatisticsBase> StatisticsBaseOf(std::string_view caption) {
    for (StatisticsBase base :
         {StatisticsBase::ImageFormat, StatisticsBase::Grouping, StatisticsBase::Colors})
        if (caption == StatisticsBaseCaption(base)) return base;
    return std::nullopt;
}

const char* StatisticsBaseCaption(StatisticsBase base) {
    switch (base) {
        case StatisticsBase::ImageFormat:
            return "Image format";
        case StatisticsBase::Grouping:
            return "Grouping";
        case StatisticsBase::Colors:
            return "Colors";
    }
    return "";
}

std::vector<StatisticsPoint> CountLibrary(const LibraryRows& rows, StatisticsBase base) {
    // Starts with every category at zero in table order. Any base other than ImageFormat or
    // Grouping uses the colours table.
    std::vector<StatisticsPoint> points =
        base == StatisticsBase::ImageFormat ? PointsOf(kFormatCategories)
        : base == StatisticsBase::Grouping  ? PointsOf(kGroupingCategories)
                                            : PointsOf(kColorsCategories);
    for (std::size_t i = 0; i < rows.count(); ++i) {
        const int category = CategoryOf(rows.entryAt(i), base);
        // Rows in no category are skipped, so TotalCount can be smaller than rows.count().
        if (category >= 0) ++points[static_cast<std::size_t>(category)].count;
    }
    // Sorting with greater-than puts the largest count first. A stable sort keeps tied categories
    // in table order.
    std::stable_sort(
        points.begin(), points.end(),
        [](const StatisticsPoint& a, const StatisticsPoint& b) { return a.count > b.count; });
    return points;
}

int TotalCount(const std::vector<StatisticsPoint>& points) {
    int total = 0;
    for (const StatisticsPoint& p : points) total += p.count;
    return total;
}

std::string LegendText(const StatisticsPoint& point, int total) {
    // Rounds each share on its own. With counts 1 and 2 of 3, that gives 33% and 67%, so the
    // shares need not sum to 100. A total of 0 gives 0% and avoids dividing by zero.
    const long percent =
        total > 0 ? std::lround(static_cast<double>(point.count) * 100.0 / total) : 0;
    // Example: "Jpeg 2 (67%)".
    return point.label + " " + std::to_string(point.count) + " (" + std::to_string(percent) + "%)";
}

}  // namespace papyra
