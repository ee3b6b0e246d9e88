#pragma once
// The act data of the act windows: the practitioner's catalogue and the key-letter tariffs, the
// second extraction of the day, the quick-code buttons, the act-code picker's list, an act read back
// for a change, the practitioner's act options, the act recording and the treatment-plan line.
//
// Practitioners are known by the number of a two-digit code ("01" is 1, a blank code 0). Codes and
// key letters are compared as the practice's collation does: case-blind, trailing blanks ignored.
// Every value typed by a user goes in bound. Failures of the database layer go to the caller as
// DbError.
#include "common/donnees/LigneLue.h"
#include "common/programme/Session.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace acts {

// The number of a practitioner code ("01" -> 1); 0 for a blank or non-numeric code.
long long NumeroPraticien(const QString& codePraticien);

// ---- Catalogue and tariffs ----
struct LigneCatalogue {
    QString code, Libelle, complet2, codess, quantite;
    platform::Variant Montant;  // as stored (a text); Null when empty
    QString famindex;           // as stored; empty when Null
    QString Matiere;
    // The row as the catalogue's list read it (LitCatalogue, LitFamilleCatalogue), the token of its
    // deletion; nothing elsewhere.
    common::LigneSuivie lue;
};
std::optional<LigneCatalogue> LitCodeCatalogue(const QString& codePraticien, const QString& code);
// The code's own fee: its Montant read as an amount other than 0; nothing when it is blank, 0 or no
// number, and the act is billed at its coefficient times its key letter's value.
std::optional<platform::Currency> HonoraireCatalogue(const LigneCatalogue& ligne);
// The catalogue's Montant as the code editor stores an amount read from its box: plain number text with
// the decimal comma ("12,5", "45"); Null for none.
platform::Variant MontantCatalogueStocke(const std::optional<platform::Currency>& montant);

struct TarifCodeSS {
    platform::Currency Montant;       // national tariff of one unit
    platform::Currency MontantSaisi;  // the practice's other tariff; 0 when none
};
std::optional<TarifCodeSS> LitTarifCodeSS(const QString& code);

// The national amount of a key letter and a coefficient (a coefficient that is no number counts 1),
// to the cent as an act's amount is written (common::CalculeTarifActe); 0 for an unknown key letter.
// Without `autreTarif` (the quotes) the practice's other tariff is taken whenever one is set; an act
// window passes its "Autre Tarif" box, and the other tariff is then taken only when the box is ticked
// and one is set.
platform::Currency CalculeMontantSS(const platform::Variant& codeSS, const platform::Variant& coefficient,
                                    std::optional<bool> autreTarif = std::nullopt);
// The act windows' amount of a key letter and a coefficient, to the cent: the other tariff only when
// `autreTarif` is ticked and one is set, else the national one; nothing for an unknown key letter, or
// when the box is ticked and no other tariff is set (the amount then stays as it is).
std::optional<platform::Currency> CalculeMontantActe(const QString& codeSS, platform::Currency coefficient,
                                                     bool autreTarif);

// True when the code is an extraction of the practitioner's catalogue and a line of the workstation's
// history carries the same code, today's date ("yyyymmdd") and the act type.
bool DeuxiemeExtractions(const QString& codePraticien, const QString& code, const QString& aujourdhui);

// ---- Act-code picker ----
// The LIKE pattern (DAO style) of the codes beginning with `prefixe`, each of its characters
// matching itself.
QString MotifPrefixe(const QString& prefixe);
// The practitioner's codes and labels in code order, only those beginning with `prefixe` when it is
// not blank (case-blind; every character of the prefix matches itself).
std::vector<std::pair<QString, QString>> LitCodesCatalogue(const QString& codePraticien, const QString& prefixe);

