#include "codelists.h"
#include "settingspath.h"
#include "errorbox.h"
#include "glyphposition.h"
#include "picturecheck.h"
#include "spinedit.h"
#include "testfiles.h"
#include "tform1.h"
#include "usererror.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

struct ErrorBoxSeen
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

// Answers the modal windows a handler opens, from inside their own event
// loops: message boxes are recorded and closed, a file dialog is handed to
// `answerFileDialog`.
class ModalAnswerer : public QObject
{
public:
    std::function<void(QFileDialog *)> answerFileDialog;
    QList<ErrorBoxSeen> errorBoxes;

    ModalAnswerer()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::answer);
        m_timer.start();
    }

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            errorBoxes.append({box->windowTitle(), box->text(), box->icon()});
            box->button(QMessageBox::Ok)->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (answerFileDialog)
                answerFileDialog(dialog);
            else
                dialog->reject();
        }
    }

    QTimer m_timer;
};

// A GB2312-ordered 16 x 16 font whose every record shows its own number
// in its first row, so the picture tells which record was read.
QByteArray numberedGb2312Font()
{
    const qint32 records = glyphIndex(QStringLiteral("GB2312"), 0xF7, 0xFE) + 1;
    QByteArray font(records * 32, '\0');
    for (qint32 record = 0; record < records; ++record) {
        font[record * 32] = char(record >> 8);
        font[record * 32 + 1] = char(record & 0xFF);
        font[record * 32 + 2] = char(0xFF);  // an inked second row: never blank
    }
    return font;
}

// The record number the window shows, read back from its picture's first row.
int shownRecord(const TForm1 &form)
{
    const QImage picture = form.Image1->pixmap().toImage();
    if (picture.isNull())
        return -1;
    const int zoom = form.SpinEdit3->value();
    int record = 0;
    for (int column = 0; column < 16; ++column)
        record = record << 1 | (pixelAt(picture, column * zoom, 0) == black ? 1 : 0);
    return record;
}

// A file by its bytes, for names that no QString holds.
bool writeNativeFile(const QByteArray &path, const QByteArray &bytes)
{
    FILE *file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) == size_t(bytes.size());
    return std::fclose(file) == 0 && written;
}

QByteArray readNativeFile(const QByteArray &path)
{
    FILE *file = std::fopen(path.constData(), "rb");
    if (!file)
        return QByteArray("<unreadable>");
    QByteArray bytes;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, qsizetype(got));
    std::fclose(file);
    return bytes;
}

// Selects a whole field and types into it, as a user would.
void typeInto(SpinEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithDefaultsAndNoDisplayButtons();
    void stepping_data();
    void stepping();
    void indexModeIgnoresTheCode();
    void lockKeepsSidesEqualAndSaves();
    void lockOffLeavesSidesIndependent();
    void choosingAnEncodingRefillsListsAndSaves();
    void settingsLoadWithoutSaving_data();
    void settingsLoadWithoutSaving();
    void unknownStoredEncodingSelectsNothing();
    void defaultDisplayOfSampleFont();
    void largePictureIsCentredAndClipped();
    void displayWithoutFontChangesNothing();
    void openThroughDialog();
    void cancelledDialogKeepsTheOpenFont();
    void failedOpenShowsOneErrorBox();
    void refusedSaveShowsOneErrorBox();
    void oversizePictureShowsErrorAndKeepsPicture();
    void numberFieldRefusesLetters();
    void numberFieldTakesOnlyAsciiDigits_data();
    void numberFieldTakesOnlyAsciiDigits();
    void typedPathInDialogLeavesNoPopup();
    void dialogIsBuiltOnFirstUse();
    void fontNamedOnCommandLine_data();
    void fontNamedOnCommandLine();
    void controlsSetOnCommandLine_data();
    void controlsSetOnCommandLine();
    void unreadableNameInDialogIsNamed();
    void settingsBesideNonUtf8Folder_data();
    void settingsBesideNonUtf8Folder();
    void glyphNumberStaysInBounds();
    void listsOpenEightEntriesAtATime();
    void errorBoxTextAndTitle_data();
    void errorBoxTextAndTitle();
    void captionsDrawnInTheStandInFaces_data();
    void captionsDrawnInTheStandInFaces();

private:
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("DSET.ini")); }
    QString fontPath() const { return m_dir.filePath(QStringLiteral("numbered.bin")); }
    std::unique_ptr<TForm1> openForm();

    QTemporaryDir m_dir;
    std::unique_ptr<ModalAnswerer> m_modals;
};

