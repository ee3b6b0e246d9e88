#pragma once
// The services of a running program, on Qt: message boxes with French buttons, file dialogs, program
// starts by argument list, keystrokes sent to the focused control, the workstation clock and the
// screen of the desktop.
//
// Without a display (QT_QPA_PLATFORM=offscreen) nobody can answer a box: the text goes to the error
// output and the box answers with its default button, so that a headless run never hangs.
#include "platform/ui/Services.h"

namespace platform::ui {

class QtServices : public Services {
public:
    explicit QtServices(const QString& appTitle = QString());

    int msgBox(const QString& text, int style = vbOKOnly, const QString& title = QString()) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString chooseOpenFile(const QString& title, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& folder, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    std::optional<long> chooseColor(const QString& title, long initial) override;
    using Services::startProgram;
    StartResult startProgram(const ProgramStart& start) override;
    void sendKeys(const QString& keys, bool wait) override;
    QDateTime now() const override;
    QSize screenSize() const override;
    QRect desktopArea() const override;
    QString appTitle() const override;
    QImage clipboardImage() const override;

private:
    QString title_;
};

// The answer of a box of this style when nobody can press a button: its default button.
int defaultAnswer(int style);
// "Texte (*.txt)|*.txt|Tous (*.*)|*.*" as a Qt file-dialog filter; a Qt filter is kept.
QString toQtFilter(const QString& filter);
// The environment variable through which a started program learns the window style asked of it
// ("normal", "minimise", "maximise"): the desktop has no other way to pass it on.
inline constexpr const char* kStyleFenetreVariable = "MOLVEX_STYLE_FENETRE";
// A folder or program text as the code gives it ("C:\...") as a native path; other texts unchanged.
QString nativeIfWindowsPath(const QString& text);

}  // namespace platform::ui
