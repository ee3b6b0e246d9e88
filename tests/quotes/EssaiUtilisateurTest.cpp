// Tried as a new user would: Molvex started on a practice with a patient, "Devis" pressed in the main
// window, the proposed number taken, lines entered through the line form, the estimate computed, the
// quote printed (the comment "Création DEVIS n°01" lands in the history), then the quote reopened from
// that comment. With MOLVEX_CAPTURES set, each window and the printed page go to that folder.
#include "tests/mainwindow/DemarrageFixture.h"

#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "quotes/Fdevis.h"
#include "quotes/Fnumdev.h"
#include "quotes/ldevis.h"

#include <QDir>

using mainwindow::HistoBase;
using quotes::Fdevis;
using quotes::Fnumdev;
using quotes::ldevis;

namespace {

using namespace demarragetest;
using namespace platform::ui;

// Runs one scenario in a single test: it writes the rows the quote windows read straight into the
// practice's databases, opens the main window, then registers a handler for each modal window
// before the click that opens it. The handlers nest as the windows do: the number window, the
// quote window and, inside it, the line form. A recording sink takes the place of the printer
// until the quote window has closed. The history row found afterwards leads to the second opening,
// which shows that lines, comment and answers were stored.
QString dossierCaptures() { return qEnvironmentVariable("MOLVEX_CAPTURES"); }

// Does nothing when no folder is set, so a normal run leaves no image behind. A failed save is not
// reported: captures are an extra, not a check.
void capture(QWidget& f, const QString& nom) {
    const QString dossier = dossierCaptures();
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    // Showing the window and running its pending events first lets layout and painting settle
    // before the grab.
    f.show();
    QCoreApplication::processEvents();
    f.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

using EssaiDevis = DemarrageMolvex;

TEST_F(EssaiDevis, ANewUserMakesPrintsAndReopensAQuote) {
    const long long n = ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("20/05/1990"));
    execute(QStringLiteral("Patient.mdb"),
            QStringLiteral("update TabPat set Titre = 'M.', Adresse1 = '12 rue de l''Église', CodePostal = '69001', "
                           "Ville = 'Lyon' where Cptid = ?"),
            {n});
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpatient = ?, Ville = 'Lyon'"),
            {QString::number(n)});
    // Each text is pasted into the statement rather than bound, so it must be a valid SQL list of
    // eight values in the order of the columns named below.
    for (const char* valeurs : {"1, 'HBLD036', 'Couronne céramo-métallique', ' ', 'SPR', '50', '500', 8",
                                "1, 'HBLD090', 'Bridge', ' ', 'SPR', '80', '0', 9"})
        execute(QStringLiteral("Fisoin.mdb"),
                QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, codess, quantite, "
                               "Montant, famindex) values (%1)")
                    .arg(QString::fromUtf8(valeurs)));
    // The SPR row is removed before a known one goes in, so the amounts checked later rest on 2.15
    // alone.
    execute(QStringLiteral("CodeSecuSociale.mdb"), QStringLiteral("delete from CodesSS where Code = 'SPR'"));
    execute(QStringLiteral("CodeSecuSociale.mdb"),
            QStringLiteral("insert into CodesSS (Code, Montant, MontantSaisi) values ('SPR', 2.15, 0)"));
    execute(QStringLiteral("Param.mdb"), QStringLiteral("update Praticien set Titre = 'Docteur', Nom = 'MARTIN', "
                                                        "Prenom = 'Claire'"));
    execute(QStringLiteral("PreferencesKORSA.mdb"),
            QStringLiteral("insert into ImpressionLigneCommentaire3 (CodePraticien, ValeurBoolean) values ('01', 1)"));
    execute(QStringLiteral("ParamImpression.mdb"), QStringLiteral("delete from Parametres"));
    // Incremented before use, so the lines are numbered 1 to 4 and the first one is blank.
    int i = 0;
    for (const char* l : {"", "Docteur Claire MARTIN", "Chirurgien-dentiste", "3 place Bellecour 69002 Lyon"})
        execute(QStringLiteral("ParamImpression.mdb"),
                QStringLiteral("insert into Parametres (CodePrat, NumLigne, LgPerso) values (1, ?, ?)"),
                {++i, QString::fromUtf8(l)});

    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->Btn_Devis->enabled());
    platform::print::RecordingSink sink;
    platform::print::printer().setSink(&sink);

    // Registered before the click on Btn_Devis further down, because the handlers run while that
    // click is still being processed.
    services.expectModal(QStringLiteral("Fnumdev"), [&](Form& w) {
        auto& d = static_cast<Fnumdev&>(w);
        EXPECT_EQ(d.nodevis->text(), "01");
        EXPECT_EQ(d.nodevis->listCount(), 1);
        capture(d, QStringLiteral("devis-1-numero"));
        emit d.BTN_OK->click();
    });
    services.expectModal(QStringLiteral("Fdevis"), [&](Form& w) {
        auto& d = static_cast<Fdevis&>(w);
        EXPECT_TRUE(d.caption().startsWith(QStringLiteral("Devis pour : ")));
        // The line form opens from inside this handler, so its own handler must be in place before
        // cmdAjouter is clicked.
        services.expectModal(QStringLiteral("ldevis"), [&](Form& f) {
            auto& l = static_cast<ldevis&>(f);
            l.dcode->setText(QStringLiteral("HBLD036"));
            // Setting the text does not leave the field; the emitted signal does. The label
            // checked below was not typed: it comes from the row stored for this code.
            emit l.dcode->lostFocus();
            emit l.ladentdev->lostFocus();
            emit l.ListeDts(13)->click();  // 26
            EXPECT_EQ(l.dlibelle->text(), "Couronne céramo-métallique 26");
            capture(l, QStringLiteral("devis-2-ligne"));
            // Goes on to a second line in the same form, which is why one opening of the form
            // gives two lines.
            emit l.cmdAutreActe->click();
            l.dcode->setText(QStringLiteral("HBLD090"));
            emit l.dcode->lostFocus();
            l.dlibelle->setText(QStringLiteral("Bridge"));
            emit l.DentDebutdev->lostFocus();
            // The order counts: these three clicks turn "Bridge" into "Bridge 13 à 15".
            emit l.ListeDts(5)->click();
            emit l.ListeDts(32)->click();
            emit l.ListeDts(3)->click();
            l.dqfacture->setText(QStringLiteral("3"));
            emit l.cmdOK->click();
        });
        emit d.cmdAjouter->click();
        EXPECT_EQ(d.ActesDevis->textMatrix(2, 1), "Bridge 13 à 15");
        // 80 times 2.15 is 172,00, three times that is 516,00, and the crown's 500,00 makes
        // 1016,00.
        EXPECT_EQ(d.totalhonoraires->caption(), "1016,00");
        d.XFixe->setValue(1);
        d.XCeram->setValue(1);
        d.XNon->setValue(1);
        d.AccepteDevis2->setValue(1);
        d.commglobal->setText(QStringLiteral("Teinte A2, à revoir après l'essayage."));
        d.MesDevPc(1)->setText(QStringLiteral("150"));
        d.BaseRembMut(1)->setValue(1);
        emit d.BaseRembMut(1)->click();
        emit d.Picture1->click();
        // 50 and 80 make 130, times 2.15 is 279,50, and 70 % of that is 195,65.
        EXPECT_EQ(d.mesdevmont(0)->text(), "195,65");
        capture(d, QStringLiteral("devis-3-fenetre"));
        emit d.cmdImprimerDevis->click();
        w.unload();
    });
    emit h->Btn_Devis->click();
    // The sink is local to this test, so the shared printer must let go of it before the test
    // ends.
    platform::print::printer().setSink(nullptr);

    ASSERT_EQ(sink.documents.size(), 1u);
    if (!dossierCaptures().isEmpty()) {
        platform::print::pageImage(sink.documents[0], 0, 110).save(dossierCaptures() + "/devis-4-imprime.png");
        QString erreur;
        EXPECT_TRUE(platform::print::writePdf(
            sink.documents[0], QDir::toNativeSeparators(dossierCaptures() + "/devis-imprime.pdf"), &erreur))
            << erreur.toStdString();
    }
    // The history shows the comment; changing that line reopens the quote.
    int ligne = -1;
    // Row 0 is the heading. Without a match ligne stays at -1 and the assertion stops the test
    // before the grid is given a bad row.
    for (int r = 1; r < h->HistoGrid->rows(); ++r)
        for (int c = 0; c < h->HistoGrid->cols(); ++c)
            if (h->HistoGrid->textMatrix(r, c) == QStringLiteral("Création DEVIS n°01")) ligne = r;
    ASSERT_GT(ligne, 0);
    capture(*h, QStringLiteral("devis-5-historique"));
    h->HistoGrid->setRow(ligne);
    services.expectModal(QStringLiteral("Fdevis"), [&](Form& w) {
        auto& d = static_cast<Fdevis&>(w);
        EXPECT_EQ(d.txtNumDevis->text(), "01");
        // The heading and the two lines entered.
        EXPECT_EQ(d.ActesDevis->rows(), 3);
        EXPECT_EQ(d.commglobal->text(), "Teinte A2, à revoir après l'essayage.");
        EXPECT_EQ(d.AccepteDevis2->value(), 1);
        capture(d, QStringLiteral("devis-6-rouvert"));
        w.unload();
    });
    emit h->Btn_Modif->click();
}

}  // namespace
