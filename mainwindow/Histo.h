#pragma once
// The main window for a screen of 1024x768 pixels or more.
#include "mainwindow/HistoBase.h"

namespace mainwindow {

class Histo : public HistoBase {
public:
    Histo() : HistoBase(QStringLiteral("Histo"), FormatHisto::Ecran1024) {}
};

}  // namespace mainwindow
