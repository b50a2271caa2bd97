#ifndef QUORVANE_FORMCONTROLS_H
#define QUORVANE_FORMCONTROLS_H

#include <QFont>
#include <QRect>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class SpinEdit;

// The main window's faces and the controls it is built from, each made
// the way the window needs it, so that the form itself holds only its
// layout and its handlers.

// The window's default face, the settings group's fixed-pitch face and
// the lock check box's Song face, or their installed stand-ins.
QFont defaultFont();
QFont fixedsysFont();
QFont songFont();

// A drop-down list that only allows choosing one of its entries, showing
// eight 16-pixel rows at a time when open.
QComboBox *createDropDownList(QWidget *parent, const QRect &geometry);
SpinEdit *createNumberField(QWidget *parent, const QRect &geometry, int value);
QLabel *createLabel(QWidget *parent, const QRect &geometry, const QString &text);
QPushButton *createButton(QWidget *parent, const QRect &geometry, const QString &text);

#endif
