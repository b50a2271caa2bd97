#include "spinedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <limits>

SpinEdit::SpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    setAccelerated(false);
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::changed);
    connect(lineEdit(), &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
}

int SpinEdit::value() const
{
    bool isInteger = false;
    const int typed = text().toInt(&isInteger);
    return clamped(isInteger ? typed : 0);
}

void SpinEdit::setValue(int value)
{
    const QString newText = QString::number(clamped(value));
    // Setting the text it already shows is no change and notifies nobody.
    if (newText != lineEdit()->text())
        lineEdit()->setText(newText);
}

void SpinEdit::setBounds(int minimum, int maximum)
{
    m_bounded = true;
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    setValue(value());
}

void SpinEdit::setMaxLength(int length)
{
    lineEdit()->setMaxLength(length);
}

void SpinEdit::stepBy(int steps)
{
    setValue(clamped(qint64(value()) + steps));
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    // ASCII digits, signs and the decimal separator may be typed; what they
    // form need not be an integer (it then reads as 0). Other digits, such as
    // the full-width ones of a Chinese input method, are refused: the value
    // is read with ASCII digits only and would silently become 0.
    const QString decimalPoint = locale().decimalPoint();
    for (const QChar c : input) {
        const bool asciiDigit = c >= u'0' && c <= u'9';
        if (!asciiDigit && c != u'+' && c != u'-' && !decimalPoint.contains(c))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    const int current = value();
    const int lowest = m_bounded ? m_minimum : std::numeric_limits<int>::min();
    const int highest = m_bounded ? m_maximum : std::numeric_limits<int>::max();
    StepEnabled enabled = StepNone;
    if (current > lowest)
        enabled |= StepDownEnabled;
    if (current < highest)
        enabled |= StepUpEnabled;
    return enabled;
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusOutEvent(event);
    // A typed number beyond the bounds is put back to the nearest bound.
    if (m_bounded)
        setValue(value());
}

int SpinEdit::clamped(qint64 value) const
{
    const qint64 lowest = m_bounded ? m_minimum : std::numeric_limits<int>::min();
    const qint64 highest = m_bounded ? m_maximum : std::numeric_limits<int>::max();
    return int(std::clamp(value, lowest, highest));
}
