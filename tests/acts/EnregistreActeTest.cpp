// Recording an act: the act row, its history row, the patient's balance and date of last act and the
// reminder level, as one unit.
#include "tests/support/Construction.h"
#include "tests/acts/ActesFixture.h"

#include "acts/ActesSoins.h"
#include "common/textes/Montants.h"

#include "tests/support/Serveur.h"

#include <QElapsedTimer>
#include <QProcess>
#include <functional>

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using acts::ActeSaisi;
using acts::CalculeMontantSS;
using acts::EnregistreActe;
using acts::ResultatActe;

namespace {

using namespace actestest;
using Recording = Practice;

// A change of an act as the line window makes it: the act read when the window opens, its row as read
// handed to the save.
ResultatActe modifie(const ActeSaisi& a, long long numero) {
    // The act is read just before the save, so the row handed over matches the stored one unless
    // it has gone. Then `lu` is empty and a null pointer goes with the number, the case of the act
    // removed meanwhile. A test that needs a stale reading must call LitActe earlier itself, as
    // the last test with another workstation does.
    const std::optional<acts::ActeStocke> lu = acts::LitActe(numero);
    return EnregistreActe(a, numero, lu ? &lu->lue : nullptr);
}

// Builds the act as raw typed text. The blanks around the label and the coefficient and the
// lower-case "spr" matter: the tests expect "Couronne", "50" and "SPR" in the stored row. An
// amount that cannot be read becomes a default Currency, which moves no balance.
ActeSaisi acte(long long patient, const QString& euros, const QString& date = QStringLiteral("15/03/2024")) {
    ActeSaisi a;
    a.dateSoin = date;
    a.praticien = QStringLiteral("01");
    a.codeSoin = QStringLiteral("CO1");
    a.libelle = QStringLiteral(" Couronne ");
    a.codeSS = QStringLiteral("spr");
    a.coefficient = QStringLiteral(" 50 ");
    a.montant = common::LitMontantSaisi(euros).value_or(platform::Currency());
    a.dents = QStringLiteral("16");
    a.teinte = QStringLiteral("A2");
    a.faces = QStringLiteral("mo");
    a.patient = testsupport::NumeroPatientTest(patient);
    a.pratEnCours = QStringLiteral("01");
    a.heure = QStringLiteral("101500");
    return a;
}

// The column name is spliced into the text because SQL cannot bind a name as a parameter; only the
// act number is bound. Everything comes back as text, so a yes/no column is compared with "Vrai"
// or "Faux" and an amount with its stored form, such as "25,00".
QString champActe(long long numero, const char* champ) {
    return valeur(Bases::Actes(),
                  QStringLiteral("select %1 from Actes where NumActe = ?").arg(QString::fromUtf8(champ)), {numero})
        .toText();
}
// The act number is bound as text here, and the filter on typeligne keeps other kinds of history
// lines with the same number out of the result.
QString champHisto(long long numero, const char* champ) {
    return valeur(BasesPoste::ActesEffectues(),
                  QStringLiteral("select %1 from AffichageHisto where NumLigneHisto = ? and typeligne = '1'")
                      .arg(QString::fromUtf8(champ)),
                  {QString::number(numero)})
        .toText();
}
// MontantHis comes back as a plain number turned into text: a balance of -35 reads "-35" here,
// while the Solde columns of the act and history rows hold the formatted "-35,00".
QString patientChamp(long long patient, const char* champ) {
    return valeur(Bases::Patient(),
                  QStringLiteral("select %1 from TabPat where Cptid = ?").arg(QString::fromUtf8(champ)), {patient})
        .toText();
}
// The tests that call this first insert the patient's row with a level of 2 or 3, so a 0 read
// afterwards can be told from the level they started with.
long long relance(long long patient) {
    return valeur(Bases::RelancesKorsa(), QStringLiteral("select NumRelance from Relances where NumPatient = ?"),
                  {patient})
        .toLong();
}

// The fixture's patient starts at a balance of -10, where a negative figure is money owed. An act
// of 25 therefore takes it to -35, and that same figure must appear in the result, the patient's
// row, the act row and the history line.
TEST_F(Recording, ANewActWritesItsRowItsHistoryLineAndLowersTheBalance) {
    ajouteCode(QStringLiteral("CO1"), QStringLiteral("Couronne"), QStringLiteral("SPR"), QStringLiteral("50"),
               QStringLiteral("0"), 8);
    // The level starts at 2 rather than 0, so that the check further down can tell a level left
    // alone from one reset.
    executeSql(Bases::RelancesKorsa(), QStringLiteral("insert into Relances (NumPatient, NumRelance) values (?, 2)"),
               {patient});
    // An empty act number asks for a new row; the number given to it comes back in numActe, and
    // the checks below find both the act row and the history line by it.
    const ResultatActe r = EnregistreActe(acte(patient, QStringLiteral("25")), std::nullopt);
    ASSERT_TRUE(r.enregistre);
    EXPECT_EQ(r.solde, "-35,00");
    EXPECT_EQ(patientChamp(patient, "MontantHis"), "-35");
    EXPECT_EQ(patientChamp(patient, "DateDerLg"), "20240315");
    EXPECT_EQ(relance(patient), 2);  // still owing: the reminder level stays
    EXPECT_EQ(champActe(r.numActe, "DateActe"), "20240315");
    EXPECT_EQ(champActe(r.numActe, "Libellé"), "Couronne");
    EXPECT_EQ(champActe(r.numActe, "CodeSecu"), "SPR");
    EXPECT_EQ(champActe(r.numActe, "Coefficient"), "50");
    EXPECT_EQ(champActe(r.numActe, "MontantEuros"), "25,00");
    // The franc amount is derived at the fixed rate of 6.55957 francs to the euro: 25 x 6.55957 =
    // 163.98925, rounded to 163,99.
    EXPECT_EQ(champActe(r.numActe, "MontantFrancs"), "163,99");
    // The typed act carries no family; the 8 is that of the CO1 entry added to the catalogue at
    // the start of the test.
    EXPECT_EQ(champActe(r.numActe, "Codefamille"), "8");
    EXPECT_EQ(champActe(r.numActe, "Solde"), "-35,00");
    EXPECT_EQ(champActe(r.numActe, "Heure"), "101500");
    EXPECT_EQ(champActe(r.numActe, "Validé"), "Faux");
    // The history line carries the act's own number.
    EXPECT_EQ(champHisto(r.numActe, "Libellé"), "Couronne  A2  mo");
    EXPECT_EQ(champHisto(r.numActe, "Solde"), "-35,00");
    EXPECT_EQ(champHisto(r.numActe, "Heure"), "101500");
    EXPECT_EQ(champHisto(r.numActe, "NumPatient"), QString::number(patient));
}

// Each case uses its own patient with 30 in credit, so no case inherits the date or balance of the
// one before. The date of the act replaces the stored one when that is earlier or empty: 20240101
// gives way to 20240315, while 20240401 stays.
TEST_F(Recording, TheLastActDateMovesForwardOnlyAndTheReminderResetsAtNoDebt) {
    struct Cas {
        const char* avant;
        const char* date;
        const char* apres;
    } cas[] = {
        {"20240101", "15/03/2024", "20240315"}, {"20240401", "15/03/2024", "20240401"}, {"", "15/03/2024", "20240315"}};
    for (const auto& c : cas) {
        const long long p = ajoutePatient(QStringLiteral("X"), QStringLiteral("30"), QString::fromLatin1(c.avant));
        // The starting level of 3 makes the reset visible: with a balance of 30 the patient owes
        // nothing, and recording the act must bring the level to 0 even though its amount is
        // empty.
        executeSql(Bases::RelancesKorsa(),
                   QStringLiteral("insert into Relances (NumPatient, NumRelance) values (?, 3)"), {p});
        ASSERT_TRUE(EnregistreActe(acte(p, QString(), QString::fromLatin1(c.date)), std::nullopt).enregistre);
        EXPECT_EQ(patientChamp(p, "DateDerLg"), QString::fromLatin1(c.apres)) << c.avant;
        EXPECT_EQ(patientChamp(p, "MontantHis"), "30");  // an empty amount moves nothing
        EXPECT_EQ(relance(p), 0);                        // nothing owed: the reminder level goes back to 0
    }
    // An empty balance counts 0.
    const long long vide = ajoutePatient(QStringLiteral("Y"), QString());
    EXPECT_EQ(EnregistreActe(acte(vide, QStringLiteral("12,5")), std::nullopt).solde, "-12,50");
}

// A change must rewrite the act's own row and history line, not add others, and must leave alone
// the columns that the typed act does not carry.
TEST_F(Recording, AChangeMovesTheBalanceByTheDifferenceAndKeepsTheActsMarks) {
    const ResultatActe r = EnregistreActe(acte(patient, QStringLiteral("30")), std::nullopt);
    // These two marks are set straight in the table, since ActeSaisi as filled here has no value
    // for them. A save that rebuilt the whole row from the typed act would lose them, which the
    // checks on "Vrai" and "B" would show.
    executeSql(Bases::Actes(), QStringLiteral("update Actes set Validé = 1, retienlettress = 'B' where NumActe = ?"),
               {r.numActe});
    ActeSaisi c = acte(patient, QStringLiteral("50"));
    c.heure = QStringLiteral("113000");
    c.libelle = QStringLiteral("Couronne céramique");
    const ResultatActe m = modifie(c, r.numActe);
    ASSERT_TRUE(m.enregistre);
    EXPECT_EQ(m.numActe, r.numActe);
    EXPECT_EQ(patientChamp(patient, "MontantHis"), "-60");  // -10 - 30, then 20 more
    EXPECT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes")), 1);
    EXPECT_EQ(champActe(r.numActe, "Validé"), "Vrai");
    EXPECT_EQ(champActe(r.numActe, "retienlettress"), "B");
    EXPECT_EQ(champActe(r.numActe, "MontantEuros"), "50,00");
    EXPECT_EQ(champActe(r.numActe, "Heure"), "113000");
    EXPECT_EQ(champHisto(r.numActe, "Heure"), "101500");  // the history line keeps its time
    // The history label is rebuilt from the changed act: label, shade and faces, with two blanks
    // between the parts.
    EXPECT_EQ(champHisto(r.numActe, "Libellé"), "Couronne céramique  A2  mo");
    EXPECT_EQ(compte(BasesPoste::ActesEffectues(), QStringLiteral("select count(*) from AffichageHisto")), 1);
}

TEST_F(Recording, AChangeTakesOffTheFormerAmountAsTheHistoryCountsIt) {
    // Amounts an older version stored: the history counts them as amounts read from the field, and one
    // that is no number counts nothing; the change gives back what was counted, no more.
    const struct {
        // For "7.5" the history gives -10 - 7.5 = -17.5; the change puts back 7.5 and takes off
        // 50, which ends at -60. For "12abc" nothing was counted, so nothing is put back: -10 - 50
        // is -60 as well. All four cases must meet at that figure.
        const char* stocke;
        const char* soldeAvant;  // the balance the history gives with that act
    } cas[] = {{"30,00", "-40"}, {"12abc", "-10"}, {"abc", "-10"}, {"7.5", "-17.5"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.stocke);
        const ResultatActe r = EnregistreActe(acte(patient, QStringLiteral("30")), std::nullopt);
        // The odd amount is written over the good one directly in the table, because recording
        // through EnregistreActe would store it in its normal form.
        executeSql(Bases::Actes(), QStringLiteral("update Actes set MontantEuros = ? where NumActe = ?"),
                   {QString::fromUtf8(c.stocke), r.numActe});
        // The balance is set by hand to match the altered act. Without this it would still hold
        // the -40 left by recording 30, and the difference computed by the change would start from
        // the wrong figure.
        executeSql(Bases::Patient(), QStringLiteral("update TabPat set MontantHis = ? where Cptid = ?"),
                   {QString::fromUtf8(c.soldeAvant).toDouble(), patient});
        const ResultatActe m = modifie(acte(patient, QStringLiteral("50")), r.numActe);
        ASSERT_TRUE(m.enregistre);
        EXPECT_EQ(m.solde, "-60,00");
        // The acts are removed and the balance put back to -10, so that the next case starts from
        // the same state; otherwise each pass would carry on from the -60 of the one before.
        executeSql(Bases::Actes(), QStringLiteral("delete from Actes"));
        executeSql(Bases::Patient(), QStringLiteral("update TabPat set MontantHis = -10 where Cptid = ?"), {patient});
    }
}

// An act validated again without a change keeps the time it was recorded at: the history orders a
// day's lines by it, and a new time would move the act below the payment that settled it. Any change
// of what the act says takes the time of the change.
TEST_F(Recording, AnActValidatedUnchangedKeepsItsTimeAndAChangedOneTakesTheNewTime) {
    // Each case edits a copy of the act as first recorded, then gives the time the row must hold
    // after the save: 101500 when the change counts as none, 113000 when it counts as one.
    const struct {
        const char* cas;
        std::function<void(ActeSaisi&)> change;
        const char* heure;
    } cas[] = {
        {"unchanged", [](ActeSaisi&) {}, "101500"},
        {"same texts typed with blanks and lower case", [](ActeSaisi& a) {
             // The recorded act was typed as " Couronne ", "spr" and " 50 ". These spellings
             // differ as typed but come to the same stored values, so the comparison has to be
             // made on the normalised texts and not on the raw ones.
             a.libelle = QStringLiteral("Couronne");
             a.codeSS = QStringLiteral(" SPR");
             a.coefficient = QStringLiteral("50");
         }, "101500"},
        {"amount", [](ActeSaisi& a) { a.montant = common::LitMontantSaisi(QStringLiteral("31")).value_or(platform::Currency()); }, "113000"},
        {"tooth", [](ActeSaisi& a) { a.dents = QStringLiteral("17"); }, "113000"},
        {"date", [](ActeSaisi& a) { a.dateSoin = QStringLiteral("16/03/2024"); }, "113000"},
        {"planned", [](ActeSaisi& a) { a.aFaire = true; }, "113000"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Each pass records a further act for the same patient. The balance is not put back, as
        // only the time of that pass's own act is checked.
        const ResultatActe r = EnregistreActe(acte(patient, QStringLiteral("30")), std::nullopt);
        ActeSaisi v = acte(patient, QStringLiteral("30"));
        // The new time is given in every case, the unchanged one included, so finding 101500
        // afterwards shows that the save kept the stored time in spite of the one it was handed.
        v.heure = QStringLiteral("113000");
        c.change(v);
        ASSERT_TRUE(modifie(v, r.numActe).enregistre);
        EXPECT_EQ(champActe(r.numActe, "Heure"), QString::fromLatin1(c.heure));
    }
}

// The act is deleted behind the back of the save, and the change must not bring it back as a new
// row. The balance stays at -10 - 30 = -40 and the history line keeps its 30,00, since a refused
// change touches none of the files.
TEST_F(Recording, AChangeOfAnActRemovedMeanwhileWritesNothing) {
    const ResultatActe r = EnregistreActe(acte(patient, QStringLiteral("30")), std::nullopt);
    executeSql(Bases::Actes(), QStringLiteral("delete from Actes where NumActe = ?"), {r.numActe});
    const ResultatActe m = modifie(acte(patient, QStringLiteral("50")), r.numActe);
    EXPECT_FALSE(m.enregistre);
    EXPECT_EQ(patientChamp(patient, "MontantHis"), "-40");
    EXPECT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes")), 0);
    EXPECT_EQ(champHisto(r.numActe, "MontantEuros"), "30,00");
}

// The values are chosen so that a partial write would show: a successful act of 25 would take the
// balance from 40 to 15, move the date to 20240315 and reset the level from 2 to 0.
TEST_F(Recording, AFailureOnTheLastFileLeavesEveryFileAsItWas) {
    executeSql(Bases::RelancesKorsa(), QStringLiteral("insert into Relances (NumPatient, NumRelance) values (?, 2)"),
               {patient});
    executeSql(Bases::Patient(), QStringLiteral("update TabPat set MontantHis = 40 where Cptid = ?"), {patient});
    // Only the history file refuses writes, so the error can come after work on the other files
    // has begun; the checks below then require that work to be rolled back.
    rendLectureSeule(BasesPoste::ActesEffectues());
    EXPECT_THROW(EnregistreActe(acte(patient, QStringLiteral("25")), std::nullopt), platform::db::DbError);
    EXPECT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes")), 0);
    EXPECT_EQ(patientChamp(patient, "MontantHis"), "40");
    EXPECT_EQ(patientChamp(patient, "DateDerLg"), "20240101");
    EXPECT_EQ(relance(patient), 2);
}

// AXB and AZ1 are in the list as traps: they would turn up under "A*", "A_" or "A%" if those
// characters acted as wildcards. The quote in "O'" must likewise reach the query as an ordinary
// character.
TEST_F(Recording, ThePickerListsThePrefixWithEveryCharacterStandingForItself) {
    for (const char* c : {"HB1", "hb2", "HC3", "A*B", "AXB", "O'R", "A_1", "AZ1", "A%2"})
        ajouteCode(QString::fromLatin1(c), QStringLiteral("Libellé ") + QString::fromLatin1(c), "SC", "1", "0", 15);
    // This code belongs to practitioner 2. It starts with HB, so it would appear in the first
    // search below if the list were not limited to practitioner 01.
    ajouteCode(QStringLiteral("HB9"), QStringLiteral("Autre praticien"), "SC", "1", "0", 15, QString(), 2);
    auto codes = [](const QString& prefixe) {
        QStringList r;
        for (const auto& [code, libelle] : acts::LitCodesCatalogue(QStringLiteral("01"), prefixe)) r << code;
        return r;
    };
    EXPECT_EQ(codes("hb"), QStringList({"HB1", "hb2"}));
    EXPECT_EQ(codes("A*"), QStringList({"A*B"}));
    EXPECT_EQ(codes("A_"), QStringList({"A_1"}));
    EXPECT_EQ(codes("A%"), QStringList({"A%2"}));
    EXPECT_EQ(codes("O'"), QStringList({"O'R"}));
    EXPECT_EQ(codes("[").size(), 0);
    // A blank prefix counts as no prefix and lists the whole catalogue of practitioner 01: the
    // nine codes of the loop, without HB9.
    EXPECT_EQ(codes(" ").size(), 9);
    EXPECT_EQ(acts::LitCodesCatalogue(QStringLiteral("01"), "O'").front().second, "Libellé O'R");
}

// SC has a second tariff of 3 beside its 2,41, so 12 x 3 = 36,00 and 12 x 2,41 = 28,92 tell which
// one was used. Z has 0 as its second tariff, and CalculeMontantSS then falls back on the first: 2
// x 1,33 = 2,66.
TEST_F(Recording, KeyLetterAmountsFollowTheOtherTariffAsEachWindowSays) {
    tarif(QStringLiteral("SC"), 2.41, 3);
    tarif(QStringLiteral("Z"), 1.33, 0);
    // A raw Currency counts ten-thousandths of a euro, so cents are multiplied by 100: 3600 cents
    // become 360000 raw units, that is 36,00.
    const auto euros = [](long long centimes) { return platform::Currency::fromRaw(centimes * 100); };
    EXPECT_EQ(CalculeMontantSS(Variant("SC"), Variant("12")), euros(3600));  // the quotes: the other tariff
    EXPECT_EQ(CalculeMontantSS(Variant("SC"), Variant("12"), false), euros(2892));
    EXPECT_EQ(CalculeMontantSS(Variant("SC"), Variant("12"), true), euros(3600));
    EXPECT_EQ(CalculeMontantSS(Variant("sc"), Variant("abc")), euros(300));  // no number counts 1
    EXPECT_EQ(CalculeMontantSS(Variant("Z"), Variant("2"), true), euros(266));
    EXPECT_EQ(CalculeMontantSS(Variant("QQ"), Variant("2")), euros(0));
    // To the cent as the act's amount is written: SC 2,5 x 2,41 = 6,025 is 6,03, Z 1,5 x 1,33 = 1,995 is 2,00.
    EXPECT_EQ(CalculeMontantSS(Variant("SC"), Variant("2,5"), false), euros(603));
    EXPECT_EQ(acts::CalculeMontantActe(QStringLiteral("Z"), platform::Currency::fromRaw(15000), false), euros(200));
    // Unlike CalculeMontantSS, this function gives no value when the second tariff is 0 or the key
    // letter is unknown, instead of falling back or returning 0. Callers must test the result
    // before using it.
    EXPECT_FALSE(acts::CalculeMontantActe(QStringLiteral("Z"), euros(200), true).has_value());
    EXPECT_FALSE(acts::CalculeMontantActe(QStringLiteral("QQ"), euros(200), false).has_value());
}

}  // namespace

namespace {

using namespace actestest;

// Both processes read and lower the same balance. If one wrote a figure computed from a balance
// read before the other's write, an act would drop out of the total and the final sum would fall
// short of the 30 and 45 taken off.
TEST_F(Recording, TwoWorkstationsRecordingActsForOnePatientLoseNoBalance) {
    // 20 acts of 1,50 here and 20 of 2,25 on another workstation, at the same time.
    QProcess autre;
    autre.start(testsupport::programme(ACTS_WORKER), {QString::number(patient), QStringLiteral("20"), QStringLiteral("2,25")});
    ASSERT_TRUE(autre.waitForStarted(10000));
    ActeSaisi a;
    a.dateSoin = QStringLiteral("15/03/2024");
    a.praticien = QStringLiteral("01");
    a.codeSoin = QStringLiteral("SC12");
    // The raw value counts ten-thousandths, so 15000 is the 1,50 of the comment above.
    a.montant = platform::Currency::fromRaw(15000);
    a.patient = testsupport::NumeroPatientTest(patient);
    a.pratEnCours = QStringLiteral("01");
    a.heure = QStringLiteral("100000");
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(EnregistreActe(a, std::nullopt).enregistre);
    // The other process must have ended before anything is counted, or its last acts could still
    // be on their way; its exit code then tells whether its own recordings all went through.
    ASSERT_TRUE(autre.waitForFinished(60000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    EXPECT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes where NumPatient = ?"), {patient}), 40);
    // -10, then 20 x 1,50 and 20 x 2,25.
    EXPECT_EQ(
        valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {patient}).toText(),
        "-85");
    // Every history line carries its own act.
    EXPECT_EQ(
        compte(BasesPoste::ActesEffectues(),
               QStringLiteral("select count(*) from AffichageHisto h where exists (select 1 from AffichageHisto g "
                              "where g.NumLigneHisto = h.NumLigneHisto and g.rowid <> h.rowid)")),
        0);
    EXPECT_EQ(compte(BasesPoste::ActesEffectues(), QStringLiteral("select count(*) from AffichageHisto")), 40);
}

// Another workstation is in the middle of a write for one patient (an act of his changed, not yet
// committed) while this one records: for another patient, on the server, without waiting for it (the
// files hold the whole file); for the same patient, after it, and a change of that act read before is
// then refused as changed elsewhere, nothing written.
TEST_F(Recording, AWriteForOnePatientWaitsOnlyForTheWritesOfThatPatient) {
    const long long autrePatient = ajoutePatient(QStringLiteral("MARTIN"));
    const long long numero = EnregistreActe(acte(patient, QStringLiteral("10")), std::nullopt).numActe;
    // The time in milliseconds that the other process is asked to hold its write. The limits below
    // leave a margin on either side: a wait of at least 1000 counts as having waited, and less
    // than 700 as not having waited.
    constexpr int kTenue = 1500;
    const struct {
        const char* cas;
        bool memePatient;
    } cas[] = {{"another patient", false}, {"the same patient", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // This must be read before the other process starts. Its write then makes the reading
        // stale, which is what the save for the same patient has to detect.
        const std::optional<acts::ActeStocke> lu = acts::LitActe(numero);  // as the line window read it
        ASSERT_TRUE(lu);
        // The label differs between the two passes, so the second write is a real change to the
        // row and the check at the end of each pass cannot be met by the text of the previous one.
        const QString ailleurs = QStringLiteral("Changé ailleurs %1").arg(c.memePatient);
        QProcess autre;
        autre.start(testsupport::programme(ACTS_WORKER), {QStringLiteral("tient"), QString::number(patient),
                                                          QString::number(numero), ailleurs, QString::number(kTenue)});
        // The test goes on only once the other process has announced itself with "pret". Starting
        // the clock earlier would count its launch time, and the save here might get in before the
        // other write was under way.
        ASSERT_TRUE(autre.waitForReadyRead(20000)) << autre.readAllStandardError().toStdString();
        ASSERT_EQ(autre.readLine().trimmed(), "pret");
        QElapsedTimer t;
        t.start();
        if (c.memePatient) {
            // The save blocks until the other write is committed, then compares the row handed
            // over with the one now stored. Both checks are needed: the time shows that it waited,
            // the flag that it saw the new row.
            const ResultatActe r = EnregistreActe(acte(patient, QStringLiteral("20")), numero, &lu->lue);
            EXPECT_GE(t.elapsed(), kTenue - 500);
            EXPECT_TRUE(r.changeeAilleurs);
        } else {
            EXPECT_TRUE(EnregistreActe(acte(autrePatient, QStringLiteral("5")), std::nullopt).enregistre);
            // On the server the wait is limited to the patient concerned, so another patient's act
            // goes through at once. With files the whole file is held, and the same recording has
            // to wait its turn.
            if (testsupport::surServeur())
                EXPECT_LT(t.elapsed(), kTenue - 800);
            else
                EXPECT_GE(t.elapsed(), kTenue - 500);
        }
        ASSERT_TRUE(autre.waitForFinished(20000));
        EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
        EXPECT_EQ(champActe(numero, "Libellé").trimmed(), ailleurs);
    }
    // The act keeps its amount: the stale change wrote nothing; the other patient has his act.
    EXPECT_EQ(champActe(numero, "MontantEuros"), "10,00");
    // Exactly one act is expected: the first pass records one for this patient and the second
    // touches only the other.
    EXPECT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes where NumPatient = ?"), {autrePatient}), 1);
}

}  // namespace