void TestWindow::init()
{
    QVERIFY(m_dir.isValid());
    QFile::remove(settingsPath());
    QDir(settingsPath()).removeRecursively();  // left by a test of a refused save
    QFile font(fontPath());
    QVERIFY(font.open(QIODevice::WriteOnly | QIODevice::Truncate));
    font.write(numberedGb2312Font());
    m_modals = std::make_unique<ModalAnswerer>();
}

void TestWindow::cleanup()
{
    m_modals.reset();
}

std::unique_ptr<TForm1> TestWindow::openForm()
{
    auto form = std::make_unique<TForm1>(settingsPath());
    form->openFontFile(fontPath());
    return form;
}

void TestWindow::startsWithDefaultsAndNoDisplayButtons()
{
    TForm1 form(settingsPath());
    QCOMPARE(form.windowTitle(), QStringLiteral("Quorvane"));
    QCOMPARE(form.size(), QSize(487, 308));
    QCOMPARE(form.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    QVERIFY(form.GroupBox3->isHidden());
    QVERIFY(!form.fontFile().isOpen());
    QCOMPARE(form.SpinEdit1->value(), 16);
    QCOMPARE(form.SpinEdit2->value(), 16);
    QCOMPARE(form.SpinEdit3->value(), 5);
    QVERIFY(form.CheckBox1->isChecked());
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("GB2312"));
    QCOMPARE(form.ComboBox2->count(), 87);
    QCOMPARE(form.ComboBox3->count(), 94);
    QCOMPARE(form.ComboBox2->currentText(), QStringLiteral("A1"));
    QCOMPARE(form.ComboBox3->currentText(), QStringLiteral("A1"));
    QVERIFY(form.RadioButton1->isChecked());
    QCOMPARE(form.SpinEdit4->value(), 0);
    // Loading the settings saved nothing.
    QVERIFY(!QFile::exists(settingsPath()));

    form.openFontFile(fontPath());
    QVERIFY(!form.GroupBox3->isHidden());
}

void TestWindow::stepping_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("expected");
    QTest::newRow("previous at the first code stays") << "A1A1" << false << "A1A1";
    QTest::newRow("next within a lead") << "A1A1" << true << "A1A2";
    QTest::newRow("next from the last trail") << "A1FE" << true << "A2A1";
    QTest::newRow("previous to the last trail") << "A2A1" << false << "A1FE";
    QTest::newRow("next at the last code stays") << "F7FE" << true << "F7FE";
    QTest::newRow("previous from the last code") << "F7FE" << false << "F7FD";
}

void TestWindow::stepping()
{
    QFETCH(QString, start);
    QFETCH(bool, forward);
    QFETCH(QString, expected);

    const auto form = openForm();
    form->ComboBox2->setCurrentText(start.left(2));
    form->ComboBox3->setCurrentText(start.mid(2));
    (forward ? form->Button4 : form->Button3)->click();

    QCOMPARE(form->ComboBox2->currentText() + form->ComboBox3->currentText(), expected);
    // Every step displays, also one that changed nothing.
    const int lead = entryValue(expected.left(2));
    const int trail = entryValue(expected.mid(2));
    QCOMPARE(shownRecord(*form), glyphIndex(QStringLiteral("GB2312"), lead, trail));
}

void TestWindow::indexModeIgnoresTheCode()
{
    const auto form = openForm();
    form->ComboBox2->setCurrentText(QStringLiteral("B0"));
    form->RadioButton2->setChecked(true);

    form->SpinEdit4->setValue(41);
    form->Button4->click();
    QCOMPARE(form->SpinEdit4->value(), 42);
    QCOMPARE(shownRecord(*form), 42);

    form->SpinEdit4->setValue(0);
    form->Button3->click();
    QCOMPARE(form->SpinEdit4->value(), 0);
    QCOMPARE(shownRecord(*form), 0);

    form->SpinEdit4->setValue(65535);
    form->Button4->click();
    QCOMPARE(form->SpinEdit4->value(), 65535);
    // Record 65535 lies past the end of this font: a blank glyph.
    QCOMPARE(shownRecord(*form), 0);

    // Back in code mode the selected code counts again.
    form->RadioButton1->setChecked(true);
    form->Button2->click();
    QCOMPARE(shownRecord(*form), glyphIndex(QStringLiteral("GB2312"), 0xB0, 0xA1));
}

void TestWindow::lockKeepsSidesEqualAndSaves()
{
    TForm1 form(settingsPath());
    typeInto(form.SpinEdit1, QStringLiteral("24"));
    QCOMPARE(form.SpinEdit1->value(), 24);
    QCOMPARE(form.SpinEdit2->value(), 24);
    const QByteArray saved = readFile(settingsPath());
    QVERIFY2(saved.contains("width=24") && saved.contains("height=24"), saved.constData());

    typeInto(form.SpinEdit2, QStringLiteral("12"));
    QCOMPARE(form.SpinEdit1->value(), 12);
    QVERIFY(readFile(settingsPath()).contains("width=12"));
    QVERIFY(m_modals->errorBoxes.isEmpty());
}

