#ifndef QUORVANE_TFORM1_H
#define QUORVANE_TFORM1_H

#include "commandline.h"
#include "fontfile.h"
#include "glyphdisplay.h"
#include "settingspath.h"
#include "stepping.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class SpinEdit;
struct Settings;

// The main window: the enlarged glyph on the left, the glyph size, zoom and
// encoding on the right, below them the code or record to show and the
// buttons that open a font file and step through it.
//
// The controls are public, as in a form built by a designer tool, so that
// the program's handlers and its tests reach them by the same names.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // `settings` is where the five settings are loaded from and saved to;
    // the program passes settingsLocation(): DSET.ini beside its executable,
    // or the user's own in a system-wide install.
    explicit TForm1(const SettingsLocation &settings, QWidget *parent = nullptr);
    explicit TForm1(const QString &settingsPath, QWidget *parent = nullptr);
    ~TForm1() override;

    // Fills the lead and trail lists with the valid bytes of `encoding` and
    // selects the first entry of each.
    void InitCombo(const QString &encoding);

    // Opens the font file at `path` in place of the one that was open and
    // shows the display buttons. Throws UserError if it can't.
    void openFontFile(const QString &path);
    // The same for a path as the system's bytes, valid UTF-8 or not.
    void openFontFile(const QByteArray &nativePath);

    // Opens the font file named on the command line once the event loop
    // runs, so that the window is up before any error box.
    void openFontFileWhenShown(const QByteArray &nativePath);
    // The same, then sets the controls the command line names, each as if
    // the user had set it; an empty path opens nothing.
    void startWhenShown(const QByteArray &nativePath, const StartControls &controls);
    // Sets the controls as the user would: each change runs its handler
    // and is saved, and a code or record is displayed, as with 显示. Errors
    // show in the error box, as for the user's own changes.
    void setControls(const StartControls &controls);

    // The glyph request the controls describe as they stand.
    DisplayRequest displayRequest() const;

    const FontFile &fontFile() const { return m_fontFile; }

    QGroupBox *GroupBox1;
    QLabel *Image1;
    QGroupBox *GroupBox2;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    SpinEdit *SpinEdit1;
    SpinEdit *SpinEdit2;
    QComboBox *ComboBox1;
    QCheckBox *CheckBox1;
    SpinEdit *SpinEdit3;
    QComboBox *ComboBox2;
    QComboBox *ComboBox3;
    QPushButton *Button1;
    QGroupBox *GroupBox3;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button4;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    SpinEdit *SpinEdit4;
    // Built the first time it is needed: most runs never open it.
    QFileDialog *OpenDialog1 = nullptr;

private:
    void createControls();
    void setTabOrder();
    void connectHandlers();
    QFileDialog *openDialog();

    void FormCreate();
    void FormDestroy();
    void ComboBox1Change();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    void ReadIni();
    void applySettings(const Settings &settings);
    void SaveIni();
    void copyToLockedPartner(SpinEdit *source, SpinEdit *partner);
    // Moves the selected code, or the glyph number in 定位 mode, one step.
    void step(Step direction);
    void selectCode(int code);
    void showGlyph();

    // Runs a handler: not at all while handlers are held back, and with any
    // error it raises shown in the error box, after which the program goes on.
    void handle(const std::function<void()> &handler);

    SettingsLocation m_settings;
    FontFile m_fontFile;
    bool m_handlersHeldBack = false;
};

#endif
