#pragma once
// Letters on the practitioner's letterhead to several addressees (the marked patients of a listing, the
// marked contacts): for each one, the letterhead master "\Fichiers\ModèleWord.doc" of the program folder
// is filled through the one letterhead routine (25 letterhead lines, the addressee, the practitioner,
// the town, the date: 37 cells), saved as the model copy "\Documents\ModèleWord1.doc", then the letter
// body chosen by the user is opened, the filled header placed at its bookmark "Entete", and the letter
// saved under a dated name "\Word\Imp<ddmmyyyyhhmmss>.doc" of its own (never replacing another) and
// printed or shown.
//
// A letter whose header, model copy or saved copy could not be written gets no print and no show: it is
// told with the addressee's name, and never carries an earlier addressee's address. A body without the
// bookmark "Entete" (SignetsLettresEnTete) would print letters with no addressee: it is refused before
// anything is placed, and every addressee is told with the refusal. A print or show
// that fails tells its own reason in a box (the word-processor layer); the addressee is still named in
// the closing account.
#include "common/documents/ModeleEnTete.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace common {

// True when the chosen file is one of the program's own working documents of the documents folder
// ("ModèleWord1.doc", "ModèleOrdonnance1.doc", "ModèleRelance1.doc", "ModeleLettreRelance.doc",
// "OrdonnanceType.doc", "Relance1.doc" to "Relance4.doc"), whatever the letter case and whether it is
// named as the .doc or as the .docx the layer keeps. A file of that name in another folder is allowed.
bool LettreRefusee(const QString& chemin);

struct DestinataireLettre {
    QString nom;                               // as the messages name him ("MARTIN Paul")
    std::optional<NumeroPatient> patient;      // a patient: his address from TabPat
    std::optional<CellulesEnTete> adresse;     // otherwise the seven cells of the addressee
};

struct EchecLettre {
    QString nom;
    QString description;  // why, in French; empty when the print or show told it already
};
struct IssueLettres {
    QStringList faites;               // the saved copies, in order
    std::vector<EchecLettre> echecs;  // each letter not made, saved, printed or shown
    // "<name> : <why>" (or the name alone), one a line.
    QString TexteEchecs() const;
};

// The bookmarks a letter's body is written through.
QStringList SignetsLettresEnTete();

// Writes one letter per addressee with the body `lettre` (full path), for the practitioner's code as
// the main window shows it; printed (`imprime`) or shown.
IssueLettres EditeLettresEnTete(const std::vector<DestinataireLettre>& destinataires, const QString& lettre,
                                bool imprime, const QString& codePraticien);

// The letter command once its addressees are known (the caller told "none marked" itself): without the
// word processor the outside text program starts with "0"; otherwise the user chooses the letter body
// in the documents folder (cancel: nothing; a refused working document: "Vous ne pouvez pas modifier
// ce fichier Word !"), the letters are written, then, with `compteRendu`, "Opération terminée" when all
// were made, or the list of the addressees whose letter was not; without it (a single letter shown)
// nothing is said after a success, and a failure is told by SignaleErreurDocument.
void EcritLettresChoisies(const std::vector<DestinataireLettre>& destinataires, bool imprime, bool compteRendu);

}  // namespace common