void TestWindow::lockOffLeavesSidesIndependent()
{
    TForm1 form(settingsPath());
    form.CheckBox1->click();
    QVERIFY(readFile(settingsPath()).contains("HW=0"));

    typeInto(form.SpinEdit1, QStringLiteral("24"));
    QCOMPARE(form.SpinEdit2->value(), 16);

    // Turning the lock on does not equalise by itself; the next change does.
    form.CheckBox1->click();
    QCOMPARE(form.SpinEdit1->value(), 24);
    QCOMPARE(form.SpinEdit2->value(), 16);
    QTest::keyClick(form.SpinEdit2, Qt::Key_Up);
    QCOMPARE(form.SpinEdit2->value(), 17);
    QCOMPARE(form.SpinEdit1->value(), 17);
}

void TestWindow::choosingAnEncodingRefillsListsAndSaves()
{
    TForm1 form(settingsPath());
    form.ComboBox2->setCurrentIndex(5);
    // Typing a letter in the list chooses the first entry that begins with it.
    form.ComboBox1->setFocus();
    QTest::keyClick(form.ComboBox1, Qt::Key_B);
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("BIG5"));

    QCOMPARE(form.ComboBox2->count(), 89);
    QCOMPARE(form.ComboBox2->itemText(88), QStringLiteral("F9"));
    QCOMPARE(form.ComboBox3->count(), 157);
    QCOMPARE(form.ComboBox3->itemText(62), QStringLiteral("7E"));
    QCOMPARE(form.ComboBox3->itemText(63), QStringLiteral("A1"));
    QCOMPARE(form.ComboBox2->currentText(), QStringLiteral("A1"));
    QCOMPARE(form.ComboBox3->currentText(), QStringLiteral("40"));
    QVERIFY(readFile(settingsPath()).contains("BM=2"));

    // Setting the selection by the program runs no handler.
    form.ComboBox1->setCurrentIndex(1);
    QCOMPARE(form.ComboBox2->count(), 89);
    QVERIFY(readFile(settingsPath()).contains("BM=2"));
}

void TestWindow::settingsLoadWithoutSaving_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lastLead");

    // With the lock on, loading the width must not overwrite the stored
    // height, nor a save mid-load overwrite keys not read yet.
    QTest::newRow("locked, unequal sides")
        << QByteArray("[Set]\nwidth=24\nheight=12\nrad=8\nHW=1\nBM=3\n")
        << 24 << 12 << 8 << true << "SJIS" << "FC";
    QTest::newRow("unlocked, hexadecimal zoom")
        << QByteArray("[Set]\nwidth=12\nheight=16\nrad=0x0A\nHW=0\nBM=1\n")
        << 12 << 16 << 10 << false << "GBK" << "FE";
    QTest::newRow("defaults for garbage")
        << QByteArray("[Set]\nwidth=abc\nheight=\nrad=5 \nHW=2\n")
        << 16 << 16 << 5 << true << "GB2312" << "F7";
}

void TestWindow::settingsLoadWithoutSaving()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, zoom);
    QFETCH(bool, lock);
    QFETCH(QString, encoding);
    QFETCH(QString, lastLead);

    QVERIFY(writeFile(settingsPath(), stored));
    TForm1 form(settingsPath());
    QCOMPARE(form.SpinEdit1->value(), width);
    QCOMPARE(form.SpinEdit2->value(), height);
    QCOMPARE(form.SpinEdit3->value(), zoom);
    QCOMPARE(form.CheckBox1->isChecked(), lock);
    QCOMPARE(form.ComboBox1->currentText(), encoding);
    // The code lists match the encoding shown.
    QCOMPARE(form.ComboBox2->itemText(form.ComboBox2->count() - 1), lastLead);
    QCOMPARE(form.ComboBox2->currentIndex(), 0);
    QCOMPARE(readFile(settingsPath()), stored);
}

void TestWindow::unknownStoredEncodingSelectsNothing()
{
    QVERIFY(writeFile(settingsPath(), "[Set]\nBM=7\n"));
    TForm1 form(settingsPath());
    QCOMPARE(form.ComboBox1->currentIndex(), -1);
    QCOMPARE(form.ComboBox2->count(), 0);
    QCOMPARE(form.ComboBox3->count(), 0);

    QTest::keyClick(form.SpinEdit3, Qt::Key_Up);
    QVERIFY(readFile(settingsPath()).contains("BM=-1"));

    // With no code to read, a display in code mode still shows a glyph.
    form.openFontFile(fontPath());
    form.Button2->click();
    QCOMPARE(shownRecord(form), 0);
}

