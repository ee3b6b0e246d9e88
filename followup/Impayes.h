#pragma once
// The unpaid-fees follow-up: the search of the patients who owe money, their reminder records
// (Relances of RelancesKorsa.mdb, one row per patient) and the reminder text (TextePourRelance).
//
// The search only reads. Typed values (names, fund, dates, threshold) go in bound. The reminder
// number keys change a patient's row in one write transaction that also makes a missing row, so two
// workstations never lose a step nor make two rows for one patient.
#include "common/donnees/LigneLue.h"
#include "common/programme/Session.h"

#include <QString>
#include <optional>
#include <vector>

namespace followup {

struct CriteresImpayes {
    bool nonVus = false;
    QString dateNonVus;  // "yyyymmdd": last act strictly before
    QString dateDeb;     // "yyyymmdd": last act strictly after
    QString dateDer;     // "yyyymmdd": last act on or before
    bool touteLaListe = true;
    QString lettre, lettre2;        // name prefixes (any case)
    std::optional<double> seuil;    // nothing: the box held no number (no sort, threshold 0)
    QString cam;                    // fund; empty: any
    std::optional<long> praticien;  // practitioner of the latest act
};

struct LigneImpaye {
    QString cptid, nom, prenom, solde, adresse1, adresse2, codePostal, ville;
    long numRelance = 0;
    QString dateRelance;  // "dd/mm/yyyy" or "__/__/____"
    QString derVisite;    // "dd/mm/yyyy"
    double montant = 0;   // MontantHis
};

// The patients matching the criteria, in the order of the grid.
std::vector<LigneImpaye> LitImpayes(const CriteresImpayes& c);

// A number as the threshold box gives one ("10", "-20", "12,5"); nothing for "", "abc".
std::optional<double> LitSeuil(const QString& texte);

// The reminder record of a patient: NumRelance (0 without a row) and DateRelance ("" when none).
struct RelancePatient {
    bool existe = false;
    long numRelance = 0;
    QString dateRelance;
};
RelancePatient LitRelance(long numPatient);

// "+" (delta +1) and "-" (delta -1, down to 0): one write transaction, the patient read in TabPat in
// it (one deleted on another workstation is refused as DbError); a missing row is made with 1 or 0.
// Returns the stored number after the change.
long ChangeNumRelance(common::NumeroPatient numPatient, int delta);

// The stored reminder text ("" when none) and its save (an empty text is stored as " ").
QString LitTexteRelance();
// Given the text's row as the window read it (LitLigneTexteRelance), nothing is written and false
// returned when another workstation saved the text meanwhile.
bool EnregistreTexteRelance(const QString& texte, const common::LigneSuivie* lue = nullptr);
common::LigneSuivie LitLigneTexteRelance();

// Practitioner codes of Param.mdb, in stored order, and "Titre Nom Prenom" of one (empty when none).
QStringList LitCodesPraticiensImpayes();
QString LitNomPraticienImpayes(long code);
// The funds of TabPat, without blanks-only ones, as stored.
QStringList LitCaissesImpayes();

}  // namespace followup
