// The spinners of the preferences sliders and their coupling to the sliders.
#include "gui/preferences/value_spinner.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// An optional sign, digits and, for hundredths, a point and more digits; the value in whole
// units or hundredths, held at +-10^9. Nothing for text that is not such a number.
std::optional<long long> ParseValue(const QString& text, bool hundredths) {
    int i = 0;
    const int size = static_cast<int>(text.size());
    bool negative = false;
    if (i < size && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long whole = 0;
    double fraction = 0.0;
    double scale = 0.1;
    bool digits = false;
    bool point = false;
    for (; i < size; ++i) {
        const QChar c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point) {
                fraction += scale * (c.unicode() - '0');
                scale /= 10;
            } else if (whole < 1000000000LL) {
                whole = whole * 10 + (c.unicode() - '0');
            }
        } else if (c == '.' && hundredths && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    long long value = whole;
    if (hundredths) value = std::llround((static_cast<double>(whole) + fraction) * 100.0);
    return negative ? -value : value;
}

// Text that may still become a number: empty, a lone sign or point.
bool IsNumberStart(const QString& text, bool hundredths) {
    static const QStringList starts = {"", "-", "+"};
    static const QStringList decimalStarts = {".", "-.", "+."};
    return starts.contains(text) || (hundredths && decimalStarts.contains(text));
}

}  // namespace

ValueSpinner::ValueSpinner(bool hundredths, QWidget* parent) : QSpinBox(parent), hundredths_(hundredths) {}

QValidator::State ValueSpinner::validate(QString& text, int& position) const {
    if (IsNumberStart(text, hundredths_)) return QValidator::Intermediate;
    const std::optional<long long> value = ParseValue(text, hundredths_);
    if (!value) return QValidator::Invalid;
    // More digits cannot bring a number back from beyond the top, or from below 0.
    if (*value > maximum() || (*value < minimum() && *value < 0)) {
        text = textFromValue(*value > maximum() ? maximum() : minimum());
        position = static_cast<int>(text.size());
        return QValidator::Acceptable;
    }
    if (*value < minimum()) return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void ValueSpinner::fixup(QString& text) const { text = textFromValue(valueFromText(text)); }

int ValueSpinner::valueFromText(const QString& text) const {
    const long long value = ParseValue(text, hundredths_).value_or(0);
    return static_cast<int>(std::clamp<long long>(value, minimum(), maximum()));
}

QString ValueSpinner::textFromValue(int value) const {
    if (!hundredths_) return QString::number(value);
    return QString::number(value / 100.0, 'f', 2);
}

void CoupleSliderAndSpinner(QSlider* slider, QSpinBox* spinner, int offset) {
    QObject::connect(slider, &QSlider::valueChanged, spinner, [spinner, offset](int position) {
        const QSignalBlocker block(spinner);
        spinner->setValue(position - offset);
    });
    QObject::connect(spinner, &QSpinBox::valueChanged, slider, [slider, offset](int value) {
        const QSignalBlocker block(slider);
        slider->setValue(value + offset);
    });
}
