#pragma once
// What the main window (HistoBase) reads of the databases at its start, at its activation, for the
// current patient's header and for the change of practitioner. Each routine opens its files by
// their one name (common/donnees/Bases.h), reads, closes them and gives plain values; database errors go to
// the caller. The window shows the values.
#include "common/programme/Session.h"
#include "platform/core/Variant.h"

#include <QString>
#include <array>
#include <optional>

namespace mainwindow {

// The 17 print settings of the workstation's own Param (table Cabinet), in the order of
// MargesImpression; an empty setting counts as 0. Nothing when Cabinet has no row.
std::optional<std::array<int, 17>> LitMargesImpression();

// The practitioner and the patient kept by the practice (retienpratencours, retienpatient of
// Cabinet in the shared Param): the code on two digits ("01" when it is no number), the patient
// number as stored (read by common::LitNumeroPatient; the first patient, Cptid 1, when it is blank, 0
// when the current patient was deleted). A value that is no patient number ("-5", "1e3", "12,5") names
// nobody: no patient is opened, rather than some other one. "01" and the first patient when Cabinet has
// no row. The first patient's number is read from his row: nothing when TabPat has no Cptid 1.
struct RetenusCabinet {
    QString codePraticien;
    std::optional<common::NumeroPatient> numPatient;  // nothing: no patient
};
RetenusCabinet LitRetenusCabinet();
// The kept practitioner's code alone, as the activation reads it ("01" when none).
QString LitCodePraticienRetenu();

// The settings of one practitioner (Praticien, by codeprat) that the main window shows and keeps.
struct ReglagesPraticien {
    QString libelle;  // "Titre  Nom  Prenom"
    bool salarie = false;
    bool word = false;
    int nbLignesHisto = 13;  // 13 when the setting is empty
    bool camera = false;     // choixCamera set and not 0
};
std::optional<ReglagesPraticien> LitReglagesPraticien(const QString& code);

// One practitioner as the change of practitioner reads it.
struct FichePraticien {
    QString code;     // codeprat on two digits (as stored when it is no number)
    QString libelle;  // "Titre  Nom  Prenom"
    bool salarie = false;
    bool word = false;
    bool desactive = false;  // PraticienDésactivé
};
std::optional<FichePraticien> LitPraticien(const QString& code);
enum class EtatCodePraticien { Absent, Desactive, Actif };
EtatCodePraticien LitEtatPraticien(const QString& code);

// The practitioner announcement preference (row 11 of Preference, the practitioner's column).
bool LitAnnoncePraticien(const QString& codePraticien);
// The date of the last backup (DateDerniereSauv); nothing when LastSave has no row.
std::optional<QString> LitDerniereSauvegarde();

// (The alarms due are read by patient/Alarmes.h, the one place of their two selections; the current
// patient's row by common::LitPatientLu.)

}  // namespace mainwindow
