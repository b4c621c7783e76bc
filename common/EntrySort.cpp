/*
 * Orders library entries by one of the nine sort keys. It can compare two entries (CompareEntries)
 * or compute a whole permutation at once (SortOrder, SortRows, SortEntries). Both paths share the
 * letter folding and rank helpers, so they agree on the order. SortRows reads each row's key into
 * a KeyedSort, sorts row numbers, and hands the old-row order to LibraryRows::reorder in one call.
 * Key 7 skips keying and reverses the present order. SortEntries wraps a vector in
 * VectorLibraryRows to take the same path.
 */
#include "common/EntrySort.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>

#include "common/CellTexts.h"

namespace papyra {

namespace {

// Folds only ASCII a to z to upper case; every other byte is returned unchanged as unsigned, so
// bytes above 127 sort after all ASCII.
unsigned char FoldLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// Callers pass differences as long long, so subtracting two ints cannot overflow before the sign
// is taken.
int Sign(long long difference) {
    return (difference > 0) - (difference < 0);
}

// Any grouping text other than the two known ones ranks 2 and sorts last.
int GroupingRank(std::string_view text) {
    if (text == kGroupingNone) return 0;
    if (text == kGroupingSmall) return 1;
    return 2;
}

// Unknown colour depth ranks 0 and high colour 4; any unrecognised text ranks 5 and sorts last.
int ColorsRank(std::string_view text) {
    if (text == kColorsUnknown) return 0;
    if (text == kColors2) return 1;
    if (text == kColors16) return 2;
    if (text == kColors256) return 3;
    if (text == kColorsHigh) return 4;
    return 5;
}

}  // namespace

// Returns the difference of the first differing folded bytes, not just ±1: "abc" against "ABD"
// gives 'C'-'D' = -1. "ab" against "abc" falls through to the length sign, -1.
int CompareSortText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int d = FoldLetter(a[i]) - FoldLetter(b[i]);
        if (d != 0) return d;
    }
    return Sign(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
}

int CompareEntries(const LibraryEntry& a, const LibraryEntry& b, int key) {
    switch (key) {
        case -1:
            return Sign(static_cast<long long>(a.icon) - b.icon);
        case 0:
            return CompareSortText(a.caption, b.caption);
        case 1: {
            const Dimensions da = ParseDimensions(a.cells[kCellDimensions]);
            const Dimensions db = ParseDimensions(b.cells[kCellDimensions]);
            // Width decides and height only breaks a width tie: 800x600 sorts before 800x900 and
            // after 640x900.
            if (da.width != db.width) return Sign(static_cast<long long>(da.width) - db.width);
            return Sign(static_cast<long long>(da.height) - db.height);
        }
        case 2:
            // Ranks lie in 0..5, so plain subtraction cannot overflow.
            return GroupingRank(a.cells[kCellGrouping]) - GroupingRank(b.cells[kCellGrouping]);
        case 3:
            return ColorsRank(a.cells[kCellColors]) - ColorsRank(b.cells[kCellColors]);
        case 4:
        case 5:
        case 6:
            // Keys 4 to 6 read cells 3 to 5, the cell index being key minus 1.
            return CompareSortText(a.cells[key - 1], b.cells[key - 1]);
        case kSortKeyReverse:
            return 1;
        default:
            return 0;
    }
}

namespace {

// The sort computes each row's key once and then orders row numbers; moving
// the rows is left to one reorder. Numeric keys are one 64-bit number per row.
// Text keys keep the folded texts in one buffer and take as number the eight
// bytes after the prefix that all texts share (big-endian, zero-padded), so
// that most comparisons are one integer comparison; the texts decide ties.
// Equal keys fall back to the row number: std::sort then gives exactly the
// stable order of CompareEntries.
class KeyedSort {
  public:
    explicit KeyedSort(int key, std::size_t rows) : mKey(key) {
        mItems.reserve(rows);
        if (IsTextKey()) mTexts.reserve(rows);
    }

    // Rows must be added in their present order: the row number is the count added before, and it
    // both indexes mTexts and breaks ties.
    void add(const LibraryEntry& entry) {
        const auto row = static_cast<std::uint32_t>(mItems.size());
        if (IsTextKey()) {
            const std::string& text =
                mKey == 0 ? entry.caption : entry.cells[static_cast<std::size_t>(mKey - 1)];
            // The span is recorded before the folded bytes are appended, so it points at this
            // row's slice of the shared buffer.
            mTexts.push_back({mFolded.size(), text.size()});
            for (const char c : text) mFolded.push_back(static_cast<char>(FoldLetter(c)));
            mItems.push_back({0, row});
        } else {
            mItems.push_back({NumberOf(entry), row});
        }
    }

