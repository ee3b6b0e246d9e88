// The current patient's header, the activation of the main window and the current practitioner.
#include "DemarrageFixture.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"

#include <QLabel>
#include <QSet>

using common::EtatFenetre;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using mainwindow::HistoBase;

using namespace demarragetest;
using namespace platform::ui;

namespace {

class Autre : public Form {
public:
    Autre() : Form(QStringLiteral("Autre")) {}
};

class EnTete : public DemarrageMolvex {
protected:
    long long patient = 0;

    void SetUp() override {
        DemarrageMolvex::SetUp();
        patient = ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("15/03/1990"), -12.5,
                                QStringLiteral("O"), QStringLiteral("2"));
        execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpatient = ?"),
                {QString::number(patient)});
    }
    void alarme(const QString& dateInversee, bool pourPatient, long long numPatient) {
        execute(
            QStringLiteral("Alarmes.mdb"),
            QStringLiteral("insert into Alarme (NumPatient, DateAlarmeInver, UniquementPourPatient) values (?, ?, ?)"),
            {numPatient, dateInversee, pourPatient});
    }
    // Brings the main window up again after another window had the focus.
    void reactive(HistoBase& h) {
        registre->activate(&form<Autre>());  // another window of the program
        registre->activate(&h);
    }
};

}  // namespace

TEST_F(EnTete, TheHeaderOfTheCurrentPatientInBothLayouts) {
    for (QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(ecran.width());
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->txtNomPatient->text(), QStringLiteral("DUPONT"));
        EXPECT_EQ(h->txtPrenomPatient->text(), QStringLiteral("Jean"));
        EXPECT_EQ(h->txtAgePatient->text(), QStringLiteral("35"));  // birthday on 15/03, today 10/03/2026
        EXPECT_EQ(h->lblPatient->caption(), QStringLiteral("DUPONT  Jean  Age : 35 ans  n° %1").arg(patient));
        EXPECT_TRUE(h->LabelPatientCMU->visible());
        EXPECT_EQ(h->LabelPatientDuPraticien->caption(), QStringLiteral("Patient du Praticien n° 2"));
        EXPECT_EQ(h->PratEnCours->text(), QStringLiteral("01"));
        registre->endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EnTete, ChangingThePatientRefreshesTheHeaderAndWishesTheBirthdayOnce) {
    const long long autre =
        ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"), QStringLiteral("10/03/2000"), -1234.5);
    const long long sansDate =
        ajoutePatient(QStringLiteral("PETIT"), QStringLiteral("Luc"), QStringLiteral("pas une date"));
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);

    // The header alone first (a change of patient then rebuilds and shows his history).
    services.expectMsgBox(QStringLiteral("Joyeux ANNIVERSAIRE à MARTIN Léa"));
    h->PosePatientEnCours(common::LitPatientLu(testsupport::NumeroPatientTest(autre)));
    EXPECT_EQ(h->txtAgePatient->text(), QStringLiteral("26"));
    EXPECT_EQ(h->Anniv->text(), QStringLiteral("Anniv"));
    EXPECT_EQ(h->txtSolde->text().replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0xA0), QLatin1Char(' ')),
              QStringLiteral("-1 234,50"));  // the stored balance, until the next display
    EXPECT_FALSE(h->LabelPatientCMU->visible());
    EXPECT_TRUE(h->LabelPatientDuPraticien->caption().isEmpty());
    EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Message"));
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(autre));  // the same number: no refresh, no message

    h->ChangePatientEnCours(testsupport::NumeroPatientTest(sansDate));
    EXPECT_EQ(h->txtAgePatient->text(), QString());

    // A long line, chosen after the start, takes the start's smaller size, and a short one the larger
    // again: the line never runs under the date and hides the number.
    const long long long_ = ajoutePatient(QStringLiteral("MONTGOLFIER-LAROCHEFOUCAULD"), QStringLiteral("Marie-Anne"),
                                          QStringLiteral("01/01/1980"));
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(long_));
    h->RefaitLibellePatient();
    EXPECT_GE(h->lblPatient->caption().size(), 41);
    EXPECT_EQ(h->lblPatient->fontSize(), 10);
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(sansDate));
    h->RefaitLibellePatient();
    EXPECT_EQ(h->lblPatient->fontSize(), 13);

    // A number that TabPat does not hold names nobody: no patient is current, and the header says so.
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(9999));
    EXPECT_FALSE(common::session().patient.present());
    EXPECT_EQ(h->NumPatientEnCours->text(), QString());
    EXPECT_EQ(h->txtNomPatient->text(), QString());
    h->RefaitLibellePatient();
    EXPECT_EQ(h->lblPatient->caption(), QString());
}

