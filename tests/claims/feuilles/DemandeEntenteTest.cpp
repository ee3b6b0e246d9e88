// The prior-agreement request as the practitioner uses it from the care sheet: its rules (quotation,
// comment, code of the day), its window (kinds, dates, motive lines, kept request, default key letter,
// back page and chart buttons), its print with the history comment, and the back page's print.
#include "tests/claims/FeuilleFixture.h"
#include "chart/PlanBouche.h"
#include "claims/feuilles/DemandeEntente.h"
#include "claims/feuilles/FentN.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/ImpressionVerso.h"
#include "claims/feuilles/MiseEnPageFormulaires.h"
#include "claims/feuilles/FrecT.h"
#include "platform/print/FontMetrics.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "tests/support/Captures.h"
#include "common/programme/Globals.h"
#include "claims/socle/Etat.h"
#include "common/programme/FenetrePrincipale.h"

#include <QFile>

using claims::CalculeCommentaireEntente;
using claims::CalculeCotation;
using claims::CommentaireEntente;
using claims::EtatDesFeuillesSoins;
using claims::FentN;
using claims::FrecT;
using claims::FssN;
using common::EtatChemins;
using common::EtatFenetre;

using namespace feuilletest;
using namespace platform::print;

namespace {

TEST(RegleEntente, TheQuotationIsRebuiltFromTheKeyLetterAndTheCoefficients) {
    struct Cas {
        // c1, c2 and c5 go to places 0, 1 and 4 of the six coefficients; the other three stay
        // empty. A quotation that already holds numbers is rebuilt and not extended: "SPR 30 + 40"
        // with only c2 = 40 gives "SPR 40".
        const char *cot, *c1, *c2, *c5, *attendu;
    };
    // The rows also fix how numbers are written: a decimal comma becomes a point, the zero before
    // it is dropped (0,5 gives .5 and -0,25 gives -.25), a trailing zero goes (12,50 gives 12.5),
    // and text that is not a number counts as 0. Without any coefficient the letter keeps its
    // trailing space.
    const Cas cas[] = {
        {"SPR", "30", "", "", "SPR 30"},          {"SPR", "30", "40", "", "SPR 30 + 40"},
        {"SPR 30 + 40", "", "40", "", "SPR 40"}, {"DC", "", "12,5", "", "DC 12.5"},
        {"SPR", "", "", "0,5", "SPR .5"},        {"SPR", "", "", "", "SPR "},
        {"", "30", "", "", " 30"},               {"", "30", "40", "", "30 40"},
        {"D", "", "40", "", "D + 40"},           {"SPR 30 + 40", "30", "40", "", "SPR 30 + 40"},
        {"SPR", "abc", "", "", "SPR 0"},         {"SPR", "12,50", "-0,25", "", "SPR 12.5 + -.25"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(CalculeCotation(QString::fromUtf8(c.cot), {QString::fromUtf8(c.c1), QString::fromUtf8(c.c2), QString(),
                                                            QString(), QString::fromUtf8(c.c5), QString()}),
                  QString::fromUtf8(c.attendu));
    }
}

TEST(RegleEntente, TheCommentListsTheCodedLinesInTheirFixedOrder) {
    // Nature, Siege and Coeff7 are the same in every call, so their absence from the results of
    // kinds "1" and "" shows that those kinds ignore them.
    auto comm = [](const QString& kind, std::array<QString, 6> textes, std::array<QString, 6> coeff,
                   const QString& cot = QStringLiteral("SPR 50")) {
        CommentaireEntente c;
        c.NbrDemande = kind;
        c.CotTotal = cot;
        c.textes = textes;
        c.coeff = coeff;
        c.Nature = QStringLiteral("inlay");
        c.Siege = QStringLiteral("26");
        c.Coeff7 = QStringLiteral("30");
        return CalculeCommentaireEntente(c);
    };
    // The double space is expected: the heading ends with one and each coded line starts with its
    // own. The letter comes from the quotation and the number from the line's coefficient, so in
    // the next call "SPR 50" with a coefficient of 5 gives SPR5.
    EXPECT_EQ(comm("1", {"12", "", "", "", "", ""}, {"50", "", "", "", "", ""}), "Entente :  PRH 12 SPR50");
    // An empty kind behaves like "1". A line without a coefficient still shows the letter, as "PRB
    // 10 SPR" does.
    EXPECT_EQ(comm("", {"12", "10", "16", "21", "Haut", "14"}, {"50", "", "5", "6", "3", "4"}),
              "Entente :  PRH 12 SPR50 PRB 10 SPR COI 16 SPR5 TEN 21 SPR6 PBM Haut SPR3 CP ou DM 14 SPR4");
    EXPECT_EQ(comm("1", {"", "", "", "", "HautBas", ""}, {"", "", "", "", "10", ""}, QStringLiteral("SPR 10")),
              "Entente :  PBM HautBas SPR10");
    EXPECT_EQ(comm("1", {}, {}), "Entente : ");
    EXPECT_EQ(comm("2", {"12", "", "", "", "", ""}, {}), "Entente : EP2 inlay 26 30");
    EXPECT_EQ(comm("3", {}, {}), "Entente : EP3 inlay 26 30");
    // Kind "4" gives no value, which is different from an empty comment: the printing test below
    // relies on it to find nothing written.
    EXPECT_FALSE(comm("4", {"12", "", "", "", "", ""}, {}).has_value());
}

TEST(RegleEntente, TheCodeOfTheDayComesFromTheDateAndTheTwoSettings) {
    EXPECT_EQ(claims::CalculeCodeDuJour(QDate(2024, 3, 15), {7, 3}), 735);  // 315 x 7 / 3
    // The product 1231 x 10^12 far exceeds 32 bits, so the calculation has to stay in 64 bits; the
    // division drops the remainder.
    EXPECT_EQ(claims::CalculeCodeDuJour(QDate(2024, 12, 31), {1000000000000LL, 7}), 1231000000000000LL / 7);
    // A zero divisor gives no code at all instead of a division by zero.
    EXPECT_FALSE(claims::CalculeCodeDuJour(QDate(2024, 3, 15), {7, 0}).has_value());
}

// Reaches the request through the care sheet's own button and reads results back from the database
// files, so the tests check what was stored and not just what the window shows.
class DemandeEntente : public FeuilleImprimee {
protected:
    static QString donnees(const QString& nom) { return fichierDonnees(nom); }
    // Goes through the button each time, so the opening logic runs again: default key letter, kept
    // request, current patient. The reference is to be replaced by a new call once the window has
    // been closed.
    FentN& demande() {
        FssN& f = feuille();
        f.cmdDemandeEntenteP->click();
        return form<FentN>();
    }
    static long long compte(const QString& base, const QString& sql) {
        return actionstest::valeur(base, sql).toLong();
    }
    long long commentaires() { return compte(QStringLiteral("Commentaires.mdb"), QStringLiteral("select count(*) from Commentaires")); }
    long long lignesHistoComm() {
        // The count opens the database anew at each call, so it reads what has been stored at that
        // moment.
        Database db(common::CheminActesEffectues());
        return db.scalar(QStringLiteral("select count(*) from AffichageHisto where typeligne = '2'")).toLong();
    }
    static QByteArray fichlc() {
        QFile f(donnees(QStringLiteral("Fichlc.01")));
        // A file that cannot be opened returns "absent", which keeps a missing file distinct from
        // one that exists and is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
    }
};

TEST_F(DemandeEntente, EntPreFillsTheRequestAndItsKindsDatesAndMotiveLinesFollowTheForm) {
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set Nom = 'Lebrun', Prenom = 'anne' where Cptid = ?"),
               {patient});
    // Taken before the first opening, so that the empty file found a few lines below can only have
    // been created by that opening.
    EXPECT_EQ(fichlc(), "absent");
    FentN& e = demande();
    EXPECT_EQ(e.nompren->text(), "LEBRUN  Anne");
    EXPECT_EQ(e.DateNais->text(), "15/06/1980");
    EXPECT_EQ(e.DateProp->text(), "15/03/2024");
    // The practitioner has no stored letter yet, hence the built-in SPR.
    EXPECT_EQ(e.CotTotal->text(), "SPR");
    EXPECT_EQ(fichlc(), "");  // a practitioner without a file gets it, empty
    e.Label2->click();
    EXPECT_EQ(e.CotTotal->text(), "DC");
    e.Label1->click();
    EXPECT_EQ(e.CotTotal->text(), "D");
    // The quotation is altered by hand so that the next click can be seen to leave it alone; had
    // the click written the default again, "D 5" would be back to "D".
    e.CotTotal->setText(QStringLiteral("D 5"));
    e.Label1->click();  // already "3": no change
    EXPECT_EQ(e.CotTotal->text(), "D 5");
    e.Etiquette2->click();
    EXPECT_EQ(e.CotTotal->text(), "SPR");
    e.NbrDemande->setText(QStringLiteral("3"));
    EXPECT_EQ(e.CotTotal->text(), "D");
    // The kind is compared as a whole: "34" is not "3", so the quotation returns to SPR instead of
    // keeping D.
    e.NbrDemande->setText(QStringLiteral("34"));
    EXPECT_EQ(e.CotTotal->text(), "SPR");
    // The quotation through the boxes; kind "2" leaves it to Coeff7 unchanged, kind "3" takes it.
    e.Coeff1->setText(QStringLiteral("30"));
    // Setting the text does not move the focus, so the signal is emitted by hand; the quotation is
    // recalculated on leaving the box.
    emit e.Coeff1->lostFocus();
    e.Coeff2->setText(QStringLiteral("40"));
    emit e.Coeff2->lostFocus();
    EXPECT_EQ(e.CotTotal->text(), "SPR 30 + 40");
    e.NbrDemande->setText(QStringLiteral("2"));
    e.CotTotal->setText(QStringLiteral("DC 1"));
    e.Coeff7->setText(QStringLiteral("30"));
    emit e.Coeff7->lostFocus();
    EXPECT_EQ(e.CotTotal->text(), "DC 1");
    // Changing the kind first puts the quotation back to "D", and leaving Coeff7 then appends its
    // number without a space, giving D30 where the other boxes would write "SPR 30".
    e.NbrDemande->setText(QStringLiteral("3"));
    emit e.Coeff7->lostFocus();
    EXPECT_EQ(e.CotTotal->text(), "D30");
    // Dates: normalised, an invalid one emptied, a prompt-only proposal date today.
    e.DateNais->setText(QStringLiteral("3/4/1985"));
    emit e.DateNais->lostFocus();
    EXPECT_EQ(e.DateNais->text(), "03/04/1985");
    e.DateNais->setText(QStringLiteral("45/13/2020"));
    emit e.DateNais->lostFocus();
    EXPECT_EQ(e.DateNais->text(), "");
    e.DateProp->setText(QString());
    emit e.DateProp->lostFocus();
    EXPECT_EQ(e.DateProp->text(), "15/03/2024");
    // Motive lines: 53 characters, then 68.
    const QString l53(53, QLatin1Char('a'));
    e.Motif1(1)->setText(QStringLiteral("court"));
    // A text that is too long is refused whole and the previous one comes back; it is not cut to
    // 53 characters. The first line, index 0, accepts the same 54 characters.
    e.Motif1(1)->setText(l53 + QLatin1Char('b'));
    EXPECT_EQ(e.Motif1(1)->text(), "court");
    e.Motif1(0)->setText(l53 + QLatin1Char('b'));
    EXPECT_EQ(e.Motif1(0)->text().size(), 54);
    e.Motif2(1)->setText(QStringLiteral("x"));
    e.Motif2(1)->setText(QString(69, QLatin1Char('c')));
    EXPECT_EQ(e.Motif2(1)->text(), "x");
    // Exactly 68 characters still pass, which sets the limit between 68 and the 69 refused above.
    e.Motif2(1)->setText(QString(68, QLatin1Char('c')));
    EXPECT_EQ(e.Motif2(1)->text().size(), 68);
    // The blank comment entry empties the observation.
    e.observation->setText(QStringLiteral("note"));
    e.ListTexteComm->setListIndex(0);
    emit e.ListTexteComm->click();
    EXPECT_EQ(e.observation->text(), "");
    // A second "Ent. Pré" keeps what was typed.
    e.Dent1->setText(QStringLiteral("11"));
    // The button finds the window already open, so it must not fill it again: tooth 11 would be
    // lost.
    form<FssN>().cmdDemandeEntenteP->click();
    EXPECT_EQ(form<FentN>().Dent1->text(), "11");
}

TEST_F(DemandeEntente, AKeptRequestComesBackOnlyForThePatientItWasKeptFor) {
    FentN& e = demande();
    e.Etiquette2->click();
    e.Dent1->setText(QStringLiteral("12"));
    // At 60 characters this exceeds the 53 allowed on the following line, so it also shows that
    // putting the request back does not shorten it.
    e.Motif1(0)->setText(QString(60, QLatin1Char('m')));  // put back as it stands
    e.CotTotal->setText(QStringLiteral("SPR 9"));
    // Cancelling is what keeps the request. Closing by the window's close box keeps nothing, as
    // the key letter test shows.
    e.cmdAnnuler->click();
    FentN& e2 = demande();
    EXPECT_EQ(e2.Dent1->text(), "12");
    EXPECT_EQ(e2.Motif1(0)->text().size(), 60);
    // A change of kind rewrites the quotation with its default letter, so the typed "SPR 9" has to
    // survive the restoring of the kind.
    EXPECT_EQ(e2.CotTotal->text(), "SPR 9");
    EXPECT_EQ(e2.DateProp->text(), "15/03/2024");
    e2.cmdAnnuler->click();
    // Another patient's opening drops it.
    const long long autre = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Luc"));
    principale().ChangePatientEnCours(testsupport::NumeroPatientTest(autre));
    // The care sheet is unloaded so that demande() opens it again for the patient now current.
    registre->unload(&form<FssN>(), vbFormCode);
    FentN& e3 = demande();
    EXPECT_EQ(e3.patient(), autre);
    EXPECT_EQ(e3.Dent1->text(), "");
    EXPECT_EQ(e3.CotTotal->text(), "SPR");
    e3.cmdAnnuler->click();
    registre->unload(&form<FssN>(), vbFormCode);
    principale().ChangePatientEnCours(testsupport::NumeroPatientTest(patient));
    FentN& e4 = demande();
    // Returning to the first patient does not bring tooth 12 back: the opening for the other
    // patient discarded the kept request and did not merely hide it.
    EXPECT_EQ(e4.Dent1->text(), "");
}

TEST_F(DemandeEntente, TheDefaultKeyLetterIsStoredOnlyBehindTheCodeOfTheDay) {
    {
        QFile f(donnees(QStringLiteral("CodeService.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // With the test's day of 15 March, these settings give 315 x 7 / 3 = 735, the code typed
        // below.
        f.write("Multiplicateur=7\r\nDiviseur=3\r\n");
    }
    FentN& e = demande();
    e.SSPanel3_DblClick();
    EXPECT_TRUE(e.saisiecode->visible());
    // One less than the right code: the code box closes and the key letter box must not appear,
    // leaving the file empty.
    e.saisiecode->setText(QStringLiteral("734"));
    emit e.saisiecode->lostFocus();
    EXPECT_FALSE(e.saisiecode->visible());
    EXPECT_FALSE(e.saisielc->visible());
    EXPECT_EQ(fichlc(), "");
    e.SSPanel3_DblClick();
    // The leading space is accepted, and the spaces around the letter typed next are removed
    // before it is stored.
    e.saisiecode->setText(QStringLiteral(" 735"));
    emit e.saisiecode->lostFocus();
    ASSERT_TRUE(e.saisielc->visible());
    e.saisielc->setText(QStringLiteral(" DC "));
    emit e.saisielc->lostFocus();
    EXPECT_FALSE(e.saisielc->visible());
    // The record starts with a two-byte length, low byte first, followed by the letters. The
    // literal is in two pieces because in "\x00DC" the letters D and C would be read as
    // hexadecimal digits of the escape; the explicit size 4 is needed because of the zero byte.
    EXPECT_EQ(fichlc().left(4), QByteArray("\x02\x00" "DC", 4));
    e.cmdAnnuler->click();
    EXPECT_EQ(demande().CotTotal->text(), "DC");
    // More than 6 characters: told, the file keeps its record.
    FentN& e2 = form<FentN>();
    e2.SSPanel3_DblClick();
    e2.saisiecode->setText(QStringLiteral("735"));
    emit e2.saisiecode->lostFocus();
    e2.saisielc->setText(QStringLiteral("ABCDEFG"));
    // The expected message has to be announced before the signal, since the box is shown while the
    // signal is being handled.
    services.expectMsgBox(QStringLiteral("6 caractères"));
    emit e2.saisielc->lostFocus();
    EXPECT_EQ(fichlc().left(4), QByteArray("\x02\x00" "DC", 4));
    // Empty: length 0, the next opening keeps "SPR".
    e2.SSPanel3_DblClick();
    e2.saisiecode->setText(QStringLiteral("735"));
    emit e2.saisiecode->lostFocus();
    e2.saisielc->setText(QString());
    emit e2.saisielc->lostFocus();
    EXPECT_EQ(fichlc().left(2), QByteArray("\x00\x00", 2));
    // With nothing kept, the quotation of the next opening comes from the stored letter alone,
    // here of length 0, and so from the built-in SPR.
    e2.unload(vbFormControlMenu);  // the close box keeps nothing
    EXPECT_EQ(demande().CotTotal->text(), "SPR");
}

TEST_F(DemandeEntente, ImprimeWritesOneCommentWithItsOwnKeyAfterTheCopiesReachedThePrinter) {
    // Two copies make two documents per click, hence the totals of 2 and then 4, while the comment
    // is written once per click and not once per copy.
    EtatDesFeuillesSoins.CopiesDialogueImpression = 2;
    // Another comment written meanwhile by another workstation does not lend its key.
    FentN& e = demande();
    e.Etiquette2->click();
    e.Dent1->setText(QStringLiteral("12"));
    e.Coeff1->setText(QStringLiteral("50"));
    emit e.Coeff1->lostFocus();
    e.X1->setValue(1);
    e.Nature->setText(QStringLiteral("l'inlay"));
    // Set before printing so that the later check can tell whether writing the history row
    // disturbed the view.
    common::EtatFenetre.HistoComplet = true;
    const long long avant = commentaires();
    e.cmdImprimer->click();
    EXPECT_EQ(sink.documents.size(), 2u);
    ASSERT_EQ(commentaires(), avant + 1);
    const long long cle = actionstest::valeur(QStringLiteral("Commentaires.mdb"),
                                 QStringLiteral("select NumCommentaire from Commentaires where Libellé = ?"),
                                 {QStringLiteral("Entente :  PRH 12 SPR50")})
                              .toLong();
    // The test stops here on a failed lookup: with a key of 0 the queries below would search for a
    // row that does not exist.
    ASSERT_GT(cle, 0);
    Database histo(common::CheminActesEffectues());
    // The history row must carry the number of the comment just written, which ties the two tables
    // together; the same wording under another number would not do.
    EXPECT_EQ(histo.scalar(QStringLiteral("select Libellé from AffichageHisto where typeligne = '2' and NumLigneHisto = ?"),
                           {QString::number(cle)})
                  .toText(),
              "Entente :  PRH 12 SPR50");
    EXPECT_EQ(actionstest::valeur(QStringLiteral("Commentaires.mdb"),
                     QStringLiteral("select NumPatient from Commentaires where NumCommentaire = ?"), {cle})
                  .toLong(),
              patient);
    EXPECT_TRUE(common::EtatFenetre.HistoComplet);  // the complete view is kept
    // This state is global and outlives the window, so it is put back before the rest of the test.
    common::EtatFenetre.HistoComplet = false;
    // Kind "4": printed, nothing written.
    e.NbrDemande->setText(QStringLiteral("4"));
    e.cmdImprimer->click();
    EXPECT_EQ(sink.documents.size(), 4u);
    EXPECT_EQ(commentaires(), avant + 1);
    // Kind "2" with an apostrophe in the nature.
    e.NbrDemande->setText(QStringLiteral("2"));
    e.cmdImprimer->click();
    EXPECT_EQ(commentaires(), avant + 2);
    // The highest number is the newest comment. Seat and Coeff7 are empty here but their
    // separators remain, hence the two spaces at the end; the apostrophe must reach the table
    // unchanged.
    EXPECT_EQ(actionstest::valeur(QStringLiteral("Commentaires.mdb"), QStringLiteral("select Libellé from Commentaires order by NumCommentaire desc")).toText(),
              "Entente : EP2 l'inlay  ");
}

TEST_F(DemandeEntente, AFailedPrintWritesNothingAndAnotherPatientsRequestLeavesTheHistoryAlone) {
    FentN& e = demande();
    e.Dent1->setText(QStringLiteral("12"));
    const long long avant = commentaires(), histo = lignesHistoComm();
    // A printer output that refuses each document, so the print fails after the document has been
    // composed.
    struct Refus : RecordingSink {
        bool output(const PrintDocument&) override { return false; }
    } refus;
    printer().setSink(&refus);
    services.expectMsgBox(QStringLiteral("Erreur d'imprimante ! "));
    e.cmdImprimer->click();
    // The normal output is restored at once: the printer holds a pointer to refus, which is a
    // local object, and the second half of the test needs a print that succeeds.
    printer().setSink(&sink);
    EXPECT_EQ(commentaires(), avant);
    EXPECT_EQ(lignesHistoComm(), histo);
    // The main window moves to another patient: the comment goes to the request's patient, no history row.
    const long long autre = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Luc"));
    principale().ChangePatientEnCours(testsupport::NumeroPatientTest(autre));
    // The request window still belongs to the first patient, and its comment is stored under that
    // number although the main window shows someone else.
    e.cmdImprimer->click();
    EXPECT_EQ(commentaires(), avant + 1);
    EXPECT_EQ(lignesHistoComm(), histo);
    EXPECT_EQ(actionstest::valeur(QStringLiteral("Commentaires.mdb"),
                     QStringLiteral("select NumPatient from Commentaires order by NumCommentaire desc"))
                  .toLong(),
              patient);
}

TEST_F(DemandeEntente, AReadOnlyHistoryLeavesBothTablesAsTheyWereWithAFrenchMessage) {
    FentN& e = demande();
    e.Dent1->setText(QStringLiteral("12"));
    const long long avant = commentaires(), histo = lignesHistoComm();
    // Only the history database becomes read-only; Commentaires.mdb can still be written. An
    // unchanged comment count therefore shows that a failed history row leaves no comment behind
    // on its own.
    rendLectureSeule(common::CheminActesEffectues());
    services.expectMsgBox(QStringLiteral("n'a pas pu être enregistré"));
    e.cmdImprimer->click();
    // The document is already out when the recording fails, because printing comes before writing.
    EXPECT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(commentaires(), avant);
    EXPECT_EQ(lignesHistoComm(), histo);
}

TEST_F(DemandeEntente, PlanBShowsTheChartOnThePerformedActs) {
    FentN& e = demande();
    e.cmdPlanBouche->click();
    // Stops the test if the button opened nothing, before the form is fetched and its controls are
    // read.
    ASSERT_TRUE(registre->isLoaded<chart::PlanBouche>());
    chart::PlanBouche& p = form<chart::PlanBouche>();
    EXPECT_TRUE(p.ListeACTE->visible());
    EXPECT_FALSE(p.ListeInitialisation->visible());
    EXPECT_FALSE(p.PlanTraite->visible());
    EXPECT_EQ(p.Label3->caption(), "ACTES");
}

// ---- The back page ----

TEST_F(DemandeEntente, TheBackPageFromTheRequestHidesTheRefundAndNormalisesItsDates) {
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = '285067531045672' where Cptid = ?"),
               {patient});
    FentN& e = demande();
    // The checks sit in a callback that runs only if the window opens; without this flag a button
    // that opened nothing would pass.
    bool vu = false;
    services.expectModal(QStringLiteral("FrecT"), [&](Form& f) {
        FrecT& r = static_cast<FrecT&>(f);
        vu = true;
        EXPECT_EQ(r.caption(), "Feuille de traitements Bucco-Dentaires");
        EXPECT_FALSE(r.XVirement->visible());
        EXPECT_FALSE(r.XmodeP->visible());
        EXPECT_EQ(r.Label5->height(), 4875);
        // The 15 digits stored are split into the 13 of the number, grouped for reading, and the
        // last two, 72, which go to the key box.
        EXPECT_EQ(r.FSNImmat->text(), "2 85 06 75 310 456");
        EXPECT_EQ(r.FSNcle->text(), "72");
        EXPECT_EQ(r.FSNAdr3->text(), "");
        EXPECT_EQ(r.FSNAutreCas->text(), " ");
        r.FSNDteAccident->setText(QStringLiteral("21032004"));
        emit r.FSNDteAccident->lostFocus();
        EXPECT_EQ(r.FSNDteAccident->text(), "21/03/2004");
        // Blanks are left as they are: they are neither emptied nor turned into a date.
        r.FSNDteCessAct->setText(QStringLiteral("   "));
        emit r.FSNDteCessAct->lostFocus();
        EXPECT_EQ(r.FSNDteCessAct->text(), "   ");
        // The callback has to close the window, otherwise the click that opened it as a modal form
        // would not return.
        r.unload();
    });
    e.cmdImpRecto->click();
    EXPECT_TRUE(vu);
}

// Prints a filled back page into the recording output, then looks up where each text landed. Rows
// are 240 units high and columns 144 wide, so the expected positions are written as products of
// these.
class Verso : public DemandeEntente {
protected:
    static claims::VersoImprime plein(const QString& caption) {
        claims::VersoImprime v;
        v.praticien = QStringLiteral("01");
        v.caption = caption;
        v.FSNImmat = QStringLiteral("2 85 06 75 310 456");
        v.FSNcle = QStringLiteral("72");
        v.FssNProfession = QStringLiteral("Menuisier");
        v.FssNDatenaisAss = QStringLiteral("05/11/1948");
        v.FSNnomprenom1 = QStringLiteral("LEBRUN Anne");
        v.FSNDteAccident = QStringLiteral("21/03/2004");
        v.FSNnom2 = QStringLiteral("LEBRUN");
        v.FSNPrenom2 = QStringLiteral("Paul");
        v.FSNDateNais2 = QStringLiteral("01/02/2010");
        v.CodeP = QStringLiteral("98000");
        v.FSNAdr1 = QStringLiteral("1 rue");
        v.Ville = QStringLiteral("Monaco");
        // Both boxes of each pair are ticked, a contradictory input that shows which one the
        // printing lets win.
        v.X1Oui = v.X1Non = true;
        v.XVirement = v.XmodeP = true;
        return v;
    }
    std::vector<std::pair<QString, std::pair<int, int>>> lignes(std::size_t doc = 0) {
        std::vector<std::pair<QString, std::pair<int, int>>> r;
        // Positions are stored as (y, x), the reverse of the usual order, and cut to whole
        // numbers. Only the first page is read, and at() throws if the document or page was not
        // printed.
        for (const auto& i : sink.documents.at(doc).pages.at(0).items) r.push_back({i.text, {int(i.y), int(i.x)}});
        return r;
    }
    // With MOLVEX_SCREENS set, the printed page as a PDF and a picture.
    void garde(std::size_t doc, const QString& nom) {
        const QString dossier = testsupport::dossierCaptures(QStringLiteral("verso"));
        if (dossier.isEmpty()) return;
        pageImage(sink.documents.at(doc), 0, 60).save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
        writePdf(sink.documents.at(doc), dossier + QLatin1Char('/') + nom + QStringLiteral(".pdf"));
    }
    // The (y, x) of the first item of that text.
    std::pair<int, int> ou(const QString& t, std::size_t doc = 0) {
        for (const auto& [texte, p] : lignes(doc))
            if (texte == t) return p;
        // No printed text is expected at (-1, -1), so a missing text fails the comparison with a
        // real position.
        return {-1, -1};
    }
};

TEST_F(Verso, TheFrenchBackPageTakesItsRowsColumnsAndTheRequestsShift) {
    {
        QFile f(donnees(QStringLiteral("PosFss.01")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two shifts, one per line: 120 for the care sheet and -60 for the request. Their
        // different signs show at once if the wrong line is read.
        f.write("\"120\"\r\n\"-60\"\r\n");
    }
    EtatFenetre.MargesImpression[6] = 2;  // MargeHSS
    // The margin of 2 set above, counted in rows of 240.
    const int base = 480;
    // The two prints differ only by caption, and that is what selects the shift and the layout.
    ASSERT_TRUE(claims::ImprimeVerso(plein(QStringLiteral("Feuille de soins"))));
    ASSERT_TRUE(claims::ImprimeVerso(plein(QStringLiteral("Feuille de traitements Bucco-Dentaires"))));
    // Care sheet: first item; the request: second item, birth date at column 12, rows 7 on 450 higher.
    EXPECT_EQ(ou(QStringLiteral("2 85 06 75 310 456"), 0), std::make_pair(base + 120, 17 * 144));
    EXPECT_EQ(ou(QStringLiteral("2 85 06 75 310 456"), 1), std::make_pair(base - 60, 17 * 144));
    EXPECT_EQ(ou(QStringLiteral("05/11/48"), 0), std::make_pair(base + 120 + 240, 17 * 144));
    EXPECT_EQ(ou(QStringLiteral("05/11/48"), 1), std::make_pair(base - 60 + 240, 12 * 144));
    EXPECT_EQ(ou(QStringLiteral("21/03/04"), 0), std::make_pair(base + 120 + 480, 63 * 144));
    EXPECT_EQ(ou(QStringLiteral("LEBRUN"), 0), std::make_pair(base + 120 + 7 * 240, 47 * 144));
    // Worked out: 480 - 60 + 7 x 240 - 450 = 1650, against 480 + 120 + 7 x 240 = 2280 on the care
    // sheet.
    EXPECT_EQ(ou(QStringLiteral("LEBRUN"), 1), std::make_pair(base - 60 + 7 * 240 - 450, 47 * 144));
    // X1Oui with X1Non: one "X"; XVirement with XmodeP: only row 22.
    int croix = 0;
    for (const auto& [t, p] : lignes(0))
        if (t == QLatin1String("X")) {
            ++croix;
            EXPECT_TRUE(p == std::make_pair(base + 120 + 480, 54 * 144) || p == std::make_pair(base + 120 + 22 * 240, 2 * 144))
                << p.first << " " << p.second;
        }
    // One cross on row 2 for the pair X1Oui and X1Non, one on row 22 for the pair XVirement and
    // XmodeP; four would mean that the contradictory boxes were all printed.
    EXPECT_EQ(croix, 2);
    // The shift lives in global state, so it must be back to 0 after printing or it would move the
    // next document.
    EXPECT_EQ(claims::EtatDesFeuillesSoins.Impression.DecalageVertical, 0);
    garde(1, QStringLiteral("verso-entente"));
}

TEST_F(Verso, TheMonacoBackPagePutsDatesAndPostcodeInCells) {
    ASSERT_TRUE(claims::ImprimeVersoMonaco(plein(QStringLiteral("Feuille de soins"))));
    QStringList rang8, rang9;
    // Keeps the single characters from column 55 on. Those of row 9 go to rang9; the rest go to
    // rang8, including any from other rows, which is why only its first six entries are compared
    // below.
    for (const auto& [t, p] : lignes())
        if (p.second >= 55 * 144 && t.size() == 1) (p.first == 8 * 240 ? rang8 : p.first == 9 * 240 ? rang9 : rang8) << t;
    // 05/11/1948 is spread over six cells without slashes and with a two-digit year.
    EXPECT_EQ(rang8.mid(0, 6), QStringList({"0", "5", "1", "1", "4", "8"}));
    EXPECT_EQ(rang9, QStringList({"9", "8", "0", "0", "0"}));
    EXPECT_EQ(ou(QStringLiteral("Oui")), std::make_pair(13 * 240, 18 * 144));
    EXPECT_EQ(ou(QStringLiteral("21/03/04")), std::make_pair(13 * 240, 43 * 144));
    // Street and town share one line, separated by two spaces.
    EXPECT_EQ(ou(QStringLiteral("1 rue  Monaco")), std::make_pair(9 * 240, 9 * 144));
    EXPECT_EQ(ou(QStringLiteral("Menuisier")), std::make_pair(20 * 240, 48 * 144));
    garde(0, QStringLiteral("verso-monaco"));
}

TEST_F(Verso, TheFontSizeIsLeftAloneAtZero) {
    printer().setFontSize(9);
    // Entry 15 of the margins holds the font size; 0 means that the printer's current size, 9
    // here, stays in force, whereas 12 replaces it.
    EtatFenetre.MargesImpression[15] = 0;
    ASSERT_TRUE(claims::ImprimeVerso(plein(QStringLiteral("Feuille de soins"))));
    EXPECT_EQ(printer().fontSize(), 9);
    EtatFenetre.MargesImpression[15] = 12;
    ASSERT_TRUE(claims::ImprimeVerso(plein(QStringLiteral("Feuille de soins"))));
    EXPECT_EQ(printer().fontSize(), 12);
}

TEST_F(Verso, ImprimerOfTheCareSheetsBackPagePrintsTheCopiesOnTheFormTheMonacoBoxChoosesThenCloses) {
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = '285067531045672' where Cptid = ?"),
               {patient});
    EtatDesFeuillesSoins.CopiesDialogueImpression = 2;
    FssN& f = feuille();
    f.Monaco->setValue(1);
    // Announced before the click because the back page is modal: the callback presses its print
    // button while the click is still in progress.
    services.expectModal(QStringLiteral("FrecT"), [](Form& w) { static_cast<FrecT&>(w).cmdImprimer->click(); });
    f.cmdImpRecto->click();
    EXPECT_FALSE(registre->isLoaded<FrecT>());
    ASSERT_EQ(sink.documents.size(), 2u);
    // Index 1 is the second copy, so it also shows that the copies after the first use the chosen
    // form. Column 54 identifies the Monaco page, column 17 the French one.
    const auto monaco = ou(QStringLiteral("2 85 06 75 310 456"), 1);
    EXPECT_EQ(monaco.second, 54 * 144);
    f.Monaco->setValue(0);
    services.expectModal(QStringLiteral("FrecT"), [](Form& w) { static_cast<FrecT&>(w).cmdImprimer->click(); });
    f.cmdImpRecto->click();
    ASSERT_EQ(sink.documents.size(), 4u);
    const auto francais = ou(QStringLiteral("2 85 06 75 310 456"), 3);
    EXPECT_EQ(francais.second, 17 * 144);
    EXPECT_EQ(monaco.first - francais.first, 5 * 240);  // row 5 against row 0, at the practice's margin
}

// ---- The layout ----

TEST(MiseEnPageEntente, TheFiguresOfA1024By768Screen) {
    using namespace claims;
    const PlaceFenetre f = CalculePlaceFentN(QSize(1024, 768));
    // A pixel counts for 15 twips: 1024 x 15 = 15360 and 768 x 15 = 11520.
    EXPECT_DOUBLE_EQ(f.largeur, 15360);
    EXPECT_DOUBLE_EQ(f.hauteur, 11520);
    int n = 0;
    const LigneMiseEnPage* l = LignesMiseEnPage("FentN", &n);
    // The number of rows in the layout table; it has to follow when a control is added or removed.
    EXPECT_EQ(n, 87);
    // The outer width and height come first, then the inner ones, smaller by the frame and the
    // title bar.
    const TaillesFenetre t{15360, 11520, 15240, 11115};
    for (int i = 0; i < n; ++i)
        if (QLatin1String(l[i].nom) == QLatin1String("Coeff1")) {
            const PlaceCalculee p = CalculePlace(l[i], t);
            // Positions are fractions of the outer size and dimensions fractions of the inner one:
            // 75.93 % of 15360 is 11662.85, while 10.92 % of 15240 is 1664.21. Swapping the two
            // sizes would shift the controls slightly.
            EXPECT_NEAR(p.gauche, 11662.85, 0.01);
            EXPECT_NEAR(*p.haut, 3697.92, 0.01);
            EXPECT_NEAR(*p.largeur, 1664.21, 0.01);
            EXPECT_NEAR(*p.hauteur, 465.72, 0.01);
            // The font follows the control's height: 2.8 % of 465 is 13.02.
            EXPECT_NEAR(*CalculePolice(l[i], 465, true), 13.02, 0.001);
        }
    const PlaceFenetre r = CalculePlaceFrecT(QSize(1024, 768));
    EXPECT_NEAR(r.hauteur, 9167.62, 0.01);
    EXPECT_NEAR(r.haut, 1055.23, 0.01);
    const LigneMiseEnPage* v = LignesMiseEnPage("FrecT", &n);
    EXPECT_EQ(n, 57);
    const TaillesFenetre tv{15360, 9167.62, 15240, 8762.62};
    for (int i = 0; i < n; ++i) {
        if (QLatin1String(v[i].nom) == QLatin1String("Etiquette6")) {
            // The full inner width of 15240 plus 50 twips.
            EXPECT_DOUBLE_EQ(*CalculePlace(v[i], tv).largeur, 15290);
        }
    }
    // The proportional layout needs more than 640 x 480 in one direction only: 640 x 600 and 800 x
    // 480 each qualify.
    EXPECT_FALSE(MiseEnPageProportionnelle(QSize(640, 480)));
    EXPECT_TRUE(MiseEnPageProportionnelle(QSize(640, 600)));
    EXPECT_TRUE(MiseEnPageProportionnelle(QSize(800, 480)));
    const LigneMiseEnPage liste{"ListTexteComm", -1, 78.125, 85.41, 13.13, kInchange, kPoliceSelonEcran};
    // 3.5 % of the height on the smaller screen, 300 x 0.035 = 10.5, against 4 % and so 12 on the
    // large ones below.
    EXPECT_DOUBLE_EQ(*CalculePolice(liste, 300, GrandEcran(QSize(800, 600))), 10.5);
    // 1280 x 720 is lower than 768 and 1000 x 800 narrower than 1024, yet both count as large.
    for (QSize s : {QSize(1024, 768), QSize(1280, 720), QSize(1000, 800)})
        EXPECT_DOUBLE_EQ(*CalculePolice(liste, 300, GrandEcran(s)), 12);
}

TEST_F(DemandeEntente, TheWindowsStretchOverTheScreenAndKeepTheirDesignAt640By480) {
    principale();
    services.setScreenSize(QSize(640, 480));
    FentN& petit = demande();
    // 75.93 % of 9600 is 7289.28, rounded to a whole pixel of 15 twips: 486 x 15 = 7290.
    EXPECT_EQ(petit.Coeff1->left(), 7290);  // 75.93 % of the design outer width 9600, to the pixel
    EXPECT_EQ(petit.X1->left(), 2550);
    EXPECT_EQ(petit.CotTotal->text(), "SPR");
    const double police = petit.Coeff1->fontSize();
    petit.cmdAnnuler->click();
    // Both windows are closed before the screen size changes, so the next opening works out its
    // places from the new size.
    registre->unload(&form<FssN>(), vbFormCode);
    services.setScreenSize(QSize(1024, 768));
    FentN& grand = demande();
    // 15360 x 11520 twips with its frame and title bar: the inside leaves them their room.
    EXPECT_EQ(grand.width(), 15360 - 120);
    EXPECT_EQ(grand.height(), 11520 - 420);
    EXPECT_NEAR(grand.Coeff1->fontSize(), grand.Coeff1->height() * 2.8 / 100, 0.01);
    EXPECT_NE(grand.Coeff1->fontSize(), police);
    EXPECT_NEAR(grand.ListTexteComm->fontSize(), 315 * 4 / 100.0, 0.01);  // its design height, kept
    bool vu = false;
    services.expectModal(QStringLiteral("FrecT"), [&](Form& f) {
        FrecT& r = static_cast<FrecT&>(f);
        vu = true;
        EXPECT_EQ(r.width(), 15360 - 120);
        EXPECT_EQ(r.top(), 1050);  // 1055.23 to the pixel
        // The tolerance of 15 twips is one pixel. The table asks for 15290, but the control ends
        // at the inner edge of the window.
        EXPECT_NEAR(r.Etiquette6->width(), r.scaleWidth(), 15);  // its 50 further twips lie past the edge
        EXPECT_NEAR(r.Label7->width(), r.scaleWidth(), 15);
        // The Monaco town and post code take their fractions of the window like the rest of the form.
        EXPECT_NEAR(r.Ville->left(), 15360 * 42.5 / 100, 15);
        EXPECT_NEAR(r.CodeP->top(), 9167.62 * 9.3 / 100, 15);
        r.unload();
    });
    grand.cmdImpRecto->click();
    EXPECT_TRUE(vu);
}

}  // namespace