void TestWindow::defaultDisplayOfSampleFont()
{
    const QString sample = QStringLiteral(QUORVANE_SAMPLES_DIR "/unifont-gb2312-16x16.bin");
    QFile file(sample);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(sample));
    const qint32 offset = GetBeginAddr(QStringLiteral("GB2312"), 0xB0, 0xA1, 16, 16);
    QVERIFY(file.seek(offset));
    const QByteArray record = file.read(32);
    QVERIFY(record.count('\0') < 32);  // 啊 is not blank

    TForm1 form(settingsPath());
    form.openFontFile(sample);
    form.ComboBox2->setCurrentText(QStringLiteral("B0"));
    form.Button2->click();

    QCOMPARE(form.Image1->geometry(), QRect(110, 110, 80, 80));
    const QString wrong = firstWrongPixel(form.Image1->pixmap().toImage(), 16, 16, 5,
                                          recordDots(record, 16));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestWindow::largePictureIsCentredAndClipped()
{
    const auto form = openForm();
    typeInto(form->SpinEdit1, QStringLiteral("64"));
    QCOMPARE(form->SpinEdit2->value(), 64);
    form->Button2->click();
    QCOMPARE(form->Image1->geometry(), QRect(-10, -10, 320, 320));
    QCOMPARE(form->Image1->pixmap().size(), QSize(320, 320));
}

void TestWindow::displayWithoutFontChangesNothing()
{
    TForm1 form(settingsPath());
    const QRect before = form.Image1->geometry();
    form.Button2->click();
    form.Button4->click();
    QCOMPARE(form.Image1->geometry(), before);
    QVERIFY(form.Image1->pixmap().isNull());
    QVERIFY(m_modals->errorBoxes.isEmpty());
}

void TestWindow::openThroughDialog()
{
    TForm1 form(settingsPath());
    QString filter;
    m_modals->answerFileDialog = [&](QFileDialog *dialog) {
        filter = dialog->nameFilters().join(QLatin1Char(';'));
        dialog->selectFile(fontPath());
        static_cast<QDialog *>(dialog)->accept();
    };
    form.Button1->click();
    QCOMPARE(filter, QStringLiteral("所有文件 (*)"));
    QVERIFY(form.fontFile().isOpen());
    QCOMPARE(form.fontFile().path(), fontPath());
    QVERIFY(!form.GroupBox3->isHidden());
}

void TestWindow::cancelledDialogKeepsTheOpenFont()
{
    const auto form = openForm();
    form->Button1->click();  // the answerer rejects the dialog
    QVERIFY(form->fontFile().isOpen());
    QCOMPARE(form->fontFile().path(), fontPath());
    QVERIFY(m_modals->errorBoxes.isEmpty());
}

void TestWindow::failedOpenShowsOneErrorBox()
{
    const QString pipe = m_dir.filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const auto form = openForm();
    m_modals->answerFileDialog = [&](QFileDialog *dialog) {
        dialog->selectFile(pipe);
        static_cast<QDialog *>(dialog)->accept();
    };
    form->Button1->click();

    QCOMPARE(m_modals->errorBoxes.size(), 1);
    const ErrorBoxSeen box = m_modals->errorBoxes.first();
    QCOMPARE(box.title, applicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, errorBoxText(UserError::cannotOpenFontFile(pipe, QStringLiteral("it is a named pipe, not a file")).message()));
    // The font that was open has been closed, and displays now do nothing.
    QVERIFY(!form->fontFile().isOpen());
    form->Button2->click();
    QCOMPARE(m_modals->errorBoxes.size(), 1);
}

void TestWindow::refusedSaveShowsOneErrorBox()
{
    // A directory where the settings file belongs: even root can't write it.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("DSET.ini")));
    TForm1 form(settingsPath());
    QVERIFY(m_modals->errorBoxes.isEmpty());  // loading never fails

    typeInto(form.SpinEdit1, QStringLiteral("9"));
    QCOMPARE(m_modals->errorBoxes.size(), 1);
    QCOMPARE(m_modals->errorBoxes.first().text,
             errorBoxText(UserError::unableToWrite(settingsPath()).message()));
    QCOMPARE(m_modals->errorBoxes.first().icon, QMessageBox::Critical);
    // The change that caused the save stays in effect, the lock included.
    QCOMPARE(form.SpinEdit1->value(), 9);
    QCOMPARE(form.SpinEdit2->value(), 9);
}

