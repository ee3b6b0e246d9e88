// The claims menu's automatic payments item, in both layouts.
#include "DemarrageFixture.h"

#include "claims/transmission/ListingReglementsAuto.h"
#include "tests/support/Captures.h"
#include "common/programme/FenetrePrincipale.h"

#include <map>
#include <tuple>

using claims::ListingReglementsAuto;
using common::EtatFenetre;
using mainwindow::HistoBase;

using namespace demarragetest;
using namespace platform::ui;

namespace {

// Starts the main window over seeded databases, clicks the automatic payments item and drives the
// listing through a handler queued with expectModal. That handler must be queued before the click,
// because the click is what opens the listing. What the handler does in the listing, closing it or
// double clicking a payment, is then judged from outside, on the main window's fields, history
// grid and session. Rows are inserted before the window starts, and the patient made current
// beforehand is chosen so that leftovers would show.
class MenuReglementsAuto : public DemarrageMolvex {};

TEST_F(MenuReglementsAuto, OpensTheAutomaticPaymentsListingInBothLayouts) {
    // Each size gets its own form registry, installed before the start and ended at the bottom of
    // the pass, so the second window does not meet forms of the first.
    for (const QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->LesReglementsAuto->enabled()) << ecran.width();
        QString praticien;
        // The handler copies the practitioner out while the form is still loaded, then unloads it;
        // the comparison waits until the click has returned.
        services.expectModal(QStringLiteral("ListingRèglementsAuto"), [&](Form& f) {
            praticien = static_cast<ListingReglementsAuto&>(f).cmbChoixPrat->text();
            f.unload();
        });
        emit h->LesReglementsAuto->click();
        EXPECT_EQ(praticien, h->PratEnCours->text()) << ecran.width();
        registre->endProgram();
    }
}

// A double click on a payment makes its patient current and shows the history as the main window
// shows it: complete while the complete history is on, its last lines otherwise.
TEST_F(MenuReglementsAuto, DoubleClickShowsThePatientsHistoryAsTheMainWindowShowsIt) {
    execute(QStringLiteral("Patient.mdb"),
            QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, MontantHis) values "
                           "(57, 'DURAND', 'Luc', '15/06/1980', 0)"));
    // Twenty acts on distinct days: the padding turns i = 5 into 20240105, so the dates run from
    // 20240101 to 20240120.
    for (int i = 1; i <= 20; ++i)
        execute(QStringLiteral("Actes.mdb"),
                QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantFrancs, "
                               "MontantEuros, NumPatient, NumPraticien, Codefamille, CodeSoin, Validé, AFaire) "
                               "values (?, '100000', ?, 'SC', '1', '0', '20', 57, '01', '1', 'HBJD001', 0, 0)"),
                {QStringLiteral("202401%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Acte %1").arg(i)});
    execute(QStringLiteral("Recette.mdb"),
            QStringLiteral("insert into TabRecet (Rdate, RNoPat, MontantEuro, Rcodepraticien, Rlibelle, RNomPat, "
                           "RPrenomPat) values ('20260310', 57, '30', '01', 'automatique', 'DURAND', 'Luc')"));
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    // The payment above is filed under practitioner 01 and the listing opens on the current
    // practitioner, so another one here would undermine the row check below.
    ASSERT_EQ(h->PratEnCours->text(), "01");
    std::map<bool, int> lignes;
    for (const bool complet : {true, false}) {
        // The menu click toggles the mode, so it is sent only when the current mode differs from
        // the wanted one.
        if (EtatFenetre.HistoComplet != complet) h->menuHistoCompletClick();
        services.expectModal(QStringLiteral("ListingRèglementsAuto"), [&](Form& f) {
            auto& w = static_cast<ListingReglementsAuto&>(f);
            // A failed ASSERT inside the handler leaves only the handler, not the test; the checks
            // after the click still run.
            ASSERT_EQ(w.ListingReglements->textMatrix(1, 4), "57");
            // The double click signal carries no row, so the payment has to be selected first. The
            // handler does not unload the form: the listing must close by itself, which isLoaded
            // checks afterwards.
            w.ListingReglements->setRow(1);
            emit w.ListingReglements->dblClick();
        });
        emit h->LesReglementsAuto->click();
        EXPECT_EQ(h->NumPatientEnCours->text(), "57");
        EXPECT_EQ(EtatFenetre.HistoComplet, complet);
        EXPECT_FALSE(registre->isLoaded<ListingReglementsAuto>());
        lignes[complet] = h->HistoGrid->rows() - h->HistoGrid->fixedRows();
        // Patient 57 is dropped between passes; otherwise the second pass would find 57 already
        // current and prove nothing about the double click.
        h->ChangePatientEnCours(testsupport::NumeroPatientTest(0));
    }
    // Header rows were subtracted, so 20 means one line per act.
    EXPECT_EQ(lignes[true], 20);
    EXPECT_LT(lignes[false], 20);
}

