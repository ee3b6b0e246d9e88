// The history grid of the main window: lines, colours, hidden columns, last lines and complete
// history, totals and header, tooth filter, orthodontic state, tooth captions.
#include "HistoryFixture.h"

#include "common/enregistrements/clsFeuille.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/BoiteDent.h"
#include "tests/support/Scenario.h"

using common::EtatFenetre;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using common::RemplitAffichageHisto;
using mainwindow::AfficheEtatOrtho;
using mainwindow::AfficheHisto;
using mainwindow::AfficheHistoComplet;

using namespace histotest;
using platform::ui::ColorNumber;

namespace {

// Colours of practitioners 1 and 2 (each field its own number, practitioner 2 offset by 1000).
void couleurs() {
    Database db(fichiers("Paramcouleurs.mdb"));
    testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Couleur")); });
    for (int p : {1, 2}) {
        const int o = p == 1 ? 0 : 1000;
        db.execute(
            QStringLiteral("insert into Couleur (NumPrat, RAS, RAP, RASV, RAPV, RC, RR, RP, DemandeEntente, RAAF) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::number(p), 11 + o, 12 + o, 13 + o, 14 + o, 15 + o, 16 + o, 17 + o, 18 + o,
             p == 1 ? Variant(QStringLiteral("19")) : Variant(QString())});
    }
}

ColorNumber fond(platform::ui::FlexGrid& g, int r, int c) { return g.model()->cell(r, c).back; }

}  // namespace

class Display : public WindowPractice {
protected:
    void SetUp() override {
        WindowPractice::SetUp();
        couleurs();
        patient = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("15/06/1980"));
        f->NumPatientEnCours->setText(QString::number(patient));
    }
    long long patient = 0;

    // 14 lines, one a day from 2 January 2024: the kinds and colours of the table of colours.
    void quatorzeLignes() {
        auto acte = [&](int jour, const char* code, const char* famille, const char* montant, bool valide, bool aFaire,
                        const char* prat = "01", const char* dent = "") {
            Acte a;
            a.patient = patient;
            a.date = QStringLiteral("202401%1").arg(jour, 2, 10, QLatin1Char('0'));
            a.code = QString::fromUtf8(code);
            a.famille = QString::fromUtf8(famille);
            a.montant = QString::fromUtf8(montant);
            a.valide = valide;
            a.aFaire = aFaire;
            a.prat = QString::fromUtf8(prat);
            a.dent = QString::fromUtf8(dent);
            a.lettre = valide ? QStringLiteral(" C ") : QString();
            ajouteActe(a);
        };
        auto jour = [](int j) { return QStringLiteral("202401%1").arg(j, 2, 10, QLatin1Char('0')); };
        acte(2, "SC", "1", "5", false, false);                       // 1, left out of the last 13
        acte(3, "SC", "1", "10", false, false);                      // 2  RAS
        acte(4, "SPR", "6", "100", false, false);                    // 3  RAP
        acte(5, "SC", "13", "10", true, false);                      // 4  RASV (family 13 is care)
        acte(6, "spr", "14", "200", true, false, "01", "14-15-16");  // 5  RAPV, prosthesis total
        acte(7, "TO", "1", "50", false, true);                       // 6  RAAF (planned: not in the balance)
        acte(8, "TOX", "1", "1", true, true, "2");                   // 7  validated planned: RASV of practitioner 2
        acte(9, "SC", "1", "7", false, true, "02");                  // 8  RAAF empty for practitioner 2: red
        ajouteCommentaire(patient, jour(10), "090000", QStringLiteral("Demande d'Entente n° 1"), QStringLiteral("15"));
        ajouteCommentaire(patient, jour(11), "090000", QStringLiteral("pas d'entente"), QString(), 2);
        ajoutePrescription(patient, jour(12), "090000", QStringLiteral("Paracétamol"));
        Reglement r;
        r.patient = patient;
        r.date = jour(13);
        r.montant = QStringLiteral("1000");
        ajouteReglement(r);
        acte(14, "SC", "1", "3", false, false, "05");  // 13 no colour row: default
        acte(15, "SC", "1", "abc", false, false);      // 14 no amount
    }
};

