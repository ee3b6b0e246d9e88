#pragma once
// Payments of the history: the receipts journal TabRecet (Recette.mdb), the patients' payments
// Règlements (Reglements.mdb), the split of a family payment TabLienFamRg (Lienfamr.mdb), the
// balances MontantHis of TabPat (Patient.mdb), the reminder levels of Relances (RelancesKorsa.mdb)
// and the payment lines (typeligne 4) of the workstation's history table AffichageHisto. All but the
// history table lie in the shared data folder.
//
// Every recording (a new payment, a change, a family payment) writes all its rows in one unit of work
// over their files: receipt, payments, split rows, balances, reminders and the history row are
// written together or not at all. The receipt number RNordre is the largest of TabRecet plus one,
// taken inside the transaction that inserts the receipt (Database::nextNumber), so that two
// workstations recording at once get distinct numbers. The patient the payment is recorded from is
// read in TabPat inside the unit: one deleted on another workstation (or none) is refused as DbError
// (common::Erreurs::PatientSupprime). Database failures go to the caller as DbError; nothing of the
// unit is then kept.
//
// Amounts: the window reads the typed euro amount once into a Currency (SaisieReglement::montant);
// every figure written comes from it, the francs from the euros (common::FrancsDe). Three forms are
// written: the amount as plain number text (MontantEuros of a new payment, "12,5"), "##0.00"
// (TabRecet, balances), and the amount with two decimals, blanks removed (history rows).
#include "common/donnees/LigneLue.h"
#include "common/donnees/Refus.h"
#include "common/programme/Session.h"
#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace acts {

// The date box's mask with nothing typed in it.
inline const QString MasqueDateVide = QStringLiteral("__/__/____");

// What the payment line window holds when a payment is recorded.
struct SaisieReglement {
    QString dateSoin;       // LRdatesoin, "dd/mm/yyyy"
    QString dateDepot;      // LrDateDepot, "dd/mm/yyyy" or the empty mask "__/__/____"
    QString compte;         // LRcb, the account number (two characters)
    QString praticien;      // LRcp, "01" to "20"
    QString libelle;        // LRlibelle, as typed
    QString nomPayeur;      // LRNPayeur, as typed
    QString prenomPayeur;   // LRPPayeur, as typed
    // TxtMontantEuro read once by the window (common::LitMontantSaisi): nothing when the box holds no
    // amount, montantVide telling an empty box from a text that is no amount (each has its refusal).
    std::optional<platform::Currency> montant;
    bool montantVide = false;
    int mode = -1;          // index of the chosen ModePaiement option (0 to 4), -1 when none
    bool surPlace = true;   // SurPlace (else HorsPlace)
    bool francs = false;    // the francs box OptionDevise(0)
};

// The patient a payment is for: the session's current patient (common::session().patient).
struct PatientReglement {
    std::optional<common::NumeroPatient> numero;  // his number (nothing: none)
    QString nom, prenom;   // his names as read from TabPat
};

// ---- Checks and forms ----

// True for a date "dd/mm/yyyy" that exists in the calendar.
bool EstDateValide(const QString& date);
// The deposit date as stored: "yyyymmdd" when it is a valid date, else the empty text.
QString DateDepotStockee(const QString& dateDepot);
// The rounded amount of a typed text (TexteVersDouble, then two decimals): "12,50".
QString MontantArrondi(const QString& texte);
// The code stored for a payment mode index (0 to 4): the index plus one.
inline int CodeModePaiement(int index) { return index + 1; }

// The checks of the OK gate (avecDateDepot) or the Autre gate, in their order; also refuses an empty
// euro amount ("Le montant en Euros ne peux être vide !"), an amount beyond what the balances hold,
// and an account number that is no whole number; each refusal names the control that gets the focus.
common::Resultat<void> VerifieReglement(const SaisieReglement& s, bool avecDateDepot);

// ---- New payment ----

struct ResultatReglement {
    long long recette = 0;       // RNordre of the receipt
    long long numReglement = 0;  // NumReglement of the payment row (its history line's number)
    QString nouveauSolde;        // the patient's balance after the payment, "##0.00"
    platform::Currency montant;  // the rounded amount added to the balance
};
// Records a new individual payment of the patient: the receipt, the payment row, the balance, the
// reminder reset (balance 0 or more), the history row "label  Cpt n°NN", with the trace entries of
// the payment recording. A patient without a TabPat row is refused (DbError), nothing written.
ResultatReglement EnregistreReglement(const SaisieReglement& s, const PatientReglement& patient);

// ---- Change of a recorded payment ----

