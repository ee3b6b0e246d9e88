// "Imp Recto" of the care sheet: the front page's identification block from the insured person and
// the patient.
#include "tests/claims/FeuilleFixture.h"
#include "claims/feuilles/EnteteFeuilleSoins.h"
#include "claims/feuilles/FrecT.h"

using claims::CalculeImmatriculation;
using claims::FrecT;
using claims::FssN;

using namespace feuilletest;

namespace {

// Adds one helper to the shared fixture. It updates a TabPat row and never inserts one, so the
// patient must exist beforehand.
class Entete : public Feuille {
protected:
    // Postcode and town are stored with stray blanks, so the expected "75001   Paris" also proves
    // the trimming. Values bind in placeholder order, which puts the id last.
    static void fiche(long long id, const QString& ss, const QString& adr1, const QString& adr2) {
        executeSql(QStringLiteral("Patient.mdb"),
                   QStringLiteral("update TabPat set NumeroSS = ?, DateNais = '01/02/1970', Adresse1 = ?, "
                                  "Adresse2 = ?, CodePostal = ' 75001 ', Ville = 'Paris ', PROFESSION = 'Peintre' "
                                  "where Cptid = ?"),
                   {ss, adr1, adr2, id});
    }
};

// The first 13 characters split 1-2-2-2-3-3 and the rest is the key. With no key the second part
// is empty; with no number the five separators between the six groups remain.
TEST_F(Entete, ImmatriculationGroupsAndKey) {
    EXPECT_EQ(CalculeImmatriculation(QStringLiteral("170027512345678")),
              std::make_pair(QStringLiteral("1 70 02 75 123 456"), QStringLiteral("78")));
    EXPECT_EQ(CalculeImmatriculation(QStringLiteral("1700275123456")),
              std::make_pair(QStringLiteral("1 70 02 75 123 456"), QString()));
    EXPECT_EQ(CalculeImmatriculation(QString()), std::make_pair(QStringLiteral("     "), QString()));
}

// No row in LiensAssSocial links the patient to another person, so he counts as his own insured
// and the patient boxes stay blank.
TEST_F(Entete, ThePatientInsuredHimselfFillsTheInsuredBoxesOnly) {
    fiche(patient, QStringLiteral("170027512345678"), QStringLiteral(" 3 rue Haute "), QString());
    FssN& f = feuille();
    // Registered before the click because the form is modal: the checks run while the click is
    // still in progress, and the callback has to close the form itself.
    services.expectModal(QStringLiteral("FrecT"), [](Form& w) {
        auto& r = static_cast<FrecT&>(w);
        EXPECT_EQ(r.caption(), "Feuille de soins");
        EXPECT_EQ(r.FSNImmat->text(), "1 70 02 75 123 456");
        EXPECT_EQ(r.FSNcle->text(), "78");
        EXPECT_EQ(r.FSNnomprenom1->text(), "DURAND Paul");
        EXPECT_EQ(r.FSNAdr1->text(), "3 rue Haute");
        EXPECT_EQ(r.FSNCpVille->text(), "75001   Paris");
        EXPECT_EQ(r.FssNDatenaisAss->text(), "01/02/1970");
        EXPECT_EQ(r.FSNnom2->text(), "");
        EXPECT_EQ(r.FSNAdr3->text(), "");
        EXPECT_TRUE(r.XVirement->visible());
        capture(r, QStringLiteral("FrecT"));
        r.cmdAnnuler->click();
    });
    ASSERT_TRUE(f.cmdImpRecto->enabled());
    f.cmdImpRecto->click();
    EXPECT_FALSE(forms().isLoaded<FrecT>());
}

TEST_F(Entete, AnotherInsuredPersonAndTheMonacoBoxes) {
    const long long ass = ajoutePatient(QStringLiteral("Durand"), QStringLiteral("Marie"));
    fiche(ass, QStringLiteral("270027512345678"), QStringLiteral("3 rue Haute"), QString());
    // No number of his own, so the key 78 read below can come only from the insured's row.
    fiche(patient, QString(), QStringLiteral("3 rue Haute "), QString());
    executeSql(QStringLiteral("LienAssurSocial.mdb"),
               QStringLiteral("insert into LiensAssSocial (NumPatient, NumAssurSocial) values (?, ?)"), {patient, ass});
    // Same address once trimmed: the patient's address stays empty.
    claims::EnteteFeuilleSoins e = claims::LitEnteteFeuilleSoins(patient, false);
    EXPECT_EQ(e.FSNnomprenom1, "Durand Marie");
    EXPECT_EQ(e.FSNnom2, "DURAND");
    EXPECT_EQ(e.FSNPrenom2, "Paul");
    EXPECT_EQ(e.FSNAdr3, "");
    // A different address fills both patient lines; Monaco splits the town and the name.
    fiche(patient, QString(), QStringLiteral("9 quai Bas"), QStringLiteral("Bât. B"));
    // The Monaco flag splits the insured's boxes, while the patient's second line still holds
    // postcode and town together.
    e = claims::LitEnteteFeuilleSoins(patient, true);
    EXPECT_EQ(e.FSNAdr3, "9 quai Bas Bât. B");
    EXPECT_EQ(e.FSNAdr4, "75001   Paris");
    EXPECT_EQ(e.FSNCpVille, "");
    EXPECT_EQ(e.CodeP, "75001");
    EXPECT_EQ(e.Ville, "Paris");
    EXPECT_EQ(e.FSNnomprenom1, "Durand");
    EXPECT_EQ(e.FSNnomprenom2, "Marie");
    EXPECT_EQ(e.FSNcle, "78");
    // The treatment request hides the payment elements.
    FrecT& r = form<FrecT>();
    // The caption is the one thing changed on the form before the fill. Under "Feuille de soins",
    // in the test above, XVirement stayed visible.
    r.setCaption(QStringLiteral("Feuille de traitements Bucco-Dentaires"));
    claims::RemplitEnteteFeuilleSoins();
    EXPECT_FALSE(r.XVirement->visible());
    EXPECT_FALSE(r.Etiquette11->visible());
    EXPECT_EQ(r.Label5->height(), 4875);
    r.unload();
}

}  // namespace