TEST_F(Display, LastLinesColoursTotalsAndHeader) {
    quatorzeLignes();
    RemplitAffichageHisto();
    f->menuHistoComplet->setVisible(false);
    AfficheHisto();
    auto& g = *f->HistoGrid;

    ASSERT_EQ(g.rows(), 14);  // header + the last 13
    EXPECT_TRUE(f->menuHistoComplet->visible());
    EXPECT_EQ(f->menuHistoComplet->caption(), "&Histo Complet");
    EXPECT_FALSE(EtatFenetre.HistoComplet);
    EXPECT_TRUE(g.visible());

    EXPECT_EQ(g.textMatrix(0, 1), "Libellé ");
    EXPECT_EQ(g.textMatrix(0, 10), "Solde (€)");
    EXPECT_EQ(g.textMatrix(1, 0), "03/01/2024");
    EXPECT_EQ(g.textMatrix(1, 1), "Acte : Détartrage    ");
    EXPECT_EQ(g.textMatrix(5, 1), "Acte : Détartrage    ");
    EXPECT_EQ(g.textMatrix(4, 4), "14-15-16");
    EXPECT_EQ(g.textMatrix(4, 9), "C");  // trimmed care-sheet letter
    EXPECT_EQ(g.textMatrix(8, 1), "Demande d'Entente n° 1");
    EXPECT_EQ(g.textMatrix(10, 1), "Prescription : Paracétamol");
    EXPECT_EQ(g.textMatrix(11, 1), "Règlement : Chèque  Cpt n°01");
    EXPECT_EQ(g.textMatrix(11, 6), "1000");
    EXPECT_EQ(g.textMatrix(11, 8), "4");
    // Running balances: the acts performed (5 + 10 + 100 + 10 + 200), planned ones left out as in the
    // balance, which the last line shows.
    EXPECT_EQ(g.textMatrix(8, 10), "");
    EXPECT_EQ(g.textMatrix(6, 10), "-325,00");
    EXPECT_EQ(g.textMatrix(11, 10), "675,00");
    EXPECT_EQ(g.textMatrix(13, 10), "672,00");

    const std::vector<ColorNumber> attendus = {11, 12, 13, 14, 19, 1013, 255, 18, 1015, 17, 16, -1, 11};
    for (int r = 1; r <= 13; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(fond(g, r, 0), attendus[size_t(r - 1)]);
        EXPECT_EQ(fond(g, r, 8), attendus[size_t(r - 1)]);  // the hidden columns too
    }
    for (int c : {7, 8}) EXPECT_EQ(g.colWidth(c), 0);
    EXPECT_NEAR(g.colWidth(1), 5000, 15);  // twips, read back to the pixel
    EXPECT_NEAR(g.colWidth(10), 1100, 15);

    // Balance: payments minus acts performed, planned acts left out.
    const QString sep = QLocale().groupSeparator();
    EXPECT_EQ(f->txtSolde->text(), "672,00");
    EXPECT_EQ(f->txtTotActes->text(), "328,00");
    EXPECT_EQ(f->txtTotReglements->text(), QString("1#000,00").replace('#', sep));
    // The display writes nothing: the stored balance is the postings' (none here).
    EXPECT_EQ(montantHis(patient), "0");
    // The category totals are the parts of the acts' total: the planned "TO" and care acts count in
    // none of them.
    EXPECT_EQ(f->Tprotheses->caption(), "300,00");
    EXPECT_EQ(f->Todf->caption(), "0,00");
    EXPECT_EQ(f->Tsoins->caption(), "28,00");
    EXPECT_EQ(f->Tautres->caption(), "0,00");
    EXPECT_EQ(EtatFenetre.TotauxCategories[0], platform::Currency::fromUnits(28));
    EXPECT_EQ(EtatFenetre.TotauxCategories[1], platform::Currency::fromUnits(300));
    EXPECT_EQ(f->txtNomPatient->text(), "MARTIN");
    EXPECT_EQ(f->txtAgePatient->text(), "43");  // 15 March 2024, born 15 June 1980

    // The complete display: every line, the menu untouched, the flag set.
    f->menuHistoComplet->setCaption(QStringLiteral("&Histo Limité"));
    AfficheHistoComplet();
    EXPECT_EQ(g.rows(), 15);
    EXPECT_TRUE(EtatFenetre.HistoComplet);
    EXPECT_EQ(f->menuHistoComplet->caption(), "&Histo Limité");
    EXPECT_EQ(g.textMatrix(1, 0), "02/01/2024");
    EXPECT_EQ(f->txtSolde->text(), "672,00");
}