    std::vector<std::size_t> order() {
        if (IsTextKey()) {
            // Text items get their number only here, because the shared prefix depends on every
            // row's text.
            const std::size_t shared = SharedPrefix();
            for (Item& item : mItems) item.number = EightBytesAt(text(item.row), shared);
            std::sort(mItems.begin(), mItems.end(), [&](const Item& a, const Item& b) {
                if (a.number != b.number) return a.number < b.number;
                // Equal eight-byte numbers fall back to the rest of the folded texts; fully equal
                // texts fall back to the row number, keeping equal rows in their old order.
                const int byText = text(a.row).substr(shared).compare(text(b.row).substr(shared));
                return byText != 0 ? byText < 0 : a.row < b.row;
            });
        } else {
            std::sort(mItems.begin(), mItems.end(), [](const Item& a, const Item& b) {
                return a.number != b.number ? a.number < b.number : a.row < b.row;
            });
        }
        std::vector<std::size_t> rows;
        rows.reserve(mItems.size());
        for (const Item& item : mItems) rows.push_back(item.row);
        return rows;
    }

  private:
    struct Item {
        std::uint64_t number;
        std::uint32_t row;
    };
    struct TextSpan {
        std::size_t offset;
        std::size_t size;
    };

    bool IsTextKey() const { return mKey == 0 || (mKey >= 4 && mKey <= 6); }

    // Shifts a 32-bit signed value so unsigned order matches signed order: INT32_MIN becomes 0, -1
    // becomes 2147483647, 0 becomes 2147483648.
    static std::uint64_t Biased(long long value) {
        return static_cast<std::uint64_t>(value - std::numeric_limits<std::int32_t>::min());
    }

    std::uint64_t NumberOf(const LibraryEntry& entry) const {
        switch (mKey) {
            case -1:
                return Biased(entry.icon);
            case 1: {
                const Dimensions size = ParseDimensions(entry.cells[kCellDimensions]);
                // Width goes in the high 32 bits and height in the low ones, so one unsigned
                // comparison orders as CompareEntries case 1 does.
                return Biased(size.width) << 32 | Biased(size.height);
            }
            case 2:
                return static_cast<std::uint64_t>(GroupingRank(entry.cells[kCellGrouping]));
            case 3:
                return static_cast<std::uint64_t>(ColorsRank(entry.cells[kCellColors]));
            default:
                // Unknown keys give every row 0, so the row-number tie-break keeps the present
                // order.
                return 0;  // every row equal: the order stays
        }
    }

    std::string_view text(std::uint32_t row) const {
        const TextSpan span = mTexts[row];
        return std::string_view(mFolded).substr(span.offset, span.size);
    }

    // Returns the length of the prefix shared by all folded texts, stopping once it reaches 0;
    // "IMG_0012" and "IMG_0107" give 5.
    std::size_t SharedPrefix() const {
        if (mItems.empty()) return 0;
        std::string_view first = text(0);
        std::size_t shared = first.size();
        for (std::uint32_t row = 1; row < mItems.size() && shared > 0; ++row) {
            const std::string_view other = text(row);
            std::size_t i = 0;
            const std::size_t limit = std::min(shared, other.size());
            while (i < limit && first[i] == other[i]) ++i;
            shared = i;
        }
        return shared;
    }

    // Packs bytes big-endian and pads past the text's end with zero bytes, so a text that ends
    // early ranks before longer ones with the same start; true ties are settled by the full text
    // comparison.
    static std::uint64_t EightBytesAt(std::string_view text, std::size_t from) {
        std::uint64_t number = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            const std::size_t at = from + i;
            const auto byte = at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
            number = number << 8 | byte;
        }
        return number;
    }

    int mKey;
    std::vector<Item> mItems;
    std::vector<TextSpan> mTexts;
    std::string mFolded;
};

// Old row numbers from count-1 down to 0; count 3 gives {2,1,0}.
std::vector<std::size_t> ReversedOrder(std::size_t count) {
    std::vector<std::size_t> order(count);
    std::iota(order.rbegin(), order.rend(), std::size_t{0});
    return order;
}

}  // namespace

std::vector<std::size_t> SortOrder(const std::vector<LibraryEntry>& entries, int key) {
    // Key 7 needs no keys: it reverses whatever order the rows have now.
    if (key == kSortKeyReverse) return ReversedOrder(entries.size());
    KeyedSort sort(key, entries.size());
    for (const LibraryEntry& entry : entries) sort.add(entry);
    return sort.order();
}

void SortRows(LibraryRows& rows, int key) {
    if (key == kSortKeyReverse) {
        rows.reorder(ReversedOrder(rows.count()));
        return;
    }
    // Each row is read once, in place, for its key; the rows then move as one reorder.
    KeyedSort sort(key, rows.count());
    rows.forEachRow([&sort](std::size_t, const LibraryEntry& entry) { sort.add(entry); });
    rows.reorder(sort.order());
}

void SortEntries(std::vector<LibraryEntry>& entries, int key) {
    VectorLibraryRows rows(entries);
    SortRows(rows, key);
}

}  // namespace papyra
