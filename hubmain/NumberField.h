#pragma once

#include <QSpinBox>

namespace papyra::hub {

// A spin field that takes any typed number: one outside the range goes to the
// nearest bound, a text that is no number to the minimum, once editing ends
// (focus leaves, Enter, or interpretText()).
class NumberField : public QSpinBox {
  public:
    NumberField(int minimum, int maximum, int value, QWidget* parent = nullptr);

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};

}  // namespace papyra::hub
