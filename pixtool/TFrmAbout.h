#pragma once

#include <QDialog>

namespace papyra::editor {

// The About box: the program's picture, name, makers and rights notice.
class TFrmAbout : public QDialog {
  public:
    explicit TFrmAbout(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace papyra::editor
