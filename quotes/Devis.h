#pragma once
// The quotes' data: lines of Devis (Devis.mdb), header of DétailDevis (DétailDevis.mdb), stock
// comments of TabComm (Comm.mdb), all in the shared data folder.
//
// A quote is one patient's rows of one NumDevis; its lines are read in ascending NumLigneDevis. Both
// numbers are whole-number columns compared with bound whole numbers, so the index (NumPatient,
// NumDevis, NumLigneDevis) serves every read.
//
// Line numbers: every writer takes them from the table inside one write transaction (the largest
// number + 1 for a line at the end, 2 for the first line of a quote; an insertion renumbers the rows
// at and after its place in the same transaction), so that two workstations never give one number
// twice. A line number is a place, which an insertion moves; a line is written by its own key (the
// row's key, which never changes). A writer that works on a line the window shows (change, deletion,
// insertion or sub-total before it) takes that line as it was read, and checks inside its write
// transaction that the row of that key still holds every value read; when another workstation
// changed, moved or deleted it meanwhile, nothing is written and it returns false.
//
// The header is written back whole from the quote window's boxes; the window keeps the header row
// as it filled its boxes from it (LitLigneEnTeteDevis), and the write checks inside its transaction
// that the stored row still holds that (a quote read without header still has none): when another
// workstation changed it meanwhile, nothing is written.
//
// Every write reads the quote's patient in TabPat in its own unit (common::EcritPourPatient): one
// deleted on another workstation is refused as DbError (common::Erreurs::PatientSupprime), nothing
// written.
//
// Amounts are shown "#0.00": two decimals, halves away from zero, decimal comma. Failures of the
// database layer go to the caller as DbError, nothing of the write kept.
#include "common/donnees/LigneLue.h"
#include "common/programme/Session.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace quotes {

// ---- Numbers and amounts ----
// A quote number as the windows hold it: at least two digits ("01", "12", "100").
QString FormateNumDevis(long long numero);
// "#0.00": 12.5 gives "12,50", 0.125 "0,13", -0.125 "-0,13".
QString FormateMontantDevis(double montant);
// A typed or stored amount: a number (decimal comma or point, surrounding blanks) or nothing.
std::optional<double> NombreDevis(const QString& texte);
// A quantity typed into a quote line: a number above 0 and up to 999, with at most two decimals
// ("2", "1,5"); nothing for anything else (a text, "1e308", 0).
std::optional<double> LitQuantiteDevis(const QString& texte);
// The text of a tooth box of a quote line: empty, or tooth numbers (11 to 48, milk teeth 51 to 85)
// apart by blanks or "-", as the tooth buttons write them, in the digits 0 to 9.
bool EstSaisieDentsDevis(const QString& texte);
// A line whose label is "Sous Total" (any case) is a sub-total.
bool EstSousTotal(const QString& nature2);

// The practitioner's quote model (Devis of PreferencesKORSA.mdb): 1 "Ancien Devis", 2 "Devis CNSD",
// 3 "Bilan et Plan de Traitement"; nothing without a row.
std::optional<long long> LitModeleDevis(const QString& codePraticien);

// ---- Number dialog ----
struct NumerosDevis {
    QStringList liste;    // the patient's quote numbers, then the proposal
    QString proposition;  // the largest + 1, "01" without quote
};
NumerosDevis LitNumerosDevis(long long numPatient);
// The typed text is numeric and one of the entries, compared as text ("3" is refused where "03" is listed).
bool NumeroDevisAccepte(const QString& texte, const QStringList& liste);

// ---- Lines ----
struct LigneDevis {
    long long cle = 0;  // the row's key
    long long NumLigneDevis = 0;
    QString Code, Nature, Nature2, LcDev, CoeffDev, element;
    QString honoraire, basess, restacharg;  // as stored, shown as they are
    QString DateDevis;
    bool sousTotal() const { return EstSousTotal(Nature2); }
    bool operator==(const LigneDevis&) const = default;
};
struct ContenuDevis {
    std::vector<LigneDevis> lignes;                        // ascending NumLigneDevis
    double totalhonoraires = 0, totalbss = 0, TotRac = 0;  // the open section
    bool check1 = true;                                    // no sub-total row
    long long NumDevMax = 1;
};
ContenuDevis LitDevis(long long numPatient, long long numDevis);

// A line's amounts: the fee is the invoiced quantity times the unit amount, the base the refunded
// quantity times the unit base, both exact; what the patient keeps is the fee less 70 % of the base,
// to the cent, halves away from zero.
struct ValeursLigneDevis {
    platform::Currency honoraire, basess, restacharg;
};
ValeursLigneDevis CalculeLigneDevis(double quantiteFacturee, double quantiteRemboursee, platform::Currency montant,
                                    platform::Currency base);

// A line as the line form read it: its texts as typed, its quantities and amounts read once by the
// window (LitQuantiteDevis, common::LitMontantSaisi), an empty box counting 1 or 0.
struct SaisieLigneDevis {
    QString code, libelle, lc, coeff, element;  // Code, Nature2, LcDev, CoeffDev, element as typed
    double dqfacture = 1, dqremboursee = 1;     // the quantities
    platform::Currency dmontant, mrembourse;    // unit amount and unit base
    ValeursLigneDevis valeurs() const;
};
// The line at the end; returns its number.
long long AjouteLigneDevis(common::NumeroPatient numPatient, long long numDevis, const SaisieLigneDevis& s,
                           const QString& date);
// The writes on a line as read (`lue`, `avant`): false, nothing written, when the row of its key no
// longer holds what was read (see above).
// A line before `avant`, at its number.
bool InsereLigneDevis(common::NumeroPatient numPatient, long long numDevis, const LigneDevis& avant,
                      const SaisieLigneDevis& s, const QString& date);
