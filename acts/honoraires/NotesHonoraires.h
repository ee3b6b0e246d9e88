#pragma once
// Fee notes: the current patient's act lines of the workstation's history (AffichageHisto) in three
// sections, care, prosthesis and orthodontics; the lines the user marks become a fee note or an invoice,
// printed or previewed through the word processor (the fee-note letterhead, then HonnoraireType.doc,
// filed in the patient's Facture folder) or through the report ImpressionDesHonoraires. Both routes
// stage the note in ImpHonoraire of the workstation's ImpressionMolvex.mdb (one transaction), which the
// report reads and the document's table is filled from.
//
// A line is orthodontic when its national code is exactly "TO", a prosthesis line when its family is 6
// to 12 or 14, a care line otherwise. Sums are exact amounts (Currency); a marked amount that is no
// number refuses the note before anything is written. Failures are told in French (the word processor
// through common::SignaleErreurDocument, the printing by the layer that failed), the pointer restored:
// the print then writes no history comment and the window stays as it was.
#include "common/programme/Session.h"
#include "platform/core/Currency.h"
#include "platform/print/Report.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace acts {

// The period chosen in DatNotHo, "yyyymmdd" both; none: the validated acts.
struct PeriodeHonoraires {
    QString debut, fin;
};

enum SectionHonoraires : int { SectionSoins = 0, SectionProthese = 1, SectionODF = 2 };
SectionHonoraires ClasseActeHonoraires(const QString& codeSecu, const QString& famille);

// One act line as the fee-note grids show it.
struct ActeHonoraires {
    QString date;     // "dd/mm/yyyy"
    QString libelle;  // complet2 of the current practitioner's catalogue, or the "non défini" label
    QString code;     // CodeSecu then Coefficient
    QString dent;
    QString lettre;    // the care sheet's letter, empty when none
    QString montant;   // the amount as text ("23,5")
    QString numLigne;  // NumLigneHisto
    QString famille;   // Codefamille
};

struct ActesHonoraires {
    std::array<std::vector<ActeHonoraires>, 3> sections;
    platform::Currency total;  // over every listed line
};

// The act lines of the history table performed (common::ActeCompte: a planned act is billed once done):
// the validated ones, or every one of the period (bounds included), newest first, then by letter from
// "Z" down, lines without a letter last. The labels come from one reading of the practitioner's
// catalogue.
ActesHonoraires LitActesHonoraires(const std::optional<PeriodeHonoraires>& periode, const QString& codePraticien);
// "Solde au dd/mm/yyyy 123,50 €"
QString LibelleSoldeHonoraires(platform::Currency total, const QDate& jour);

// The rows a click on row `cliquee` flips (indices into `lettres`/`dates`): the clicked row alone when
// its letter is empty; otherwise every row of that letter, and in the care grid (`parAnnee`) only those
// whose calendar year is at most 2 from the clicked row's.
std::vector<int> CalculeGroupeMarque(const std::vector<QString>& lettres, const std::vector<QString>& dates,
                                     int cliquee, bool parAnnee);

// What the print and the preview take from the window.
struct NoteHonoraires {
    std::array<std::vector<ActeHonoraires>, 3> marques;  // the marked lines, in grid order
    bool detaillee = false;
    bool facture = false;
    QString commentaire;
    std::optional<PeriodeHonoraires> periode;
};

enum class RouteHonoraires { Word, Rapport };

struct LigneImpHonoraire {
    std::optional<QString> dateacte;  // nothing: not written (the report route)
    QString libelle, numDent, total, valeur;
};
struct LignesHonoraires {
    std::vector<LigneImpHonoraire> lignes;  // NumLigne 0, 1, ... in order
    QString premiere, derniere;             // the marked acts' span, "yyyymmdd"
};
// The staging rows of a note; nothing, and *erreur the French message, when a marked amount is no number.
std::optional<LignesHonoraires> CalculeLignesHonoraires(const NoteHonoraires& note, RouteHonoraires route,
                                                        const QDate& jour, QString* erreur);
// Empties ImpHonoraire and writes the rows, in one transaction.
void EcritImpHonoraire(const std::vector<LigneImpHonoraire>& lignes);

// The texts of the report's labels.
struct TextesRapportHonoraires {
    QString titre, entete, patient, periode, praticien, lieuDate, commentaire;
    bool detaillee = false;
};
TextesRapportHonoraires LitTextesRapportHonoraires(const NoteHonoraires& note, const LignesHonoraires& lignes,
                                                   const QString& codePraticien,
                                                   std::optional<common::NumeroPatient> patient, const QDate& jour);
platform::print::ReportDefinition DefinitionNoteHonoraires(const TextesRapportHonoraires& t);
platform::print::ReportData DonneesNoteHonoraires();

// The print (`apercu` false) or the preview of a note through the current practitioner's route. The
// current patient is read first: one deleted on another workstation is refused as
// common::PatientOuvertLuOuMessage tells it, nothing staged, filed nor printed. The print files and
// prints, then writes the history comment when the practitioner's preference asks for it (the
// history shows it); true when the note went out. The preview saves and shows it (report:
// modally), writes nothing else.
bool ImprimeNoteHonoraires(const NoteHonoraires& note, bool apercu);
// The bookmarks the word-processor route writes through in Documents\HonnoraireType.doc: a type document
// that lost one is refused before anything is placed, nothing filed nor printed.
QStringList SignetsNoteHonoraires();

// True when LigneCommNoteHonnoraire asks the history comment for that practitioner's code.
bool LitCommentaireNoteHonoraires(const QString& codePraticien);

}  // namespace acts
