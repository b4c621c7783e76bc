#pragma once

#include <QPoint>
#include <functional>
#include <optional>
#include <string>

#include "common/gui/ImagePreview.h"

class QCheckBox;
class QFrame;
class QLabel;
class QWidget;

namespace papyra::hub {

// The main window's image preview: the framed picture with its caption and the
// three boxes that allow it and decide how the picture fits the frame (the
// whole frame, border included).
class PreviewPanel {
  public:
    // Places the widgets on parent from origin, the frame's top-left corner.
    // boxChanged runs when Keep aspect or Stretch changes.
    PreviewPanel(QWidget* parent, QPoint origin, const std::function<void()>& boxChanged);

    void show(const std::string& path);
    void clear();
    // Fits the picture shown to the frame as the boxes say.
    void scale();
    bool allowed() const;

    QLabel* image() const { return Image1; }
    QLabel* label() const { return LblPreview; }
    QCheckBox* allowBox() const { return ChkAllowPreview; }
    QCheckBox* keepAspectBox() const { return ChkKeepAspect; }
    QCheckBox* stretchBox() const { return ChkStretch; }

  private:
    QFrame* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LblPreview = nullptr;
    QCheckBox* ChkAllowPreview = nullptr;
    QCheckBox* ChkKeepAspect = nullptr;
    QCheckBox* ChkStretch = nullptr;
    std::optional<PreviewPicture> mPicture;

    PreviewFit fit() const;
};

}  // namespace papyra::hub
