#pragma once

#include <QDate>
#include <QFont>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "platform/Bitmap.h"

namespace papyra {

// The lines to draw for one image: the settings' ten lines with "[Calendar]"
// and "[Filename]" resolved and empty lines dropped, then the entry's own text
// (which replaces them unless it is appended, and is skipped for "Auto").
std::vector<std::string> BuildInscriptionLines(const TInscriptionSettings& settings,
                                               const std::string& imagePath, bool isAuto,
                                               bool append, const std::string& ownText,
                                               const QDate& date = QDate::currentDate());

// The file-name line of "[Filename]".
std::string FilenameLine(const TInscriptionSettings& settings, const std::string& imagePath);

// Top-left corner of the inscription block of size blockWidth x blockHeight on
// an image of width x height, by position code 0..8 (others: 0, 0). Each term
// is halved on its own, truncated toward zero.
struct BlockOrigin {
    int x = 0;
    int y = 0;
    friend bool operator==(const BlockOrigin&, const BlockOrigin&) = default;
};
BlockOrigin PlaceInscriptionBlock(int position, int width, int height, int margin, int blockWidth,
                                  int blockHeight);

// Measured inscription: the height of each line and the block's size.
struct InscriptionLayout {
    std::vector<int> lineHeights;
    int blockWidth = 0;
    int blockHeight = 0;
    BlockOrigin origin;
};

// Logical resolution used for point sizes: the primary screen's, or 96.
double LogicalDpi();
// The colour of a 0x00BBGGRR value.
QColor ColorOfBgr(std::uint32_t bgr);
// The inscription font: name, size in points at `dpi`, style bits.
QFont InscriptionFont(const TInscriptionSettings& settings, double dpi = LogicalDpi());
// Measures the lines in the settings' font and places the block on the image.
// Needs a QGuiApplication (the font database).
InscriptionLayout LayoutInscription(const std::vector<std::string>& lines,
                                    const TInscriptionSettings& settings, int width, int height);

// Draws the lines with a transparent background, clipped at the bitmap's edges.
// The bitmap keeps its pixel format. Throws PapyraError without a QGuiApplication.
void DrawInscription(Bitmap& bitmap, const std::vector<std::string>& lines,
                     const TInscriptionSettings& settings);

}  // namespace papyra
