// The chart's act window as the chart opens it: "PB" modal into Initialisation.mdb, "PT" modeless
// into Traitement.mdb, nothing else written; the stored columns; Autre Acte; Annuler; the closing
// hooks of the chart; the date check; a stale change flag; the catalogue in mode "3"; quick codes;
// the orthodontist's layout.
#include "tests/acts/ActesFixture.h"

#include "acts/catalogue/CouleurActe.h"
#include "acts/GestActes.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/ModesLignes.h"
#include "common/programme/Globals.h"

namespace Bases = common::Bases;
using acts::ActeInitialisation;
using acts::GestActes;
using common::EtatModesLignes;
using common::EtatTypeCabinet;

namespace {

using namespace actestest;
using namespace platform::ui;

// A stand-in of the chart: counts its reloads.
struct PlanBoucheTest : common::ServicesPlanBouche {
    // Two separate counters, so that a test can tell which half of the chart a closing reloads:
    // "PB" the initial state, "PT" the treatment plan.
    int initialisations = 0, traitements = 0;
    bool estOuvert() const override { return true; }
    QString plantritligne() const override { return QStringLiteral("N°Ligne"); }
    void afficheActesEffectues() override {}
    void DebutInitialisation() override { ++initialisations; }
    void DebutTraitement() override { ++traitements; }
};

class ActeInitialisationWindow : public ActWindow {
protected:
    PlanBoucheTest plan;
    void SetUp() override {
        ActWindow::SetUp();
        // `plan` belongs to the fixture; Practice::TearDown clears this pointer before the member
        // is destroyed.
        common::EtatDuCommun.PlanBoucheActes = &plan;
        tarif(QStringLiteral("SC"), 2.41, 0);
        // CO1 carries its own price and a material, with its key letter in lower case so that the
        // stored "SPR" shows the conversion. EXT1 below has price 0 and quantity 16 instead.
        ajouteCode(QStringLiteral("CO1"), QStringLiteral("Couronne"), QStringLiteral("spr"), QStringLiteral("1"),
                   QStringLiteral("12,5"), 8, QStringLiteral("Ti"));
        ajouteCode(QStringLiteral("EXT1"), QStringLiteral("Extraction"), QStringLiteral("SC"), QStringLiteral("16"),
                   QStringLiteral("0"), 1);
    }
    // The expectation is set before the opening because a modal window returns only once closed;
    // the script therefore has to end with a click that closes it.
    void initialisation(const std::function<void(ActeInitialisation&)>& script) {
        services.expectModal(QStringLiteral("ActeInitialisation"),
                             [script](Form& f) { script(static_cast<ActeInitialisation&>(f)); });
        acts::OuvreActeInitialisation(QStringLiteral("PB"));
    }
    long long lignes(const QString& base) { return compte(base, QStringLiteral("select count(*) from Actes")); }
};

// Follows one act from typing to the stored row, then checks that the other bases, the history and
// the patient's amount are unchanged.
TEST_F(ActeInitialisationWindow, PBWritesTheInitialStateOnlyWithItsColumnsAndClosingReloadsIt) {
    initialisation([&](ActeInitialisation& w) {
        EXPECT_EQ(w.caption(), "Actes Initialisation/Traitement");
        EXPECT_EQ(w.LACP->text(), "01");
        EXPECT_EQ(w.ListeDts(0)->caption(), " 18");
        EXPECT_EQ(w.teintier->listCount(), 17);
        for (int i = 0; i < w.teintier->listCount(); ++i) EXPECT_NE(w.teintier->list(i), "A3,5");
        // The date comes from the fake clock of the fixture, as does the "100000" (10:00:00)
        // expected in Heure further down.
        EXPECT_EQ(w.LADateSoin->text(), "15/03/2024");
        // Typed in lower case on purpose: the catalogue entry must still be found, and the row
        // must hold "CO1".
        w.LACodeSoin->setText(QStringLiteral("co1"));
        EXPECT_EQ(w.LALibelle->text(), "Couronne");
        // The catalogue price of 12,5 euros in francs: 12.5 * 6.55957 = 81.9946, shown as 81,99.
        EXPECT_EQ(w.LAMontant->text(), "81,99");
        w.ladent->setText(QStringLiteral("16"));
        w.Mesiale->setValue(1);
        w.Occlusale->setValue(1);
        w.Distale->setValue(1);
        w.teintier->setText(QStringLiteral("B2"));
        // The screenshot is taken only when the environment variable names a folder; an ordinary
        // run writes no image.
        if (!qEnvironmentVariable("MOLVEX_SCREENS").isEmpty())
            w.grab().save(qEnvironmentVariable("MOLVEX_SCREENS") + QStringLiteral("/ActeInitialisation.png"));
        emit w.cmdValiderActe->click();
    });
    EXPECT_EQ(lignes(Bases::Initialisation()), 1);
    // Counts cannot be negative, so a zero sum proves that both bases are empty.
    EXPECT_EQ(lignes(Bases::Traitement()) + lignes(Bases::Actes()), 0);
    EXPECT_EQ(h->rafraichissements + h->redessins, 0) << "the chart's line leaves the history as it is";
    // "-10" is the amount ajoutePatient gives by default, so it shows that the act was not charged
    // to the patient.
    EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat")).toText(), "-10");
    EXPECT_EQ(plan.initialisations, 1);
    Database db(Bases::Initialisation());
    auto rs = db.openRecordset(QStringLiteral("select * from Actes"));
    // Two columns do not hold what their names suggest: `lateinte` receives the catalogue's
    // material "Ti", while the shade "B2" chosen in the window goes to `CodeProthesite`. `laface`
    // joins the three ticked faces as "mod".
    const std::pair<const char*, const char*> attendus[] = {
        {"DateActe", "20240315"}, {"CodeSoin", "CO1"},       {"Libellé", "Couronne"},    {"CodeSecu", "SPR"},
        {"Coefficient", "1"},     {"MontantEuros", "12,50"}, {"MontantFrancs", "81,99"}, {"NumerosDent", "16"},
        {"NumPraticien", "01"},   {"laface", "mod"},         {"lateinte", "Ti"},         {"CodeProthesite", "B2"},
        {"Codefamille", "8"},     {"Heure", "100000"}};
    for (const auto& [champ, valeurAttendue] : attendus)
        EXPECT_EQ(rs[QString::fromUtf8(champ)].toText(), QString::fromUtf8(valeurAttendue)) << champ;
    EXPECT_EQ(rs["NumPatient"].toLong(), patient);
}

TEST_F(ActeInitialisationWindow, PTIsModelessWritesTheTreatmentPlanAutreActeKeepsTheCodeAnnulerWritesNothing) {
    EtatModesLignes.ActeEnModification = true;  // left set by a history change: the chart still adds a line
    acts::OuvreActeInitialisation(QStringLiteral("PT"));
    // The modeless opening returns at once, so the test takes the window from the registry and
    // drives it directly, without a script.
    auto& w = form<ActeInitialisation>();
    EXPECT_FALSE(w.isModal());
    w.LACodeSoin->setText(QStringLiteral("EXT1"));
    w.ladent->setText(QStringLiteral("36"));
    EXPECT_EQ(w.Laqte->text(), "16") << "above 10: kept";
    emit w.cmdAutreActe->click();
    EXPECT_EQ(w.LACodeSoin->text(), "EXT1");
    EXPECT_EQ(w.ladent->text(), "");
    EXPECT_EQ(w.TxtMontantEuro->text(), "");
    // The first click cleared the tooth and the amount but kept the code, which is enough for this
    // click to write a second row.
    emit w.cmdAutreActe->click();  // a second line without another entry
    EXPECT_EQ(lignes(Bases::Traitement()), 2);
    EXPECT_EQ(plan.traitements, 0) << "only the closing reloads the plan";
    emit w.cmdAnnuler->click();
    // Annuler discards only the current entry: the two rows already written stay, and the closing
    // still reloads the plan once.
    EXPECT_EQ(plan.traitements, 1);
    EXPECT_EQ(lignes(Bases::Traitement()), 2);
    EXPECT_EQ(lignes(Bases::Initialisation()) + lignes(Bases::Actes()), 0);
    EXPECT_FALSE(EtatModesLignes.ActeEnModification);
    // Annuler alone: nothing written, the chart reloaded.
    initialisation([&](ActeInitialisation& w2) {
        w2.LACodeSoin->setText(QStringLiteral("CO1"));
        emit w2.cmdAnnuler->click();
    });
    // The typed code is dropped, yet the chart is reloaded: the reload depends on the closing, not
    // on a row having been written.
    EXPECT_EQ(lignes(Bases::Initialisation()), 0);
    EXPECT_EQ(plan.initialisations, 1);
}

TEST_F(ActeInitialisationWindow, ABadOrEmptiedDateIsRefusedAndNothingIsWritten) {
    initialisation([&](ActeInitialisation& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        // One empty date and one that does not exist, as February 2024 has 29 days. Each is tried
        // with both writing buttons, so four refusals are expected.
        for (const char* date : {"", "31/02/2024"}) {
            w.LADateSoin->setText(QString::fromLatin1(date));
            services.expectMsgBox(QStringLiteral("Erreur dans la saisie de la date du soin !"));
            emit w.cmdValiderActe->click();
            services.expectMsgBox(QStringLiteral("Erreur dans la saisie de la date du soin !"));
            emit w.cmdAutreActe->click();
        }
        // After the refusals the window must still be open for a correction; the script then
        // closes it itself, or the modal call would not end.
        EXPECT_TRUE(w.isLoaded());
        emit w.cmdAnnuler->click();
    });
    EXPECT_EQ(lignes(Bases::Initialisation()), 0);
}

TEST_F(ActeInitialisationWindow, TheCatalogueInMode3AndTheQuickCodesFillTheCode) {
    // Inserted before the window opens, so that it finds the quick code; Indice '2' is what places
    // CO1 on SSRibbon1(2).
    executeSql(Bases::PSoinUse(),
               QStringLiteral("insert into PsoinPrat (numeroPraticien, code, Indice) values (1, 'CO1', '2')"));
    initialisation([&](ActeInitialisation& w) {
        // This expectation is nested in the script because the catalogue opens on top of the act
        // window, during the click on cmdFichiersActes.
        services.expectModal(QStringLiteral("GestActes"), [&](Form& f) {
            auto& g = static_cast<GestActes&>(f);
            EXPECT_EQ(g.vari->text(), "3");
            g.gridActes->setRow(2);  // EXT1
            emit g.btn_go->click();
        });
        emit w.cmdFichiersActes->click();
        EXPECT_EQ(w.LACodeSoin->text(), "EXT1");
        EXPECT_EQ(w.LALibelle->text(), "Extraction");
        EXPECT_EQ(w.SSRibbon1(2)->caption(), "CO1");
        // The code is EXT1 at this point, so finding CO1 and its label afterwards proves that the
        // quick code replaces an earlier choice.
        emit w.SSRibbon1(2)->click();
        EXPECT_EQ(w.LACodeSoin->text(), "CO1");
        EXPECT_EQ(w.LALibelle->text(), "Couronne");
        emit w.cmdAnnuler->click();
    });
}

TEST_F(ActeInitialisationWindow, AnOrthodontistGets96QuickCodesAndNoToothArea) {
    // Has to be set before the opening to affect the layout. Practice::SetUp puts "1" back for the
    // next test.
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
    initialisation([&](ActeInitialisation& w) {
        int visibles = 0;
        // visible() counts as 0 or 1, so the sum is the number of buttons shown, whatever the size
        // of the array.
        for (auto& [i, b] : w.SSRibbon1) visibles += b->visible();
        EXPECT_EQ(visibles, 96);
        // The list type is spelled out because the controls have different classes and no common
        // type would be deduced.
        for (Control* c : std::initializer_list<Control*>{w.ladent, w.teintier, w.ListeTeinte, w.Enfant, w.ListeDts(0)})
            EXPECT_FALSE(c->visible()) << c->name().toStdString();
        emit w.cmdAnnuler->click();
    });
}

}  // namespace