// ---- Quick-code buttons ----
struct CodeRapide {
    int indice = 0;
    QString code;
};
struct CouleurRapide {
    int indice = 0;
    int rouge = 0, vert = 0, bleu = 0;
};
enum class FenetreCodesRapides { LigneActe, LigneDevis };
struct CodesRapides {
    std::vector<CodeRapide> codes;  // in the order read
    std::vector<CouleurRapide> couleurs;
};
// The buttons of one window for one practitioner (rows whose index is no whole number are left out).
CodesRapides LitCodesRapides(FenetreCodesRapides fenetre, const QString& codePraticien);

// ---- Options of the practitioner ----
// "Autre Acte" also empties the code, label, key letter and coefficient.
bool LitAutreActeVide(const QString& codePraticien);
// A changed act's fields do not react (no look-up, no calculation).
bool LitModifActe(const QString& codePraticien);

// ---- An act read back for a change ----
struct ActeStocke {
    long long NumActe = 0;
    QString DateActe, NumPraticien, CodeSoin, CodeSecu, Libelle, NumerosDent, Codefamille;
    platform::Variant CodeProthesite, laface, lateinte, Coefficient;
    QString MontantFrancs, MontantEuros;
    bool AFaire = false;
    common::LigneSuivie lue;  // the columns a change writes back, as read
};
// The act of that number, read through the acts' parameter table and its saved query.
std::optional<ActeStocke> LitActe(long long numero);

// ---- Recording ----
struct ActeSaisi {
    QString dateSoin;   // "dd/mm/yyyy"
    QString praticien;  // LACP, written "00"
    QString codeSoin, libelle, codeSS, coefficient;
    platform::Currency montant;  // TxtMontantEuro as the window read it (0 for an empty box)
    QString dents;               // one tooth, or the list
    QString codeProthesiste, teinte, faces;
    bool aFaire = false;
    std::optional<common::NumeroPatient> patient;  // the main window's patient (nothing: none)
    QString pratEnCours;  // the practitioner whose catalogue gives the act's family
    QString heure;        // "hhmmss"
};
struct ResultatActe {
    bool enregistre = false;  // false: the act to change no longer exists; nothing written
    bool changeeAilleurs = false;  // the act changed on another workstation since read: nothing written
    long long numActe = 0;
    platform::Currency montant;  // A, the act's amount
    platform::Currency ancien;   // OLD, the amount before a change
    bool soldeModifie = false;   // the patient row was found and its balance moved
    QString solde;               // B, "##0.00", empty when the patient row is missing
};
// The two stored amounts of an act line: its euros ("0,00" for none) and the francs computed from
// those euros (common::FrancsDe), so that the two always agree.
struct MontantsStockes {
    QString euros, francs;
};
MontantsStockes MontantsActeStockes(platform::Currency euros);
// The history label of an act: label trimmed, two blanks, shade, two blanks, faces.
QString LibelleHistoActe(const QString& libelle, const QString& teinte, const QString& faces);
// Records a new act (numero empty) or a change of act `numero`, together with its history row, the
// patient's balance and date of last act, and the reminder level, as one unit: all of it lands or
// none of it. The balance takes off what the act now counts for (nothing while it is planned) and
// gives back what it counted for before the change (common::PartActeDansSolde): a planned act moves
// it only once recorded as done, a done act turned back to planned gives its amount back. A change of an act removed meanwhile writes nothing (enregistre false); given the act as
// the window read it (ActeStocke::lue), a change of an act changed meanwhile on another workstation
// writes nothing either (changeeAilleurs). The patient is read in TabPat inside the unit: one deleted
// on another workstation (or none) is refused as DbError (common::Erreurs::PatientSupprime), nothing
// written.
ResultatActe EnregistreActe(const ActeSaisi& acte, std::optional<long long> numero,
                            const common::LigneSuivie* lue = nullptr);

// ---- Treatment plan ----
// Deletes the plan line of that number from Traitement.mdb; false when there is none.
bool SupprimeLignePlan(long long numero);

}  // namespace acts
