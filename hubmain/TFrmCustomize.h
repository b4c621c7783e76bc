#pragma once

#include <QDialog>
#include <QStringList>

#include "common/LibraryEntry.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace papyra::hub {

// Gives one library entry its own inscription and display manner. Shows the
// entry's file facts read-only; OK writes exactly the Inscription and Display
// cells of the row it was handed, any other close leaves the row alone.
class TFrmCustomize : public QDialog {
  public:
    // `row` outlives the dialog.
    explicit TFrmCustomize(LibraryEntry& row, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fillFromRow();
    void updateState();
    void BtnOKClick();

    LibraryEntry& mRow;
    QLineEdit* EdtFilename = nullptr;
    QLabel* LblDimensions = nullptr;
    QLabel* LblGrouping = nullptr;
    QLabel* LblColors = nullptr;
    QLabel* LblFormat = nullptr;
    QRadioButton* RdBtnInscAuto = nullptr;
    QRadioButton* RdBtnInscCust = nullptr;
    QLineEdit* EdtInsc = nullptr;
    QCheckBox* ChkAppend = nullptr;
    QRadioButton* RdBtnDisplayAuto = nullptr;
    QRadioButton* RdBtnDisplayCust = nullptr;
    QComboBox* CmbDisplay = nullptr;
};

// The display-manner hint of the manner combos.
extern const char* const kDisplayMannersHint;
// "Centered", "Tiled", "Stretched", "Zoomed", "Fitted": the items of every
// manner list, item number = manner byte.
QStringList DisplayMannerItems();

}  // namespace papyra::hub