// Rewrites the line in place (same key, same number).
bool ModifieLigneDevis(common::NumeroPatient numPatient, long long numDevis, const LigneDevis& lue,
                       const SaisieLigneDevis& s, const QString& date);
// The line form's "Sous Total": a sub-total of every line of the quote minus its sub-totals, at the end.
long long AjouteSousTotalDevis(common::NumeroPatient numPatient, long long numDevis, const QString& date);
// The quote window's "S. Total" before `avant`, at its number: the sums of the rows numbered below it.
bool InsereSousTotalDevis(common::NumeroPatient numPatient, long long numDevis, const LigneDevis& avant,
                          const QString& date);
bool SupprimeLigneDevis(common::NumeroPatient numPatient, long long numDevis, const LigneDevis& lue);
// Deletes every line of the quote as the window read them (ContenuDevis::lignes), only while the
// quote still holds exactly those: a quote number is handed out again (the largest + 1), so that the
// quote of that number may be another workstation's new one. False, nothing deleted, otherwise.
bool SupprimeToutDevis(common::NumeroPatient numPatient, long long numDevis, const std::vector<LigneDevis>& lues);

// What "Modifier" puts into the line form from a stored line, so that OK without an edit writes the
// same amounts: the unit fee is the stored fee / the invoiced quantity (1 when no number); the
// refunded quantity is derived from the stored base and the act's national unit base when that
// divides it into a whole number of at least 1 (the unit base is then that tariff), else it is 1 and
// the unit base is the stored base. Quotients that two decimals cannot hold are shown in full.
struct ReouvertureLigne {
    QString dqfacture, dqremboursee, dmontant, mrembourse;
};
ReouvertureLigne CalculeReouverture(const LigneDevis& l, std::optional<double> baseUnitaireNationale);
// The line of that key as it is stored now; nothing when it is gone.
std::optional<LigneDevis> LitLigneDevis(long long numPatient, long long numDevis, long long cle);

// ---- Header (DétailDevis) ----
struct EnTeteDevis {
    bool XFixe = false, Xamovible = false, XAutre = false;
    std::array<bool, 8> materiaux{};  // XMp, XMsp, XMnP, ALNPNI, XResine, XResine2, XCeram, XCeram2
    bool XOui = false, XNon = false;
    bool AccepteDevis1 = false, AccepteDevis2 = false;
    bool RSS = false, BRSS = false;
    QString commglobal, TauxMut;
    QString mesdevmont0, mesdevmont1, RembMutMont, TotRemb, ChargePatMont;
};
// The material labels, in the order of the boxes.
const std::array<QString, 8>& LibellesMateriaux();
// Writes the header (the quote's first row, added when it has none). With `lue`, only while the
// stored row still holds what was read: false, nothing written, when it changed elsewhere.
bool EnregistreEnTeteDevis(common::NumeroPatient numPatient, const QString& numDevis, const EnTeteDevis& e,
                           const common::LigneSuivie* lue = nullptr);
// The header row as a window reads it: the columns the write sets, of the row it rewrites; nothing
// read when the quote has no header yet.
common::LigneSuivie LitLigneEnTeteDevis(long long numPatient, long long numDevis);
// The header those columns hold (what ticks and fills); nothing when the quote had no header.
std::optional<EnTeteDevis> EnTeteDevisLu(const common::LigneSuivie& lue);
// The stored header as the window reads it back (only what ticks and fills); nothing when none.
std::optional<EnTeteDevis> LitEnTeteDevis(long long numPatient, long long numDevis);
// The stored row's fields by name (tests, print).
std::vector<std::pair<QString, QString>> LitChampsEnTeteDevis(long long numPatient, long long numDevis);
int CompteEnTetesDevis(long long numPatient, long long numDevis);

// ---- Refund estimate ----
struct LigneEstimation {
    QString nature, honoraire, basess;  // the grid's cells
};
struct Estimation {
    QString mesdevmont0, mesdevmont1, RembMutMont, TotRemb, ChargePatMont;
};
Estimation CalculeEstimation(const std::vector<LigneEstimation>& lignes, const QString& tauxSS, const QString& tauxMut,
                             bool surRSS, bool surBRSS);

// ---- Stock comments (TabComm) ----
QStringList LitNomsCommentairesDevis();  // Type not 1, table order

// What the quote window reads when it refreshes, read together: with its header (`entete`), the
// practitioner's quote model (LitModeleDevis) and the header row (LitLigneEnTeteDevis); the lines
// (LitDevis) and the stock comments' names (LitNomsCommentairesDevis).
struct OuvertureDevis {
    std::optional<long long> modele;
    ContenuDevis contenu;
    std::optional<common::LigneSuivie> entete;
    QStringList commentaires;
};
OuvertureDevis LitOuvertureDevis(const QString& codePraticien, long long numPatient, long long numDevis,
                                 bool entete);
std::optional<QString> LitCommentaireDevis(const QString& nom);
// The stock comments of that name as a window reads them before it asks whether to replace one: their
// texts, every row of the name in stored order (nothing read: there is none). The question shows the
// first one's text (TexteCommentaireDevisLu), the one a replacement writes over.
common::LigneSuivie LitCommentaireDevisLu(const QString& nom);
std::optional<QString> TexteCommentaireDevisLu(const common::LigneSuivie& lue);
// Replaces the text of the first row of that name, or adds a row of Type 3, only while the comments of
// that name still hold what the window read (`lue`, compared inside the write's transaction): a name
// is given again, and the comment under it may be another workstation's, created or changed since the
// question. False, nothing written, otherwise.
bool EnregistreCommentaireDevis(const QString& nom, const QString& texte, const common::LigneSuivie& lue);

}  // namespace quotes
