/*
 * Checks how an act's kind and colour are looked up by view and practitioner, and when a
 * material's colour replaces the rule's own. The fixture writes rows straight into the parameter
 * database; the common:: lookup functions must then find them there, since no object is passed
 * between the two. A view reads its own rule table and its own material table, so a test has to
 * fill the tables of the view it queries, before the lookup that expects them. The last test
 * checks fixed lists and needs no rows.
 */
#include "common/donnees/Bases.h"
#include "common/passerelles/ReglesPlanBouche.h"
#include "platform/db/Database.h"
#include "tests/support/PracticeTest.h"

#include <gtest/gtest.h>

using common::CodeMatiereDuLibelle;
using common::TypeActeEnCouleur;
using common::TypesActesPlanBouche;
using common::VuePlanBouche;

using platform::Variant;
using platform::db::Database;

namespace {

class ReglesPlanBouche : public testsupport::PracticeTest {
protected:
    // The table name is joined into the SQL because a placeholder can stand for a value but not
    // for an identifier. The four values go in bound, so a code such as L'ACTE needs no escaping.
    void regle(const QString& table, const QString& code, const QString& prat, const QString& type, long couleur) {
        Database db(common::Bases::ParamPlanBouche());
        db.execute(QStringLiteral("insert into ") + table +
                       QStringLiteral(" (code, NumPrat, TypeActe, couleur) values (?, ?, ?, ?)"),
                   {Variant(code), Variant(prat), Variant(type), Variant(couleur)});
    }
    // Both the short code (Ac) and the full label (Acier) are stored, because one lookup below
    // searches by code and the other by label.
    void matiere(const QString& table, const QString& code, const QString& libelle, const QString& prat, long couleur) {
        Database db(common::Bases::ParamPlanBouche());
        db.execute(QStringLiteral("insert into ") + table +
                       QStringLiteral(" (Matières, MatièresEntières, NumPrat, couleur) values (?, ?, ?, ?)"),
                   {Variant(code), Variant(libelle), Variant(prat), Variant(couleur)});
    }
};

TEST_F(ReglesPlanBouche, RuleOfACodeIsThePractitionersOwnInTheViewsTable) {
    regle("Actes", "HBLD036", "01", "Couronnes", 100);
    regle("Actes", "HBLD036", "02", "Inlays", 200);
    // Same code and practitioner as the first row, but in another table: the view alone turns
    // Couronnes and 100 into Richmonds and 300.
    regle("ActeTraitement", "HBLD036", "01", "Richmonds", 300);
    regle("Actes", "L'ACTE", "01", "Radios", 400);
    // A type without a value means that no rule is expected; couleur is then not compared.
    struct Cas {
        VuePlanBouche vue;
        QString code, prat;
        std::optional<QString> type;
        long long couleur;
    };
    const Cas cas[] = {
        {VuePlanBouche::Actes, "HBLD036", "01", "Couronnes", 100},
        {VuePlanBouche::Actes, "HBLD036", "1", "Couronnes", 100},   // "01" and "1" are one practitioner
        {VuePlanBouche::Actes, "hbld036 ", "1", "Couronnes", 100},  // case and trailing blanks aside
        {VuePlanBouche::Actes, "HBLD036", "02", "Inlays", 200},     // each practitioner his own rule
        {VuePlanBouche::Traitement, "HBLD036", "01", "Richmonds", 300},
        {VuePlanBouche::Initialisation, "HBLD036", "01", std::nullopt, 0},  // no rule in that view
        {VuePlanBouche::Actes, "HBLD036", "03", std::nullopt, 0},
        {VuePlanBouche::Actes, "HBLD036", "", std::nullopt, 0},    // no practitioner
        {VuePlanBouche::Actes, "HBLD036", "x1", std::nullopt, 0},  // a practitioner that is no number
        {VuePlanBouche::Actes, "L'ACTE", "01", "Radios", 400},     // apostrophes go in bound
        {VuePlanBouche::Actes, "HBLD03", "01", std::nullopt, 0},   // no prefix match
    };
    for (const Cas& c : cas) {
        const auto r = common::LitReglePlanBouche(c.vue, c.code, c.prat);
        SCOPED_TRACE((c.code + "/" + c.prat).toStdString());
        // This has to stop the test on a mismatch: if a rule came back where none is expected,
        // c.type would be empty and reading *c.type below would be undefined behaviour.
        ASSERT_EQ(r.has_value(), c.type.has_value());
        if (!r) continue;
        EXPECT_EQ(r->TypeActe, *c.type);
        EXPECT_EQ(r->couleur, c.couleur);
    }
}

TEST_F(ReglesPlanBouche, MaterialColourWinsForTheKindsThatCarryAColour) {
    regle("Actes", "C1", "01", "Couronnes", 111);
    // The kind decides whether a material may colour the act: C1 and E1 are both asked for with Or
    // by practitioner 01, but C1 turns to 0x00FFFF while E1 keeps its 222.
    regle("Actes", "E1", "01", "Extractions", 222);
    regle("Actes", "C1", "02", "Couronnes", 333);
    regle("ActeInitialisation", "C1", "01", "Couronnes", 444);
    // Or has a single row, for practitioner 01 in Matières. Practitioner 02 and the Initialisation
    // view do not reach it, so they fall back on the colours of their rules, 333 and 444.
    matiere("Matières", "Or", "Or", "01", 0x00FFFF);
    matiere("MatièresTraitement", "Ac", "Acier", "01", 0x808080);
    struct Cas {
        VuePlanBouche vue;
        QString code, prat, matiere;
        long long couleur;
        bool deMatiere;
    };
    const Cas cas[] = {
        {VuePlanBouche::Actes, "C1", "01", "Or", 0x00FFFF, true},       // the material's colour
        {VuePlanBouche::Actes, "C1", "01", "Ac", 111, false},           // no colour for that material
        {VuePlanBouche::Actes, "C1", "01", "", 111, false},             // no material
        {VuePlanBouche::Actes, "E1", "01", "Or", 222, false},           // an extraction takes no colour
        {VuePlanBouche::Actes, "C1", "02", "Or", 333, false},           // another practitioner's material
        {VuePlanBouche::Initialisation, "C1", "01", "Or", 444, false},  // the view's own material table
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE((c.code + "/" + c.prat + "/" + c.matiere).toStdString());
        const auto d = common::LitDessinPlanBouche(c.vue, c.code, c.prat, c.matiere);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->couleur, c.couleur);
        // Tells which source supplied the colour, which the number alone could not show if a rule
        // and a material shared one.
        EXPECT_EQ(d->couleurDeMatiere, c.deMatiere);
    }
    // Ac does have a colour for this view and practitioner, so a material cannot stand in for a
    // missing rule.
    EXPECT_FALSE(common::LitDessinPlanBouche(VuePlanBouche::Traitement, "C1", "01", "Ac"));  // no rule, no drawing

