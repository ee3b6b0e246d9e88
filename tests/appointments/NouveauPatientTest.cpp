/*
 * Covers the creation of a patient, from the rules on what is typed to the rows that are stored.
 * The rules on namesakes and first names are called as plain functions, and the dialog is then
 * driven through a refusal, a correction and the question about a namesake. A new patient is one
 * row in TabPat and one in LesPatients, held in two databases, and the last test requires both or
 * neither. The forms live in the fixture's registry, which is installed for the length of each
 * test.
 */
#include "appointments/NouveauPatient.h"
#include "appointments/dialogues/FrmNouveauPatient.h"
#include "tests/appointments/DialoguesFixture.h"
#include "tests/support/Scenario.h"

namespace carnet = appointments::carnet;
using appointments::FrmNouveauPatient;

namespace Bases = common::Bases;

using carnettest::Carnet;
using platform::db::Database;
using namespace platform::ui;

namespace {

class NouveauPatient : public Carnet {
protected:
    void SetUp() override {
        Carnet::SetUp();
        // The registry is installed globally, so the dialog finds the same forms as the test and
        // isLoaded can tell whether it has closed.
        platform::ui::setForms(&registre);
    }
    void TearDown() override {
        // The forms are ended while the registry is still installed and the base fixture still
        // stands; only then is the global pointer cleared, before the registry itself is
        // destroyed.
        registre.endProgram(0);
        platform::ui::setForms(nullptr);
        Carnet::TearDown();
    }
    // Opens and closes its own connection for each count, so the tests hold none on that database
    // between two steps.
    static long long compte(const QString& base, const QString& sql) {
        Database db(base);
        const long long n = db.scalar(sql).toLong();
        db.close();
        return n;
    }
    // Writes to TabPat alone, with no row in LesPatients, which matters for the counts later on.
    // The values are bound, so a name with an apostrophe needs no doubling.
    static void patient(const char* nom, const char* prenom, const platform::Variant& dateNais,
                        const platform::Variant& numero) {
        Database db(Bases::Patient());
        db.execute(
            QStringLiteral("insert into TabPat (Nom, Prenom, DateNais, NumeroSS, Titre) values (?, ?, ?, ?, 'M.')"),
            {QString::fromUtf8(nom), QString::fromUtf8(prenom), dateNais, numero});
        db.close();
    }
    FormRegistry registre;
};

}  // namespace

TEST(NouveauPatientRegles, NamesakeLevels) {
    using carnet::Homonyme;
    const QString d = QStringLiteral("01/02/1990"), n = QStringLiteral("190027512345678");
    // An empty text means that there is no namesake, so there is nothing to ask.
    EXPECT_EQ(carnet::NiveauHomonymie({}, d, n), QString());
    // The birth date matches and the number does not, so the text stops at the date. It starts
    // with "nom" because it is placed after "portant le" in the question.
    EXPECT_EQ(carnet::NiveauHomonymie({Homonyme{d, QStringLiteral("2")}}, d, n),
              QStringLiteral("nom,le même prénom et la même date de naissance"));
    // The last row read decides, unless one reached level 3.
    EXPECT_EQ(carnet::NiveauHomonymie({Homonyme{d, std::nullopt}, Homonyme{std::nullopt, std::nullopt}}, d, n),
              QStringLiteral("nom et le même prénom"));
    // The first row matches on both date and number, and the empty row after it does not lower the
    // result.
    EXPECT_EQ(carnet::NiveauHomonymie({Homonyme{d, n}, Homonyme{}}, d, n),
              QStringLiteral("nom,le même prénom,la même date de naissance et le même numero de sécu"));
    // Created without birth date or number, and a new entry without them either.
    EXPECT_EQ(carnet::NiveauHomonymie({Homonyme{QStringLiteral("__/__/____"), QString()}}, QStringLiteral("__/__/____"),
                                      QString()),
              QStringLiteral("nom,le même prénom,la même date de naissance et le même numero de sécu"));
    // The leading space goes and only the very first letter is raised; the part after the hyphen
    // stays as typed.
    EXPECT_EQ(carnet::PrenomSaisi(QStringLiteral(" marie-claire")), QStringLiteral("Marie-claire"));
    EXPECT_EQ(carnet::PrenomSaisi(QString()), QString());
}