// The payment as the change opener reads it (its row through TEST and RequeteModifRèglement).
struct ReglementAModifier {
    enum class Etat { Trouve, FamilialChef, FamilialMembre, Absent };
    Etat etat = Etat::Absent;
    QString dateSoin, praticien, libelle, compte, montantFrancs, montantEuros, nomPayeur, prenomPayeur;
    int mode = -1;       // stored code 1 to 5 as an option index; -1 for any other value
    QString codeLieu;    // "1", "2" or another stored text
    QString dateDepot;   // "dd/mm/yyyy", or empty
    QString modifiable;  // "Oui", "Non" or empty (receipt row without marks or date)
    common::LigneLue lue;  // the stored columns of the payment row a change writes, as read
};
ReglementAModifier LitReglementAModifier(long long numReglement);

// Rewrites the payment numbered numReglement: its row (through its edit twin), its receipt (marks
// cleared), the balance moved by new − old, the reminder reset, the history line, as one unit.
// False, writing nothing, when the payment no longer exists, or when `lue` is given and the payment
// row no longer holds it (changed on another workstation since the window read it: *changeeAilleurs
// is then set). The new balance goes to *nouveauSolde.
bool ModifReglement(long long numReglement, const SaisieReglement& s, const PatientReglement& patient,
                    QString* nouveauSolde = nullptr, platform::Currency* difference = nullptr,
                    const common::LigneLue* lue = nullptr, bool* changeeAilleurs = nullptr);

// ---- Family payment ----

// One row of the family view (FFamille's grid).
struct LigneFamille {
    QString nom;                   // column 0
    common::NumeroPatient numero;  // column 1
    QString montantF;      // column 2, "##0.00"
    QString montantE;      // column 3, the balance with its sign reversed, as plain number text
    platform::Currency du;  // what column 3 shows, as an amount
};
// The patient's balance MontantHis; 0 when the row is missing, empty or not a number.
platform::Currency LitSoldePatient(common::NumeroPatient numero);
// The family of the current patient: as head, the patient (his name and the balance his history shows,
// soldeAffiche; "0,00" when none was computed) then his members; as member, the head then the head's
// members; else nothing. A link row that names no patient number is left out.
std::vector<LigneFamille> LitFamille(const PatientReglement& patient, std::optional<platform::Currency> soldeAffiche);
// The head of the patient's family and the family label: "Chef Famille" (the patient heads a family),
// "Famille" (he is a member; the head is that of his first link), empty when he has no link.
struct LienFamille {
    QString libelle;
    std::optional<common::NumeroPatient> chef;  // nothing: no link, or a link that names no patient number
};
LienFamille LitLienFamille(std::optional<common::NumeroPatient> numPatient);

// A chosen member's share in euros, as the family window holds it.
struct PartFamille {
    common::NumeroPatient numero;
    platform::Currency euros;
};
struct ResultatFamille {
    long long recette = 0;
    std::vector<long long> reglements;  // NumReglement of each member's row, in the order recorded
};
// Records one payment for the chosen members (and the head with a share of 0 when he was not chosen):
// one receipt (the shares' total in euros and its francs), one payment row and one split row per
// member, each balance and reminder, and the current patient's history row when he is covered, as
// one unit. Every francs amount is that of its euros (common::FrancsDe). A covered member without a
// patient row is refused (DbError naming him), nothing written.
ResultatFamille EnregistreReglementFamille(const SaisieReglement& s, const PatientReglement& patient,
                                           common::NumeroPatient chef, const std::vector<PartFamille>& parts);

// ---- Cash receipt ----

// What the receipt's heading needs, read from ParamImpression.mdb, Patient.mdb and Param.mdb.
struct EnteteRecu {
    QStringList cellules;  // the 27 cells, in order
};
EnteteRecu LitEnteteRecu(const QString& pratEnCours, std::optional<common::NumeroPatient> numPatient,
                         const QString& dateDuJour);
// Fills the receipt templates (Fichiers\ModèleHonnoraire.doc, then Documents\RecuMolvex.doc of the
// program folder), saves the receipt as Word\Facture<ddmmyyyy><hhmmss>.doc and prints it. Returns the
// saved receipt's path text; on failure the empty text and *erreur (French).
QString EditeRecuEspeces(const EnteteRecu& entete, const QString& montantEuros, const QDateTime& maintenant,
                         QString* erreur = nullptr, bool imprime = true);
// The bookmarks the receipt writes through in Documents\RecuMolvex.doc: the heading at "Entete", its title
// and its amount; or, in a receipt made before, the heading in its own table from "Début" and the amount
// (its title when it has one). A receipt that lost one is refused before anything is placed.
std::vector<QStringList> FormesRecuEspeces();
// True when the practitioner's Recu option is set.
bool LitRecuVoulu(const QString& pratEnCours);

}  // namespace acts
