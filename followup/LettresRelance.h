#pragma once
// Reminder letters, the unpaid-fees list and the reminder levels.
//
// Letters through the word processor: for each marked patient the header template
// "\Fichiers\ModèleRelance.doc" is filled (common/documents/EnTeteRelance.h) and saved as
// "\Documents\ModèleRelance1.doc" of the program folder; the letter of his next level is the level
// document of the shared levels folder (CheminNiveauRelance), whose own header table (bookmark
// "Début") receives the same 29 values; it is saved as "Num<N>_<ddmmyyyyhhmmss>.doc" in the patient's
// Relance folder and printed. Only then is the reminder recorded: Relances +1 (from the stored number)
// dated today and, with the practitioner's option, the comment "Création Relance n°<N>", one unit over
// both files. A failure for one patient (level document missing or refused, folder, save, print, record)
// is told with his name and he is not recorded; a missing level names the menu where levels are made; a
// failure for all (header template, no printing) ends the run at once.
//
// Levels: one shared folder of the data root holds "Relance<N>.doc" for every workstation; a level
// document still kept in a program folder's Documents is taken over into it. A new level's number is
// the one its RelancesWord row gets, inside the write transaction that also copies its document.
#include "common/programme/Session.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace platform::word {
class WordDocument;
}

namespace followup {

// ---- Files ----
QString CheminModeleEnTeteRelance();  // "\Fichiers\ModèleRelance.doc" of the program folder
QString CheminEnTeteRelance();        // "\Documents\ModèleRelance1.doc" of the program folder
QString CheminModeleLettreRelance();  // "\Documents\ModeleLettreRelance.doc" of the program folder
QString DossierNiveauxRelance();      // CheminDonnees + "\Relances\"
// The document of level n in the shared folder, taken over from the program folder's Documents when
// only a copy there exists. Empty when there is none.
QString CheminNiveauRelance(long n);

// Fills the header table of `doc` from its bookmark "Début": the first value replaces the bookmark,
// each further one the next cell; the addressee then composed on his lines (common::ComposeDestinataire).
// A table that holds some of the addressee's bookmarks but not all is refused before anything is written.
// False with *erreur (French; without it, the document's error says why).
bool RemplitEnTeteRelance(platform::word::WordDocument& doc, const QStringList& valeurs, QString* erreur = nullptr);
// The reminder header filled again: the master (checked as common::OuvreEnTeteVerifie does) filled with
// `valeurs` and saved as the header document; false with *erreur (French) when it could not be.
bool PrepareEnTeteRelance(const QStringList& valeurs, QString* erreur);
// The shapes of a level letter: the filled header at "Entete", or, in a letter made before, the header's
// own table from "Début". A letter with neither would go out with no letterhead, address nor amount: it
// is refused before anything is placed.
std::vector<QStringList> FormesLettreRelance();
// Where the levels are made, as the main window's menu names it: "Divers > Gestion Lettres de Relance".
QString MenuNiveauxRelance();

// ---- Reminder letters ----
struct PatientARelancer {
    int ligne = 0;    // grid row
    common::NumeroPatient numero;  // Cptid
    long niveau = 1;  // the level to send: grid column 8 + 1
};
struct RelanceFaite {
    int ligne = 0;
    bool enregistre = false;
    long numRelance = 0;  // stored after the letter
};
struct IssueRelances {
    QString echecGeneral;              // non-empty: the run ended, nothing recorded after it
    QStringList messages;              // one per patient not reminded
    std::vector<RelanceFaite> faites;  // recorded patients
};
// How a letter reaches the printer (the word processor's print by default; tests put a stand-in, which
// the program's reset takes away: followup/Etat.h).
using ImprimeLettre = std::function<bool(platform::word::WordDocument&, QString* erreur)>;
void DefinitImpressionLettres(ImprimeLettre imprime, std::function<QString()> verifie = {});

IssueRelances ImprimeRelancesWord(const std::vector<PatientARelancer>& patients, long codePrat,
                                  const QString& codePratTexte, const QDateTime& maintenant);

// Records one reminder (one unit over RelancesKorsa and Commentaires, the patient read in TabPat there:
// one deleted on another workstation is refused as DbError, nothing written). Returns the new number.
long EnregistreRelance(common::NumeroPatient numPatient, long codePrat, const QString& codePratTexte,
                       const QDateTime& maintenant);

// ---- Reminder letters through the report ----
struct LettreEtat {
    QString entete, patient, lieuDate, solde, praticien, texte;
};
// The six texts of each marked patient's letter (balance taken from the grid text).
struct LigneMarquee {
    long numero = 0;
    QString solde;
};
std::vector<LettreEtat> PrepareLettresEtat(const std::vector<LigneMarquee>& lignes, long codePrat,
                                           const QString& texteRelance, const QDate& jour);
bool ImprimeLettresEtat(const std::vector<LettreEtat>& lettres, QString* erreur);

// ---- The list ----
struct LigneListe {
    QString numero, nom, prenom, solde, numRelance, dateRelance, derVisite;
};
// Report route: staged in this workstation's own ImpressionMolvex.mdb, then printed. The rows stop at
// the first without a patient number (nothing printed then). Returns false with *erreur on a failure.
bool ImprimeListeEtat(const std::vector<LigneListe>& lignes, const QString& caisse, QString* erreur);
QString TotalListe(const std::vector<LigneListe>& lignes);  // "#0.00"
// Word route: LISTINGIMPAYE.doc filled, printed, filed as "\Word\ListingIMP<ddmmyyyy><hhmmss>.doc"
// (common::EnregistreDocumentDate).
bool ImprimeListeWord(const std::vector<LigneListe>& lignes, const QString& praticien, const QString& total,
                      QString* erreur, QString* chemin = nullptr);

// ---- Levels ----
struct NiveauxRelance {
    long prochain = 1;
    QStringList liste;  // the level numbers as text
};
NiveauxRelance LitNiveauxRelance();
// Makes the next level: one write transaction inserts its row and copies the blank model to its
// document; a failed copy leaves no row. Returns the level number.
long CreeNiveauRelance();

}  // namespace followup