    // The row holds Acier and 01; acier and 1 still reach it, and the code stored beside the label
    // comes back.
    const auto parLibelle = common::LitMatiereParLibellePlanBouche(VuePlanBouche::Traitement, "acier", "1");
    ASSERT_TRUE(parLibelle);
    EXPECT_EQ(parLibelle->Matieres, "Ac");
    EXPECT_EQ(parLibelle->couleur, 0x808080);
    EXPECT_FALSE(common::LitMatiereParLibellePlanBouche(VuePlanBouche::Actes, "Acier", "1"));
}

// The suite needs a name of its own: GoogleTest refuses TEST and TEST_F under one suite name, and
// ReglesPlanBouche is a fixture.
TEST(ReglesPlanBoucheListes, KindsAndMaterialsInTheListsOrder) {
    EXPECT_EQ(TypesActesPlanBouche().size(), 19);
    EXPECT_EQ(TypesActesPlanBouche().first(), "Couronnes");
    EXPECT_EQ(TypesActesPlanBouche().last(), "Incluses");
    EXPECT_TRUE(TypeActeEnCouleur("Bridges"));
    EXPECT_TRUE(TypeActeEnCouleur("Cavité 3 Faces"));
    // The lower-case couronnes is refused: kinds are compared with their case, unlike the act
    // codes and material labels above.
    for (const char* t : {"Extractions", "Incluses", "Implants", "Agénésies", "Partiels", "couronnes"})
        EXPECT_FALSE(TypeActeEnCouleur(QString::fromUtf8(t))) << t;
    EXPECT_EQ(CodeMatiereDuLibelle("Acier"), QString("Ac"));
    EXPECT_EQ(CodeMatiereDuLibelle("Résine"), QString("Re"));
    EXPECT_EQ(CodeMatiereDuLibelle(""), QString(""));
    // An unknown label gives an empty optional, so a caller must test the result before using it
    // as a code.
    EXPECT_FALSE(CodeMatiereDuLibelle("Platine"));
    // Fails when a label is added to one list without a code in the other.
    EXPECT_EQ(common::LibellesMatieresPlanBouche().size(), common::CodesMatieresPlanBouche().size());
}

}  // namespace
