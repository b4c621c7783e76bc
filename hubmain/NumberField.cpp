#include "hubmain/NumberField.h"

#include "hubmain/SettingsRules.h"

namespace papyra::hub {

namespace {

// Longer texts are no number a user means to type.
constexpr int kMaxTypedLength = 12;

}  // namespace

NumberField::NumberField(int minimum, int maximum, int value, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setValue(value);
    // The value follows the text only when editing ends, so clearing a field to
    // type another number does not pass through its minimum.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State NumberField::validate(QString& input, int& /*pos*/) const {
    if (input.size() > kMaxTypedLength) return QValidator::Invalid;
    return QValidator::Acceptable;
}

int NumberField::valueFromText(const QString& text) const {
    return NumberFieldValue(text.toStdString(), minimum(), maximum());
}

void NumberField::fixup(QString& input) const {
    input = QString::number(valueFromText(input));
}

}  // namespace papyra::hub
