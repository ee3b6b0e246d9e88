// The creation request built from a claim's data alone (no database, no service): the prestations of
// the acts claimed or not, the excess, the dates, direct payment for a CMU insurer, the beneficiary
// from the card or from the record, and what stops the building.
#include "claims/creation/CreationFSE.h"

#include <gtest/gtest.h>

using claims::ActeFSE;
using claims::DonneesFSE;
using claims::ErreurCreationFSE;
using claims::RequeteFSE;

using platform::Variant;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace requetefse {

// The nodes arrive empty and the building fills them; TiersPayant is the exception, preset to 1,
// so the 1 expected by most cases is the template's own value left alone. StFse starts without a
// StPrestation, so the prestations read back later were added by the building.
const char* kModele =
    "<Requete><Fonction>CreerFSE</Fonction><IdLecteur/><StPS><TypeCarte/><TypeIdentNat/><IdentNat/><CodeCivil/>"
    "<Nom/><Prenom/></StPS><StVitale/><StMutuelle><IdentMutuelle/></StMutuelle><TiersPayant>1</TiersPayant>"
    "<CodeAccordEP/><DatePresc/><DateDemandeEP/><StFse/></Requete>";
// The situation billed under F01 stands second, behind F02. A building that simply took the first
// situation would put F02 in the request and fail the check on StPS/StSituation/NumIdentFact.
const char* kCartePS =
    "<Reponse><TypeCarte>0</TypeCarte><TypeIdentNat>8</TypeIdentNat><IdentNat>10001234567</IdentNat>"
    "<CodeCivil>DR</CodeCivil><Nom>MARTIN</Nom><Prenom>Jean</Prenom>"
    "<StSituation><NumIdentFact>F02</NumIdentFact></StSituation>"
    "<StSituation><NumIdentFact>F01</NumIdentFact><CodeSpecialite>19</CodeSpecialite></StSituation></Reponse>";
// Stands in for the card when none was read: the number, name, first name and birth date of the
// patient record go into these nodes.
const char* kModeleCV =
    "<Reponse><CarteVitale><NumImmat/><StBenefZone><NomPatro/><Prenom/><DateNaissance/><IdentMutuelle/>"
    "</StBenefZone></CarteVitale></Reponse>";

// EXPECT_TRUE does not stop the test: a text that fails to parse is recorded as a failure and the
// document is returned all the same, so later failures in that test may only follow from this one.
XmlDocument xml(const QString& texte) {
    XmlDocument d;
    EXPECT_TRUE(d.loadXml(texte));
    return d;
}

// Patient DURAND Paul, practitioner 01 (reader L1, billing identifier F01), tariffs of SC, SPR and C.
DonneesFSE donnees(bool carteLue, const QString& mutuelleCarte = QString()) {
    DonneesFSE d;
    d.patient = 7;
    d.codePrat = QStringLiteral("01");
    d.nom = QStringLiteral("DURAND");
    d.prenom = QStringLiteral("Paul");
    d.dateNais = QStringLiteral("15/06/1980");
    d.numeroSS = QStringLiteral("180067512345678");
    d.lecteur = QStringLiteral("L1");
    d.numFact = QStringLiteral("F01");
    d.cartePS = xml(QString::fromUtf8(kCartePS));
    d.modeleRequete = xml(QString::fromUtf8(kModele));
    d.modeleCV = xml(QString::fromUtf8(kModeleCV));
    // With false, carteVitale and beneficiaire keep their default values, and the mutuelleCarte
    // argument is ignored because it is written only into the card.
    d.carteLue = carteLue;
    if (carteLue) {
        // The first name on the card, "Paul (carte)", differs from the record's "Paul" on purpose
        // of comparison: the Prenom found in the request tells which of the two sources was used.
        d.carteVitale = xml(QStringLiteral("<Reponse><TypeCarte>1</TypeCarte><TypeImmat>A</TypeImmat>"
                                           "<NumImmat>180067512345678</NumImmat><CodeRegime>01</CodeRegime>"
                                           "<CaisseGest>011</CaisseGest><CentreGest>0101</CentreGest>"
                                           "<CodeGest>10</CodeGest><StBenefZone><NomPatro>DURAND</NomPatro>"
                                           "<Prenom>Paul (carte)</Prenom><DateNaissance>198006150000</DateNaissance>"
                                           "<IdentMutuelle>%1</IdentMutuelle></StBenefZone></Reponse>")
                                .arg(mutuelleCarte));
        // The beneficiary is looked up in the card just loaded, so this has to follow the
        // assignment of carteVitale.
        d.beneficiaire = d.carteVitale.selectSingleNode(QStringLiteral("//StBenefZone"));
    }
    // The amounts of the acts follow from these: 12 x 2.41 = 28.92, 0.5 x 2.41 = 1.205 rounded to
    // 1.21, 30 x 10.75 = 322.50. C has a row with a zero price and QQ has no value; the two are
    // refused with different messages in the second test.
    d.tarifs = {{QStringLiteral("SC"), Variant(2.41)},
                {QStringLiteral("SPR"), Variant(10.75)},
                {QStringLiteral("C"), Variant(0.0)},
                {QStringLiteral("QQ"), std::nullopt}};
    return d;
}

// Coefficient and amount are passed as text with a decimal comma, such as "0,5" and "28,92", so
// the building has to read that form. Dates are year, month, day without separators, and the tooth
// is 16 throughout.
ActeFSE acte(long long n, const char* date, const char* lettre, const char* coef, const char* montant,
             const char* soin) {
    ActeFSE a;
    a.numActe = n;
    a.dateActe = QString::fromUtf8(date);
    a.codeSecu = QString::fromUtf8(lettre);
    a.coefficient = Variant(QString::fromUtf8(coef));
    a.montantEuros = Variant(QString::fromUtf8(montant));
    a.codeSoin = QString::fromUtf8(soin);
    a.numerosDent = QStringLiteral("16");
    return a;
}

TEST(RequeteFSE, TheRequestCarriesTheDataOfTheClaim) {
    const struct {
        const char* cas;
        std::vector<ActeFSE> actes;
        bool carteLue;
        const char* mutuelleCarte;
        // Amounts are in cents, so 28,92 reads SC:2892. An act above its tariff gives two entries:
        // 400,00 for SPR 30 splits into 30 x 10.75 = 322.50, then 400.00 - 322.50 = 77.50, hence
        // SPR:32250;FDA:7750.
        const char* prestations;  // Code:Montant of each StPrestation
        // datePresc is the date of the first act that has a key letter: in the first case the act
        // of 5 January has none, so 10 January is expected. dateDemandeEP repeats that date in the
        // cases with an SPR act and stays empty in those with SC alone.
        const char *datePresc, *dateDemandeEP, *tiersPayant, *prenom;
    } cas[] = {
        {"an act claimed, one without key letter left out",
         {acte(1, "20240105", "", "", "800,00", "IMPL"), acte(2, "20240110", "SC", "12", "28,92", "SC12")},
         true,
         "",
         "SC:2892",
         "20240110",
         "",
         "1",
         "Paul (carte)"},
        {"a coefficient of a half, beside a whole one",
         {acte(1, "20240105", "SC", "0,5", "1,21", "SC"), acte(2, "20240110", "SC", "12", "28,92", "SC12")},
         true,
         "",
         "SC:121;SC:2892",
         "20240105",
         "",
         "1",
         "Paul (carte)"},
        {"an excess above the tariff: the tariff, then the excess",
         {acte(1, "20240110", "SPR", "30", "400,00", "FDA12")},
         true,
         "",
         "SPR:32250;FDA:7750",
         "20240110",
         "20240110",
         "1",
         "Paul (carte)"},
        {"the prior-agreement date is the prescription's, from the first claimed act",
         {acte(1, "20240105", "SC", "12", "28,92", "SC12"), acte(2, "20240110", "SPR", "30", "322,50", "SPR30")},
         true,
         "",
         "SC:2892;SPR:32250",
         "20240105",
         "20240105",
         "1",
         "Paul (carte)"},
        {"a CMU insurer on the card forces direct payment",
         {acte(1, "20240110", "SC", "12", "28,92", "SC12")},
         true,
         "99999997",
         "SC:2892",
         "20240110",
         "",
         "3",
         "Paul (carte)"},
        {"without the card the record is the beneficiary and nothing is forced",
         {acte(1, "20240110", "SC", "12", "28,92", "SC12")},
         false,
         "",
         "SC:2892",
         "20240110",
         "",
         "1",
         "Paul"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        DonneesFSE d = donnees(c.carteLue, QString::fromUtf8(c.mutuelleCarte));
        // The insurer of the record is set apart from the one on the card. In the CMU case the
        // card carries 99999997, yet StMutuelle must still hold 12345678: the card's insurer
        // changes TiersPayant to 3 and not the insurer sent.
        d.idMutuelle = QStringLiteral("12345678");
        d.actes = c.actes;
        const RequeteFSE r = claims::ConstruitRequeteFSE(d);
        const XmlDocument& q = r.requete;
        QStringList prestations;
        // Joining the entries into one string checks their number, order, codes and amounts
        // together, so a surplus prestation or an excess placed before its tariff fails as well.
        for (const XmlNode& p : q.selectNodes(QStringLiteral("//StFse/StPrestation")))
            prestations << p.child(QStringLiteral("Code")).text() + QLatin1Char(':') +
                               p.child(QStringLiteral("Montant")).text();
        EXPECT_EQ(prestations.join(';'), QString::fromUtf8(c.prestations));
        EXPECT_EQ(q.textOf(QStringLiteral("//DatePresc")), QString::fromUtf8(c.datePresc));
        EXPECT_EQ(q.textOf(QStringLiteral("//DateDemandeEP")), QString::fromUtf8(c.dateDemandeEP));
        EXPECT_EQ(q.textOf(QStringLiteral("//TiersPayant")), QString::fromUtf8(c.tiersPayant));
        EXPECT_EQ(q.textOf(QStringLiteral("//StVitale/StBenefZone/Prenom")), QString::fromUtf8(c.prenom));
        // The acts claimed are those validated with the claim; an act without key letter is not.
        std::vector<long long> avecLettre;
        for (const ActeFSE& a : c.actes)
            if (!a.codeSecu.isEmpty()) avecLettre.push_back(a.numActe);
        // Numbers and order must both match. The act with an excess yields two prestations but its
        // number is expected once.
        EXPECT_EQ(r.prestations.actes, avecLettre);
        // The reader, the insurer of the record, the practitioner and his situation under F01.
        EXPECT_EQ(q.textOf(QStringLiteral("//IdLecteur")), "L1");
        EXPECT_EQ(q.textOf(QStringLiteral("//StMutuelle/IdentMutuelle")), "12345678");
        EXPECT_EQ(q.textOf(QStringLiteral("//StPS/Nom")), "MARTIN");
        EXPECT_EQ(q.textOf(QStringLiteral("//StPS/StSituation/NumIdentFact")), "F01");
        EXPECT_EQ(q.textOf(QStringLiteral("//CodeAccordEP")), "4");
        // Without the card the identity is converted from the record: the number is taken as it
        // stands, and 15/06/1980 becomes 198006150000, the form the card uses, with four zeros
        // after the day.
        if (!c.carteLue) {
            EXPECT_EQ(q.textOf(QStringLiteral("//StVitale/NumImmat")), "180067512345678");
            EXPECT_EQ(q.textOf(QStringLiteral("//StVitale/StBenefZone/DateNaissance")), "198006150000");
        } else {
            // kModeleCV has no CaisseGest node, so finding 011 here shows that the card itself
            // supplied the data.
            EXPECT_EQ(q.textOf(QStringLiteral("//StVitale/CaisseGest")), "011");
        }
        // The data is left as it was read: the template and the card model keep their empty nodes.
        EXPECT_TRUE(d.modeleRequete.selectNodes(QStringLiteral("//StPrestation")).isEmpty());
        EXPECT_EQ(d.modeleRequete.textOf(QStringLiteral("//IdLecteur")), "");
        EXPECT_EQ(d.modeleCV.textOf(QStringLiteral("//NomPatro")), "");
    }
}

TEST(RequeteFSE, WhatCannotBeBuiltSaysWhy) {
    const struct {
        const char* cas;
        // Applied to data that would otherwise build, so the refusal comes from this one
        // alteration. It runs after the insurer and the default act are set and may replace
        // either.
        std::function<void(DonneesFSE&)> change;
        // A fragment of the expected message, looked for with contains, so the wording around it
        // can change without touching the test.
        const char* message;
    } cas[] = {
        {"the billing identifier not on the card", [](DonneesFSE& d) { d.numFact = QStringLiteral("F77"); },
         "l'identifiant de facturation « F77 » n'est pas sur la carte du praticien"},
        {"the card read without a beneficiary", [](DonneesFSE& d) { d.beneficiaire = XmlNode(); },
         "Bénéficiaire introuvable"},
        {"a node missing from the template",
         [](DonneesFSE& d) { d.modeleRequete = xml(QStringLiteral("<Requete><IdLecteur/></Requete>")); },
         "ne contient pas le nœud IdentMutuelle"},
        {"a claimed act whose key letter has no tariff row",
         [](DonneesFSE& d) { d.actes = {acte(1, "20240110", "MTD", "1", "30,00", "MTD")}; },
         "10/01/2024, « MTD » : la lettre clé « MTD » n'est pas dans la table des lettres clés"},
        {"acts that cannot be claimed, each named, beside one that can",
         [](DonneesFSE& d) {
             // Two refused acts surround no valid one but precede it: C has a zero price, QQ no
             // value in the table, and the SC act is correct. The whole claim is refused, and the
             // message gives one line per refused act, in the order of the acts.
             d.actes = {acte(1, "20240105", "C", "1", "0", "C1"), acte(2, "20240106", "QQ", "2", "10", "QQ"),
                        acte(3, "20240110", "SC", "12", "28,92", "SC12")};
         },
         "ces actes ne peuvent pas y figurer, et aucun acte n'a été validé.\n05/01/2024, « C1 » : montant nul, car "
         "la lettre clé « C » n'a pas de tarif. Saisissez son prix en euros dans le menu Fichiers --> Lettres "
         "clés.\n06/01/2024, « QQ » : la lettre clé « QQ » n'est pas dans la table des lettres clés"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        DonneesFSE d = donnees(true);
        d.idMutuelle = QStringLiteral("12345678");
        d.actes = {acte(1, "20240110", "SC", "12", "28,92", "SC12")};
        c.change(d);
        try {
            claims::ConstruitRequeteFSE(d);
            // Reached only when the building returned normally, which would mean that unusable
            // data produced a request.
            ADD_FAILURE() << "built";
        } catch (const ErreurCreationFSE& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

}  // namespace requetefse
