/*
 * Builds the lines of an inscription from settings, measures and places them as a block in a 3 by
 * 3 grid of positions, and draws them onto a Bitmap of any pixel format. BuildInscriptionLines
 * produces the texts. LayoutInscription measures them with the font from InscriptionFont and
 * places the block with PlaceInscriptionBlock, and DrawInscription paints them with QPainter. A
 * bitmap QPainter cannot address directly is painted through an RGB32 copy of just the area the
 * text can touch. The changed pixels are then written back by StorePixel in the bitmap's own
 * format. Measuring and drawing throw without a QGuiApplication.
 */
#include "common/Inscription.h"

#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "common/Calendar.h"
#include "common/CellTexts.h"
#include "platform/BitmapImage.h"
#include "platform/Error.h"

namespace papyra {

namespace {

// Larger pixel sizes only cost time; nothing that large fits a wallpaper.
constexpr int kMaxFontPixels = 4096;

// Packs a colour into a 15, 16 or 32-bit pixel by the bitmap's masks.
std::uint32_t PackByMasks(const ChannelMasks& masks, QRgb color) {
    // Scales an 8-bit channel to the mask's field with rounding, then shifts it into place. With a
    // 5-bit field (max 31), 255 gives 31 and 128 gives (128*31+127)/255 = 16; a zero mask adds
    // nothing.
    auto field = [](std::uint32_t mask, int value) -> std::uint32_t {
        if (mask == 0) return 0;
        const int shift = std::countr_zero(mask);
        const std::uint32_t max = mask >> shift;
        return ((static_cast<std::uint32_t>(value) * max + 127) / 255) << shift;
    };
    // The alpha mask is ORed in whole, so every stored pixel has all its alpha bits set.
    return field(masks.red, qRed(color)) | field(masks.green, qGreen(color)) |
           field(masks.blue, qBlue(color)) | masks.alpha;
}

// Uses squared RGB distance; the first of equally near entries wins, and an empty palette gives
// index 0.
unsigned NearestPaletteIndex(const std::vector<PaletteEntry>& palette, QRgb color) {
    unsigned best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].red - qRed(color);
        const int dg = palette[i].green - qGreen(color);
        const int db = palette[i].blue - qBlue(color);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<unsigned>(i);
        }
    }
    return best;
}

