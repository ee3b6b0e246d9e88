#pragma once
// STAND-IN for the claims library: no national claims service, no card reader and no real card is
// reached from this build. This class answers the claims requests from a folder of the practice's data
// root, "<data root>\ServiceFSE", so that the card readings and the electronic claims (creation,
// sending in batches, states, desk, deletion) work end to end and tests can force every outcome. It is
// a ClaimsLibrary: the seam stays the same when a real library takes its place.
//
// THE FOLDER (created by the installer and by the card tool; every file is plain XML or text):
//   Lecteurs\<reader id>\            one folder per card reader known to the service (the reader
//                                    identifier is `Lecteur` of the practitioner's Teletrans row)
//   Lecteurs\<reader id>\CarteVitale.xml   the insurance card in that reader (<CarteVitale>), if any
//   Lecteurs\<reader id>\CartePS.xml       the practitioner's card in that reader (<CartePS>), if any
//   FSE\<IdNat>.xml                  the claims the service holds for the practitioner of that national
//                                    number: <Factures><Fse>..</Fse>..</Factures>, one <Fse> per claim
//                                    (NumFse, IdFac, DateCreation, HeureCreation, ModeSecur, the
//                                    beneficiary, IdentMutuelle, TiersPayant, ModeReglement, the three
//                                    amounts in cents, NumLot and DateLot once sent, NbPrestations)
//   Lots\<IdNat>.xml                 the practitioner's batches: <Lots><Lot><NumLot/><DateLot/><IdFac/>
//                                    <NumFse/>..</Lot>..</Lots>
//   Compteurs.xml                    the numbering, per practitioner: <Compteurs><Praticien IdNat="..">
//                                    <FSE>last claim number</FSE><Lot>last batch number</Lot></Praticien>;
//                                    when the program gives the practice's numbering (ClaimsContext::
//                                    numbering), each number is drawn from it, never below the folder's
//                                    next, and the folder's counters only follow
//   Horloge.xml                      the service's clock, when tests or the card tool set it (below)
//   Scenario.xml                     outcomes forced by tests (below); absent in normal use
//   Journal.txt                      one line per request: time;function;reader;result;reply code
//   Service.lock                     held while a request is served: requests of several processes
//                                    sharing one data folder are served one at a time
//
// THE CLOCK. Dates the service gives (creation day, batch dates) and the states of sent claims follow
// its clock: Horloge.xml holding <Horloge>yyyy-mm-ddThh:mm:ss</Horloge> (or a date alone) sets it;
// <Horloge jours="n"/> puts it n days after the workstation's; without the file it is the
// workstation's clock (the program's services).
//
// REQUESTS: a <Requete> whose <Fonction> names the operation; the request templates the installer
// ships in the exchange folder carry each function's nodes (platform/claims/CardFormats.h). Every
// reply is <Reponse> starting with <Code> ("0" = done) and <Libelle> (the service's wording).
//
// LireCarteVitale (IdLecteur) -> <CarteVitale> of the reader after Code/Libelle, or Code "1" "Aucune
//     carte Vitale dans le lecteur." when the reader holds none.
// LireCartePS (IdLecteur) -> the same with <CartePS>, or Code "1" "Aucune carte de professionnel de
//     santé dans le lecteur.".
// CreerFSE ("creer_FSE.xml": IdLecteur; StPS with TypeCarte, TypeIdentNat, IdentNat, CodeCivil, Nom,
//     Prenom and the practitioner's StSituation appended; StVitale receiving the beneficiary;
//     StMutuelle/IdentMutuelle; StFacture with TiersPayant "1", ModeReglement "CHQ", CodeAccordEP,
//     DatePresc, DateDemandeEP and StFse receiving one StPrestation per prestation, children in this
//     order: SoumisEP, DateExecution, LieuExecution, Code, Montant, IdentAppareil, QualifDepense,
//     Coefficient, Quantite, DentTraitee, CodeJustifTM). Creates the claim and answers:
//       <Code/><Libelle/><NumFSE/><ModeSecur/><StBenef><NumImmat/><NomPatro/><Prenom/><DateNaissance/>
//       </StBenef><StMutuelle><IdentMutuelle/></StMutuelle><StFacture><TiersPayant/><ModeReglement/>
//       <MontantFacture/><MontantAMO/><MontantTheAMC/><MontantAssure/><StFse><StPrestation/>..</StFse>
//       </StFacture>
//     - NumFSE: the practitioner's next claim number (numbered per IdentNat, from 1; from the
//       practice's numbering when there is one: Code "92", nothing stored, when it cannot draw).
//     - ModeSecur "3" (secured) when StVitale carries the nodes of a card image (TypeCarte) and the
//       request's reader holds an insurance card of the same NumImmat; "2" (degraded) otherwise, a
//       beneficiary taken from the patient's record included.
//     - IdentMutuelle: the beneficiary zone's when it has one, else the request's StMutuelle one.
//       TiersPayant and ModeReglement: the request's ("1" when empty).
//     - Each reply StPrestation has 20 children, read by position: 0 SoumisEP, 1 DateExecution,
//       2 LieuExecution, 3 Code, 4 Quantite, 5 Montant (cents), 6 IdentAppareil, 7 Coefficient
//       (hundredths), 8 QualifDepense, 9 DentTraitee, 10 CodeJustifTM, 11 PrixUnitaire (cents),
//       12 BaseRemboursement (cents), 13 MontantAMO (cents), 14 TauxAMO, 15 CodeExoneration,
//       16 MontantDepassement (cents), 17 TauxAMC, 18 MontantAMC (cents), 19 MontantAssure (cents).
//     - THE REFUND RULE, per prestation of amount M cents: QualifDepense "N" (an excess, not refunded)
//       gives 0 and 0; otherwise the mandatory insurer pays AMO = M x 70 / 100 rounded to the cent, and
//       the complementary insurer AMC = M - AMO when the claim has an IdentMutuelle (universal
//       coverage "88888888" or "99999997" included), else 0. MontantFacture, MontantAMO and
//       MontantTheAMC are the sums; MontantAssure = MontantFacture - MontantAMO - MontantTheAMC.
//     Refusals (nothing stored): Code "10" no IdentNat (the practitioner's card was not read); "11" no
//     StSituation/NumIdentFact (billing identifier not on the card); "12" no beneficiary, or no
//     NomPatro or NumImmat; "13" no StPrestation; "14" a prestation whose date, code, amount or
//     coefficient cannot be read (the Libelle names it). An IdLecteur naming no reader: result
//     kUnknownReader, nothing in the buffer.
// EnvoyerFSE ("envoyer_FSE.xml": IdLecteur, IdNat, IdFac). Sends the practitioner's waiting claims (of
//     that billing identifier when IdFac is not empty) in batches of at most kClaimsPerBatch claims in
//     number order; each batch takes the practitioner's next batch number (as NumFSE: from the
//     practice's numbering when there is one), all are dated the service's
//     day "yyyymmdd". Reply: Code "0", then one <StLotEnvoi><NumFse/><NumLot/><DateLot/></StLotEnvoi>
//     per claim sent. Nothing waiting: Code "0316003000000" "Aucune FSE à télétransmettre.". IdNat
//     empty or not a national number: Code "20". Unknown reader: result kUnknownReader.
// ConsulterFSE ("consulter_FSE.xml": IdNat, DateDebut, DateFin, MdpHisto, dates "yyyymmdd"). Lists
//     the practitioner's sent claims whose batch date lies in the period and for which something has
//     come back, by batch then number:
//       <Fse><NumFacture/><EtatFSE/><NumLot/><DateLot/><CodeRejet/><LibelleRejet/><MontantRembourse/>
//       <MontantRemboursable/></Fse>
//     The returns follow the clock, counted in whole days from the batch date. Only claims whose
//     insurers pay the practitioner (TiersPayant "2", "3", "4") have returns; the others (the patient
//     paid, "1") are never listed and stay "EXP" on the practitioner's side. The day of sending
//     nothing has come back; day 1 "VER"; days 2 and 3 "ARL"; from day 4: "NPA" with CodeRejet "R01"
//     and its LibelleRejet for a TiersPayant "4" claim without IdentMutuelle (no complementary
//     insurer to pay), "APA" for a claim made in degraded mode (ModeSecur not "3": payment waits for
//     the paper copy), "PAY" otherwise. MontantRemboursable is what the insurers owe the practitioner,
//     in cents (TiersPayant "2": MontantAMO; "3": MontantAMO + MontantTheAMC; "4": MontantTheAMC);
//     MontantRembourse is the same once "PAY", else 0. MdpHisto is taken as given (the stand-in keeps
//     no access codes). Refusals: "20" IdNat; "21" a date that is not "yyyymmdd".
// ConsulterLots ("consulter_lots.xml": IdNat, DateDebut, DateFin, MdpHisto): the batches of the
//     period with all their claims: <Lot><NumLot/><DateLot/><NbFse/><Fse><NumFacture/><EtatFSE/></Fse>
//     ..</Lot>, each state as ConsulterFSE gives it, "EXP" while nothing came back. Refusals as
//     ConsulterFSE.
// Bureau ("bureau.xml": IdNat, IdFac). Shows the desk, a small window of the service listing the
//     practitioner's claims (number, date, patient, amount, where it stands), until the user closes
//     it: the modal window "BureauFSE" (tests script it by that name). Code "0" "Bureau du praticien
//     fermé."; "0921001632780" "Aucune FSE dans le bureau du praticien." when he has no claim (the
//     desk still shows, empty). Refusals: "20" IdNat; "22" no IdFac.
// SupprimerFSE ("supprimer_FSE.xml": IdNat, IdFac, NumFse). Deletes a claim not sent yet: Code "0".
//     Refusals, nothing deleted: "30" unknown claim (none of that number for the practitioner and, when
//     IdFac is given, that billing identifier; numbers compare as numbers); "31" the claim was sent;
//     "20" IdNat.
//
// RESULTS (the 16-bit value of WFA_Execute): 0 the request was carried out, the reply is in the
// buffer; kUnreadableRequest, kUnknownFunction, kReplyTooLarge (nothing written), kUnknownReader (no
// folder for the reader identifier, an empty one included), kServiceMissing (the folder does not
// exist), kServiceBusy (another process held the service for more than ten seconds).
//
// SCENARIO.XML: <Scenario> holding <Reponse fonction="CreerFSE" [lecteur=".."] [fse="n"] [fois="n"]>
// entries, tried in order; an entry matches the request when its function (or "*") and its reader, if
// given, match, and for SupprimerFSE its fse, if given, is the request's NumFse. Requests are matched
// before their function is looked at, so any function name can be answered this way.
//   The first matching entry holding one of these decides the whole outcome; the operation itself is
//   not carried out (nothing stored, sent or deleted):
//     <Resultat>n</Resultat>       the library fails with result n, nothing in the buffer;
//     <Code>..</Code><Libelle>..</Libelle>   the service refuses: a reply with that code and text;
//     <Texte>..</Texte>            the buffer receives that text as it stands (a malformed reply);
//     <Xml>..</Xml>                the buffer receives the element inside, as the reply;
//     <Resultat> beside <Texte> or <Xml>: that reply is in the buffer and the library returns n.
//   Otherwise every matching entry holding <Modifier> changes the stand-in's own reply, in file order
//   (each spends one use): each child of <Modifier> sets the text of the reply's first node of its
//   name (appended to <Reponse> when there is none). An entry with fse="n" changes only that claim's
//   <Fse> of ConsulterFSE (a sent claim of the period is then listed even before anything came back
//   for it) or its <StLotEnvoi> of EnvoyerFSE (its own batch number, say). The operation then goes on
//   from the changed reply: a creation stores the forced NumFSE, ModeSecur, TiersPayant,
//   ModeReglement, IdentMutuelle and amounts, a sending records the forced batches, and a forced Code
//   other than "0" carries nothing out. So forcing "PAY", "NPA", a rejection or an amount on a claim
//   is <Reponse fonction="ConsulterFSE" fse="12"><Modifier><EtatFSE>NPA</EtatFSE><CodeRejet>..
//   </CodeRejet></Modifier></Reponse>. A <Resultat> in a Modifier entry makes the library return it
//   with the changed reply in the buffer, the operation not carried out.
//   An entry with fois="n" serves n times: its count goes down in the file and it goes at 0.
#include "platform/claims/CardFormats.h"
#include "platform/claims/ClaimsLibrary.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform::claims {

