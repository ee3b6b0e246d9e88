#pragma once
// The creation of an electronic claim (FSE) for the current patient and practitioner.
//
// Créer_FSE builds the creation request from its template, the practitioner's card image, the
// patient's card image (or, without one, the patient's record filled into the card model) and the
// patient's acts that are neither validated nor planned; it has the claims service create the claim
// and, once the service has accepted it, records it in one unit of work over Patient.mdb, Actes.mdb,
// the workstation's ActesEffectues.mdb and FSE.mdb: the patient's next care-sheet letter, the acts
// and their history rows validated under it, the claim's histo row, its detail rows and the acts it
// validated. The reply is kept as FSE.xml only after that unit is committed.
//
// A creation reads the claim's data (LitDonneesFSE), builds its request from that data alone
// (ConstruitRequeteFSE) and leaves what the user is told to its callers (CreeFSE and the main window's
// button). The acts a creation takes are kept in memory for that creation alone: nothing of a creation that
// stops reaches another claim or another workstation. The patient and the practitioner are those of
// the main window when the creation starts.
//
// An act is in the claim or it is not validated with it: an act without key letter stays out of the
// claim and open in the history (the success says which); an act with a key letter that cannot be
// claimed stops the creation, named with why.
//
// Results: 0 the claim is created and recorded; 1 nothing was done (no patient record, no claims
// settings, reader not set up, billing identifier Null, no act to claim); -1 the service refused the
// claim, or an error stopped the creation. Every way out but 0 has told the user why, in French, and
// where a setting missing on the first day is set (the practitioner's record, the key-letter window):
// - before the request is sent (a template, card image or node missing, an act that cannot be claimed,
//   a claimed act whose key letter's tariff the practice has not set, no act that can be claimed, a
//   database that cannot be read): nothing is sent and nothing is written;
// - the service's refusal: "Impossible de créer la FSE: " and its Libelle; nothing is written;
// - after the service's acceptance, when the claim cannot be recorded here (a reply that cannot be
//   read, a database that refuses the write, acts validated meanwhile on another workstation): the
//   unit is rolled back, the claim is withdrawn from the service by the deletion request, and the
//   message says so (or says that the withdrawal failed and the claim must be deleted from the desk).
#include "common/programme/Session.h"
#include "platform/core/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform::db {
class UnitOfWork;
}