void StorePixel(Bitmap& bitmap, int x, int y, QRgb color) {
    std::uint8_t* row = bitmap.row(y);
    const int bits = bitmap.bitsPerPixel();
    // The leftmost pixel sits in the most significant bits. At 4 bits per pixel, x=2 uses shift 4
    // (high nibble) and x=3 uses shift 0; the mask keeps the byte's other pixels.
    if (bits <= 8) {
        const unsigned index = NearestPaletteIndex(bitmap.palette(), color);
        const int perByte = 8 / bits;
        const int shift = (perByte - 1 - x % perByte) * bits;
        const unsigned mask = ((1u << bits) - 1) << shift;
        std::uint8_t& byte = row[x / perByte];
        byte = static_cast<std::uint8_t>((byte & ~mask) | ((index << shift) & mask));
    } else if (bits == 16) {
        // Masked pixels are stored low byte first, two bytes for 16 bits and four otherwise.
        const std::uint32_t v = PackByMasks(bitmap.masks(), color);
        row[x * 2] = static_cast<std::uint8_t>(v);
        row[x * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
    } else {
        const std::uint32_t v = PackByMasks(bitmap.masks(), color);
        for (int i = 0; i < 4; ++i) row[x * 4 + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// Runs `paint` with a painter on the bitmap's pixels. 24-bit and plain 32-bit
// bitmaps are painted in place; other formats through a 24-bit copy of `area`
// (the only part that can change) whose changed pixels are stored back in the
// bitmap's own format.
template <typename Paint>
void PaintOnBitmap(Bitmap& bitmap, const QRect& area, Paint paint) {
    // A bitmap viewable as a QImage is painted straight into its own pixels.
    if (QImage view = BitmapAsImage(bitmap); !view.isNull()) {
        QPainter painter(&view);
        paint(painter);
        return;
    }
    // Formats with no usable pixel reader, or palette formats without a palette, are first
    // converted to 24-bit; the recursive call then paints the converted bitmap.
    if (bitmap.format() == PixelFormat::Device || bitmap.format() == PixelFormat::Custom ||
        (bitmap.bitsPerPixel() <= 8 && bitmap.palette().empty())) {
        bitmap.convertTo24();
        PaintOnBitmap(bitmap, area, paint);
        return;
    }
    if (area.isEmpty()) return;
    QImage copy(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const PaletteEntry c = bitmap.pixel(area.x() + x, area.y() + y);
            copy.setPixel(x, y, qRgb(c.red, c.green, c.blue));
        }
    // Only pixels the painter changed are stored back, so untouched pixels keep their exact stored
    // value instead of being matched to the palette or masks again.
    const QImage before = copy.copy();
    {
        QPainter painter(&copy);
        // Paint callbacks use bitmap coordinates; translating by the area's top-left maps them
        // onto the copy.
        painter.translate(-area.topLeft());
        paint(painter);
    }
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (copy.pixel(x, y) != before.pixel(x, y))
                StorePixel(bitmap, area.x() + x, area.y() + y, copy.pixel(x, y));
}

// The part of a width x height image that text of `layout` can touch: the
// block with a margin of `pad` pixels for overhanging glyphs.
QRect TouchedArea(const InscriptionLayout& layout, int pad, int width, int height) {
    // Clamps in 64-bit to 0..limit, so origin plus size plus pad cannot overflow, and a block
    // wholly outside the image gives an empty rect.
    auto fit = [](std::int64_t v, int limit) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit));
    };
    const std::int64_t x = layout.origin.x, y = layout.origin.y;
    const int left = fit(x - pad, width), right = fit(x + layout.blockWidth + pad, width);
    const int top = fit(y - pad, height), bottom = fit(y + layout.blockHeight + pad, height);
    return QRect(left, top, right - left, bottom - top);
}

// Font metrics and painting need a QGuiApplication; a plain QCoreApplication, or none, raises
// PapyraError instead.
void RequireGuiApplication() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw PapyraError("Drawing the inscription needs a QGuiApplication.");
}

}  // namespace

std::string FilenameLine(const TInscriptionSettings& settings, const std::string& imagePath) {
    const std::string folder = settings.FilenameWithPath ? std::string(FolderOf(imagePath)) : "";
    const std::string name = settings.FilenameWithExtension ? std::string(FileNameOf(imagePath))
                                                            : FileTitleOf(imagePath);
    return folder + name;
}

std::vector<std::string> BuildInscriptionLines(const TInscriptionSettings& settings,
                                               const std::string& imagePath, bool isAuto,
                                               bool append, const std::string& ownText,
                                               const QDate& date) {
    std::vector<std::string> lines;
    // The two marker lines become the date's calendar text or the image's filename line; empty
    // lines are dropped and others kept as written.
    for (const std::string& line : settings.Lines) {
        if (line == kCalendarLine)
            lines.push_back(CalendarText(settings.DayStyle, settings.DateStyle, date));
        else if (line == kFilenameLine)
            lines.push_back(FilenameLine(settings, imagePath));
        else if (!line.empty())
            lines.push_back(line);
    }
    // For a manual inscription, append keeps the settings lines before ownText; otherwise ownText
    // stands alone, even when empty.
    if (!isAuto) {
        if (!append) lines.clear();
        lines.push_back(ownText);
    }
    return lines;
}

BlockOrigin PlaceInscriptionBlock(int position, int width, int height, int margin, int blockWidth,
                                  int blockHeight) {
    // Wide arithmetic: margins and sizes come from a settings file unchecked.
    auto fit = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    };
    // Positions 0..8 read row by row: 0 is top-left, 4 the centre, 8 bottom-right. Width 1920,
    // margin 10 and block width 300 give left 10, middleX 960-150=810 and right 1920-10-300=1610.
    const std::int64_t w = width, h = height, m = margin, bw = blockWidth, bh = blockHeight;
    const int left = fit(m);
    const int middleX = fit(w / 2 - bw / 2);
    const int right = fit(w - m - bw);
    const int top = fit(m);
    const int middleY = fit(h / 2 - bh / 2);
    const int bottom = fit(h - m - bh);
    switch (position) {
        case 0:
            return {left, top};
        case 1:
            return {middleX, top};
        case 2:
            return {right, top};
        case 3:
            return {left, middleY};
        case 4:
            return {middleX, middleY};
        case 5:
            return {right, middleY};
        case 6:
            return {left, bottom};
        case 7:
            return {middleX, bottom};
        case 8:
            return {right, bottom};
        default:
            // Any other position puts the block at the corner, ignoring the margin.
            return {0, 0};
    }
}