// A claim as the service holds it (the desk and the card tool list them).
struct StandInClaim {
    QString numFse, idFac;
    QString dateCreation;  // "yyyymmdd"
    QString nomPatro, prenom, numImmat;
    QString tiersPayant, modeSecur;
    long long montantFacture = 0;  // cents
    QString numLot, dateLot;       // empty while waiting
    QString etat;                  // the service's state on its clock ("" while waiting)
};

class StandInClaimsService : public ClaimsLibrary {
public:
    static constexpr std::int16_t kUnreadableRequest = 1;
    static constexpr std::int16_t kUnknownFunction = 2;
    static constexpr std::int16_t kReplyTooLarge = 3;
    static constexpr std::int16_t kUnknownReader = 4;
    static constexpr std::int16_t kServiceMissing = 5;
    static constexpr std::int16_t kServiceBusy = 6;
    static constexpr int kClaimsPerBatch = 50;

    // `folder` is a Windows path text.
    explicit StandInClaimsService(const QString& folder) : folder_(folder) {}
    static QString folderFor(const QString& cheminDonnees) { return cheminDonnees + QStringLiteral("\\ServiceFSE"); }
    QString folder() const { return folder_; }

    std::int16_t execute(const char* request, char* buffer, std::int32_t size) override;

    // For the card tool and tests; false with *error (French) when refused. Reader identifiers are
    // names of folders: one that would leave the folder is refused.
    bool create(QString* error = nullptr);  // the folder and its sub-folders
    bool addReader(const QString& reader, QString* error = nullptr);
    QStringList readers() const;
    bool insertVitaleCard(const QString& reader, const platform::xml::XmlDocument& card, QString* error = nullptr);
    bool insertPractitionerCard(const QString& reader, const platform::xml::XmlDocument& card,
                                QString* error = nullptr);
    // Takes the insurance card (vitale true) or the practitioner's card out; true when there was one.
    bool removeCard(const QString& reader, bool vitale, QString* error = nullptr);
    bool hasCard(const QString& reader, bool vitale) const;
    QString journalPath() const { return folder_ + QStringLiteral("\\Journal.txt"); }
    QString scenarioPath() const { return folder_ + QStringLiteral("\\Scenario.xml"); }
    QString clockPath() const { return folder_ + QStringLiteral("\\Horloge.xml"); }

    // The service's clock (Horloge.xml, else the workstation's).
    QDateTime clock() const;
    bool setClock(const QDateTime& when, QString* error = nullptr);
    bool setClockOffset(int days, QString* error = nullptr);
    void clearClock();

    // The claims the service holds for a practitioner's national number, in number order, with their
    // state on the service's clock; empty for an unknown or invalid number.
    std::vector<StandInClaim> claims(const QString& idNat) const;

    // What the desk shows; the default opens the "BureauFSE" window modally. Tests and tools may
    // replace it (an empty function restores the window).
    using DeskHandler =
        std::function<void(const QString& idNat, const QString& idFac, const std::vector<StandInClaim>& claims)>;
    static void setDeskHandler(DeskHandler handler);

private:
    bool readerFolder(const QString& reader, QString* path, QString* error) const;
    bool insertCard(const QString& reader, const platform::xml::XmlDocument& card, const char* root, bool vitale,
                    QString* error);
    void journal(const QString& function, const QString& reader, int result, const QString& code) const;
    QString folder_;
};

}  // namespace platform::claims
