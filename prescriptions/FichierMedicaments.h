#pragma once
// The practice's drug file (Medicaments.mdb): drugs (Medicament) with their dosage row (Posologies),
// drug families (FamillesMedicament) and the contra-indication list (ContreIndication), as the drug
// file window Medic, the drug editor EcritMed, the family editor majfam and the list print read and
// write them.
//
// A drug is known by its number (numpoint), never by its name: two drugs may bear one name in older
// files. A drug's dosage is its first Posologies row in stored order.
//
// Writes: an added drug or family takes the largest number plus 1 inside the write transaction that
// inserts it, so two workstations adding at once get distinct numbers. A drug's Medicament and
// Posologies rows are written and deleted together (one transaction); an added drug first removes
// any Posologies rows left under its new number, so it never inherits another's dosage. Every typed
// value goes in bound. Failures of the database layer go to the caller as DbError; nothing of a
// refused or failed write is kept.
#include "common/donnees/LigneLue.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::word {
class WordDocument;
}

namespace prescriptions {

// The entry of the family list that shows every drug.
inline const QString kToutesFamillesMedicaments = QStringLiteral("Toutes les Familles de Médicaments");
// The length of Medicament.nommedic, the short name.
inline constexpr int kLongueurNomCourt = 20;
// The width of the drug file's text columns (the name, the indication).
inline constexpr int kLongueurTexteMedicament = 255;
// The editor's limits for packaging and content.
inline constexpr int kLongueurConditionnement = 10;
inline constexpr int kLongueurContenance = 4;

// A drug as a list showed it, the token of its deletion: its number, and what the windows show of that
// drug, as stored when the list was read: its name (the list), its families (the editor) and its first
// dosage row (what choosing it hands to a prescription line, what the editor shows). A list holds every
// drug of the file, so that the values are kept as fingerprints (each value's kind and text, in column
// order; two different sets of values give one fingerprint but for one chance in 2^64). Made only by the
// list's reading; one made otherwise was never read and deletes nothing.
class MedicamentLu {
public:
    long long numpoint() const { return numpoint_; }
    bool operator==(const MedicamentLu&) const = default;

private:
    friend struct LectureMedicaments;
    long long numpoint_ = 0;
    std::uint64_t medicament_ = 0;              // NomMedicLong, fam1 to fam4
    std::optional<std::uint64_t> posologie_;    // its first dosage row; none without one
    bool lu_ = false;
};

struct LigneMedicament {
    long long numpoint = 0;
    QString nom;  // NomMedicLong
    MedicamentLu lu;
};

struct FamilleMedicament {
    long long numero = 0;  // NumFamille
    QString nom;           // NomFamille
};

// A drug's first Posologies row, as stored.
struct Posologie {
    QString posologie, indication, conditionnement, contenance;
    std::array<QString, 4> contreIndications;  // ContreIndication, ContreIndication2 to 4
};

struct FicheMedicament {
    long long numpoint = 0;
    QString nom;                        // NomMedicLong
    std::array<long long, 4> familles;  // fam1 to fam4, 0 for none
    std::optional<Posologie> posologie;
    std::vector<common::LigneSuivie> lues;  // its rows as read, the columns a change writes back
};

// ---- Reads ----
// Every drug, by name, each with its row as read.
std::vector<LigneMedicament> LitMedicaments();
// The drugs filed under one family (in any of fam1 to fam4), each once, by name.
std::vector<LigneMedicament> LitMedicamentsFamille(long long numeroFamille);
// The families in stored order.
std::vector<FamilleMedicament> LitFamillesMedicament();
// The contra-indication list in stored order (the drug file window's grid).
QStringList LitListeContreIndications();
// Each contra-indication text once (the editor's lists).
QStringList LitContreIndicationsDistinctes();
// The number of the first family of that name (compared by the database); none when there is none.
std::optional<long long> ChercheNumeroFamille(const QString& nom);
// The same, 0 when there is none or the name is empty (a drug's fam1 to fam4).
long long LitNumeroFamille(const QString& nom);
// The name of a family, empty when there is none.
QString LitNomFamille(long long numero);
// A drug with its dosage row; none when the number is not in the file.
std::optional<FicheMedicament> LitMedicament(long long numpoint);

// ---- The drug editor's save ----
struct SaisieMedicament {
    QString nom;                               // EMnom, stored as typed
    std::array<QString, 4> familles;           // the family names chosen, empty for none
    std::array<QString, 4> contreIndications;  // the contra-indications chosen, empty for none
    QString posologie, indication, conditionnement, contenance;
};

enum class EcritureMedicament {
    Enregistre,
    NomVide,          // empty or blank: "Vous devez saisir un nom pour le médicaments"
    NomExistant,      // another drug bears the name: "Le médicament existe déjà !"
    Disparu,          // the drug changed is no longer in the file: "Erreur de modification !"
    ChangeeAilleurs,  // the drug was changed on another workstation since the editor read it
};

struct ResultatMedicament {
    EcritureMedicament etat = EcritureMedicament::Enregistre;
    long long numpoint = 0;  // the drug written
};

// Adds the drug (numeroModifie none) or rewrites drug numeroModifie, its Medicament and dosage rows
// together; a changed drug without dosage row gets one. The name is compared with the other drugs'
// by the database (case and trailing blanks aside). Nothing is written unless Enregistre.
// Given the drug's rows as the editor read them (FicheMedicament::lues), a change writes nothing when
// they no longer hold that (ChangeeAilleurs).
ResultatMedicament EnregistreMedicament(const SaisieMedicament& saisie, std::optional<long long> numeroModifie,
                                        const std::vector<common::LigneSuivie>* lues = nullptr);

// Deletes the drug a list shows (LigneMedicament::lu) and its dosage rows together, only while the drug
// of its number still holds what the list read, compared inside the deletion's transaction: a number
// is handed out again (the largest + 1), so that the drug of that number may be another workstation's
// new one, even under the same name. LigneInchangee: deleted; LigneAbsente: no longer in the file;
// LigneChangeeAilleurs: changed, or another drug (nothing deleted).
common::EtatLigneLue SupprimeMedicament(const MedicamentLu& lu);

// ---- The family editor ----
enum class EcritureFamille {
    Enregistree,
    NomVide,      // empty or blank: "Vous devez saisir un nom de famille !"
    NomExistant,  // another family bears the name, compared trimmed and case-blind
    Introuvable,  // rename: the old name is no longer in the table (nothing written, nothing told)
};

// A list of named families of Medicaments.mdb: its table, its number and name fields, and whether a
// rename is refused when another family bears the new name.
struct ListeFamilles {
    QString table;
    QString champNumero;
    QString champNom;
    bool renommageCompare = true;
};
// The drug families (FamillesMedicament) and the contra-indication families (ContreIndication, whose
// renames are not compared with the other names).
ListeFamilles FamillesMedicaments();
ListeFamilles FamillesContreIndications();

// Adds a family under the name trimmed, the largest number plus 1 (1 in an empty table); the duplicate
// test, the number and the row are one write transaction, so that two workstations adding one name
// leave one row. *numero takes its number.
EcritureFamille AjouteFamille(const ListeFamilles& liste, const QString& nom, long long* numero = nullptr);
// Renames the first family called `ancien`, keeping its number.
EcritureFamille RenommeFamille(const ListeFamilles& liste, const QString& ancien, const QString& nouveau);
// The names in the table's order.
QStringList LitNomsFamilles(const ListeFamilles& liste);

// The same on the drug families (their drugs stay filed under a renamed family's number).
EcritureFamille AjouteFamilleMedicament(const QString& nom, long long* numero = nullptr);
EcritureFamille RenommeFamilleMedicament(const QString& ancien, const QString& nouveau);

// ---- The drug list ----
struct LigneListeMedicaments {
    QString nom;
    bool aPosologie = false;
    QString posologie, contreIndication;  // of the first dosage row
};
// Every drug by name with its dosage and first contra-indication.
std::vector<LigneListeMedicaments> LitListeMedicaments();
// The template of the list: program folder's Documents\ImprimeMedicaments.doc.
QString ModeleListeMedicaments();
// Opens the template in `doc` (with its bookmark "Début", once: common::OuvreFormeModele) and writes one
// table row per drug from there: drug, posology, first contra-indication (two empty cells without dosage
// row). False, with *erreur saying why (French), when the template cannot be used.
bool RemplitListeMedicaments(platform::word::WordDocument& doc, const std::vector<LigneListeMedicaments>& lignes,
                             QString* erreur = nullptr);

}  // namespace prescriptions