TEST_F(Display, RunningBalancesComputedInTheCompleteDisplayAndHiddenBalanceColumn) {
    Acte a;
    a.patient = patient;
    ajouteActe(a);
    RemplitAffichageHisto();
    AfficheHistoComplet();
    // The table just rebuilt holds the act's own copy (99): the display computes the running balance.
    EXPECT_EQ(f->HistoGrid->textMatrix(1, 10), "-20,00");

    {
        Database db(fichiers("PreferencesKORSA.mdb"));
        db.execute(QStringLiteral("insert into AfficheSolde (CodePraticien, ValeurBoolean) values ('01', true)"));
    }
    services->setScreenSize(QSize(800, 600));
    AfficheHisto();
    auto& g = *f->HistoGrid;
    EXPECT_EQ(g.colWidth(10), 0);
    EXPECT_EQ(g.textMatrix(1, 10), "-20,00");  // still filled
    // The small layout: the label's column gives the date's what the font needs beyond its 1000.
    EXPECT_NEAR(g.colWidth(0) + g.colWidth(1), 1000 + 3300, 15);  // each read back to the pixel
    EXPECT_GE(g.colWidth(0), 1000);
    EXPECT_EQ(g.fontSize(), 9);
    EXPECT_FALSE(f->menuHistoComplet->visible());
}

TEST_F(Display, EmptyHistoryUnknownPractitionerAndLineCount) {
    {
        Database db(fichiers("Param.mdb"));
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update Praticien set NbLignesHisto = Null where codeprat = '01'")); });
    }
    EtatPraticien.NbLignesHistoPrat = 5;
    RemplitAffichageHisto();
    AfficheHisto();
    auto& g = *f->HistoGrid;
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 1), "");
    EXPECT_EQ(f->txtSolde->text(), "0,00");
    EXPECT_EQ(montantHis(patient), "0");
    EXPECT_FALSE(f->menuHistoComplet->visible());
    EXPECT_EQ(EtatPraticien.NbLignesHistoPrat, 13);  // empty: 13

    f->PratEnCours->setText(QStringLiteral("09"));
    AfficheHisto();
    EXPECT_EQ(f->lblPraticienEnCours->caption(), "Praticien Inconnu !!!");
    EXPECT_EQ(EtatPraticien.NbLignesHistoPrat, 13);
}

TEST_F(Display, BirthdayGreetingOnce) {
    Database db(fichiers("Patient.mdb"));
    testsupport::enScenario([&] {
        db.execute(QStringLiteral("update TabPat set DateNais = '29/02/2000' where Cptid = ?"), {Variant(patient)});
    });
    services->setNow(QDateTime(QDate(2023, 2, 28), QTime(9, 0)));
    RemplitAffichageHisto();
    services->expectMsgBox(QStringLiteral("Joyeux ANNIVERSAIRE à MARTIN Paul"));
    AfficheHisto();
    EXPECT_EQ(services->shownBoxes().back().title, "Message");
    EXPECT_EQ(f->Anniv->text(), "Anniv");
    EXPECT_EQ(f->txtAgePatient->text(), "23");
    AfficheHistoComplet();  // no second box
}

TEST_F(Display, ABirthDateAfterTodayShowsNoAgeAndNoGreeting) {
    Database db(fichiers("Patient.mdb"));
    testsupport::enScenario([&] {
        db.execute(QStringLiteral("update TabPat set DateNais = '15/03/2030' where Cptid = ?"), {Variant(patient)});
    });
    services->setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    RemplitAffichageHisto();
    AfficheHisto();  // no box
    EXPECT_EQ(f->txtAgePatient->text(), "");
    EXPECT_EQ(f->Anniv->text(), "");
    EXPECT_FALSE(common::session().patient.age.has_value());
    EXPECT_FALSE(common::session().patient.libelle().contains(QStringLiteral("Age")));
}

