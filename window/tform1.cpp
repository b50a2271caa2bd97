#include "tform1.h"

#include "codelists.h"
#include "errorbox.h"
#include "fontfiledialog.h"
#include "formcontrols.h"
#include "settingsstore.h"
#include "spinedit.h"
#include "usererror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <exception>
#include <stdexcept>

namespace {

// The side of the square view the glyph is centred in.
constexpr int viewSide = 300;

// The glyph numbers the glyph number field takes.
constexpr qint32 kLowestGlyphNumber = 0;
constexpr qint32 kHighestGlyphNumber = 65535;

// The encoding the window starts with, before the settings are loaded.
QString initialEncoding()
{
    return encodingNames().at(Settings().bm);
}

} // namespace

TForm1::TForm1(const QString &settingsPath, QWidget *parent)
    : TForm1(SettingsLocation{settingsPath, settingsPath, QString(), false}, parent)
{
}

TForm1::TForm1(const SettingsLocation &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    createControls();
    setTabOrder();
    connectHandlers();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::createControls()
{
    setWindowTitle(QStringLiteral("Quorvane"));
    setWindowIcon(QIcon(QStringLiteral(":/quorvane.xpm")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(487, 308);
    move(192, 114);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(defaultFont());

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(7, 4, viewSide, viewSide);
    Image1 = new QLabel(GroupBox1);
    Image1->setGeometry(64, 64, 145, 121);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);

    GroupBox2 = new QGroupBox(QStringLiteral("设置"), this);
    GroupBox2->setGeometry(308, 4, 174, 109);
    GroupBox2->setFont(fixedsysFont());
    Label1 = createLabel(GroupBox2, QRect(88, 25, 32, 16), QStringLiteral("高："));
    Label2 = createLabel(GroupBox2, QRect(4, 25, 32, 16), QStringLiteral("宽："));
    Label3 = createLabel(GroupBox2, QRect(8, 84, 48, 16), QStringLiteral("编码："));
    const Settings initial;
    SpinEdit1 = createNumberField(GroupBox2, QRect(26, 19, 57, 26), initial.width);
    SpinEdit2 = createNumberField(GroupBox2, QRect(111, 19, 57, 26), initial.height);
    ComboBox1 = createDropDownList(GroupBox2, QRect(48, 80, 121, 22));
    ComboBox1->addItems(encodingNames());
    ComboBox1->setCurrentIndex(initial.bm);
    CheckBox1 = new QCheckBox(QStringLiteral("锁定高宽"), GroupBox2);
    CheckBox1->setGeometry(8, 53, 97, 17);
    CheckBox1->setFont(songFont());
    CheckBox1->setChecked(initial.hw);
    SpinEdit3 = createNumberField(GroupBox2, QRect(112, 48, 57, 26), initial.rad);
    SpinEdit3->setMaxLength(20);

    ComboBox2 = createDropDownList(this, QRect(368, 122, 56, 22));
    ComboBox2->setFont(fixedsysFont());
    ComboBox3 = createDropDownList(this, QRect(424, 122, 57, 22));
    ComboBox3->setFont(fixedsysFont());
    Button1 = createButton(this, QRect(318, 199, 163, 33), QStringLiteral("打开点阵字库文件 (&O)"));

    // The display buttons have nothing to work on until a font file is open.
    GroupBox3 = new QGroupBox(this);
    GroupBox3->setGeometry(312, 232, 171, 73);
    GroupBox3->hide();
    Button2 = createButton(GroupBox3, QRect(7, 9, 157, 26), QStringLiteral("显示"));
    Button3 = createButton(GroupBox3, QRect(8, 40, 71, 28), QStringLiteral("上一个"));
    Button4 = createButton(GroupBox3, QRect(91, 40, 72, 28), QStringLiteral("下一个"));

    RadioButton1 = new QRadioButton(QStringLiteral("区码"), this);
    RadioButton1->setGeometry(320, 128, 49, 17);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("定位"), this);
    RadioButton2->setGeometry(320, 168, 49, 17);
    SpinEdit4 = createNumberField(this, QRect(376, 160, 105, 26), 0);
    SpinEdit4->setFont(fixedsysFont());
    SpinEdit4->setBounds(kLowestGlyphNumber, kHighestGlyphNumber);
}

QFileDialog *TForm1::openDialog()
{
    if (!OpenDialog1)
        OpenDialog1 = new FontFileDialog(this);
    return OpenDialog1;
}

void TForm1::setTabOrder()
{
    const QList<QWidget *> order = {SpinEdit1, SpinEdit2, ComboBox1, CheckBox1, SpinEdit3,
                                    ComboBox2, ComboBox3, Button1, Button2, Button3, Button4,
                                    RadioButton1, RadioButton2, SpinEdit4};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TForm1::connectHandlers()
{
    const auto bind = [this](void (TForm1::*handler)()) {
        return [this, handler] { handle([this, handler] { (this->*handler)(); }); };
    };
    // Lists run their handler only when the user chooses an entry, never
    // when the program sets the selection.
    connect(ComboBox1, &QComboBox::activated, this, bind(&TForm1::ComboBox1Change));
    connect(SpinEdit1, &SpinEdit::changed, this, bind(&TForm1::SpinEdit1Change));
    connect(SpinEdit2, &SpinEdit::changed, this, bind(&TForm1::SpinEdit2Change));
    connect(SpinEdit3, &SpinEdit::changed, this, bind(&TForm1::SpinEdit3Change));
    connect(CheckBox1, &QCheckBox::toggled, this, bind(&TForm1::CheckBox1Click));
    connect(Button1, &QPushButton::clicked, this, bind(&TForm1::Button1Click));
    connect(Button2, &QPushButton::clicked, this, bind(&TForm1::Button2Click));
    connect(Button3, &QPushButton::clicked, this, bind(&TForm1::Button3Click));
    connect(Button4, &QPushButton::clicked, this, bind(&TForm1::Button4Click));
}

void TForm1::handle(const std::function<void()> &handler)
{
    if (m_handlersHeldBack)
        return;
    // No exception may leave a handler into Qt's event loop.
    try {
        handler();
    } catch (const UserError &error) {
        showErrorBox(this, error.message());
    } catch (const std::exception &error) {
        showErrorBox(this, internalErrorText(QString::fromUtf8(error.what())));
    } catch (...) {
        showErrorBox(this, internalErrorText(QString()));
    }
}

void TForm1::FormCreate()
{
    InitCombo(ComboBox1->currentText());
    handle([this] { ReadIni(); });
}

void TForm1::FormDestroy()
{
    m_fontFile.close();
}

void TForm1::InitCombo(const QString &encoding)
{
    ComboBox2->clear();
    ComboBox3->clear();
    ComboBox2->addItems(leadEntries(encoding));
    ComboBox3->addItems(trailEntries(encoding));
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
}

void TForm1::ReadIni()
{
    const Settings settings = loadSettings(m_settings);

    // Applying the loaded values must not run the controls' handlers: each
    // would save the controls half-loaded, over keys not yet read, and the
    // lock would copy one loaded size over the other.
    {
        const QScopedValueRollback holdBack(m_handlersHeldBack, true);
        applySettings(settings);
    }

    // The code lists were filled for the initial encoding; keep them
    // matching the encoding shown.
    if (ComboBox1->currentText() != initialEncoding())
        InitCombo(ComboBox1->currentText());
}

void TForm1::applySettings(const Settings &settings)
{
    SpinEdit1->setValue(settings.width);
    SpinEdit2->setValue(settings.height);
    SpinEdit3->setValue(settings.rad);
    CheckBox1->setChecked(settings.hw);
    // A stored position outside the list selects nothing.
    ComboBox1->setCurrentIndex(settings.bm >= 0 && settings.bm < ComboBox1->count() ? settings.bm : -1);
}

void TForm1::SaveIni()
{
    Settings settings;
    settings.width = SpinEdit1->value();
    settings.height = SpinEdit2->value();
    settings.rad = SpinEdit3->value();
    settings.hw = CheckBox1->isChecked();
    settings.bm = ComboBox1->currentIndex();
    storeSettings(m_settings, settings);
}

void TForm1::ComboBox1Change()
{
    InitCombo(ComboBox1->currentText());
    SaveIni();
}

void TForm1::copyToLockedPartner(SpinEdit *source, SpinEdit *partner)
{
    if (!CheckBox1->isChecked() || source->value() == partner->value())
        return;
    // The partner's own handler would only save what the caller is about
    // to save anyway; holding it back keeps it to one save and one error.
    const QScopedValueRollback holdBack(m_handlersHeldBack, true);
    partner->setValue(source->value());
}

void TForm1::SpinEdit1Change()
{
    copyToLockedPartner(SpinEdit1, SpinEdit2);
    SaveIni();
}

void TForm1::SpinEdit2Change()
{
    copyToLockedPartner(SpinEdit2, SpinEdit1);
    SaveIni();
}

void TForm1::SpinEdit3Change()
{
    SaveIni();
}

void TForm1::CheckBox1Click()
{
    SaveIni();
}

void TForm1::Button1Click()
{
    QFileDialog *dialog = openDialog();
    dialog->selectFile(QString());
    dialog->setNameFilter(QStringLiteral("所有文件 (*)"));
    if (dialog->exec() != QDialog::Accepted)
        return;  // cancelled: the font file that was open stays open
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    openFontFile(chosen.first());
}

void TForm1::openFontFile(const QString &path)
{
    if (!m_fontFile.open(path)) {
        // Qt gives a name that is not valid UTF-8 with its bytes replaced by
        // U+FFFD, a name no file has: say which name it could not read.
        const QString unreadable = unreadablePart(path);
        if (!unreadable.isEmpty() && !QFileInfo::exists(path))
            throw UserError::unreadableFontFileName(path, unreadable);
        throw UserError(m_fontFile.errorString());
    }
    GroupBox3->show();
}

void TForm1::openFontFile(const QByteArray &nativePath)
{
    if (!m_fontFile.openNative(nativePath))
        throw UserError(m_fontFile.errorString());
    GroupBox3->show();
}

void TForm1::openFontFileWhenShown(const QByteArray &nativePath)
{
    startWhenShown(nativePath, StartControls());
}

void TForm1::startWhenShown(const QByteArray &nativePath, const StartControls &controls)
{
    QMetaObject::invokeMethod(
        this,
        [this, nativePath, controls] {
            if (!nativePath.isEmpty())
                handle([&] { openFontFile(nativePath); });
            setControls(controls);
        },
        Qt::QueuedConnection);
}

void TForm1::setControls(const StartControls &controls)
{
    if (!controls.encoding.isEmpty() && controls.encoding != ComboBox1->currentText()) {
        ComboBox1->setCurrentIndex(ComboBox1->findText(controls.encoding));
        handle([this] { ComboBox1Change(); });  // a choice in the list notifies
    }
    // Two different sizes cannot both stand while the lock copies each
    // into the other: the user would turn the lock off first.
    if (controls.width && controls.height && *controls.width != *controls.height)
        CheckBox1->setChecked(false);
    if (controls.width)
        SpinEdit1->setValue(*controls.width);
    if (controls.height)
        SpinEdit2->setValue(*controls.height);
    if (controls.record) {
        RadioButton2->setChecked(true);
        SpinEdit4->setValue(*controls.record);
    }
    if (controls.code)
        handle([this, code = *controls.code] {
            selectCode(code);
            Button2Click();
        });
    else if (controls.record)
        handle([this] { Button2Click(); });
}

void TForm1::selectCode(int code)
{
    const int lead = ComboBox2->findText(entryText(code >> 8));
    const int trail = ComboBox3->findText(entryText(code & 0xFF));
    if (lead < 0 || trail < 0)
        throw UserError::notACode(code, ComboBox1->currentText());
    RadioButton1->setChecked(true);
    ComboBox2->setCurrentIndex(lead);
    ComboBox3->setCurrentIndex(trail);
}

DisplayRequest TForm1::displayRequest() const
{
    DisplayRequest request;
    request.address.mode = RadioButton2->isChecked() ? AddressMode::Index : AddressMode::Code;
    request.address.glyphNumber = SpinEdit4->value();
    request.address.encoding = ComboBox1->currentText();
    request.address.lead = entryValue(ComboBox2->currentText());
    request.address.trail = entryValue(ComboBox3->currentText());
    request.width = SpinEdit1->value();
    request.height = SpinEdit2->value();
    request.zoom = SpinEdit3->value();
    return request;
}

void TForm1::showGlyph()
{
    const std::optional<QImage> picture = displayGlyph(m_fontFile, displayRequest());
    if (!picture)
        return;  // no font file open: nothing changes
    // From now on the label is exactly the size of an opaque picture, so
    // the view's frame behind it need not be painted first. (Before the
    // first picture the empty label must let the frame show through.)
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    Image1->setPixmap(QPixmap::fromImage(*picture));
    Image1->setGeometry(QRect(placeInView(picture->size(), GroupBox1->size()), picture->size()));
}

void TForm1::Button2Click()
{
    showGlyph();
}

void TForm1::Button3Click()
{
    step(Step::Previous);
    showGlyph();
}

void TForm1::Button4Click()
{
    step(Step::Next);
    showGlyph();
}

void TForm1::step(Step direction)
{
    if (RadioButton2->isChecked()) {
        SpinEdit4->setValue(stepGlyphNumber(SpinEdit4->value(), direction, kLowestGlyphNumber, kHighestGlyphNumber));
        return;
    }
    const CodeSelection at = stepCode({ComboBox2->currentIndex(), ComboBox3->currentIndex()},
                                      ComboBox2->count(), ComboBox3->count(), direction);
    ComboBox2->setCurrentIndex(at.lead);
    ComboBox3->setCurrentIndex(at.trail);
}
