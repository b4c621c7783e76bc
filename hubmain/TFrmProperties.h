#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "common/Wallpaper.h"
#include "common/gui/GuiServices.h"

class QLabel;
class QLineEdit;

namespace papyra::hub {

// Which picture is the desktop wallpaper of a source and how it is shown,
// read back from the registry values that applying a wallpaper writes, with
// a thumbnail; the facts can go to the clipboard as text.
class TFrmProperties : public QDialog {
  public:
    // Reads the values from `registry`; `messages` shows the catalogue's boxes
    // (application-modal boxes when null).
    explicit TFrmProperties(const RegistryStore& registry, QWidget* parent = nullptr,
                            MessagePresenter* messages = nullptr);

    void setSource(WallpaperSource source) { mSource = source; }
    // Fills the dialog and returns true, or shows message 7 and returns false.
    bool LoadWallpaperInfo();
    // The clipboard text as the controls show it now.
    QString clipboardText() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    const RegistryStore& mRegistry;
    BoxMessagePresenter mBoxes;
    MessagePresenter& mMessages;
    WallpaperSource mSource = WallpaperSource::WindowsDesktop;
    QLabel* Img1 = nullptr;
    std::array<QLabel*, 7> mCaptions{};  // Lbl1 .. Lbl7
    QLabel* LblFormat = nullptr;
    QLabel* LblWidth = nullptr;
    QLabel* LblHeight = nullptr;
    QLabel* LblColors = nullptr;
    QLineEdit* EdtPath = nullptr;
    QLabel* LblSize = nullptr;
    QLabel* LblDisplay = nullptr;
};

}  // namespace papyra::hub
