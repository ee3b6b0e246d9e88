#pragma once
// The start window of Molvex, never shown: it opens the trace file, writes the start line, and opens
// the main window that suits the screen (Histo from 1024x768 on, Histo2 at 800x600), which carries
// the rest of the start. It unloads itself once the main window has loaded.
#include "platform/ui/Form.h"

#include <QSize>

namespace mainwindow {

class HistoBase;

class Demarrage : public platform::ui::Form {
public:
    Demarrage();

    // Which main window a screen of that size (pixels) gets: 1024 (Histo), 800 (Histo2), or 0 when
    // neither layout fits it.
    static int FormatPourEcran(const QSize& pixels);

protected:
    void onLoad() override;
};

// Where the trace file goes: "C:\Molvex.log", at most 3 numbered files of 1,200,000 bytes, level 3.
void ConfigureJournal();

}  // namespace mainwindow