TEST(Age, MonthsAndBirthdayRule) {
    struct Cas {
        const char* naissance;
        QDate jour;
        bool valide;
        int age;
        bool anniversaire;
    };
    const Cas cas[] = {
        {"20/05/2000", QDate(2024, 5, 10), true, 23, false},   {"20/05/2000", QDate(2024, 5, 20), true, 24, true},
        {"20/05/2000", QDate(2024, 4, 19), true, 23, false},   {"29/02/2000", QDate(2023, 2, 28), true, 23, true},
        {"29/02/2000", QDate(2024, 2, 28), true, 24, true},    {"", QDate(2024, 2, 28), false, 0, false},
        {"pas une date", QDate(2024, 2, 28), false, 0, false},
        // A birth date after today (the year mistyped): no age, and its day and month are no birthday.
        {"20/05/2030", QDate(2024, 5, 20), false, 0, false},   {"21/05/2024", QDate(2024, 5, 20), false, 0, false},
        {"20/05/2024", QDate(2024, 5, 20), true, 0, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.naissance);
        const mainwindow::AgePatient a = mainwindow::CalculeAgePatient(QString::fromUtf8(c.naissance), c.jour);
        EXPECT_EQ(a.dateValide, c.valide);
        EXPECT_EQ(a.age, c.age);
        EXPECT_EQ(a.anniversaire, c.anniversaire);
    }
}

TEST_F(Display, ToothFilter) {
    quatorzeLignes();
    RemplitAffichageHisto();
    AfficheHisto();
    auto& g = *f->HistoGrid;
    f->txtNumDent->setText(QStringLiteral("1"));  // one character: nothing
    EXPECT_EQ(g.rows(), 14);
    EXPECT_FALSE(EtatFenetre.HistoComplet);

    f->txtNumDent->setText(QStringLiteral("15"));
    EXPECT_TRUE(EtatFenetre.HistoComplet);
    EXPECT_EQ(f->txtNumDent->text(), "");
    EXPECT_EQ(colonne(4), QStringList({"14-15-16", "15"}));
    EXPECT_EQ(colonne(1)[1], "Demande d'Entente n° 1");

    f->txtNumDent->setText(QStringLiteral("16"));  // exactly one line
    EXPECT_EQ(colonne(4), QStringList({"14-15-16"}));

    f->txtNumDent->setText(QStringLiteral("48"));  // none: the header and one empty row
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 1), "");

    // A tooth typed in another script's digits (full-width 15) is told, not searched for.
    AfficheHistoComplet();
    services->expectMsgBox(common::MessageChiffresDent());
    f->txtNumDent->setText(QString::fromUtf8("\uFF11\uFF15"));
    EXPECT_EQ(f->txtNumDent->text(), "");
    EXPECT_EQ(g.rows(), 15);
}

