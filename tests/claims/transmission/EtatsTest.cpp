// The states of the practitioner's claims and the automatic payments they post.
#include "TransmissionFixture.h"
#include "platform/db/Faults.h"

#include "claims/transmission/MajEtatFSE.h"
#include "common/regles/Historique.h"
#include "tests/support/Scenario.h"


namespace Bases = common::Bases;

using namespace transmissiontest;
using claims::MajEtat_FSE;

namespace {

// Runs one state request per demande() call against the reply last loaded by repond() or
// scenario(). The tests then compare four databases: claims, receipts, payments and patient
// balances, with the reminders beside them. A posting touches them together, so a test that
// changes one of them usually has to look at the others.
class Etats : public Transmission {
protected:
    // Starts at a value that no test expects; demande() replaces it with the call's own code.
    long long code = -5;
    claims::ResultatEtatsFSE dernier;  // what the last request did
    // The period and identifiers are the same for all tests, so only the loaded reply and the
    // stored records vary. The result is true only when no claim was passed over; one bad claim
    // makes it false even if the others were posted.
    bool demande() {
        dernier = MajEtat_FSE("20240215", "20240315", "10001234567", "WEB01");
        code = dernier.codeRetour;
        return dernier.complet;
    }
    // Loads the reply for the next demande() and so has to come first. A list without claims is a
    // valid reply.
    void repond(const QList<Etat>& fses, const QString& code = QStringLiteral("0")) {
        scenario({reponse(QStringLiteral("ConsulterFSE"), code, QStringLiteral("Consultation"), etats(fses))});
    }
    // The amount is stored as text with a decimal comma. A payment is added to it: -30,00 and a
    // refund of 30,00 give 0,00.
    static void solde(long long patient, const QString& montant) {
        Database db(Bases::Patient());
        testsupport::enScenario([&] {
            db.execute(QStringLiteral("update TabPat set MontantHis = ? where Cptid = ?"), {montant, patient});
        });
    }
    // Adds a row and does not replace one, so a test calls it once per patient; niveauRelance()
    // reads a single value back.
    static void relance(long long patient, int niveau) {
        Database db(Bases::RelancesKorsa());
        db.execute(QStringLiteral("insert into Relances (NumPatient, NumRelance) values (?, ?)"), {patient, niveau});
    }
    static QString niveauRelance(long long patient) {
        Database db(Bases::RelancesKorsa());
        return db.scalar(QStringLiteral("select NumRelance from Relances where NumPatient = ?"), {patient}).toText();
    }
    // The balance as the history shows it ("##0.00").
    static QString soldeDe(long long patient) {
        // A balance that cannot be read as an amount comes out as zero, so an expected "0,00"
        // alone does not show that something was written.
        return common::FormateSolde(
            common::LitMontant(testsupport::montantHis(patient)).value_or(platform::Currency()));
    }
    // Counts the receipts of all patients, so it also catches one posted to the wrong patient.
    static long long recettes() { return compte(Bases::Recette(), QStringLiteral("select count(*) from TabRecet")); }
};

// The reply lists no claims, which still counts as a complete request: it returns true with code 0
// and leaves both a start and an end in the trace.
TEST_F(Etats, TheRequestCarriesTheNationalNumberThePeriodAndTheServiceCode) {
    repond({});
    EXPECT_TRUE(demande());
    EXPECT_EQ(code, 0);
    ASSERT_EQ(bibliotheque.requetes.size(), 1u);
    const auto& q = bibliotheque.requetes[0];
    EXPECT_EQ(q.textOf("//IdNat"), "10001234567");
    EXPECT_EQ(q.textOf("//DateDebut"), "20240215");
    EXPECT_EQ(q.textOf("//DateFin"), "20240315");
    EXPECT_EQ(q.textOf("//MdpHisto"), "WEB01");
    EXPECT_EQ(traceDe({"MajEtat_FSE"}), (QStringList{"MajEtat_FSE:debut", "MajEtat_FSE:fin"}));
}

// A refund is posted when the state becomes PAY, ReglementCMU is not yet "oui", and the coverage
// fits: cmu "non" with tiers 2 or 3, or "oui" with 3. Each refused case breaks one of these
// conditions. All claims travel in one reply, each with its own patient, so an effect on the wrong
// one shows up.
TEST_F(Etats, DirectPaymentsArePostedOnceAsTheCaseCalls) {
    struct Cas {
        const char* nom;
        QString cmu, tiers;
        // What ReglementCMU holds before the request. This column is what keeps a claim from being
        // paid twice.
        Variant dejaPoste;
        QString etat;
        // The two amounts are written differently: the balance as text with a comma, the refund as
        // whole hundredths, so "1550" raises a balance of 0,00 to 15,50.
        QString soldeAvant, rembourse;
        // The reminder level falls to 0 only once the payment clears the debt. From -30,00 a
        // refund of 30,00 resets level 2 to 0, while 20,00 leaves -10,00 and level 2.
        int relanceAvant;
        // Whether a posting is expected. The claim's state and batch are updated either way.
        bool poste;
        QString soldeApres, relanceApres;
    } cas[] = {
        {"non, 2: -30 + 30 gives 0.00 and reminder 0", "non", "2", QString(), "PAY", "-30,00", "3000", 2, true, "0,00",
         "0"},
        {"non, 3: -30 + 20 keeps the reminder", "non", "3", QString(), "PAY", "-30,00", "2000", 2, true, "-10,00", "2"},
        {"oui, 3", "oui", "3", QString(), "PAY", "0,00", "1550", 0, true, "15,50", "0"},
        {"never written (Null) counts as not posted", "non", "2", Variant::null(), "PAY", "0,00", "1000", 0, true,
         "10,00", "0"},
        {"oui with 2: not paid directly", "oui", "2", QString(), "PAY", "-30,00", "3000", 1, false, "-30,00", "1"},
        {"tiers 1", "non", "1", QString(), "PAY", "-30,00", "3000", 1, false, "-30,00", "1"},
        {"tiers 4", "non", "4", QString(), "PAY", "-30,00", "3000", 1, false, "-30,00", "1"},
        {"already posted", "non", "2", QStringLiteral("oui"), "PAY", "-30,00", "3000", 1, false, "-30,00", "1"},
        {"not paid yet", "non", "2", QString(), "VER", "-30,00", "3000", 1, false, "-30,00", "1"},
    };
    QList<Etat> reponseEtats;
    std::vector<long long> patients;
    int i = 0;
    for (const Cas& c : cas) {
        const long long p = testsupport::ajoutePatient(QStringLiteral("PATIENT%1").arg(i), QStringLiteral("Prénom"));
        patients.push_back(p);
        solde(p, c.soldeAvant);
        relance(p, c.relanceAvant);
        // i goes up here, after the patient was named with the old value and before the claim is:
        // claim 500 belongs to PATIENT0 but carries the name ending in 1. The check loop finds the
        // case again as number minus 500.
        const QString numero = QString::number(500 + i++);
        ajouteFse({.numero = numero,
                   .patient = p,
                   .nom = QStringLiteral("PATIENT-AU-NOM-TRES-LONG-%1").arg(i),
                   .etat = QStringLiteral("EXP"),
                   .tiersPayant = c.tiers,
                   .cmu = c.cmu,
                   .reglementCMU = c.dejaPoste});
        reponseEtats << Etat{
            .numero = numero, .etat = c.etat, .numLot = "7", .rembourse = c.rembourse, .remboursable = "9900"};
    }
    repond(reponseEtats);
    ASSERT_TRUE(demande());
    for (int j = 0; j < i; ++j) {
        const Cas& c = cas[j];
        SCOPED_TRACE(c.nom);
        const QString numero = QString::number(500 + j);
        EXPECT_EQ(histo(numero, "01", "Etat"), c.etat);
        // The batch number is stored as the reply gives it. Sending pads it to three digits, so 7
        // would become 007 there.
        EXPECT_EQ(histo(numero, "01", "NumLot"), "7");
        EXPECT_EQ(histo(numero, "01", "DateLot"), "20240314");
        // A posting leaves "oui"; otherwise the column keeps what it held, with histo() showing
        // Null as "<null>".
        EXPECT_EQ(histo(numero, "01", "ReglementCMU"),
                  c.poste ? "oui" : (c.dejaPoste.isNull() ? "<null>" : c.dejaPoste.toText()));
        EXPECT_EQ(soldeDe(patients[j]), c.soldeApres);
        EXPECT_EQ(niveauRelance(patients[j]), c.relanceApres);
        EXPECT_EQ(compte(Bases::Reglements(), "select count(*) from Règlements where NumPatient = ?", {patients[j]}),
                  c.poste ? 1 : 0);
    }
    // Receipts numbered from 1 on, one per posting, each with its payment row.
    EXPECT_EQ(recettes(), 4);
    // Four receipts with 4 as the highest number: the claims that were not posted used up none.
    EXPECT_EQ(compte(Bases::Recette(), "select max(RNordre) from TabRecet"), 4);
    EXPECT_EQ(dernier.bilan.reglements, 4);

    // The same reply again changes nothing more.
    repond(reponseEtats);
    // The four posted claims are now marked "oui". A second posting would take the first patient
    // from 0,00 to 30,00.
    ASSERT_TRUE(demande());
    EXPECT_EQ(recettes(), 4);
    EXPECT_EQ(soldeDe(patients[0]), "0,00");
}

// The second entry has to see the mark that the first one wrote during the same request. If the
// marks were read once for the whole reply, the balance would end at 30,00 and not at 0,00.
TEST_F(Etats, AClaimListedTwiceInOneReplyIsPostedOnce) {
    const long long p = testsupport::ajoutePatient(QStringLiteral("DUPONT"));
    solde(p, "-30,00");
    ajouteFse({.numero = "600", .patient = p});
    repond({{.numero = "600", .rembourse = "3000"}, {.numero = "600", .rembourse = "3000"}});
    ASSERT_TRUE(demande());
    EXPECT_EQ(recettes(), 1);
    EXPECT_EQ(soldeDe(p), "0,00");
}

// Follows one refund of 30,00 into its receipt row and its payment row. The two tables hold the
// same facts in different types and forms, so each column is checked as stored.
TEST_F(Etats, ThePostedRowsCarryTheAutomaticPaymentColumns) {
    const long long p = testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"));
    // Both names are longer than the receipt columns take. The 24 letters of the surname are cut
    // to 20, and the first name to its first 15 characters, "Jean-Christophe".
    ajouteFse({.numero = "700",
               .patient = p,
               .nom = QStringLiteral("DUPONTDUPONTDUPONTDUPONT"),
               .prenom = QStringLiteral("Jean-Christophe-Marie")});
    repond({{.numero = "700", .rembourse = "3000"}});
    ASSERT_TRUE(demande());
    Database rec(Bases::Recette());
    auto r = rec.openRecordset(QStringLiteral("select * from TabRecet"));
    ASSERT_TRUE(r.hasCurrentRow());
    EXPECT_EQ(r.field("RNordre").toLong(), 1);
    EXPECT_EQ(r.field("Rdate").toText(), "20240315");
    EXPECT_EQ(r.field("RNoPat").toLong(), p);
    EXPECT_EQ(r.field("MontantEuro").toText(), "30,00");
    // The amount in francs at the fixed rate: 30 x 6.55957 = 196.7871, rounded to 196,79.
    EXPECT_EQ(r.field("Rmontant").toText(), "196,79");
    EXPECT_EQ(r.field("RNomPat").toText(), "DUPONTDUPONTDUPONTDU");
    EXPECT_EQ(r.field("RPrenomPat").toText(), "Jean-Christophe");
    EXPECT_EQ(r.field("RNomPayeur").toText(), "DUPONTDUPONTDUPONTDU");
    EXPECT_EQ(r.field("Rlibelle").toText(), "automatique");
    // The same account is a plain number here and the two-character text "03" in the payment row.
    // The payment mode is the other way round: text here, a number there.
    EXPECT_EQ(r.field("RCompteBanq").toLong(), 3);
    EXPECT_EQ(r.field("Rcodepraticien").toText(), "01");
    EXPECT_EQ(r.field("Rcodelieu").toText(), "1");
    EXPECT_EQ(r.field("RModepaiement").toText(), "3");
    EXPECT_EQ(r.field("Devise").toText(), "E");
    Database regl(Bases::Reglements());
    auto g = regl.openRecordset(QStringLiteral("select * from Règlements"));
    ASSERT_TRUE(g.hasCurrentRow());
    EXPECT_EQ(g.field("DateReglement").toText(), "20240315");
    EXPECT_EQ(g.field("Libellé").toText(), "automatique");
    EXPECT_EQ(g.field("MontantEuros").toText(), "30,00");
    EXPECT_EQ(g.field("MontantFrancs").toText(), "196,79");
    EXPECT_EQ(g.field("NumPraticien").toText(), "01");
    EXPECT_EQ(g.field("CompteBanque").toText(), "03");
    EXPECT_EQ(g.field("ModePaiement").toLong(), 3);
    EXPECT_EQ(g.field("CodeLieu").toLong(), 1);
    // Ties the payment to its receipt: this is the RNordre checked above.
    EXPECT_EQ(g.field("NumLigneRecette").toLong(), 1);
    EXPECT_EQ(g.field("Heure").toText(), "100000");
    // The payer's name is filled in on the receipt only.
    EXPECT_EQ(g.field("NomPayeur").toText(), "");
}

// An account of "00" or Null turns automatic payments off. That is a setting and not an error: the
// claim still becomes PAY, the request is complete and no box is announced, but nothing is posted
// and ReglementCMU stays unmarked.
TEST_F(Etats, NoPaymentWithoutADirectPaymentAccount) {
    for (const Variant& compteCMU : {Variant(QStringLiteral("00")), Variant::null()}) {
        SCOPED_TRACE(compteCMU.isNull() ? "Null" : "00");
        {
            Database db(Bases::Teletrans());
            testsupport::enScenario([&] {
                db.execute(QStringLiteral("update Teletrans set NumCompteCMU = ? where codeprat = '01'"), {compteCMU});
            });
        }
        // Claim 800 is added again in the second round, so the first round's record has to go.
        testsupport::enScenario([&] { Database(Bases::FSE()).execute(QStringLiteral("delete from histo")); });
        ajouteFse({.numero = "800", .patient = 1, .etat = "EXP"});
        repond({{.numero = "800"}});
        ASSERT_TRUE(demande());
        EXPECT_EQ(histo("800", "01", "Etat"), "PAY");
        EXPECT_EQ(histo("800", "01", "ReglementCMU"), "");
        EXPECT_EQ(recettes(), 0);
    }
}

// The same number exists for two practitioners, so an update that looked for the number alone
// would change both records. The second half concerns old rejections: R9 replaces R1 on claim 900,
// while claim 901, whose reply gives no rejection, keeps the old code and text.
TEST_F(Etats, OnlyThePractitionersOwnClaimIsUpdatedAndRejectionsKeptWhenNoneIsGiven) {
    ajouteFse({.numero = "900", .patient = 1, .etat = "EXP"});
    ajouteFse({.numero = "900", .prat = "02", .patient = 1, .etat = "EXP"});
    ajouteFse({.numero = "901", .patient = 1, .etat = "EXP"});
    {
        Database db(Bases::FSE());
        // Every claim starts with the same old rejection, which makes a kept value distinguishable
        // from one that was never there.
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update histo set CodeRejet = 'R1', LibelleRejet = 'ancien rejet'")); });
    }
    repond({{.numero = "900", .etat = "NPA", .codeRejet = "R9", .libelleRejet = "Assuré inconnu"},
            {.numero = "901", .etat = "ARL", .numLot = "", .dateLot = ""}});
    ASSERT_TRUE(demande());
    EXPECT_EQ(histo("900", "01", "Etat"), "NPA");
    EXPECT_EQ(histo("900", "01", "CodeRejet"), "R9");
    EXPECT_EQ(histo("900", "01", "LibelleRejet"), "Assuré inconnu");
    EXPECT_EQ(histo("900", "02", "Etat"), "EXP");
    EXPECT_EQ(histo("900", "02", "CodeRejet"), "R1");
    EXPECT_EQ(histo("901", "01", "Etat"), "ARL");
    EXPECT_EQ(histo("901", "01", "NumLot"), "");
    EXPECT_EQ(histo("901", "01", "CodeRejet"), "R1");
    EXPECT_EQ(histo("901", "01", "LibelleRejet"), "ancien rejet");
}

// Two requests, one claim each: the first pays another patient, the second the patient shown in
// the main window. Only the second may add a refresh.
TEST_F(Etats, ThePaymentOfTheCurrentPatientRefreshesTheMainWindowAndNoOneElsesDoes) {
    const long long courant = testsupport::ajoutePatient(QStringLiteral("COURANT"));
    const long long autre = testsupport::ajoutePatient(QStringLiteral("AUTRE"));
    solde(courant, "-40,00");
    testsupport::RendPatientCourant(courant);
    ajouteFse({.numero = "1", .patient = autre});
    repond({{.numero = "1", .rembourse = "1000"}});
    // Taken after the patient was made current, so that a refresh caused by that step is not
    // counted.
    const int avant = f->rafraichissements;
    ASSERT_TRUE(demande());
    EXPECT_EQ(f->rafraichissements, avant);
    ajouteFse({.numero = "2", .patient = courant});
    repond({{.numero = "2", .rembourse = "1250"}});
    ASSERT_TRUE(demande());
    // The history, totals and balance are the main window's to redraw, once, as a fresh opening.
    EXPECT_EQ(f->rafraichissements, avant + 1);
    // -40,00 + 12,50 = -27,50: the stored balance moves along with the refresh.
    EXPECT_EQ(soldeDe(courant), "-27,50");
}

// Two faulty claims surround no obstacle for the third: 12 is posted, 5,00 for a refund of "500",
// while the result as a whole is false.
TEST_F(Etats, IncompleteClaimsArePassedOverAndNamed) {
    const long long p = testsupport::ajoutePatient(QStringLiteral("DUPONT"));
    ajouteFse({.numero = "10", .patient = p});
    ajouteFse({.numero = "11", .patient = p});
    ajouteFse({.numero = "12", .patient = p});
    // Claim 11 is written out by hand with nothing but its number and state, to give an entry that
    // lacks the other elements.
    scenario({reponse("ConsulterFSE", "0", "ok",
                      etats({{.numero = "10", .rembourse = "abc"}}) +
                          "<Fse><NumFacture>11</NumFacture><EtatFSE>PAY</EtatFSE></Fse>" +
                          etats({{.numero = "12", .rembourse = "500"}}))});
    // The incomplete entry is named before the bad amount, although claim 10 comes first in the
    // reply. The expected text depends on that order.
    services->expectMsgBox(
        "Ces FSE n'ont pas été mises à jour, rien n'a été passé pour elles :\nn° 11 : réponse incomplète\nn° 10 : "
        "montant remboursé non numérique (abc)");
    EXPECT_FALSE(demande());
    // A claim passed over keeps its old state too. Recording PAY without the payment would make it
    // look settled.
    EXPECT_EQ(histo("10", "01", "Etat"), "Sécurisée");
    EXPECT_EQ(histo("11", "01", "Etat"), "Sécurisée");
    EXPECT_EQ(histo("12", "01", "Etat"), "PAY");
    EXPECT_EQ(soldeDe(p), "5,00");
    EXPECT_EQ(recettes(), 1);
}

// In every case one box is shown, the call returns false and the claim stays EXP. The code is the
// library's own result when the library fails, and 0 when a reply came but was refused or
// unreadable, so 0 does not mean success.
TEST_F(Etats, AFailedRequestIsToldAndChangesNothing) {
    ajouteFse({.numero = "20", .patient = 1, .etat = "EXP"});
    struct Cas {
        const char* nom;
        // The refused reply carries claim 20 on purpose: with a code that is not accepted, the
        // claims listed after it must not be applied.
        QString scenario;
        QString message;
        long long code;
    } cas[] = {
        {"library result 1", echec("ConsulterFSE", 1), "Problème dans la MAJ des FSE !", 1},
        {"library failure without reply", echec("ConsulterFSE", 2), "Problème dans la MAJ des FSE !", 2},
        {"refused", reponse("ConsulterFSE", "0312001000000", "Code WebFSE erroné", etats({{.numero = "20"}})),
         "Code WebFSE erroné", 0},
        {"unreadable", "<Reponse fonction=\"ConsulterFSE\"><Texte>&lt;Reponse&gt;</Texte></Reponse>",
         "Réponse illisible", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        scenario({c.scenario});
        services->expectMsgBox(c.message);
        EXPECT_FALSE(demande());
        services->verify();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(histo("20", "01", "Etat"), "EXP");
    }
}

// Each claim is stored as a unit across several databases. When the payment row of claim 31 fails,
// its receipt, state, mark and balance change must all be missing, while claim 30, handled before
// it, stays posted.
TEST_F(Etats, AClaimWhoseRowsCannotBeStoredIsPassedOverAloneAndPostedOnceLater) {
    const long long p = testsupport::ajoutePatient(QStringLiteral("DUPONT"));
    solde(p, "-50,00");
    ajouteFse({.numero = "30", .patient = p});
    ajouteFse({.numero = "31", .patient = p});
    {
        // The second payment row cannot be written, as when Reglements.mdb turns read-only meanwhile.
        Database db(Bases::Reglements());
        // The last value lets one insert through before the fault strikes, so claim 30 gets its
        // payment row and claim 31 does not.
        platform::db::faults::plant(db, {QStringLiteral("Règlements"), platform::db::faults::Write::Insert, {}, {}, 1});
    }
    repond({{.numero = "30", .rembourse = "1000"}, {.numero = "31", .rembourse = "2000"}});
    services->expectMsgBox("n° 31 : non enregistrée");
    EXPECT_FALSE(demande());
    EXPECT_EQ(histo("30", "01", "Etat"), "PAY");
    EXPECT_EQ(histo("30", "01", "ReglementCMU"), "oui");
    // The old state and the missing mark are what allow a later request to post this claim.
    EXPECT_EQ(histo("31", "01", "Etat"), "Sécurisée");
    EXPECT_EQ(histo("31", "01", "ReglementCMU"), "");
    // One receipt and one payment row: the receipt of claim 31 did not remain without its payment.
    EXPECT_EQ(recettes(), 1);
    EXPECT_EQ(compte(Bases::Reglements(), "select count(*) from Règlements"), 1);
    // Only the first refund counts so far: -50,00 + 10,00 = -40,00. The second request adds the
    // 20,00 of claim 31 and gives -20,00; posting claim 30 again would give -10,00.
    EXPECT_EQ(soldeDe(p), "-40,00");
    // Once the file can be written again, the same reply posts the second, and the first not again.
    {
        Database db(Bases::Reglements());
        platform::db::faults::lift(db, QStringLiteral("Règlements"));
    }
    repond({{.numero = "30", .rembourse = "1000"}, {.numero = "31", .rembourse = "2000"}});
    EXPECT_TRUE(demande());
    EXPECT_EQ(recettes(), 2);
    EXPECT_EQ(soldeDe(p), "-20,00");
}

// An account that is set but does not fit differs from "00" or Null: the payment is wanted but
// cannot be stored. Claim 40 is therefore passed over with its old state and named to the user,
// where a switched-off account would let it become PAY. Claim 41 needs no payment and is recorded
// as usual.
TEST_F(Etats, AnAccountThePaymentsCannotHoldSkipsThePaymentsAndRecordsEveryOtherState) {
    const long long p = testsupport::ajoutePatient(QStringLiteral("DUPONT"));
    solde(p, "-50,00");
    testsupport::enScenario([&] {
        Database(Bases::Teletrans())
            .execute(QStringLiteral("update Teletrans set NumCompteCMU = '512' where codeprat = '01'"));
    });
    ajouteFse({.numero = "40", .patient = p});
    ajouteFse({.numero = "41", .patient = p, .etat = "EXP"});
    repond({{.numero = "40", .rembourse = "1000"}, {.numero = "41", .etat = "VER"}});
    services->expectMsgBox("n° 40 : non enregistrée");
    EXPECT_FALSE(demande());
    EXPECT_EQ(histo("41", "01", "Etat"), "VER");
    EXPECT_EQ(histo("40", "01", "Etat"), "Sécurisée");
    EXPECT_EQ(recettes(), 0);
    EXPECT_EQ(soldeDe(p), "-50,00");
}

// One claim for each way a refund can be refused, plus a sound one that must still be posted. All
// are in one reply and share a patient, so the final balance shows whether a refused amount
// slipped in.
TEST_F(Etats, AnAbsurdRefundIsPassedOverAndNamedAndNothingIsPostedForIt) {
    const long long p = testsupport::ajoutePatient(QStringLiteral("DUPONT"));
    solde(p, "-50,00");
    // The second amount is too long for a signed 64-bit integer. The third is the largest such
    // integer: it can be read as a number, yet is still out of limits as an amount. The last
    // exceeds the 35,00 limit by a single hundredth.
    const struct {
        const char *numero, *rembourse, *raison;
    } cas[] = {
        {"50", "-3000", "n° 50 : montant remboursé négatif (-3000)"},
        {"51", "92233720368547758070", "n° 51 : montant remboursé hors limites (92233720368547758070)"},
        {"52", "9223372036854775807", "n° 52 : montant remboursé hors limites (9223372036854775807)"},
        {"53", "3501", "n° 53 : montant remboursé (35,01 €) supérieur au montant remboursable de la FSE (35,00 €)"},
    };
    // Inside this test the list hides the etats() helper of the same name; repond() is the one
    // that turns it into reply elements.
    QList<Etat> etats;
    for (const auto& c : cas) {
        ajouteFse({.numero = c.numero, .patient = p});
        etats.push_back({.numero = c.numero, .rembourse = c.rembourse});
    }
    // What the insurers owe the practitioner on a direct payment of the mandatory part ("2"): that part.
    testsupport::enScenario([&] {
        // The statement has no condition and changes every claim present, so it must run after the
        // four above are added and before 54. The amounts also tell the rules apart: invoice less
        // patient's share would be 70 - 20 = 50, so a limit of 35,00 can only be the mandatory
        // part.
        Database(Bases::FSE())
            .execute(QStringLiteral(
                "update histo set MontantFacture = 70, MontantRestant = '20,00', MontantRemboursable = '35,00'"));
    });
    ajouteFse({.numero = "54", .patient = p});
    etats.push_back({.numero = "54", .rembourse = "1500"});
    repond(etats);
    // The box must name the refused claims in the reply's order, below one heading, and leave out
    // claim 54.
    QString attendu = QStringLiteral("Ces FSE n'ont pas été mises à jour, rien n'a été passé pour elles :");
    for (const auto& c : cas) attendu += QLatin1Char('\n') + QString::fromUtf8(c.raison);
    services->expectMsgBox(attendu);
    EXPECT_FALSE(demande());
    EXPECT_EQ(recettes(), 1) << "the sound claim alone";
    EXPECT_EQ(histo("54", "01", "ReglementCMU"), "oui");
    // -50,00 + 15,00: only claim 54 reached the balance.
    EXPECT_EQ(soldeDe(p), "-35,00");
    for (const auto& c : cas) {
        EXPECT_EQ(histo(QString::fromUtf8(c.numero), "01", "Etat"), "Sécurisée") << c.numero;
        EXPECT_EQ(histo(QString::fromUtf8(c.numero), "01", "ReglementCMU"), "") << c.numero;
    }
}

// The limit follows the kind of direct payment: "2" takes the mandatory part, "3" the invoice less
// the patient's share (100 - 10 = 90), "4" what then remains after the mandatory part (90 - 70 =
// 20), and "1" gives 0. When a needed part cannot be read, the whole invoice is the limit.
TEST(PostingTest, TheRefundIsBoundedByWhatTheClaimsInsurersOweThePractitioner) {
    // Invoice 100, the mandatory insurer's part 70, the complementary one 20: the patient's share 10.
    const struct {
        const char *tiers, *facture, *restant, *amo;
        // No value means that there is no limit, which is the opposite of "0", where nothing may
        // be refunded.
        std::optional<const char*> du;
    } cas[] = {
        {"2", "100", "10,00", "70,00", "70"},  // the mandatory part
        {"3", "100", "10,00", "70,00", "90"},  // both parts
        {"4", "100", "10,00", "70,00", "20"},  // the complementary part
        {"1", "100", "100,00", "70,00", "0"},  // the patient paid: nothing is owed
        {"2", "100", "10,00", "", "100"},      // a part that cannot be read: the invoice bounds it
        {"3", "100", "", "70,00", "100"},
        {"4", "100", "10,00", "", "100"},
        {"", "100", "10,00", "70,00", "100"},
        {"3", "", "", "", std::nullopt},       // nothing readable: no bound
        {"2", "", "10,00", "70,00", "70"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.tiers) + " " + c.facture + " " + c.restant + " " + c.amo);
        const auto du = claims::CalculeMontantRemboursableFSE(c.tiers, c.facture, c.restant, c.amo);
        // Stops the test when only one side has a value, so that the next line never reads a
        // missing expectation.
        ASSERT_EQ(du.has_value(), c.du.has_value());
        if (du) EXPECT_EQ(du->toPlainText(), QString::fromLatin1(*c.du));
    }
    // A refund above it is named, at it is posted.
    QString raison;
    const auto plafond = claims::CalculeMontantRemboursableFSE("2", "100", "10,00", "70,00");
    // The refund is in hundredths and the limit in euros: 9000 is 90,00, above 70, so no amount
    // comes back and raison is filled in.
    EXPECT_FALSE(claims::CalculeMontantRembourse("9000", plafond, &raison));
    EXPECT_EQ(raison, "montant remboursé (90,00 €) supérieur au montant remboursable de la FSE (70,00 €)");
    // Equal to the limit is still accepted; fromUnits(70) is 70 whole euros, the same amount as
    // "7000".
    EXPECT_EQ(claims::CalculeMontantRembourse("7000", plafond, &raison), platform::Currency::fromUnits(70));
}

// One call that posts and three that each change a single value of it. "NON" and "pay" are
// refused, so values must be handed over exactly as stored, with no change of case.
TEST(PostingTest, FollowsTheClaimsCoverage) {
    using claims::DoitPoster;
    EXPECT_TRUE(DoitPoster({"PAY", true, "", "non", "2"}));
    EXPECT_FALSE(DoitPoster({"PAY", true, "", "NON", "2"}));  // exact comparisons
    EXPECT_FALSE(DoitPoster({"PAY", true, "", "", "2"}));
    EXPECT_FALSE(DoitPoster({"pay", true, "", "non", "2"}));
}

}  // namespace