// The main window as a user sees it: the header, every cell of the history grid, the totals, the
// balance, the category totals and the open-acts caption.
QStringList ecran(HistoBase& h) {
    // Nine header texts come first, at indexes 0 to 8 with the balance at 3; grid row 0 therefore
    // lands at index 9. Inserting a text here shifts the line numbers reported by the comparison
    // below.
    QStringList r{h.lblPatient->caption(),       h.txtTotActes->text(),     h.txtTotReglements->text(),
                  h.txtSolde->text(),            h.Tsoins->caption(),       h.Tprotheses->caption(),
                  h.Todf->caption(),             h.Tautres->caption(),      h.cmdActesEncours->caption()};
    for (int row = 0; row < h.HistoGrid->rows(); ++row) {
        QStringList l;
        for (int col = 0; col < h.HistoGrid->cols(); ++col) l << h.HistoGrid->textMatrix(row, col);
        r << l.join(u'|');
    }
    return r;
}

// The patient of an automatic payment, made current from the listing, shows the history, totals and
// balance of a fresh opening of that patient, whoever was current before.
TEST_F(MenuReglementsAuto, ThePatientOfAPaymentShowsWhatAFreshOpeningShows) {
    const long long luc = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Luc"), QStringLiteral("15/06/1980"));
    const long long eve = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Eve"), QStringLiteral("02/02/1990"));
    // The amounts differ by patient so that mixed histories show: 20 + 40 + 60 = 120 for luc, 7 +
    // 14 + 21 = 42 for eve. Each act of a patient has its own family, 1 to 3.
    for (const long long p : {luc, eve})
        for (int i = 1; i <= 3; ++i)
            execute(QStringLiteral("Actes.mdb"),
                    QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, "
                                   "MontantFrancs, MontantEuros, NumPatient, NumPraticien, Codefamille, CodeSoin, "
                                   "Validé, AFaire) values (?, '100000', ?, 'SC', '1', '0', ?, ?, '01', ?, "
                                   "'HBJD001', 0, 0)"),
                    {QStringLiteral("2026020%1").arg(i), QStringLiteral("Acte %1").arg(i),
                     QString::number(p == luc ? 20 * i : 7 * i), p, QString::number(i)});
    // Payments that count in the balance: 30 - 120 = -90 for luc and 12.50 - 42 = -29.50 for eve.
    for (const auto& [p, montant, libelle] :
         {std::tuple{luc, "30,00", "automatique"}, std::tuple{eve, "12,50", "Chèque"}})
        execute(QStringLiteral("Reglements.mdb"),
                QStringLiteral("insert into Règlements (DateReglement, Heure, Libellé, MontantEuros, NumPatient, "
                               "NumPraticien, ModePaiement) values ('20260301', '090000', ?, ?, ?, '01', '1')"),
                {QString::fromUtf8(libelle), QString::fromUtf8(montant), p});
    // This row feeds the listing only. Were it also deducted from the balance, luc would show
    // -60,00 instead of -90,00.
    execute(QStringLiteral("Recette.mdb"),
            QStringLiteral("insert into TabRecet (Rdate, RNoPat, MontantEuro, Rcodepraticien, Rlibelle, RNomPat, "
                           "RPrenomPat) values ('20260310', ?, '30', '01', 'automatique', 'DURAND', 'Luc')"),
            {luc});
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    // Eve is made current first, so any total or line of hers that survives the switch appears in
    // the snapshot.
    h->RendPatientEnCours(testsupport::NumeroPatientTest(eve), common::VarianteIndicateurs::Complete);
    ASSERT_EQ(h->txtSolde->text(), "-29,50");
    services.expectModal(QStringLiteral("ListingRèglementsAuto"), [&](Form& f) {
        auto& w = static_cast<ListingReglementsAuto&>(f);
        ASSERT_EQ(w.ListingReglements->textMatrix(1, 4), QString::number(luc));
        w.ListingReglements->setRow(1);
        emit w.ListingReglements->dblClick();
    });
    emit h->LesReglementsAuto->click();
    ASSERT_EQ(common::session().patient.numero(), luc);
    // The snapshot must be taken before luc is opened again below, since that call redraws the
    // same window.
    const QStringList apres = ecran(*h);
    EXPECT_EQ(h->txtSolde->text(), "-90,00");
    // The picture is saved only when a capture folder is given; pending events are processed first
    // so the shown window is painted before the grab.
    if (const QString dossier = testsupport::dossierCaptures(QStringLiteral("reglementsauto")); !dossier.isEmpty()) {
        h->show();
        QCoreApplication::processEvents();
        h->grab().save(dossier + QStringLiteral("/histo-patient-du-reglement.png"));
    }
    h->RendPatientEnCours(testsupport::NumeroPatientTest(luc), common::VarianteIndicateurs::Complete);
    const QStringList fraiche = ecran(*h);
    // Equal sizes are required before the loop, which indexes both lists with the same i.
    ASSERT_EQ(apres.size(), fraiche.size());
    for (qsizetype i = 0; i < apres.size(); ++i) EXPECT_EQ(apres[i], fraiche[i]) << "line " << i;
}

}  // namespace