namespace claims {

// A creation stopped before its request was sent; the message is for the user.
class ErreurCreationFSE : public std::runtime_error {
public:
    explicit ErreurCreationFSE(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// ---- The prestations of the request ----
// An act of Actes as the creation reads it.
struct ActeFSE {
    long long numActe = 0;
    QString dateActe;  // "yyyymmdd"
    QString codeSecu, codeSoin, numerosDent, libelle;
    platform::Variant coefficient, montantEuros;
};

// One StPrestation of the request, its children in the request's order.
struct PrestationFSE {
    QString soumisEP, dateExecution, lieuExecution, code, montant, identAppareil, qualifDepense, coefficient, quantite,
        dentTraitee, codeJustifTM;
};

struct PrestationsFSE {
    std::vector<PrestationFSE> prestations;
    std::vector<long long> actes;          // the acts claimed, each once, in the order read: those validated
    std::optional<QString> datePresc;      // DateActe of the first claimed act
    std::optional<QString> dateDemandeEP;  // set by the first prestation subject to prior agreement
    bool depassementTrace = false;         // an excess prestation was added ("recup montant de la lettre")
    // The acts without key letter, outside the claim and left to validate, one line each with why
    // ("12/03/2024, « IMPL » : acte sans lettre clé").
    QStringList laissesDeCote;
};

// The key letter's row of CodesSS: its Montant (Null when not filled); nothing when there is no row.
using TarifLettreCle = std::function<std::optional<platform::Variant>(const QString& lettre)>;

// The tooth of a prestation: for "D", "DC", "SPR", "PRO" and "SC" the first two characters of the
// trimmed tooth numbers, "00" when fewer than two; for the other key letters (and the excess
// prestation) the trimmed tooth numbers cut to two characters.
QString CalculeDentTraitee(const QString& lettre, const QString& numerosDent, bool depassement = false);
// Why an act with a key letter cannot be claimed; nothing when it can. A claimed act has a key letter
// among the fixed-price ones ("MTD", "MTH", "MTN", "MTR", "MTU", "MTO", "HCS", "HN") or in CodesSS, a
// positive coefficient in whole hundredths, as the request carries it (0,5 is 50; "HN" alone carries
// 100 whatever its own), and a fee: a positive amount, or any amount for a fixed-price letter. A fee of
// 0,00 under a key letter whose tariff is not set names the letter and where its value is set, as the
// care sheet does.
std::optional<QString> MotifActeNonFacturable(const ActeFSE& acte, const TarifLettreCle& tarif);
// The prestations of the acts, in their order. An act's tariff is its coefficient times its key
// letter's value, to the cent as the act's amount is written (common::CalculeTarifActe): an act with
// an excess code is claimed for its tariff plus the excess above it, its fee whole when not above; the
// others are qualified above their tariff (DepasseTarif). An act is in the claim or it is not validated
// with it: an act without key letter stays out of it (laissesDeCote). Raises ErreurCreationFSE,
// naming each act and why, when an act with a key letter cannot be claimed (MotifActeNonFacturable);
// when a claimed act's tariff is needed and not set (a key letter at 0: the message names every such
// letter and where its value is set; the letters out of the nomenclature, "HN..." and "FD...", need a
// tariff only for an act with an excess code); and when no act at all can be claimed.
PrestationsFSE CalculePrestationsFSE(const std::vector<ActeFSE>& actes, const TarifLettreCle& tarif,
                                     const QString& noradio, const QString& noradiopano);

// ---- Validation ----
// Inside the caller's unit (Patient.mdb, Actes.mdb, the workstation's ActesEffectues.mdb): gives the
// patient the next care-sheet letter and validates the acts and their history rows with it, with the
// paper care sheet's own code. Raises ErreurCreationFSE, writing nothing, when an act is gone or was
// validated meanwhile, and Erreurs::PatientSupprime when the patient has no record. Returns the letter.
QString ValideActesFSE(platform::db::UnitOfWork& u, common::NumeroPatient patient, const std::vector<long long>& actes);

// ---- The data of a claim, and its request ----
// What a creation reads before it builds its request.
struct DonneesFSE {
    // What is missing for any request (the caller says so; nothing was asked of the service).
    enum class Manque { Aucun, Patient, Teletrans, Lecteur, IdentifiantFacturation, Actes };
    Manque manque = Manque::Aucun;
    long long patient = 0;
    QString codePrat;
    // The patient's record; IdMutuelle only when neither Null nor " " (the template's own stays).
    std::optional<QString> idMutuelle;
    QString nom, prenom, dateNais, numeroSS;
    // The practitioner: his reader, billing identifier and card; his employed mark (none without a
    // Praticien row) and X-ray devices.
    QString lecteur, numFact, nossordre;
    QString cheminCartePS;
    platform::xml::XmlDocument cartePS;
    std::optional<bool> salarie;
    QString noradio, noradiopano;
    // The beneficiary: with the card read, the first one found on it and the card image; otherwise the
    // record, through the card model.
    bool carteLue = false;
    platform::xml::XmlNode beneficiaire;
    platform::xml::XmlDocument carteVitale, modeleCV;
    platform::xml::XmlDocument modeleRequete;  // creer_FSE.xml
    // The acts neither validated nor planned (the patient's, or his with the practitioner unless
    // employed), by date, and the Montant of their key letters in CodesSS (capitals; none: no row).
    std::vector<ActeFSE> actes;
    std::map<QString, std::optional<platform::Variant>> tarifs;
};
// Reads, in this order and stopping at the first that is missing: the patient's record, the
// practitioner's claims settings (his row of Teletrans) and his reader ("____" or blank: not set up),
// the request template, the billing identifier, the practitioner's card, the beneficiary's card image
// (or the card model), the practitioner's settings, the acts and their tariffs. Raises
// ErreurCreationFSE for a document that cannot be loaded (the practitioner's card: where it is read),
// DbError for a database that cannot be read.
DonneesFSE LitDonneesFSE(long long patient, const QString& codePrat, const QList<platform::xml::XmlNode>& beneficiaires,
                         bool carteLue);

struct RequeteFSE {
    platform::xml::XmlDocument requete;
    PrestationsFSE prestations;
};
// The creation request from the data read, the data left as it is: the reader, the mutual insurer,
// the practitioner's card and situation, the beneficiary, direct payment forced for a CMU insurer
// read from the card, the prestations and their dates. Raises ErreurCreationFSE for a node missing,
// a situation not on the card, a card read without beneficiary, or an act that cannot be claimed.
RequeteFSE ConstruitRequeteFSE(const DonneesFSE& d);

// ---- Creation ----
// The main window's current patient and practitioner, read once at the start. A claim created gives
// in *laissesDeCote the acts it left out, open (PrestationsFSE::laissesDeCote).
int Créer_FSE(const QList<platform::xml::XmlNode>& beneficiaires, bool carteLue, QStringList* laissesDeCote = nullptr);
// The same for a patient and a practitioner code ("01") given. A patient TabPat no longer holds (deleted
// on another workstation) is refused with the one sentence of common::SignalePatientDisparu, the main
// window letting go of him: before the request (result 1), or once the service created his claim, which
// is then withdrawn and the box says so after the sentence (result -1); nothing is written.
int CreeFSE(common::NumeroPatient patient, const QString& codePrat, const QList<platform::xml::XmlNode>& beneficiaires,
            bool carteLue, QStringList* laissesDeCote = nullptr);

// What the button says of a claim created: "FSE créée avec succès !", then the acts left out of it.
QString MessageFSECreee(const QStringList& laissesDeCote);

// The main window's "FSE" button: refuses while the card light is red ("Impossible de créer la FSE :
// Il faut d'abord lire la Carte Vitale ! ", then the patient record's button that reads it) or when the patient's card image holds no beneficiary born
// on the patient's birthday ("... Bénéficiaire introuvable ! "); otherwise creates the claim with the
// beneficiaries found (none without a card image) and, when it is made, says so (MessageFSECreee).
void CreeFSEPatientEnCours();

}  // namespace claims
