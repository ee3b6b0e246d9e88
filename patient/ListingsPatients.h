#pragma once
// What the patient listings read and write: the listing by criteria or by acts, the birthdays of a day,
// the created and viewed patients' logs, the correction of mistyped values in every patient record and
// the appointments of a day.
//
// The rows a listing shows are kept in memory by its window (never in a table shared by the
// workstations): what its grid shows, its count, its letters and its printing are one list.
// Every typed value is bound; a typed "%", "_", "*" or "?" is compared as itself.
#include "common/programme/Session.h"
#include "common/regles/CodePraticien.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace patient {

// One listed patient, as the listing shows and prints him.
struct LigneListing {
    QString cptid;       // the patient number, as text
    std::optional<common::NumeroPatient> numero;  // the same, as the one reading reads it
    QString nom, prenom;
    QString telephone, portable, numeroSS, dateNais;
    QString adresse;     // both address lines, a tab between them
    QString codePostal, ville;
    QString dateDerLg;   // "dd/mm/yyyy", empty for a patient never seen
};

// The criteria of the search, as the window reads them. Dates as "yyyymmdd", none when the box is
// untouched; the window refuses a date typed wrong before asking.
struct CriteresListing {
    std::optional<QString> derniereVisite;  // vus (nonVus false) after it, non vus before it, both excluded
    bool nonVus = false;
    std::optional<QString> creation;        // the created-patients log, created on or after it
    bool touteLaListe = true;
    QString lettre, lettre2;                // the name range (lettre2 already filled from lettre)
    QString cam, telephone, codePostal, ville;
    QString praticien;                      // the assigned practitioner's code, as listed ("01")
};
std::vector<LigneListing> LitListingCriteres(const CriteresListing& c);

// The patients who had an act since the day (included), of that practitioner and that act code when
// given; each once, by name.
std::vector<LigneListing> LitListingActes(const QString& depuisInverse, std::optional<common::CodePraticien> praticien,
                                          const QString& codeActe);

// The patients born on that day and month of a year up to the day's, by name.
std::vector<LigneListing> LitAnniversaires(const QDate& jour);

// The lists of the listing window.
struct ListesListing {
    QStringList praticiens;  // codeprat of the shared Param.mdb, as stored
    QStringList codesActes;  // the act codes of practitioner 1
    QStringList cams, codesPostaux, villes;  // distinct, non-blank
    bool patients = false;                   // TabPat has rows
    QStringList praticiensPoste;             // the workstation's codes, "01"
};
ListesListing LitListesListing();

// ---- Correction of mistyped values ----
struct ChoixCorrection {
    QStringList titres, codesPostaux, villes, cams;  // as the choosers offer them (empty entries included)
    bool cam = false;                                // TabPat has Cam values at all
};
ChoixCorrection LitChoixCorrection();
struct Correction {
    QString champ;    // "Titre", "CodePostal", "Ville" or "Cam"
    QString ancienne, nouvelle;
};
// Counts the rows each correction would change.
long long CompteCorrections(const std::vector<Correction>& corrections);
// Writes every correction in one write transaction: all or none. Returns the rows changed.
long long EnregistreCorrections(const std::vector<Correction>& corrections);

// ---- The created and viewed patients' logs ----
// The fourteen columns of a log row (and, for the created log, Portable and NumeroSS), as stored.
using LigneJournal = QStringList;
std::vector<LigneJournal> LitDerniersCrees();  // the 100 newest
// Created with DateCréationFicheInv between the two sortable days, both included, newest first.
std::vector<LigneJournal> LitCreesEntre(const QString& de, const QString& a);
// Keeps the 100 newest rows of the viewed log, in one write transaction; returns the rows deleted.
long long LimiteFichesVisualisees();
std::vector<LigneJournal> LitFichesVisualisees();  // the 100 newest
bool PatientExiste(common::NumeroPatient cptid);

// ---- The appointments of a day ----
struct LigneRDVJour {
    QString numPatient, debut, fin, commentaire, nom, prenom, numeroSS;
};
std::vector<LigneRDVJour> LitRendezVousDuJour(const QDate& jour, long long praticien);

}  // namespace patient
