// The executed-agreement sheet as a new user meets it: orthodontic acts typed in the act window,
// "Feuille de soins" then "Ent (exe)", acts clicked into the lines, "Imprime" answered Yes, the letter
// in the history; then the sheet reprinted from its letter. Screenshots go to $MOLVEX_SCREENS/entexe when it is set.
#include "tests/claims/EntenteFixture.h"
#include "acts/LgActe.h"
#include "tests/support/Captures.h"

#include <QPainter>

using acts::LgActe;
using claims::Duplfentn;
using claims::EntExeN;
using claims::FssN;
using mainwindow::HistoBase;

using namespace feuilletest;

namespace {

void captureCote(QWidget& gauche, QWidget& droite, const QString& nom) {
    const QPixmap a = gauche.grab(), b = droite.grab();
    QPixmap tout(a.width() + b.width() + 10, qMax(a.height(), b.height()));
    tout.fill(Qt::darkGray);
    QPainter p(&tout);
    p.drawPixmap(0, 0, a);
    p.drawPixmap(a.width() + 10, 0, b);
    p.end();
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("entexe"));
    if (!dossier.isEmpty()) tout.save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

TEST_F(Entente, ANewUserMakesTheExecutedAgreementSheetAndReprintsIt) {
    executeSql(QStringLiteral("Fisoin.mdb"),
               QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, codess, quantite, "
                              "Montant, famindex) values (1, 'ORTHO', 'Traitement orthodontique', ' ', 'TO', '90', "
                              "'193,50', 17)"));
    executeSql(QStringLiteral("Fisoin.mdb"),
               QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, codess, quantite, "
                              "Montant, famindex) values (1, 'CONSULT', 'Consultation', ' ', 'C', '1', '23', 15)"));
    tarif(QStringLiteral("TO"), 2.15);
    HistoBase& m = principale();
    m.show();
    m.move(0, 0);
    struct Saisie {
        const char *date, *code, *dent;
    };
    for (const Saisie s :
         {Saisie{"04/03/2024", "ortho", ""}, Saisie{"11/03/2024", "ortho", ""}, Saisie{"11/03/2024", "consult", ""}}) {
        services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
            auto& w = static_cast<LgActe&>(f);
            w.LADateSoin->setText(QString::fromLatin1(s.date));
            w.LACodeSoin->setText(QString::fromLatin1(s.code));
            if (*s.dent) w.ladent->setText(QString::fromLatin1(s.dent));
            w.cmdValiderActe_Click();
        });
        m.Btn_Acte->click();
    }

    // The care sheet holds the consultation; "Ent (exe)" lists the two orthodontic acts.
    FssN& f = feuille();
    EXPECT_EQ(Feuille::designations(f), QStringList{"C  1  "});
    f.cmdEntenteExe->click();
    EntExeN& e = form<EntExeN>();
    e.move(m.left() + m.width(), 0);
    ASSERT_EQ(liste(e).size(), 2);
    EXPECT_TRUE(liste(e)[0].startsWith("04/03/2024|ortho||TO|90|193,50|DIO|")) << liste(e)[0].toStdString();
    EXPECT_FALSE(e.cmdValiderActe->enabled());
    clique(e, 1);
    clique(e, 1);
    e.EntXNAt(1)->click();
    e.EntXNRno(0)->setValue(1);
    EXPECT_EQ(designations(e), (QStringList{"TO90", "TO90"}));
    EXPECT_EQ(e.EntXTotCoeff->caption(), " TO180");
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "387,00");
    EXPECT_EQ(e.TotalLettresEuro->caption(), "Trois Cent Quatre-Vingt-Sept Euros");
    EXPECT_EQ(e.EntXNDep(0)->caption(), "");
    captureCote(m, e, QStringLiteral("Histo-et-EntExeN"));

    // "Imprime": Yes validates under the patient's first letter, prints and closes.
    services.expectMsgBox(QStringLiteral("Ok pour valider la feuille d'entente préalable avant son impression!"),
                          vbYes);
    e.cmdImprimer->click();
    EXPECT_FALSE(registre->isLoaded<EntExeN>());
    EXPECT_EQ(lettreSS(patient), "A");
    int lettres = 0;
    for (int r = 1; r < m.HistoGrid->rows(); ++r)
        for (int c = 0; c < m.HistoGrid->cols(); ++c) lettres += m.HistoGrid->textMatrix(r, c) == QLatin1String("A");
    EXPECT_EQ(lettres, 2);

    // Opened again: nothing left to list; the duplicate of "a" brings the sheet back.
    f.cmdEntenteExe->click();
    EntExeN& g = form<EntExeN>();
    EXPECT_TRUE(liste(g).isEmpty());
    g.cmdDuplicata->click();
    form<Duplfentn>().Lettreent->setText(QStringLiteral("a"));
    EXPECT_EQ(designations(g), (QStringList{"TO90", "TO90"}));
    EXPECT_EQ(g.EntXNValidation->caption(), "DUPLICATA");
    EXPECT_EQ(g.TotalChiffresEuro->caption(), "387,00");
    captureCote(m, g, QStringLiteral("Histo-et-EntExeN-duplicata"));
    g.cmdImprimer->click();
    EXPECT_FALSE(registre->isLoaded<EntExeN>());
    EXPECT_EQ(lettreSS(patient), "A");
}

}  // namespace
