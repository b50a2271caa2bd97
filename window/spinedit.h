#ifndef QUORVANE_SPINEDIT_H
#define QUORVANE_SPINEDIT_H

#include <QAbstractSpinBox>

// A number field: a one-line edit with up and down arrows whose text is the
// truth. Its value is the text read as an integer (0 when the text is not
// one), clamped to the bounds when it has any. Unlike QSpinBox it reports
// every change of its text, also one made by the program, and it refuses
// a typed letter with a beep instead of silently.
class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    int value() const;
    void setValue(int value);

    // Without bounds (the default) any 32-bit integer is accepted.
    void setBounds(int minimum, int maximum);

    void setMaxLength(int length);

    void stepBy(int steps) override;

signals:
    void changed();

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int clamped(qint64 value) const;

    bool m_bounded = false;
    int m_minimum = 0;
    int m_maximum = 0;
};

#endif
