#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;

namespace papyra::hub {

// The tips dialog: one numbered tip at a time, paged with wrap-around. The
// caller hands in the stored tip index and show-at-start-up flag and reads
// both back after any close.
class TFrmTips : public QDialog {
  public:
    // `lines` as LoadTipLines gives them (never empty).
    explicit TFrmTips(std::vector<std::string> lines, QWidget* parent = nullptr);

    void setTipState(int index, bool showAtStartup);
    int tipIndex() const { return mIndex; }
    bool showAtStartup() const { return mShow; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void showPreviousTip();
    void showNextTip();
    void ChkShowClick();
    void showTip();

    std::vector<std::string> mLines;
    int mIndex = -1;
    bool mShow = true;

    QLabel* LblTitle = nullptr;
    QLabel* LblText = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QCheckBox* ChkShow = nullptr;
};

}  // namespace papyra::hub
