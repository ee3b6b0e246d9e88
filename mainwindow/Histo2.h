#pragma once
// The main window for a screen of 800x600 pixels.
#include "mainwindow/HistoBase.h"

namespace mainwindow {

class Histo2 : public HistoBase {
public:
    Histo2() : HistoBase(QStringLiteral("Histo2"), FormatHisto::Ecran800) {}
};

}  // namespace mainwindow