void TestWindow::oversizePictureShowsErrorAndKeepsPicture()
{
    const auto form = openForm();
    form->Button2->click();
    const QRect shown = form->Image1->geometry();

    typeInto(form->SpinEdit3, QStringLiteral("1000"));
    typeInto(form->SpinEdit1, QStringLiteral("64"));
    m_modals->errorBoxes.clear();
    form->Button2->click();
    QCOMPARE(m_modals->errorBoxes.size(), 1);
    QCOMPARE(m_modals->errorBoxes.first().text, errorBoxText(UserError::outOfResources().message()));
    QCOMPARE(form->Image1->geometry(), shown);
}

void TestWindow::numberFieldRefusesLetters()
{
    TForm1 form(settingsPath());
    SpinEdit *zoom = form.SpinEdit3;
    QSignalSpy refused(zoom->findChild<QLineEdit *>(), &QLineEdit::inputRejected);
    zoom->setFocus();
    zoom->findChild<QLineEdit *>()->end(false);
    QTest::keyClicks(zoom, QStringLiteral("a"));
    QCOMPARE(zoom->text(), QStringLiteral("5"));
    QCOMPARE(refused.size(), 1);

    // A text that is not an integer reads as 0.
    typeInto(zoom, QStringLiteral("-"));
    QCOMPARE(zoom->text(), QStringLiteral("-"));
    QCOMPARE(zoom->value(), 0);

    typeInto(zoom, QString(25, u'7'));
    QCOMPARE(zoom->text().size(), 20);
}

void TestWindow::numberFieldTakesOnlyAsciiDigits_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed");   // the field's text after typing it, key by key
    QTest::addColumn<QString>("pasted");  // and after pasting it whole
    QTest::newRow("ASCII digits") << "24" << "24" << "24";
    QTest::newRow("signed") << "-7" << "-7" << "-7";
    QTest::newRow("plus sign") << "+3" << "+3" << "+3";
    QTest::newRow("full-width digits") << "２４" << "16" << "16";
    QTest::newRow("full-width after ASCII") << "2４" << "2" << "16";
    QTest::newRow("Arabic-Indic digits") << "٢٤" << "16" << "16";
    QTest::newRow("superscript two") << "²" << "16" << "16";
    QTest::newRow("letter") << "x" << "16" << "16";
}

// Only ASCII digits and signs are taken, typed or pasted; anything else is
// refused like a letter: the text stays, and the field beeps (inputRejected).
void TestWindow::numberFieldTakesOnlyAsciiDigits()
{
    QFETCH(QString, input);

    for (const bool paste : {false, true}) {
        const QString how = paste ? QStringLiteral("pasted") : QStringLiteral("typed");
        TForm1 form(settingsPath());
        SpinEdit *width = form.SpinEdit1;
        auto *edit = width->findChild<QLineEdit *>();
        QSignalSpy refused(edit, &QLineEdit::inputRejected);
        width->setFocus();
        width->selectAll();
        if (paste) {
            QApplication::clipboard()->setText(input);
            edit->paste();
        } else {
            // One key per character; QTest::keyClicks knows only Latin-1.
            for (const QChar c : input)
                QTest::sendKeyEvent(QTest::Click, width, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        const QString kept = paste ? pasted : typed;
        QVERIFY2(refused.isEmpty() == (kept == input), qPrintable(how));
        QCOMPARE(width->text(), kept);
        // The lock copies only what was taken; 0 is never saved for a refused digit.
        QCOMPARE(form.SpinEdit2->value(), kept.toInt());
        QVERIFY2(!readFile(settingsPath()).contains("width=0"), qPrintable(how));
        QFile::remove(settingsPath());
    }
}

void TestWindow::typedPathInDialogLeavesNoPopup()
{
    // A folder no dialog has listed yet: its entries arrive after a while.
    const QString folder = m_dir.filePath(QStringLiteral("typed"));
    QVERIFY(QDir().mkpath(folder));
    const QString font = folder + QStringLiteral("/numbered.bin");
    QVERIFY(writeFile(font, numberedGb2312Font()));

    TForm1 form(settingsPath());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    bool answered = false;
    bool popupSeen = false;
    m_modals->answerFileDialog = [&](QFileDialog *dialog) {
        if (std::exchange(answered, true))
            return;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name && name->completer());
        // The path in the field with its completion list down, as typing
        // leaves them (typing itself races the dialog's folder reading
        // thread, so the list is dropped down here the way typing does it).
        name->setFocus();
        name->setText(font);
        name->completer()->setCompletionPrefix(font.chopped(4));
        name->completer()->complete();
        popupSeen = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; });
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();  // Enter did not open the file: fail below, don't hang
    };
    form.Button1->click();
    QVERIFY(popupSeen);
    QVERIFY(form.fontFile().isOpen());

    // Nothing of the dialog is left on screen, and the first click reaches
    // the button under where its completion list was.
    QApplication::processEvents();
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(window == &form || !window->isVisible(), window->metaObject()->className());
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(shownRecord(form), 0);
}