// The header line shows the names exactly as typed ("&" is no shortcut mark, "<b>" no markup) and no
// age for a patient whose birth date is not a date.
TEST_F(EnTete, TheHeaderShowsNamesAsTypedAndNoAgeWithoutABirthDate) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    const struct {
        const char *nom, *prenom, *naissance, *age, *ligne;
    } cas[] = {
        {"DUPONT & FILS", "Jean", "15/03/1990", "35", "DUPONT & FILS  Jean  Age : 35 ans  n° %1"},
        {"L&&B", "<b>Zoé</b>", "15/03/1990", "35", "L&&B  <b>Zoé</b>  Age : 35 ans  n° %1"},
        {"PETIT", "Luc", "", "", "PETIT  Luc  n° %1"},
        {"PETIT", "Léo", "31/02/2001", "", "PETIT  Léo  n° %1"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const long long n = ajoutePatient(QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom),
                                          QString::fromUtf8(c.naissance));
        h->ChangePatientEnCours(testsupport::NumeroPatientTest(n));
        h->RefaitLibellePatient();
        const QString ligne = QString::fromUtf8(c.ligne).arg(n);
        EXPECT_EQ(h->lblPatient->caption(), ligne);
        EXPECT_EQ(static_cast<QLabel*>(h->lblPatient->widget())->text(), ligne);  // what the user reads
        EXPECT_EQ(h->txtAgePatient->text(), QString::fromUtf8(c.age));
    }
}

TEST_F(EnTete, ActivationShowsTheAlarmsDueAndFillsAnEmptyPractitioner) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->PictureAlarme->visible());
    EXPECT_FALSE(h->akLED2->visible());

    alarme(QStringLiteral("20260311"), false, 0);           // tomorrow
    alarme(QStringLiteral("20260309"), true, patient + 1);  // another patient's
    reactive(*h);
    EXPECT_FALSE(h->PictureAlarme->visible());
    EXPECT_FALSE(h->akLED2->visible());

    alarme(QStringLiteral("20260310"), false, 0);
    alarme(QStringLiteral("20260301"), true, patient);
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpratencours = '4'"));
    h->PratEnCours->setText(QString());
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("3");
    reactive(*h);
    EXPECT_TRUE(h->PictureAlarme->visible());
    EXPECT_TRUE(h->akLED2->visible());
    EXPECT_EQ(h->PratEnCours->text(), QStringLiteral("04"));
    EXPECT_TRUE(h->menuOrtho->visible());

    // A change of practice type lays the window out again.
    EtatTypeCabinet.TypeCabinetModifie = true;
    reactive(*h);
    EXPECT_FALSE(EtatTypeCabinet.TypeCabinetModifie);
    EXPECT_EQ(h->Tsoins->left(), 2040);
    EXPECT_EQ(h->Todf->left(), 5640);
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
    EtatTypeCabinet.TypeCabinetModifie = true;
    reactive(*h);
    EXPECT_FALSE(h->menuOrtho->visible());
    EXPECT_EQ(h->Tsoins->left(), 1560);
    EXPECT_EQ(h->Tautres->left(), 5160);
}

TEST_F(EnTete, GreyDisplayOnlyInTheLargeWindow) {
    EtatFenetre.AffichageGris = true;
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->backColor(), 0xC0C0C0);
    registre->endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    registre = std::make_unique<FormRegistry>();
    setForms(registre.get());
    h = demarre(QSize(800, 600));
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h->backColor(), 0xC0C0C0);
    EtatFenetre.AffichageGris = false;
}

// The practitioner labels walk through the active practitioners.
TEST_F(EnTete, NextAndPreviousPractitioner) {
    for (const char* code : {"02", "03", "04", "05"})
        execute(
            QStringLiteral("Param.MDB"),
            QStringLiteral("insert into Praticien (codeprat, Titre, Nom, Prenom, Salarie, Word, PraticienDésactivé) "
                           "values (?, 'Dr', ?, 'X', False, ?, ?)"),
            {QString::fromUtf8(code), QStringLiteral("P") + QString::fromUtf8(code),
             QString::fromUtf8(code) == QStringLiteral("04"), QString::fromUtf8(code) == QStringLiteral("03")});
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    const struct {
        const char* depuis;
        bool suivant;
        const char* attendu;
    } cas[] = {
        {"02", true, "04"}, {"05", true, "01"}, {"04", false, "02"}, {"01", false, "05"}, {"03", true, "04"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.depuis) + (c.suivant ? " +" : " -"));
        h->PratEnCours->setText(QString::fromUtf8(c.depuis));
        if (c.suivant)
            h->Btn_pLUS->click();
        else
            h->Btn_mOIN->click();
        EXPECT_EQ(h->PratEnCours->text(), QString::fromUtf8(c.attendu));
    }
    h->PratEnCours->setText(QStringLiteral("03"));
    h->Btn_pLUS->click();
    EXPECT_EQ(h->lblPraticienEnCours->caption(), QStringLiteral("Dr  P04  X"));
    EXPECT_TRUE(EtatPraticien.PratWord);

    // A gap ends the list going forward; going back it is passed over.
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Praticien set PraticienDésactivé = False"));
    execute(QStringLiteral("Param.MDB"), QStringLiteral("delete from Praticien where codeprat = '03'"));
    h->PratEnCours->setText(QStringLiteral("02"));
    h->Btn_pLUS->click();
    EXPECT_EQ(h->PratEnCours->text(), QStringLiteral("01"));
    h->Btn_mOIN->click();
    EXPECT_EQ(h->PratEnCours->text(), QStringLiteral("05"));

    // No active practitioner: the walk stops after one round and says so.
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Praticien set PraticienDésactivé = True"));
    services.expectMsgBox(QStringLiteral("Aucun autre praticien actif"));
    h->Btn_mOIN->click();
    EXPECT_EQ(h->PratEnCours->text(), QStringLiteral("05"));
}