TEST_F(Display, OrthodonticStateInPlaceOfTheCategoryTotals) {
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
    {
        Database db(fichiers("Patient.mdb"));
        testsupport::enScenario([&] {
            db.execute(QStringLiteral("update TabPat set Filler2 = 'M-12' where Cptid = ?"), {Variant(patient)});
        });
        Database annexe(fichiers("FichePatientOrtho.mdb"));
        annexe.execute(QStringLiteral("insert into FichePatientAnnexe (NumPatient, DureeTraite) values (?, '18 mois')"),
                       {Variant(patient)});
    }
    auto demande = [&](int groupe, int num, const char* phase, const char* etat, const char* debut = "20230901") {
        Database db(fichiers("depOrtho.mdb"));
        db.execute(QStringLiteral("insert into Feuille (NumPatient, NumGroupe, NumDemande, TraitOrtho, EstModifiable, "
                                  "DateDebutTraitement, SuiteNumSemestre, ContentionNumAnnee, Autres) "
                                  "values (?, ?, ?, ?, ?, ?, '3', '2', '')"),
                   {Variant(patient), groupe, num, QString::fromUtf8(phase), QString::fromUtf8(etat),
                    QString::fromUtf8(debut)});
    };
    // Without any request: start date and phase empty, MClotur left as it was.
    RemplitAffichageHisto();
    AfficheHisto();
    EXPECT_EQ(f->Tsoins->caption(), "M-12");
    EXPECT_EQ(f->Tsoins->toolTipText(), "M-12");
    EXPECT_EQ(f->Tprotheses->caption(), "18 mois");
    EXPECT_EQ(f->Tautres->caption(), "");
    EXPECT_EQ(f->Todf->caption(), "");
    EXPECT_EQ(f->MClotur->caption(), "Clô&turer");

    // Group 1 reached request 4 (closed), group 2 is at request 2: the latest is request 4.
    demande(1, 1, "DEBUT", "O");
    demande(1, 4, "SUITE", "C");
    demande(2, 2, "SUITE", "O");
    AfficheEtatOrtho();
    EXPECT_EQ(f->Tautres->caption(), "01/09/2023");
    EXPECT_EQ(f->Todf->caption(), "Clôturé");
    EXPECT_EQ(f->MClotur->caption(), "Déclô&turer");

    struct Phase {
        const char* code;
        const char* todf;
    };
    for (const Phase& p : {Phase{"SUITE", "Semestre 3"}, Phase{"CONTENTION", "Contention 2"}, Phase{"DEBUT", "Début"},
                           Phase{"SURVEILLANCE", "Surveillance"}, Phase{"AUTRES", ""}}) {
        Database db(fichiers("depOrtho.mdb"));
        testsupport::enScenario([&] {
            db.execute(QStringLiteral("update Feuille set TraitOrtho = ?, EstModifiable = 'O' where NumDemande = 4"),
                       {QString::fromUtf8(p.code)});
        });
        db.close();
        AfficheEtatOrtho();
        EXPECT_EQ(f->Todf->caption(), p.todf) << p.code;
        EXPECT_EQ(f->MClotur->caption(), "Clô&turer");
    }
    // A phase outside the five leaves both captions.
    {
        Database db(fichiers("depOrtho.mdb"));
        testsupport::enScenario([&] {
            db.execute(
                QStringLiteral("update Feuille set TraitOrtho = 'debut', EstModifiable = 'O' where NumDemande = 4"));
        });
    }
    f->Todf->setCaption(QStringLiteral("avant"));
    f->MClotur->setCaption(QStringLiteral("menu"));
    AfficheEtatOrtho();
    EXPECT_EQ(f->Todf->caption(), "avant");
    EXPECT_EQ(f->MClotur->caption(), "menu");
}

TEST(ToothCaptions, DeciduousTeethStandOnThePermanentButtons) {
    const QStringList lait = mainwindow::CaptionsDentsLait();
    const QStringList perm = mainwindow::CaptionsDentsPermanentes();
    ASSERT_EQ(lait.size(), 32);
    ASSERT_EQ(perm.size(), 32);
    EXPECT_EQ(perm.mid(0, 3), QStringList({" 18", " 17", " 16"}));
    EXPECT_EQ(perm[31], " 38");
    EXPECT_EQ(lait.mid(3, 5), QStringList({" 55", " 54", " 53", " 52", " 51"}));
    EXPECT_EQ(lait.mid(8, 5), QStringList({" 61", " 62", " 63", " 64", " 65"}));
    EXPECT_EQ(lait.mid(19, 5), QStringList({" 85", " 84", " 83", " 82", " 81"}));
    EXPECT_EQ(lait.mid(24, 5), QStringList({" 71", " 72", " 73", " 74", " 75"}));
    for (int i : {0, 1, 2, 13, 14, 15, 16, 17, 18, 29, 30, 31}) EXPECT_EQ(lait[i], "") << i;
    // Each deciduous tooth replaces the permanent tooth of the same quadrant and place.
    for (int i = 0; i < 32; ++i) {
        if (lait[i].isEmpty()) continue;
        const int d = lait[i].trimmed().toInt(), p = perm[i].trimmed().toInt();
        EXPECT_EQ(d / 10 - 4, p / 10) << i;
        EXPECT_EQ(d % 10, p % 10) << i;
    }
}