// Falls back to 96 when there is no GUI application or no primary screen.
double LogicalDpi() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    return 96.0;
}

// The low byte is red, then green, then blue: 0x0000FF is red and 0xFF0000 is blue; the top byte
// is ignored.
QColor ColorOfBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QFont InscriptionFont(const TInscriptionSettings& settings, double dpi) {
    QFont font(QString::fromStdString(settings.FontName));
    const std::int64_t points = settings.FontSize;
    // Points to pixels as the system rounds it: size * dpi / 72, to nearest.
    std::int64_t pixels =
        points >= 0 ? (points * static_cast<std::int64_t>(dpi * 1000) + 36000) / 72000 : -points;
    pixels = std::clamp<std::int64_t>(pixels, 1, kMaxFontPixels);
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(settings.FontStyle & kFontBold);
    font.setItalic(settings.FontStyle & kFontItalic);
    font.setUnderline(settings.FontStyle & kFontUnderline);
    font.setStrikeOut(settings.FontStyle & kFontStrikeOut);
    return font;
}

InscriptionLayout LayoutInscription(const std::vector<std::string>& lines,
                                    const TInscriptionSettings& settings, int width, int height) {
    RequireGuiApplication();
    const QFontMetrics metrics(InscriptionFont(settings));
    InscriptionLayout layout;
    std::int64_t blockHeight = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString text = QString::fromStdString(lines[i]);
        // Every line gets the font's full height, empty ones too, and spacing is added only
        // between lines: three lines of 20 with spacing 4 give 68.
        layout.lineHeights.push_back(metrics.height());
        layout.blockWidth = std::max(layout.blockWidth, metrics.horizontalAdvance(text));
        blockHeight += metrics.height() + (i > 0 ? settings.LineSpacing : 0);
    }
    // The block height is clamped to a quarter of the int range, so it fits the int field with
    // headroom for the sums made from it.
    layout.blockHeight = static_cast<int>(std::clamp<std::int64_t>(
        blockHeight, std::numeric_limits<int>::min() / 4, std::numeric_limits<int>::max() / 4));
    layout.origin = PlaceInscriptionBlock(settings.Position, width, height, settings.Margin,
                                          layout.blockWidth, layout.blockHeight);
    return layout;
}

void DrawInscription(Bitmap& bitmap, const std::vector<std::string>& lines,
                     const TInscriptionSettings& settings) {
    // With no lines or an empty bitmap, no layout or font is built at all.
    if (lines.empty() || bitmap.empty()) return;
    const InscriptionLayout layout =
        LayoutInscription(lines, settings, bitmap.width(), bitmap.height());
    const QFont font = InscriptionFont(settings);
    // A margin of one font pixel size around the block covers glyphs that overhang their advance
    // or line box.
    const QRect area = TouchedArea(layout, font.pixelSize(), bitmap.width(), bitmap.height());
    PaintOnBitmap(bitmap, area, [&](QPainter& painter) {
        painter.setFont(font);
        painter.setPen(ColorOfBgr(settings.FontColor));
        painter.setBackgroundMode(Qt::TransparentMode);
        // drawText takes the baseline, so each line is drawn one ascent below its top.
        const int ascent = QFontMetrics(font).ascent();
        std::int64_t y = layout.origin.y;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines wholly above or below the bitmap are skipped but still advance y, which is
            // 64-bit so heights and spacing cannot overflow it.
            if (y <= bitmap.height() && y + layout.lineHeights[i] >= 0)
                painter.drawText(QPoint(layout.origin.x, static_cast<int>(y) + ascent),
                                 QString::fromStdString(lines[i]));
            y += layout.lineHeights[i] + static_cast<std::int64_t>(settings.LineSpacing);
        }
    });
}

}  // namespace papyra
