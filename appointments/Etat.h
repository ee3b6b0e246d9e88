#pragma once
// What the appointment book keeps between calls, in one object (EtatDuCarnet), put back as at program
// start by the program's reset (common/programme/Remises.h).
#include <QSet>
#include <QString>

namespace appointments {

class FrmEntree;

struct EtatCarnet {
    // The book window while it is open (FrmEntreeCourante); it sets and clears it itself.
    FrmEntree* CarnetOuvert = nullptr;
    // The picture files the book could not read and has said so, so that it says it once.
    QSet<QString> PiecesSignalees;
};
extern EtatCarnet EtatDuCarnet;

}  // namespace appointments
