#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace papyra::hub {

// The About box: a borderless picture with the version, the release date and
// a link to the product's home page. A click on the link opens the page and
// keeps the box; a click anywhere else or Escape closes it.
class TFrmAbout : public QDialog {
  public:
    // A click on the address runs `openHomePage`, which opens web page 0.
    TFrmAbout(QWidget* parent, std::function<void()> openHomePage);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> mOpenHomePage;
    QLabel* LblVer = nullptr;
    QLabel* LblDate = nullptr;
    QLabel* LblCover = nullptr;
    QLabel* LblWebsite = nullptr;
};

}  // namespace papyra::hub
