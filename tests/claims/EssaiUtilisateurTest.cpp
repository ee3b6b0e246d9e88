// The care sheet as a new user meets it: acts typed in the act window for a patient whose family has
// other members with acts not validated, "Feuille de soins" on the main window, a line taken out, the
// sheet validated and the letter in the history. Screenshots go to $MOLVEX_SCREENS/caresheet when it is set.
#include "tests/claims/FeuilleFixture.h"
#include "acts/LgActe.h"
#include "tests/support/Captures.h"

#include <QPainter>

using acts::LgActe;
using claims::FssN;
using mainwindow::HistoBase;

using namespace feuilletest;

namespace {

// The main window and the sheet beside it, in one picture.
void captureCoteUtilisateur(QWidget& gauche, QWidget& droite, const QString& nom) {
    const QPixmap a = gauche.grab(), b = droite.grab();
    QPixmap tout(a.width() + b.width() + 10, qMax(a.height(), b.height()));
    tout.fill(Qt::darkGray);
    QPainter p(&tout);
    p.drawPixmap(0, 0, a);
    p.drawPixmap(a.width() + 10, 0, b);
    p.end();
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("caresheet"));
    if (!dossier.isEmpty()) tout.save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

void codeCatalogue(const QString& code, const QString& libelle, const QString& codess, const QString& quantite,
                   int famindex) {
    executeSql(QStringLiteral("Fisoin.mdb"),
               QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, codess, quantite, "
                              "Montant, famindex) values (1, ?, ?, ' ', ?, ?, '0', ?)"),
               {code, libelle, codess, quantite, famindex});
}

TEST_F(Feuille, ANewUserTypesActsAndMakesTheFamilysSheet) {
    // The family: MARTIN Marie heads it, LEROY Tom and the patient belong to it; both others have acts
    // not validated with the practitioner.
    const long long chef = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Marie"));
    const long long tom = ajoutePatient(QStringLiteral("LEROY"), QStringLiteral("Tom"));
    for (long long m : {patient, tom})
        executeSql(QStringLiteral("Lienfam.mdb"),
                   QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"), {m, chef});
    for (long long m : {chef, tom}) {
        ActeFeuille a = de("20240201", "C", "1", "23,00", "C1");
        a.patient = m;
        acte(a);
    }
    codeCatalogue(QStringLiteral("COMPO2"), QStringLiteral("Composite 2 faces"), QStringLiteral("SC"),
                  QStringLiteral("12"), 4);
    codeCatalogue(QStringLiteral("CONSULT"), QStringLiteral("Consultation"), QStringLiteral("C"), QStringLiteral("1"),
                  15);
    codeCatalogue(QStringLiteral("INLAY"), QStringLiteral("Inlay core à clavette"), QStringLiteral("SPR"),
                  QStringLiteral("67"), 7);
    HistoBase& m = principale();
    m.show();
    m.move(0, 0);

    // Three acts typed in the act window, on two days; a prescription the first day.
    struct Saisie {
        const char *date, *code, *dent;
    };
    for (const Saisie s : {Saisie{"12/03/2024", "consult", ""}, Saisie{"12/03/2024", "compo2", "16"},
                           Saisie{"14/03/2024", "inlay", "26"}}) {
        services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
            auto& w = static_cast<LgActe&>(f);
            w.LADateSoin->setText(QString::fromLatin1(s.date));
            w.LACodeSoin->setText(QString::fromLatin1(s.code));
            if (*s.dent) w.ladent->setText(QString::fromLatin1(s.dent));
            w.cmdValiderActe_Click();
        });
        m.Btn_Acte->click();
    }
    ajoutePrescription(patient, QStringLiteral("20240312"), QStringLiteral("120000"), QStringLiteral("Doliprane"));
    m.RafraichitHisto();

    // "Feuille de soins": one box per member, the complete history, the sheet beside the window.
    services.expectMsgBox(QStringLiteral("Le Patient (n° ") + QString::number(chef) +
                          QStringLiteral(") : MARTIN  Marie possède des actes non validés !"));
    services.expectMsgBox(QStringLiteral("Le Patient (n° ") + QString::number(tom) +
                          QStringLiteral(") : LEROY  Tom possède des actes non validés !"));
    FssN& f = feuille();
    EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Patients de la même Famille"));
    f.move(m.left() + m.width(), 0);
    EXPECT_EQ(designations(f), (QStringList{"C  1  ", "SC 12 ", "SPR67  (Inlay Core à Clavette)"}));
    EXPECT_EQ(f.SSNDate(0)->caption(), "12/03/2024");
    EXPECT_EQ(f.SSNDent(1)->caption(), "16");
    EXPECT_EQ(f.SSNordonnance(0)->caption(), "O");
    EXPECT_EQ(f.SSNordonnance(1)->caption(), "");
    EXPECT_EQ(f.SSTotCoeff->caption(), " C1 SC12 SPR67");
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "772,17");
    EXPECT_EQ(f.TotalLettresEuro->caption(), "Sept Cent Soixante-Douze Euros et Dix-Sept Cts");
    EXPECT_EQ(f.SSNomPren->caption(), "DURAND  Paul");
    captureCoteUtilisateur(m, f, QStringLiteral("Histo-et-FssN"));

    // The consultation goes to a later sheet; the rest is validated under the patient's first letter.
    f.SSNDesignation(0)->click();
    EXPECT_EQ(f.SSTotCoeff->caption(), " SC12 SPR67");
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "749,17");
    f.SSNAt(1)->click();
    f.cmdValiderActe->click();
    EXPECT_EQ(f.SSNValidation->caption(), "VALIDATION");
    EXPECT_FALSE(f.cmdValiderActe->enabled());
    EXPECT_EQ(lettreSS(patient), "A");
    captureCoteUtilisateur(m, f, QStringLiteral("Histo-et-FssN-validee"));
    int lettres = 0;
    for (int r = 1; r < m.HistoGrid->rows(); ++r)
        for (int c = 0; c < m.HistoGrid->cols(); ++c) lettres += m.HistoGrid->textMatrix(r, c) == QLatin1String("A");
    EXPECT_EQ(lettres, 2);
    f.cmdAnnuler->click();

    // The next sheet holds the consultation alone.
    services.expectMsgBox(QStringLiteral("MARTIN  Marie"));
    services.expectMsgBox(QStringLiteral("LEROY  Tom"));
    FssN& g = feuille();
    EXPECT_EQ(designations(g), QStringList{"C  1  "});
    capture(g, QStringLiteral("FssN-feuille-suivante"));
}

}  // namespace