void TestWindow::dialogIsBuiltOnFirstUse()
{
    // Qt's file dialog keeps its own settings in QtProject.conf when it goes.
    QStandardPaths::setTestModeEnabled(true);
    const QString qtSettings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               + QStringLiteral("/QtProject.conf");
    QFile::remove(qtSettings);

    auto form = openForm();
    QVERIFY(!form->OpenDialog1);
    QVERIFY(form->findChildren<QFileDialog *>().isEmpty());
    form.reset();
    QVERIFY2(!QFile::exists(qtSettings), qPrintable(qtSettings));

    // Built once, at the first press, and kept for the next ones.
    form = openForm();
    form->Button1->click();
    QFileDialog *dialog = form->OpenDialog1;
    QVERIFY(dialog);
    form->Button1->click();
    QCOMPARE(form->OpenDialog1, dialog);
    QCOMPARE(form->findChildren<QFileDialog *>().size(), 1);
    QStandardPaths::setTestModeEnabled(false);
}

void TestWindow::fontNamedOnCommandLine_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("opens");
    QTest::newRow("ASCII name") << QByteArray("hzk16.bin") << true;
    // 汉字库.bin in GBK: no QString holds that name.
    QTest::newRow("GBK name") << QByteArray("\xBA\xBA\xD7\xD6\xBF\xE2.bin") << true;
    QTest::newRow("missing GBK name") << QByteArray("\xC8\xB1.bin") << false;
}

// As if chosen in the dialog, once the window is up: the display buttons
// show, or the usual error box and no font.
void TestWindow::fontNamedOnCommandLine()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, opens);

    const QByteArray path = QFile::encodeName(m_dir.path()) + '/' + name;
    if (opens)
        QVERIFY(writeNativeFile(path, numberedGb2312Font()));

    TForm1 form(settingsPath());
    form.show();
    form.openFontFileWhenShown(path);
    QVERIFY(!form.fontFile().isOpen());  // not before the window is up
    QTRY_VERIFY(form.fontFile().isOpen() || !m_modals->errorBoxes.isEmpty());

    QCOMPARE(form.fontFile().isOpen(), opens);
    QCOMPARE(form.GroupBox3->isHidden(), !opens);
    if (opens) {
        QVERIFY(m_modals->errorBoxes.isEmpty());
        form.Button4->click();
        QCOMPARE(shownRecord(form), 1);
    } else {
        QCOMPARE(m_modals->errorBoxes.size(), 1);
        QCOMPARE(m_modals->errorBoxes.first().text,
                 errorBoxText(UserError::cannotOpenFontFile(QFile::decodeName(path),
                                                            QString::fromLocal8Bit(std::strerror(ENOENT)))
                                  .message()));
    }
}

void TestWindow::controlsSetOnCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("controls");  // width height lock encoding mode code-or-number
    QTest::addColumn<int>("shown");          // the record on screen; -1: none
    QTest::addColumn<QString>("saved");      // the settings file's lines; empty: not saved
    QTest::addColumn<QString>("error");      // the one error box; empty: none

    const int b0a1 = glyphIndex(QStringLiteral("GB2312"), 0xB0, 0xA1);
    QTest::newRow("a code") << QStringList{"--code", "B0A1"} << "16 16 lock GB2312 区码 B0A1" << b0a1 << ""
                            << "";
    QTest::newRow("a record") << QStringList{"--record", "42"} << "16 16 lock GB2312 定位 42" << 42 << "" << "";
    QTest::newRow("one size, locked") << QStringList{"--height", "24"} << "24 24 lock GB2312 区码 A1A1" << -1
                                      << "width=24 height=24 rad=5 HW=1 BM=0" << "";
    QTest::newRow("another encoding")
        << QStringList{"--encoding", "BIG5", "--code", "A440"} << "16 16 lock BIG5 区码 A440"
        << glyphIndex(QStringLiteral("BIG5"), 0xA4, 0x40) << "width=16 height=16 rad=5 HW=1 BM=2" << "";
    // Both sizes stand only with the lock off, as a user would have it.
    QTest::newRow("two sizes") << QStringList{"--width", "8", "--height", "16"} << "8 16 free GB2312 区码 A1A1"
                               << -1 << "width=8 height=16 rad=5 HW=0 BM=0" << "";
    QTest::newRow("no such code") << QStringList{"--code", "8140"} << "16 16 lock GB2312 区码 A1A1" << -1 << ""
                                  << "8140 is not a GB2312 code.";
}

