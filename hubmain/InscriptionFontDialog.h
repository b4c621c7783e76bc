#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

namespace papyra::hub {

// The font dialog of the inscription: typeface, style, size and the effects
// underline, strike-out and colour, from the installed fonts only.
class InscriptionFontDialog : public QDialog {
  public:
    InscriptionFontDialog(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QFont selectedFont() const;
    QColor selectedColor() const;

  private:
    void colorChosen(int index);
    void selectColor(const QColor& color);

    QFontDialog* mFonts = nullptr;
    QComboBox* mColors = nullptr;
    int mLastColorIndex = 0;
};

}  // namespace papyra::hub
