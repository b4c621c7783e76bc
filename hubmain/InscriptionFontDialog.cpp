/*
 * Builds a font dialog that embeds a non-native QFontDialog as a plain child widget, with a colour
 * combo box and OK and Cancel buttons below it. The combo lists sixteen named colours, then any
 * other colour already chosen as its own item, and a final "Custom..." item that opens a colour
 * picker. Each colour item stores its QColor as item data, which selectedColor reads back.
 * mLastColorIndex remembers the last real colour item, so a cancelled picker can restore it and
 * the picker can start from it.
 */
#include "hubmain/InscriptionFontDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <array>

namespace papyra::hub {

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

// The sixteen colours a font dialog offers by name.
constexpr std::array kNamedColors = {
    NamedColor{"Black", 0x000000}, NamedColor{"Maroon", 0x800000},  NamedColor{"Green", 0x008000},
    NamedColor{"Olive", 0x808000}, NamedColor{"Navy", 0x000080},    NamedColor{"Purple", 0x800080},
    NamedColor{"Teal", 0x008080},  NamedColor{"Gray", 0x808080},    NamedColor{"Silver", 0xC0C0C0},
    NamedColor{"Red", 0xFF0000},   NamedColor{"Lime", 0x00FF00},    NamedColor{"Yellow", 0xFFFF00},
    NamedColor{"Blue", 0x0000FF},  NamedColor{"Fuchsia", 0xFF00FF}, NamedColor{"Aqua", 0x00FFFF},
    NamedColor{"White", 0xFFFFFF},
};

QIcon Swatch(const QColor& color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

}  // namespace

InscriptionFontDialog::InscriptionFontDialog(const QFont& font, const QColor& color,
                                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Font"));

    mFonts = new QFontDialog(font, this);
    mFonts->setObjectName(QStringLiteral("FontChooser"));
    // NoButtons leaves accepting to this dialog's own button box, and a native dialog could not be
    // placed inside the layout.
    mFonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Qt::Widget makes the font dialog lay out as a child instead of opening as a separate window.
    mFonts->setWindowFlags(Qt::Widget);
    mFonts->setSizeGripEnabled(false);
    mFonts->setCurrentFont(font);

    mColors = new QComboBox(this);
    mColors->setObjectName(QStringLiteral("CmbColor"));
    for (const NamedColor& named : kNamedColors) {
        const QColor swatch = QColor::fromRgb(named.rgb);
        mColors->addItem(Swatch(swatch), QString::fromLatin1(named.name), swatch);
    }
    // "Custom..." must stay the last item: selectColor and colorChosen find it as count() - 1.
    mColors->addItem(QStringLiteral("Custom..."));
    // Runs only after "Custom..." is added, because selectColor searches every item before the
    // last one.
    selectColor(color);
    // activated fires only on a user's choice, not on setCurrentIndex, so selectColor never
    // re-enters colorChosen.
    connect(mColors, &QComboBox::activated, this, &InscriptionFontDialog::colorChosen);

    auto* colorRow = new QHBoxLayout;
    auto* colorLabel = new QLabel(QStringLiteral("&Color:"), this);
    colorLabel->setBuddy(mColors);
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(mColors);
    colorRow->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mFonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

QFont InscriptionFontDialog::selectedFont() const {
    return mFonts->currentFont();
}

QColor InscriptionFontDialog::selectedColor() const {
    // "Custom..." carries no data, but both branches of colorChosen move the current item off it
    // again.
    return mColors->currentData().value<QColor>();
}

void InscriptionFontDialog::selectColor(const QColor& color) {
    const int custom = mColors->count() - 1;
    for (int i = 0; i < custom; ++i) {
        // Compares rgb() only, ignoring alpha. Earlier custom items are searched too, so picking
        // the same custom colour twice reuses its item instead of adding another.
        if (mColors->itemData(i).value<QColor>().rgb() == color.rgb()) {
            mColors->setCurrentIndex(i);
            mLastColorIndex = i;
            return;
        }
    }
    // A colour outside the sixteen gets an item of its own before "Custom...".
    mColors->insertItem(custom, Swatch(color), color.name(QColor::HexRgb).toUpper(), color);
    mColors->setCurrentIndex(custom);
    mLastColorIndex = custom;
}

void InscriptionFontDialog::colorChosen(int index) {
    if (index != mColors->count() - 1) {
        mLastColorIndex = index;
        return;
    }
    // The picker opens on the last real colour, not on the "Custom..." item.
    const QColor chosen =
        QColorDialog::getColor(mColors->itemData(mLastColorIndex).value<QColor>(), this);
    if (chosen.isValid()) {
        selectColor(chosen);
    } else {
        // A cancelled picker puts the combo back on the colour chosen before.
        mColors->setCurrentIndex(mLastColorIndex);
    }
}

}  // namespace papyra::hub