// The values are set once the window is up, as if typed and chosen, and
// a code or record is displayed at once.
void TestWindow::controlsSetOnCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, controls);
    QFETCH(int, shown);
    QFETCH(QString, saved);
    QFETCH(QString, error);

    QList<QByteArray> raw{"quorvane"};
    for (const QString &argument : arguments)
        raw.append(argument.toUtf8());
    raw.append(QFile::encodeName(fontPath()));
    const CommandLine commandLine = parseCommandLine(raw);
    QCOMPARE(commandLine.answer, CommandLine::Answer::OpenWindow);

    TForm1 form(settingsPath());
    form.show();
    form.startWhenShown(commandLine.fontPath, commandLine.controls);
    QTRY_VERIFY(form.fontFile().isOpen());
    QTest::qWait(20);  // the error box, if any, is answered

    const QString mode = form.RadioButton2->isChecked() ? QStringLiteral("定位 %1").arg(form.SpinEdit4->value())
                                                        : QStringLiteral("区码 ") + form.ComboBox2->currentText()
                                                              + form.ComboBox3->currentText();
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(form.SpinEdit1->value())
                 .arg(form.SpinEdit2->value())
                 .arg(form.CheckBox1->isChecked() ? "lock" : "free", form.ComboBox1->currentText(), mode),
             controls);
    QCOMPARE(shownRecord(form), shown);
    QString lines;
    if (QFile::exists(settingsPath())) {
        const QByteArray text = readFile(settingsPath());
        for (const QByteArray &line : text.split('\n'))
            if (line.contains('='))
                lines += QString::fromUtf8(line.trimmed()) + QLatin1Char(' ');
    }
    QCOMPARE(lines.trimmed(), saved);
    QCOMPARE(m_modals->errorBoxes.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty())
        QCOMPARE(m_modals->errorBoxes.first().text, error);
}

void TestWindow::unreadableNameInDialogIsNamed()
{
    const QByteArray name("\xBA\xBA\xD7\xD6\xBF\xE2.bin");
    const QByteArray path = QFile::encodeName(m_dir.path()) + '/' + name;
    QVERIFY(writeNativeFile(path, numberedGb2312Font()));
    // What the dialog hands back for it: the bytes replaced by U+FFFD.
    const QString shown = QFile::decodeName(path);

    TForm1 form(settingsPath());
    bool answered = false;
    m_modals->answerFileDialog = [&](QFileDialog *dialog) {
        if (std::exchange(answered, true))
            return dialog->reject();  // still open: Qt's own "not found" came instead
        dialog->selectFile(shown);
        static_cast<QDialog *>(dialog)->accept();  // as the Open button does
    };
    form.Button1->click();
    QCOMPARE(m_modals->errorBoxes.size(), 1);
    QCOMPARE(m_modals->errorBoxes.first().text,
             errorBoxText(UserError::unreadableFontFileName(shown, QFile::decodeName(name)).message()));
    QVERIFY(!form.fontFile().isOpen());
}

void TestWindow::settingsBesideNonUtf8Folder_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("GBK-named folder") << true;
    QTest::newRow("GBK-named folder that is gone") << false;
}

// An executable in a folder whose name is not UTF-8 keeps its settings
// there; when the folder can't be reached the defaults are used and each
// save is refused, naming that folder, never another.
void TestWindow::settingsBesideNonUtf8Folder()
{
    QFETCH(bool, folderExists);

    // 汉字 and 缺失 in GBK.
    const QByteArray folder = QFile::encodeName(m_dir.path())
                              + (folderExists ? "/\xBA\xBA\xD7\xD6" : "/\xC8\xB1\xCA\xA7");
    if (folderExists)
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    const QByteArray stored = folder + "/DSET.ini";
    if (folderExists)
        QVERIFY(writeNativeFile(stored, "[Set]\nwidth=24\nheight=24\n"));

    const SettingsLocation location = settingsLocationBeside(folder + "/quorvane");
    TForm1 form(location);
    QCOMPARE(form.SpinEdit1->value(), folderExists ? 24 : 16);

    typeInto(form.SpinEdit3, QStringLiteral("7"));
    QCOMPARE(form.SpinEdit3->value(), 7);
    if (folderExists) {
        QVERIFY(m_modals->errorBoxes.isEmpty());
        const QByteArray saved = readNativeFile(stored);
        QVERIFY2(saved.contains("rad=7") && saved.contains("width=24"), saved.constData());
    } else {
        QCOMPARE(m_modals->errorBoxes.size(), 1);
        QCOMPARE(m_modals->errorBoxes.first().text,
                 errorBoxText(UserError::unableToWrite(QFile::decodeName(stored)).message()));
    }
}

