#pragma once
// The documents of the claims service that this system reads and ships, in one place:
//   - the request templates of the exchange folder ("lire_cv.xml", "lire_cps.xml", "creer_FSE.xml",
//     "envoyer_FSE.xml", "consulter_FSE.xml", "bureau.xml", "supprimer_FSE.xml", "consulter_lots.xml"):
//     a <Requete> whose <Fonction> names the operation, with the nodes the operations set (the stand-in's
//     header, StandInClaimsService.h, lists each request and its reply);
//   - the card model "modele_CV.xml" of the program folder's Xml folder: a <CarteVitale> with one empty
//     beneficiary, which claim creation fills from the patient's record when there is no card image;
//   - the insurance card (<CarteVitale>: TypeCarte, TypeImmat, NumImmat, CodeRegime, CaisseGest,
//     CentreGest, CodeGest, then one StBenefZone per beneficiary: NomPatro, Prenom, DateNaissance
//     "yyyymmdd0000", Rang, Qualite, IdentMutuelle, StCouverture (CodeALD, CodeSituation) and, when the
//     beneficiary has complementary rights, StDroitAMC (DateFin "yyyymmdd"));
//   - the practitioner's card (<CartePS>: TypeCarte, TypeIdentNat, IdentNat, CodeCivil, Nom, Prenom,
//     then one StSituation per billing situation, each with its NumIdentFact);
//   - a reading's reply: <Reponse> holding Code ("0" = done), Libelle and the card read; this reply is
//     the card image the exchange folder keeps ("CV.xml", <patient>.xml, PS<code>.xml);
//   - the degraded-mode skeleton "CarteVitaleDegradee.xml": a reply holding a card with one empty
//     beneficiary, which the degraded-mode form fills.
#include "platform/xml/XmlDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace platform::claims {

struct CardBeneficiary {
    QString nomPatro, prenom;
    QString dateNaissance;  // "yyyymmdd"
    QString rang = QStringLiteral("1");
    QString qualite = QStringLiteral("0");
    QString identMutuelle;
    QString dateFinAmc;  // "yyyymmdd"; empty: no complementary rights on the card
    QString codeAld = QStringLiteral("0");
    QString codeSituation = QStringLiteral("0100");
};

struct VitaleCard {
    QString typeCarte = QStringLiteral("0");
    QString typeImmat = QStringLiteral("A");
    QString numImmat;
    QString codeRegime = QStringLiteral("01");
    QString caisseGest, centreGest;
    QString codeGest = QStringLiteral("10");
    std::vector<CardBeneficiary> beneficiaries;
};

struct PractitionerSituation {
    QString numIdentFact;
    QString specialite = QStringLiteral("19");  // chirurgien-dentiste
    QString raisonSociale;
};

struct PractitionerCard {
    QString typeCarte = QStringLiteral("0");
    QString typeIdentNat = QStringLiteral("8");
    QString identNat;
    QString codeCivil = QStringLiteral("DR");
    QString nom, prenom;
    std::vector<PractitionerSituation> situations;
};

// A beneficiary as the patient record lists it from a card image.
struct BeneficiaryRow {
    QString nomPatro, prenom, numImmat;
    QString dateNaissance;  // "yyyymmdd" (the first 8 characters of the card's)
    QString caisseGest, identMutuelle;
    QString dateFinAmc;  // "yyyymmdd", empty without complementary rights
};

// The shipped request template of that file name (one of requestTemplateNames()); empty when none.
QByteArray requestTemplate(const QString& fileName);
QStringList requestTemplateNames();
// The card model "modele_CV.xml".
QByteArray cardModel();
// The degraded-mode skeleton "CarteVitaleDegradee.xml".
QByteArray degradedCardSkeleton();

// The card documents (root <CarteVitale> or <CartePS>), as a card in a reader holds them.
platform::xml::XmlDocument vitaleCardDocument(const VitaleCard& card);
platform::xml::XmlDocument practitionerCardDocument(const PractitionerCard& card);

// The beneficiaries of a card image (a reading's reply or a card), in card order: the number and the
// fund are the first NumImmat and CaisseGest of the whole document, the rest each zone's own.
std::vector<BeneficiaryRow> cardBeneficiaries(const platform::xml::XmlDocument& image);

}  // namespace platform::claims
