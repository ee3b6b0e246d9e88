#pragma once
// The records of an electronic claim in FSE.mdb: its histo row, one detail row per prestation of the
// service's creation reply, and the acts it validated (ActesFSE), all identified by the claim number
// together with the practitioner code.
//
// The Calcule... functions are pure: they turn the service's values (whole cents, hundredths,
// "yyyymmdd0000" dates) into the stored ones (euros, coefficients, "yyyymmdd"; the two-decimal texts
// written with the workstation's decimal separator). LitEnregistrementFSE reads a creation reply; a
// node it needs that is missing, or an amount that is no whole number, raises ReponseFSEIllisible with
// a French message naming the node. EnregistreFSE writes the rows inside the caller's unit of work
// (FSE.mdb must be one of its files), so that the claim's records go with its acts' validation or not
// at all. MajBaseFSE brings an FSE.mdb made before the claims kept their acts to today's layout.
#include "common/programme/Session.h"
#include "platform/core/Currency.h"
#include "platform/xml/XmlDocument.h"

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform::db {
class UnitOfWork;
}

namespace claims {

// A creation reply that lacks a node or holds an amount that is no number.
class ReponseFSEIllisible : public std::runtime_error {
public:
    explicit ReponseFSEIllisible(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct HistoFSECreee {
    QString numFSE, codePrat, numPatient, nomPatient, prenomPatient, numSS;
    QString dateEnvoi;  // "yyyymmdd"
    QString lettreValid;
    double montantFacture = 0;
    QString montantRemboursable;            // "#0.00"
    std::optional<QString> montantRestant;  // "#0.00"; none: left Null
    QString tiersPayant, cmu, modeReglement, etat;
};

struct DetailFSECree {
    QString dateExecution;  // "yyyymmdd"
    QString code;
    double coefficient = 0;
    double montant = 0;
    QString montantRemboursable;            // "#0.00"
    std::optional<QString> montantRestant;  // "#0.00"; none: left Null
};

struct EnregistrementFSE {
    HistoFSECreee histo;
    std::vector<DetailFSECree> details;  // in the reply's order
};

// ---- Rules ----
// What the patient is left to pay: "1" the invoice; "2", "3" and "4" the invoice less the insurers'
// refund; any other direct-payment code: nothing (the column stays Null).
std::optional<platform::Currency> CalculeMontantRestant(const QString& tiersPayant, platform::Currency facture,
                                                        platform::Currency rembourse);
// "ESP" "Espèces", "CHQ" "Chèque", "CB" "CB", "DIF" "Différé"; anything else the empty text.
QString CalculeModeReglement(const QString& code);
// "oui" for the universal-coverage insurers "88888888" and "99999997", "non" otherwise.
QString CalculeCmu(const QString& identMutuelle);
bool EstMutuelleCmu(const QString& identMutuelle);
// "Sécurisée" when the service made the claim in secured mode ("3"), "Dégradée" otherwise.
QString CalculeEtatCreation(const QString& modeSecur);
// An amount rounded to cents, as "#0.00" with the workstation's decimal separator.
QString FormateMontantFSECree(platform::Currency montant);
// A whole number of cents or hundredths of the service ("1250"); none when the text is no whole number.
std::optional<long long> LitEntierService(const QString& texte);

// ---- Reading the creation reply ----
// The claim's rows from an accepted creation reply, for the practitioner, the patient, the day
// ("yyyymmdd") and the letter its acts received. Raises ReponseFSEIllisible.
EnregistrementFSE LitEnregistrementFSE(const platform::xml::XmlDocument& reponse, const QString& codePrat,
                                       common::NumeroPatient numPatient, const QString& dateEnvoi,
                                       const QString& lettre);

// ---- Writing ----
// Adds the claim's histo row, its detail rows (each with the practitioner code) and one ActesFSE row
// per act it validated (repeats written once), in the unit `u`, which must hold FSE.mdb. Raises
// DbError; nothing is kept unless the caller commits the unit.
void EnregistreFSE(platform::db::UnitOfWork& u, const EnregistrementFSE& fse, common::NumeroPatient numPatient,
                   const std::vector<long long>& actes);

// ---- Start-up ----
// Adds detail.CodePrat, the tables ActesFSE and CompteursService and the index of histo on (CodePrat,
// DateEnvoi) to an FSE.mdb that lacks them (a no-op once there).
// Raises DbError when FSE.mdb cannot be opened or changed.
void MajBaseFSE();

}  // namespace claims
