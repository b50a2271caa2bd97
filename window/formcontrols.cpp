#include "formcontrols.h"

#include "spinedit.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// The window is designed around these three faces. Where one is missing,
// as on any Linux desktop, its stand-ins are named in its place, the CJK
// ones making the Chinese captions readable. Naming a missing face, even
// with substitutes, has Qt ask fontconfig for fallbacks for it: 8 % of
// the instructions of the window's start-up, for a face never drawn.
QFont designFont(const QString &family, const QStringList &standIns, int pixelSize)
{
    // Looked up in the list of installed families, without the aliases
    // that QFontDatabase::hasFamily() asks fontconfig for each time.
    static const QStringList installed = QFontDatabase::families();
    QFont font;
    font.setFamilies(installed.contains(family, Qt::CaseInsensitive) ? QStringList{family} + standIns
                                                                      : standIns);
    font.setPixelSize(pixelSize);
    return font;
}

// Drop-down entries are plain text rows of a fixed height.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 16);
    }
};

// Styles that open a list as a menu of every entry (Fusion among them)
// ignore its visible count; this one opens it as a list. (A style sheet
// says the same, but costs every start a style-sheet engine.)
class ListPopupStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QFont defaultFont()
{
    return designFont(QStringLiteral("MS Sans Serif"),
                      {QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Zen Hei")}, 11);
}

QFont fixedsysFont()
{
    return designFont(QStringLiteral("Fixedsys"),
                      {QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("DejaVu Sans Mono")}, 11);
}

QFont songFont()
{
    return designFont(QStringLiteral("宋体"),
                      {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")}, 12);
}

QComboBox *createDropDownList(QWidget *parent, const QRect &geometry)
{
    auto *list = new QComboBox(parent);
    list->setGeometry(geometry);
    list->setEditable(false);
    auto *style = new ListPopupStyle;
    style->setParent(list);  // a widget does not own its style
    list->setStyle(style);
    list->setMaxVisibleItems(8);
    list->setItemDelegate(new FixedRowDelegate(list));
    return list;
}

SpinEdit *createNumberField(QWidget *parent, const QRect &geometry, int value)
{
    auto *field = new SpinEdit(parent);
    field->setGeometry(geometry);
    field->setValue(value);
    return field;
}

QLabel *createLabel(QWidget *parent, const QRect &geometry, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

QPushButton *createButton(QWidget *parent, const QRect &geometry, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    return button;
}