// An open list shows eight entries of 16 pixels and scrolls through the
// rest, in any style: Fusion would otherwise open all 87 lead bytes at
// once, as a menu.
void TestWindow::listsOpenEightEntriesAtATime()
{
    TForm1 form(settingsPath());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QComboBox *list : {form.ComboBox1, form.ComboBox2, form.ComboBox3}) {
        list->showPopup();
        QAbstractItemView *view = list->view();
        QVERIFY(QTest::qWaitFor([view] { return view->isVisible(); }));
        const int rowHeight = view->sizeHintForRow(0);
        QCOMPARE(rowHeight, 16);
        const int rowsShown = view->viewport()->height() / rowHeight;
        QCOMPARE(rowsShown, qMin(8, list->count()));
        list->hidePopup();
    }
}

void TestWindow::glyphNumberStaysInBounds()
{
    TForm1 form(settingsPath());
    SpinEdit *number = form.SpinEdit4;
    number->setValue(70000);
    QCOMPARE(number->value(), 65535);
    number->setValue(-3);
    QCOMPARE(number->value(), 0);
    QTest::keyClick(number, Qt::Key_Down);
    QCOMPARE(number->value(), 0);

    // A typed number past the bound is put back when the field loses focus.
    typeInto(number, QStringLiteral("99999"));
    QCOMPARE(number->value(), 65535);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(number, &focusOut);
    QCOMPARE(number->text(), QStringLiteral("65535"));
}

void TestWindow::errorBoxTextAndTitle_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Out of system resources" << "Out of system resources.";
    QTest::newRow("already a full stop") << "Done." << "Done.";
    QTest::newRow("ends in a comma") << "one," << "one,";
    QTest::newRow("ends in a slash") << "path/" << "path/.";
    QTest::newRow("ends in a digit") << "code 7" << "code 7.";
    QTest::newRow("Chinese") << "无法打开" << "无法打开.";
    QTest::newRow("empty") << "" << "";
}

void TestWindow::errorBoxTextAndTitle()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(errorBoxText(message), text);

    // The first character stays as it is; the rest is lower-cased.
    QCOMPARE(applicationTitle(QStringLiteral("/usr/bin/quorvane")), QStringLiteral("quorvane"));
    QCOMPARE(applicationTitle(QStringLiteral("/opt/QUORVANE.bin.old")), QStringLiteral("Quorvane"));
    QCOMPARE(applicationTitle(QStringLiteral("/opt/x.y/Tst_Window")), QStringLiteral("Tst_window"));
}

void TestWindow::captionsDrawnInTheStandInFaces_data()
{
    // The design faces (MS Sans Serif, Fixedsys, 宋体) are not installed;
    // the captions must land on the stand-ins scripts/setup.sh installs,
    // at the design's pixel sizes.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("window's font: 打开点阵字库文件") << "Button1" << "DejaVu Sans" << 11;
    QTest::newRow("window's font: 区码") << "RadioButton1" << "DejaVu Sans" << 11;
    QTest::newRow("Fixedsys: settings group") << "GroupBox2" << "WenQuanYi Zen Hei Mono" << 11;
    QTest::newRow("Fixedsys from the group: 编码：") << "Label3" << "WenQuanYi Zen Hei Mono" << 11;
    QTest::newRow("Fixedsys: lead list") << "ComboBox2" << "WenQuanYi Zen Hei Mono" << 11;
    QTest::newRow("宋体: 锁定高宽") << "CheckBox1" << "AR PL UMing CN" << 12;
}

void TestWindow::captionsDrawnInTheStandInFaces()
{
    QFETCH(QString, control);
    QFETCH(QString, face);
    QFETCH(int, pixelSize);
    TForm1 form(settingsPath());
    const QHash<QString, QWidget *> controls = {
        {QStringLiteral("Button1"), form.Button1},     {QStringLiteral("RadioButton1"), form.RadioButton1},
        {QStringLiteral("GroupBox2"), form.GroupBox2}, {QStringLiteral("Label3"), form.Label3},
        {QStringLiteral("ComboBox2"), form.ComboBox2}, {QStringLiteral("CheckBox1"), form.CheckBox1},
    };
    const QFontInfo drawn(controls.value(control)->font());
    QCOMPARE(drawn.family(), face);
    QCOMPARE(drawn.pixelSize(), pixelSize);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
