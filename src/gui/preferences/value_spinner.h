// The spinner beside a preferences slider. Its text may be typed freely: a number beyond the
// range is pulled into it at once (so 150 in a -100 to 100 spinner shows 100), a number short of
// it is completed or corrected when editing ends. The gamma spinner counts hundredths and shows
// them as a decimal with two places (position 150 shows 1.50).
#pragma once

#include <QSpinBox>

class QSlider;

class ValueSpinner : public QSpinBox {
public:
    ValueSpinner(bool hundredths, QWidget* parent);

protected:
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;

private:
    bool hundredths_;
};

// Keeps a slider and its spinner together: slider position = spinner value + offset.
void CoupleSliderAndSpinner(QSlider* slider, QSpinBox* spinner, int offset);