TEST_F(NouveauPatient, EntryRulesRefusalNamesakeQuestionAndTheTwoRowsInOneUnit) {
    Database db(Bases::Patient());
    // With the table emptied, the selects without a condition further down can only read the
    // patient created here.
    testsupport::enScenario([&] { db.execute(QStringLiteral("delete from TabPat")); });
    db.close();
    auto& d = form<FrmNouveauPatient>();
    // A name made of spaces counts as missing, and the dialog stays open after the message.
    d.txtNomPatient->setText(QStringLiteral("  "));
    d.txtPrenomPatient->setText(QStringLiteral("Jean"));
    services.expectMsgBox(QStringLiteral("Vous devez saisir le Nom, le Prénom !"));
    d.cmdValiderActe->setValue(true);
    EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Action Impossible"));
    EXPECT_TRUE(registre.isLoaded<FrmNouveauPatient>());
    d.txtNomPatient->setText(QStringLiteral("durand "));
    // The handler is called directly, without moving the focus. It trims the name and puts it in
    // capitals, while the first name only gets its first letter raised.
    d.txtNomPatient_LostFocus();
    d.txtPrenomPatient->setText(QStringLiteral("marie"));
    d.txtPrenomPatient_LostFocus();
    EXPECT_EQ(d.txtNomPatient->text(), QStringLiteral("DURAND"));
    EXPECT_EQ(d.txtPrenomPatient->text(), QStringLiteral("Marie"));
    d.txtNumSecu->setText(QStringLiteral("184057800608401"));
    services.expectMsgBox(QStringLiteral("Le numéro de Sécurité Sociale n'est pas valide !"));
    d.txtNumSecu_LostFocus();
    EXPECT_EQ(d.txtNumSecu->text(), QStringLiteral("184057800608401"));  // kept, never blocking
    // Cleared so that the patient is saved without a number, which the check on LesPatients relies
    // on.
    d.txtNumSecu->setText(QString());
    d.Titre->setText(QStringLiteral(" Mme "));
    carnettest::DialoguesCarnet::capture(d, QStringLiteral("FrmNouveauPatient"));
    // The first patient of an empty table.
    d.cmdValiderActe->setValue(true);
    EXPECT_FALSE(registre.isLoaded<FrmNouveauPatient>());
    Database p(Bases::Patient());
    const long long cptid = p.scalar(QStringLiteral("select Cptid from TabPat where Nom = 'DURAND'")).toLong();
    EXPECT_GT(cptid, 0);
    // A birth date left untouched is stored as the empty mask, not as null.
    EXPECT_EQ(p.scalar(QStringLiteral("select DateNais from TabPat")).toText(), QStringLiteral("__/__/____"));
    EXPECT_EQ(p.scalar(QStringLiteral("select Titre from TabPat")).toText(), QStringLiteral("Mme"));
    EXPECT_EQ(p.scalar(QStringLiteral("select cmu from TabPat")).toText(), QStringLiteral("N"));
    EXPECT_EQ(p.scalar(QStringLiteral("select TauxCam from TabPat")).toLong(), 0);
    p.close();
    Database l(Bases::ListingPatientsCrees());
    EXPECT_EQ(l.scalar(QStringLiteral("select NumPatient from LesPatients")).toLong(), cptid);
    // In LesPatients a missing number is stored as a single space.
    EXPECT_EQ(l.scalar(QStringLiteral("select NumeroSS from LesPatients")).toText(), QStringLiteral(" "));
    // The creation day, 15 January 2003, is written as year, month and day without separators.
    EXPECT_EQ(l.scalar(QStringLiteral("select DateCréationFicheInv from LesPatients")).toText(),
              QStringLiteral("20030115"));
    l.close();

    // A namesake with the same birth date: No writes nothing, Yes adds both rows.
    patient("D'ARTAGNAN", "Charles", QStringLiteral("01/02/1990"), QStringLiteral("1"));
    for (int reponse : {vbNo, vbYes}) {
        auto& e = form<FrmNouveauPatient>();
        EXPECT_TRUE(e.Titre->listCount() >= 2);
        e.txtNomPatient->setText(QStringLiteral("d'artagnan"));
        e.txtPrenomPatient->setText(QStringLiteral("charles"));
        e.txtDateNaissance->setText(QStringLiteral("01/02/1990"));
        // The stored number "1" differs from the empty one in the dialog, so the question stops at
        // the birth date.
        services.expectMsgBox(
            QStringLiteral("Un patient portant le nom,le même prénom et la même date de naissance existe déja!\n"
                           "Voulez vous quand même créez un nouveau patient"),
            reponse);
        e.cmdValiderActe->setValue(true);
        // The dialog closes after either answer, so a No abandons the entry.
        EXPECT_FALSE(registre.isLoaded<FrmNouveauPatient>());
    }
    // The doubled apostrophe is SQL's way to write one. The two rows are the one inserted by the
    // test and the one from Yes.
    EXPECT_EQ(compte(Bases::Patient(), QStringLiteral("select count(*) from TabPat where Nom = 'D''ARTAGNAN'")), 2);
    // DURAND and the namesake accepted with Yes; the row inserted directly in TabPat never came
    // here.
    EXPECT_EQ(compte(Bases::ListingPatientsCrees(), QStringLiteral("select count(*) from LesPatients")), 2);
}

TEST_F(NouveauPatient, ALockedListOfCreatedPatientsWritesNoPatientEither) {
    const long long avant = compte(Bases::Patient(), QStringLiteral("select count(*) from TabPat"));
    Database l(Bases::ListingPatientsCrees());
    // Without its table the write to LesPatients has to fail, which puts the other half of the
    // pair to the test.
    l.dropTable(QStringLiteral("LesPatients"));
    l.close();
    carnet::SaisieNouveauPatient s;
    s.Nom = QStringLiteral("SEUL");
    s.Prenom = QStringLiteral("Jean");
    EXPECT_THROW(carnet::EnregistreNouveauPatient(s, QDate(2003, 1, 15)), platform::db::DbError);
    // The count is the one taken before the attempt: the failure leaves no lone row in TabPat.
    EXPECT_EQ(compte(Bases::Patient(), QStringLiteral("select count(*) from TabPat")), avant);
}
