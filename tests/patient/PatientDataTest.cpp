// The patient record's data: entry rules, creation, update, deletion, links, search, family warning
// and alarms, on a new practice.
#include "patient/Alarmes.h"
#include "platform/db/Faults.h"
#include "patient/Liens.h"
#include "patient/Patient.h"
#include "tests/patient/PatientFixture.h"
#include "tests/support/Construction.h"
#include "tests/support/NumeroPatient.h"

#include <QProcess>

using common::CleSecuValide;
using patient::AjoutePatientVisualise;
using patient::CalculeHomonymie;
using patient::CodePriseEnCharge;
using patient::EnregistreAlarme;
using patient::EnregistreCreationPatient;
using patient::EnregistreLienFamilial;
using patient::EnregistreModificationPatient;
using patient::LitAlarmesDuJour;
using patient::LitFichePatient;
using patient::LitListeFamille;
using patient::OptionPriseEnCharge;
using patient::RecherchePatients;
using patient::ResultatLien;
using patient::ResultatModificationPatient;
using patient::SaisiePatient;
using platform::db::DbError;

using namespace patienttest;
using platform::db::DbError;

// ---- Entry rules ----

TEST(EntryRules, SocialSecurityKey) {
    // Each row pairs a number as typed with the verdict expected for it; a 13-digit body is
    // followed by its two-digit key. For the first row, 2000000000000 mod 97 is 3, so the key is
    // 97 - 3 = 94.
    struct Cas {
        const char* numero;
        bool valide;
    } cas[] = {
        {"200000000000094", true},
        {"200000000000095", false},  // 2 and twelve zeros needs 94
        {"100000000000000", false},
        {"", true},  // blank: never reported
        {"   ", true},
        {"7123456789012 00", true},  // "7" and "8" are not checked
        {"812345678901299", true},
        {"1840578006084 91", false},  // blanks inside: read as typed, reported
        {"2690299341732 39", false},
        {"269022A12345617", true},
        {"269022B12345644", true},  // Corsica: 2A as 19, 2B as 18
        {"269022A12345618", false},
    };
    // 1 84 05 78 006 084 gives 97 - (1840578006084 mod 97).
    const long long n = 1840578006084LL;
    // The remainder here is 54, so the key is 43. The key is padded to two digits because a
    // remainder of 88 or more would otherwise give a single character, and the number would be one
    // short.
    const QString cle = QStringLiteral("%1").arg(97 - static_cast<int>(n % 97), 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(CleSecuValide(QStringLiteral("1840578006084") + cle));
    // A multiple of 97 needs the key 97.
    EXPECT_TRUE(CleSecuValide(QString::number(97LL * 100000000000LL) + QStringLiteral("97")));
    // The row's text is added to each failure message, since the loop would otherwise not tell
    // which number failed.
    for (const Cas& c : cas) {
        // Rows with a Corsican department are judged on their first 13 characters, with a key
        // computed here instead of the one in the table, then leave the loop before the plain
        // check.
        if (QByteArray(c.numero).contains("2A") || QByteArray(c.numero).contains("2B")) {
            // The key of a Corsican number is worked out from the substituted digits.
            QString chiffres = QString::fromUtf8(c.numero).left(13);
            // 269022A123456 becomes 2690219123456, whose remainder 57 gives the key 40. The 2B
            // form becomes 2690218123456, with remainder 30 and key 67. Without the substitution
            // the text would not convert to a number at all.
            chiffres.replace(QStringLiteral("2A"), QStringLiteral("19"))
                .replace(QStringLiteral("2B"), QStringLiteral("18"));
            const long long m = chiffres.toLongLong();
            const QString k = QStringLiteral("%1").arg(97 - static_cast<int>(m % 97), 2, 10, QLatin1Char('0'));
            // The computed key is appended to the original text, letter included, so CleSecuValide
            // has to do the substitution itself.
            EXPECT_EQ(CleSecuValide(QString::fromUtf8(c.numero).left(13) + k), true) << c.numero;
            // A wrong key must be refused too. 01 serves as the wrong one unless it happens to be
            // the right one, in which case 02 is used.
            EXPECT_FALSE(
                CleSecuValide(QString::fromUtf8(c.numero).left(13) + (k == QStringLiteral("01") ? "02" : "01")));
            continue;
        }
        EXPECT_EQ(CleSecuValide(QString::fromUtf8(c.numero)), c.valide) << c.numero;
    }
}

// Ten digits, with or without blanks or dots between them, are regrouped in pairs joined by dots.
// Anything else comes back as typed apart from blanks at its ends: nine digits, eleven digits and
// the international form with a plus sign are not regrouped.
TEST(EntryRules, PhonesAreFormattedOnlyWithTenDigits) {
    // The first of each pair is the text typed, the second the text expected back.
    const std::pair<const char*, const char*> cas[] = {
        {"0612345678", "06.12.34.56.78"},
        {"06 12 34 56 78", "06.12.34.56.78"},
        {"06.12.34.56.78", "06.12.34.56.78"},
        {"  061234567  ", "061234567"},
        {"+33 6 12 34 56 78", "+33 6 12 34 56 78"},
        {"06123456789", "06123456789"},
        {"", ""},
    };
    for (const auto& [saisi, attendu] : cas)
        EXPECT_EQ(patient::FormateTelephoneSaisi(QString::fromUtf8(saisi)), QString::fromUtf8(attendu)) << saisi;
}

TEST(EntryRules, BirthDateIsEmptyOrARealDate) {
    // The untouched input mask counts as no date, just like empty or blank text. 29/02/2000 is a
    // real day because 2000, divisible by 400, is a leap year.
    for (const char* ok : {"__/__/____", "", "  ", "29/02/2000", "01/01/1950"})
        EXPECT_TRUE(patient::DateNaisAcceptable(QString::fromUtf8(ok))) << ok;
    // A half-filled mask is not taken for an empty one. 29/02/2001 fails because 2001 is not a
    // leap year, and 1/1/2000 fails although the day exists, because day and month need two
    // digits.
    for (const char* ko : {"12/0_/____", "31/02/2001", "29/02/2001", "00/01/2000", "1/1/2000", "12/13/2000"})
        EXPECT_FALSE(patient::DateNaisAcceptable(QString::fromUtf8(ko))) << ko;
}

TEST(EntryRules, CoverOptionsAndBlankValues) {
    // CodePriseEnCharge goes from the option chosen to the code stored. Option 3 is the one that
    // changes, to 0; the others tried here, -1 included, pass through as they are.
    EXPECT_EQ(CodePriseEnCharge(1), 1);
    EXPECT_EQ(CodePriseEnCharge(2), 2);
    EXPECT_EQ(CodePriseEnCharge(3), 0);
    EXPECT_EQ(CodePriseEnCharge(4), 4);
    EXPECT_EQ(CodePriseEnCharge(-1), -1);
    // OptionPriseEnCharge goes the other way: a stored null and a stored 0 both come back as
    // option 3. An option 3 that is saved and read again is therefore still 3.
    EXPECT_EQ(OptionPriseEnCharge(Variant::null()), 3);
    EXPECT_EQ(OptionPriseEnCharge(Variant(0)), 3);
    EXPECT_EQ(OptionPriseEnCharge(Variant(4)), 4);
    // Blank text becomes exactly one space, while text with some content keeps even its outer
    // blanks. The storage tests below rely on this when they expect a single space in fields left
    // unfilled.
    EXPECT_EQ(patient::RetourNonVide(QStringLiteral("   ")), QStringLiteral(" "));
    EXPECT_EQ(patient::RetourNonVide(QStringLiteral(" a ")), QStringLiteral(" a "));
    // Blanks around the mark are ignored but its case is not, so lower-case text is not taken for
    // an insurer row.
    EXPECT_TRUE(patient::EstLigneAssureur(QStringLiteral(" CAM ")));
    EXPECT_FALSE(patient::EstLigneAssureur(QStringLiteral("cam")));
}

// ---- Creation and update ----

class PatientRecord : public PratiqueNeuve {
protected:
    // A base entry which the tests alter field by field. It sets few fields on purpose: those left
    // out show what storage does with values not given.
    SaisiePatient marie() const {
        SaisiePatient s;
        // The outer blanks are there to be trimmed; the creation test expects DUPONT in the table.
        s.nom = QStringLiteral("  DUPONT ");
        s.prenom = QStringLiteral("Marie");
        // Longer than the four characters the table keeps, so the cut can be seen.
        s.titre = QStringLiteral("Madame");
        s.telephone = QStringLiteral("06.12.34.56.78");
        s.email = QStringLiteral("marie@example.fr");
        s.dateFin = QStringLiteral("31/12/2026");
        s.dateNais = QStringLiteral("15/06/1980");
        return s;
    }
    // Opens the patient table on one row and leaves the recordset on it. An unknown number gives a
    // recordset without a current row, so a test that is not sure of the row checks hasCurrentRow
    // first.
    Recordset ligne(long long cptid) {
        // Kept in the member and not in a local, so the database is still open when the caller
        // reads the fields. The next call replaces it; finish with one recordset before asking for
        // another.
        db = Database(fichier(QStringLiteral("Patient.mdb")));
        return db.openRecordset(QStringLiteral("select * from TabPat where Cptid = ?"), {Variant(cptid)});
    }
    Database db;
};

TEST_F(PatientRecord, CreationWritesTheRowItsOwnNumberTheCreatedListAndEmailAndEndDate) {
    // Another patient is stored first, so a creation that returned the first number of the table,
    // or read back the wrong row, would fail.
    ajoute(QStringLiteral("AUTRE"), QStringLiteral("Paul"));
    const long long n = EnregistreCreationPatient(marie(), false, QStringLiteral("01"), jour());
    Recordset rs = ligne(n);
    // Asserted and not just expected, because reading fields without a current row would make the
    // checks below meaningless.
    ASSERT_TRUE(rs.hasCurrentRow());
    EXPECT_EQ(rs.field("Nom").toText(), QStringLiteral("DUPONT"));
    // Madame is cut to its first four characters; the long title does not make the creation fail,
    // unlike the long name in a later test.
    EXPECT_EQ(rs.field("Titre").toText(), QStringLiteral("Mada"));
    // Text fields that the entry leaves unset are stored as one space, not as null or empty text.
    EXPECT_EQ(rs.field("Portable").toText(), QStringLiteral(" "));
    EXPECT_EQ(rs.field("NumPraticien").toText(), QStringLiteral(" "));
    // The fixture's day is 10 March 2026, stored as year, month and day without separators, so
    // that comparing the texts also orders the dates. DateFIn below keeps the day/month/year form
    // as typed.
    EXPECT_EQ(rs.field("DateDerLg").toText(), QStringLiteral("20260310"));
    EXPECT_EQ(rs.field("Email").toText(), QStringLiteral("marie@example.fr"));
    EXPECT_EQ(rs.field("DateFIn").toText(), QStringLiteral("31/12/2026"));
    EXPECT_EQ(rs.field("cmu").toText(), QStringLiteral("N"));
    // No cover option was chosen, which is stored as null and not as 0; 0 is the code for option
    // 3.
    EXPECT_TRUE(rs.field("PenChargeTp").isNull());
    EXPECT_TRUE(rs.field("IdMutuelle").isNull());
    // The select has no condition, so it counts on the created list holding just this one patient.
    EXPECT_EQ(valeur(QStringLiteral("ListingPatientsCrees.mdb"), QStringLiteral("select NumPatient from LesPatients"))
                  .toLong(),
              n);
    EXPECT_EQ(
        valeur(QStringLiteral("ListingPatientsCrees.mdb"), QStringLiteral("select NumeroSS from LesPatients")).toText(),
        QStringLiteral(" "));
    // The special-patient flag was false, so creation must not leave an alarm.
    EXPECT_EQ(compte(QStringLiteral("Alarmes.mdb"), QStringLiteral("Alarme")), 0);
}

TEST_F(PatientRecord, EachCreationTakesItsOwnNumberWhileAnotherWorkstationAddsPatients) {
    // A separate process, not a thread, plays the second workstation: it has its own connections
    // to the same files, so numbering must hold across processes. It is told to add 400 patients
    // while this test adds 40.
    QProcess autrePoste;
    autrePoste.start(testsupport::programme(PATIENT_AUTRE_POSTE), {QStringLiteral("C:\\Molvex"), QStringLiteral("400")});
    // The loop must not begin before the other process runs, or there would be no competition for
    // numbers.
    ASSERT_TRUE(autrePoste.waitForStarted(30000));
    std::vector<std::pair<long long, QString>> crees;
    for (int i = 0; i < 40; ++i) {
        SaisiePatient s = marie();
        // Each name is unique, which lets the checks below tell whose row a returned number leads
        // to.
        s.nom = QStringLiteral("POSTE1 %1").arg(i);
        crees.push_back({EnregistreCreationPatient(s, false, QStringLiteral("01"), jour()), s.nom});
    }
    // The other process has to finish before anything is counted; its exit code is asserted next,
    // with its error output in the message, since a failed helper would make the total
    // meaningless.
    ASSERT_TRUE(autrePoste.waitForFinished(60000));
    ASSERT_EQ(autrePoste.exitCode(), 0) << autrePoste.readAllStandardError().toStdString();
    // 40 rows from here and 400 from the other process: none lost, none written twice.
    EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 440);
    // How many of the other workstation's rows came in between (the interleaving the test was after).
    RecordProperty(
        "lignes_intercalees",
        static_cast<int>(
            valeur(QStringLiteral("Patient.mdb"),
                   QStringLiteral("select count(*) from TabPat where Cptid > ? and Cptid < ? and Nom like 'POSTE2*'"),
                   {Variant(crees.front().first), Variant(crees.back().first)})
                .toLong()));
    // Each number returned must lead to the name it was created with, in the patient table and in
    // the created list alike. A number taken from a row the other process had just added would
    // bring back a different name.
    for (const auto& [numero, nom] : crees) {
        EXPECT_EQ(valeur(QStringLiteral("Patient.mdb"), QStringLiteral("select Nom from TabPat where Cptid = ?"),
                         {Variant(numero)})
                      .toText(),
                  nom);
        EXPECT_EQ(valeur(QStringLiteral("ListingPatientsCrees.mdb"),
                         QStringLiteral("select Nom from LesPatients where NumPatient = ?"), {Variant(numero)})
                      .toText(),
                  nom);
    }
}

TEST_F(PatientRecord, AnInsurerRowIsStoredWithABlankFirstName) {
    SaisiePatient s = marie();
    // CAM in this field is the mark that EstLigneAssureur recognises. The entry still carries the
    // first name Marie, which must not reach the table.
    s.nomJF = QStringLiteral("CAM");
    const long long n = EnregistreCreationPatient(s, false, QStringLiteral("01"), jour());
    // Read back as empty text, not as the single space found in other unfilled fields. Qt treats
    // null and empty strings as equal, so the comparison holds for both.
    EXPECT_EQ(ligne(n).field("Prenom").toText(), QString());
}

TEST_F(PatientRecord, RefusedValuesLeaveEveryFileAsItWas) {
    // Row counts keyed by file and table; comparing the whole map catches a row left in any of the
    // tables it covers.
    const auto avant = comptes();
    SaisiePatient s = marie();
    // One character more than the name column takes.
    s.nom = QString(151, QLatin1Char('A'));
    // A try block is used rather than EXPECT_THROW so that the error number can be checked too:
    // the refusal has to come from the length and not from some other failure.
    try {
        // The special-patient flag is true here, so a creation that wrote its alarm before failing
        // on the name would show in the counts.
        EnregistreCreationPatient(s, true, QStringLiteral("01"), jour());
        FAIL() << "un nom de 151 caractères a été accepté";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), DbError::FieldTooSmall);
    }
    EXPECT_EQ(comptes(), avant);
    // 150 characters, apostrophes and accents are stored and read back as typed.
    s.nom = QStringLiteral("D'ARTAGNAN") + QString(140, QLatin1Char('E'));
    s.prenom = QStringLiteral("Zoë");
    const long long n = EnregistreCreationPatient(s, false, QStringLiteral("01"), jour());
    const auto f = LitFichePatient(testsupport::NumeroPatientTest(n), jour());
    ASSERT_TRUE(f);
    // D'ARTAGNAN has 10 characters and 140 more make exactly 150, the longest name accepted. The
    // apostrophe would end a text literal in SQL, so it also shows that the name is passed intact.
    EXPECT_EQ(f->saisie.nom, s.nom);
    EXPECT_EQ(f->saisie.prenom, QStringLiteral("Zoë"));
}

TEST_F(PatientRecord, SpecialPatientAlarmIsWrittenOnceWhileOneIsDue) {
    // The true flag asks for an alarm along with the patient. The select below checks that it is
    // reserved for this patient, carries the practitioner code given and is dated the day of
    // creation.
    const long long n = EnregistreCreationPatient(marie(), true, QStringLiteral("03"), jour());
    EXPECT_EQ(valeur(QStringLiteral("Alarmes.mdb"),
                     QStringLiteral(
                         "select count(*) from Alarme where NumPatient = ? and UniquementPourPatient <> 0 and "
                         "Description = 'Patient Spécial' and CodePraticien = '03' and DateAlarmeInver = '20260310'"),
                     {Variant(n)})
                  .toLong(),
              1);
    // The flag is set again on the same day. The alarm from the creation is already due, so the
    // update succeeds without adding a second one.
    EXPECT_EQ(modifie(n, marie(), true, QStringLiteral("03")), ResultatModificationPatient::Ecrite);
    EXPECT_EQ(compte(QStringLiteral("Alarmes.mdb"), QStringLiteral("Alarme")), 1);
    EXPECT_TRUE(LitFichePatient(testsupport::NumeroPatientTest(n), jour())->patientSpecial);
    // The flag read back depends on the date asked for: seen from 9 March, the alarm of 10 March
    // is not due yet and the patient is not special.
    EXPECT_FALSE(LitFichePatient(testsupport::NumeroPatientTest(n), jour().addDays(-1))
                     ->patientSpecial);  // dated in the future then
}

TEST_F(PatientRecord, UpdateWritesBlanksAsOneSpaceAndKeepsWhatItIsNotGiven) {
    const long long n = EnregistreCreationPatient(marie(), false, QStringLiteral("01"), jour());
    // Both values are put straight into the table because the entry used below does not carry
    // them; the update has to leave them alone.
    execute(QStringLiteral("Patient.mdb"),
            QStringLiteral("update TabPat set PenChargeTp = 2, MontantHis = 12.5 where Cptid = ?"), {Variant(n)});
    SaisiePatient s = marie();
    // A null string, to be stored as one space over whatever the field held.
    s.adresse2 = QString();
    s.adresse1 = QStringLiteral(" 3 rue Haute");
    s.titre = QStringLiteral("Mademoiselle");
    s.medecin = QStringLiteral("dr house");
    s.dateFin = QString();
    s.tauxCam = QString();
    // The cover option is still unset in the entry at this point, which means keep the stored one,
    // not clear it.
    EXPECT_EQ(modifie(n, s, false, QStringLiteral("01")), ResultatModificationPatient::Ecrite);
    Recordset rs = ligne(n);
    EXPECT_EQ(rs.field("Adresse2").toText(), QStringLiteral(" "));
    // The address keeps its leading blank, whereas the name is trimmed at creation.
    EXPECT_EQ(rs.field("Adresse1").toText(), QStringLiteral(" 3 rue Haute"));
    EXPECT_EQ(rs.field("Titre").toText(), QStringLiteral("Made"));
    // The doctor's name is put in capitals on the way to the table.
    EXPECT_EQ(rs.field("Medecin").toText(), QStringLiteral("DR HOUSE"));
    EXPECT_EQ(rs.field("PenChargeTp").toLong(), 2);
    // An empty end date leaves the earlier one in place, in contrast to an empty address, which
    // overwrites. Emptying the date in the entry therefore does not erase it.
    EXPECT_EQ(rs.field("DateFIn").toText(), QStringLiteral("31/12/2026"));
    // An empty rate goes into its numeric column as 0.
    EXPECT_EQ(rs.field("TauxCam").toLong(), 0);
    EXPECT_EQ(rs.field("Option").toLong(), 0);
    EXPECT_DOUBLE_EQ(rs.field("MontantHis").toDouble(), 12.5);
    // Now an option is given, so the stored 2 is replaced; option 3 is written as code 0.
    s.penChargeTp = 3;
    EXPECT_EQ(modifie(n, s, false, QStringLiteral("01")), ResultatModificationPatient::Ecrite);
    EXPECT_EQ(ligne(n).field("PenChargeTp").toLong(), 0);
}

TEST_F(PatientRecord, UpdateOfAPatientGoneWritesNothingNotEvenTheAlarm) {
    // The new practice has no patient 999. The special flag is true so that an alarm would be
    // wanted if the patient existed; the result tells the caller that the row is gone, and the
    // alarm table must stay empty.
    EXPECT_EQ(
        EnregistreModificationPatient(testsupport::NumeroPatientTest(999), marie(), true, QStringLiteral("01"), jour()),
        ResultatModificationPatient::Absente);
    EXPECT_EQ(compte(QStringLiteral("Alarmes.mdb"), QStringLiteral("Alarme")), 0);
}

TEST_F(PatientRecord, FillingShowsNullsEmptyAndANonNumericBalanceAsZero) {
    // The fixture stores a day that does not exist, which the entry rules would have refused.
    // Reading must cope with such rows all the same.
    const long long n = ajoute(QStringLiteral("DURAND"), QStringLiteral("Paul"), QStringLiteral("31/02/2001"));
    // Four characters instead of the eight of a full stored date.
    execute(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set DateDerLg = '2026' where Cptid = ?"),
            {Variant(n)});
    const auto f = LitFichePatient(testsupport::NumeroPatientTest(n), jour());
    ASSERT_TRUE(f);
    // The impossible date is shown as the empty input mask, a form that DateNaisAcceptable takes,
    // so the record can be saved again without touching the date.
    EXPECT_EQ(f->saisie.dateNais, QStringLiteral("__/__/____"));
    EXPECT_EQ(f->saisie.email, QString());
    EXPECT_EQ(f->saisie.numPersonnel, QStringLiteral("0"));
    // Null cover reads as option 3, in line with OptionPriseEnCharge.
    EXPECT_EQ(f->saisie.penChargeTp, 3);
    EXPECT_EQ(f->montantHis, QStringLiteral("0"));
    // The truncated date is shown as one space instead of a partial date.
    EXPECT_EQ(f->dateDerLg, QStringLiteral(" "));
    EXPECT_EQ(f->numRelance, QStringLiteral("0"));
    // The next number has no row yet: the result is empty rather than a record filled with blanks.
    EXPECT_FALSE(LitFichePatient(testsupport::NumeroPatientTest(n + 1), jour()));
}

TEST_F(PatientRecord, NamesakeWordingFollowsTheLastRowOrTheFullMatch) {
    // One stored patient, against whom each call below matches one more item: first the two names,
    // then the birth date, then the social security number.
    ajoute(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("15/06/1980"));
    EXPECT_EQ(
        CalculeHomonymie(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("01/01/1990"), QString()),
        QStringLiteral("nom et le même prénom"));
    // The typed name is trimmed before comparing. The number x differs from the stored one, so the
    // wording stops at the birth date.
    EXPECT_EQ(CalculeHomonymie(QStringLiteral(" DUPONT "), QStringLiteral("Marie"), QStringLiteral("15/06/1980"),
                               QStringLiteral("x")),
              QStringLiteral("nom,le même prénom et la même date de naissance"));
    // There is no condition because the table holds a single patient.
    execute(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = '123'"));
    EXPECT_EQ(CalculeHomonymie(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("15/06/1980"),
                               QStringLiteral("123")),
              QStringLiteral("nom,le même prénom,la même date de naissance et le même numero de sécu"));
    // The same last name alone is not a namesake: with another first name the wording is empty.
    EXPECT_EQ(CalculeHomonymie(QStringLiteral("DUPONT"), QStringLiteral("Léa"), QString(), QString()), QString());
}

// ---- Deletion ----

TEST_F(PatientRecord, DeletionRemovesThePatientHisLinksAndHisHistoryAndNothingElse) {
    // Marie stands in the middle of a chain: Léa is linked to her and she is linked to Jean. She
    // thus appears in both columns of each link table, and deleting her must remove the rows found
    // by either column.
    const long long marie = ajoute(QStringLiteral("DUPONT"), QStringLiteral("Marie"));
    const long long lea = ajoute(QStringLiteral("DUPONT"), QStringLiteral("Léa"));
    const long long chef = ajoute(QStringLiteral("MARTIN"), QStringLiteral("Jean"));
    const long long autre = ajoute(QStringLiteral("AUTRE"), QStringLiteral("Paul"));
    execute(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"),
            {Variant(lea), Variant(marie)});  // Marie heads Léa
    execute(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"),
            {Variant(marie), Variant(chef)});  // Marie's own link
    // A link that does not involve Marie. It must survive although it shares its head with hers.
    execute(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"),
            {Variant(autre), Variant(chef)});
    execute(QStringLiteral("LienAssurSocial.mdb"),
            QStringLiteral("insert into LiensAssSocial (NumPatient, NumAssurSocial) values (?, ?)"),
            {Variant(lea), Variant(marie)});
    execute(QStringLiteral("LienAssurSocial.mdb"),
            QStringLiteral("insert into LiensAssSocial (NumPatient, NumAssurSocial) values (?, ?)"),
            {Variant(marie), Variant(chef)});
    // The same history is given to Marie and to an unrelated patient, so a delete without the
    // right condition would remove two rows per table instead of one.
    for (long long p : {marie, autre}) {
        ajouteActe(p, QStringLiteral("01"), QStringLiteral("23"), QStringLiteral("C"), false);
        execute(QStringLiteral("Reglements.mdb"),
                QStringLiteral("insert into Règlements (NumPatient, MontantEuros) values (?, 10)"), {Variant(p)});
        execute(QStringLiteral("Commentaires.mdb"),
                QStringLiteral("insert into Commentaires (NumPatient, Libellé) values (?, 'x')"), {Variant(p)});
        execute(QStringLiteral("Prescriptions.mdb"),
                QStringLiteral("insert into Prescriptions (NumPatient, Libellé) values (?, 'x')"), {Variant(p)});
    }
    // Read before the deletion: the history reports whether the patient has acts and payments,
    // both true here.
    const patient::HistoriquePatient h = patient::LitHistoriquePatient(marie);
    EXPECT_TRUE(h.actes);
    EXPECT_TRUE(h.reglements);
    // The expected state is the present one less Marie's rows: one patient, two rows in each link
    // table, one in each history table. All other tables must keep their counts.
    auto attendu = comptes();
    attendu[QStringLiteral("Patient.mdb/TabPat")] -= 1;
    attendu[QStringLiteral("Lienfam.mdb/TabLienFam")] -= 2;
    attendu[QStringLiteral("LienAssurSocial.mdb/LiensAssSocial")] -= 2;
    for (const char* t : {"Actes.mdb/Actes", "Reglements.mdb/Règlements", "Commentaires.mdb/Commentaires",
                          "Prescriptions.mdb/Prescriptions"})
        attendu[QString::fromUtf8(t)] -= 1;
    patient::EnregistreSuppressionPatient(testsupport::NumeroPatientTest(marie));
    EXPECT_EQ(comptes(), attendu);
    EXPECT_FALSE(LitFichePatient(testsupport::NumeroPatientTest(marie), jour()));
    EXPECT_TRUE(LitFichePatient(testsupport::NumeroPatientTest(lea), jour()));
    // Counts alone do not tell whose act was removed; this checks that the other patient's act is
    // the one left.
    EXPECT_EQ(valeur(QStringLiteral("Actes.mdb"), QStringLiteral("select count(*) from Actes where NumPatient = ?"),
                     {Variant(autre)})
                  .toLong(),
              1);
    // Léa never had acts or payments, which gives the negative case of the same reading.
    const patient::HistoriquePatient vide = patient::LitHistoriquePatient(lea);
    EXPECT_FALSE(vide.actes || vide.reglements);
}

TEST_F(PatientRecord, DeletionIsAllOrNothingWhenAFileCannotBeWritten) {
    const long long marie = ajoute(QStringLiteral("DUPONT"), QStringLiteral("Marie"));
    // Gives the deletion something to remove in an earlier file, so a partial delete would show in
    // the counts.
    ajouteActe(marie, QStringLiteral("01"), QStringLiteral("23"), QStringLiteral("C"), false);
    const auto avant = comptes();
    // The last file of the unit refuses the delete (its table is gone): every other file stays whole.
    {
        // The inner block closes this connection before the deletion opens the file for itself.
        Database p(fichier(QStringLiteral("Prescriptions.mdb")));
        platform::db::faults::hideTable(p, QStringLiteral("Prescriptions"));
    }
    EXPECT_THROW(patient::EnregistreSuppressionPatient(testsupport::NumeroPatientTest(marie)), DbError);
    {
        // The table must be back before the counts are compared, since the counts taken earlier
        // include it.
        Database p(fichier(QStringLiteral("Prescriptions.mdb")));
        platform::db::faults::unhideTable(p, QStringLiteral("Prescriptions"));
    }
    // The patient and the act are still there, though their tables could be written: the failure
    // in one file undoes the work in the others.
    EXPECT_EQ(comptes(), avant);
}

// ---- Links and family ----

TEST_F(PatientRecord, FamilyLinksStayOneLevelDeepAndOneRowPerMember) {
    const long long marie = ajoute(QStringLiteral("DUPONT"), QStringLiteral("Marie"));
    const long long lea = ajoute(QStringLiteral("DUPONT"), QStringLiteral("Léa"));
    const long long jean =
        ajoute(QStringLiteral("MARTIN-DES-GRANDS-CHAMPS-LONGS"), QStringLiteral("Jean-Sébastien-Charles"));
    // Receives the names of the person chosen, read from the record by number; callers that do not
    // need them pass a null pointer.
    patient::NomsLien choisi;
    // The first number is the patient being attached, the last the person chosen as head. Léa
    // becomes a member and Marie a head, which the refusals below depend on.
    EXPECT_EQ(EnregistreLienFamilial(testsupport::NumeroPatientTest(lea), QStringLiteral("DUPONT"),
                                     QStringLiteral("Léa"), testsupport::NumeroPatientTest(marie), &choisi),
              ResultatLien::Enregistre);
    EXPECT_EQ(choisi.nom, QStringLiteral("DUPONT"));
    // Léa is already a member, so she cannot be a head too: Jean under Léa under Marie would make
    // two levels.
    EXPECT_EQ(EnregistreLienFamilial(testsupport::NumeroPatientTest(jean), QStringLiteral("MARTIN"),
                                     QStringLiteral("Jean"), testsupport::NumeroPatientTest(lea), nullptr),
              ResultatLien::ChoisiDejaMembre);
    // The same rule from the other side: Marie heads Léa and so cannot go under someone else.
    EXPECT_EQ(EnregistreLienFamilial(testsupport::NumeroPatientTest(marie), QStringLiteral("DUPONT"),
                                     QStringLiteral("Marie"), testsupport::NumeroPatientTest(jean), nullptr),
              ResultatLien::PatientDejaChef);
    EXPECT_EQ(EnregistreLienFamilial(testsupport::NumeroPatientTest(jean), QStringLiteral("x"), QStringLiteral("y"),
                                     testsupport::NumeroPatientTest(jean), nullptr),
              ResultatLien::LuiMeme);
    // A new head for Léa rewrites her one row; the new row of a long name is cut.
    EXPECT_EQ(EnregistreLienFamilial(testsupport::NumeroPatientTest(lea), QStringLiteral("DUPONT"),
                                     QStringLiteral("Léa"), testsupport::NumeroPatientTest(jean), nullptr),
              ResultatLien::Enregistre);
    EXPECT_EQ(compte(QStringLiteral("Lienfam.mdb"), QStringLiteral("TabLienFam")), 1);
    // The row now points to Jean. Marie has no member left, which is what allows the next link,
    // refused a moment ago.
    EXPECT_EQ(valeur(QStringLiteral("Lienfam.mdb"), QStringLiteral("select NumLien from TabLienFam")).toLong(), jean);
    EXPECT_EQ(EnregistreLienFamilial(testsupport::NumeroPatientTest(marie), QStringLiteral("DUPONT"),
                                     QStringLiteral("Marie"), testsupport::NumeroPatientTest(jean), nullptr),
              ResultatLien::Enregistre);
    const auto famille = LitListeFamille(testsupport::NumeroPatientTest(lea));
    // Asserted before indexing. Asked from a member, the list holds the head and both members,
    // with the head first.
    ASSERT_EQ(famille.size(), 3u);
    EXPECT_EQ(famille[0].numero, QString::number(jean));
    // Asked from the head, the same family gives two entries instead of three.
    EXPECT_EQ(LitListeFamille(testsupport::NumeroPatientTest(jean)).size(), 2u);
    EXPECT_TRUE(LitListeFamille(testsupport::NumeroPatientTest(999)).empty());
    // The row is read once and kept as it was then, so the deletion can tell whether it has
    // changed or gone since. The first call finds it unchanged and deletes it; repeating it with
    // the same reading reports it absent.
    const common::LigneSuivie lienLea = patient::LitLienFamilial(testsupport::NumeroPatientTest(lea));
    EXPECT_EQ(patient::SupprimeLienFamilial(lienLea), common::EtatLigneLue::LigneInchangee);
    EXPECT_EQ(patient::SupprimeLienFamilial(lienLea), common::EtatLigneLue::LigneAbsente);
    // Insured person: the one row is rewritten; a new row's names are cut to 20 and 15.
    EXPECT_EQ(patient::EnregistreLienAssure(testsupport::NumeroPatientTest(marie), QStringLiteral("  DUPONT  "),
                                            QStringLiteral("Marie"), testsupport::NumeroPatientTest(jean), &choisi),
              ResultatLien::Enregistre);
    // The name comes from Jean's record, as the call gives only his number, and is cut to 20
    // characters.
    EXPECT_EQ(valeur(QStringLiteral("LienAssurSocial.mdb"), QStringLiteral("select NomAssSocial from LiensAssSocial"))
                  .toText(),
              QStringLiteral("MARTIN-DES-GRANDS-CH"));
    // The patient's own name is taken from the call and trimmed first.
    EXPECT_EQ(
        valeur(QStringLiteral("LienAssurSocial.mdb"), QStringLiteral("select NomPatient from LiensAssSocial")).toText(),
        QStringLiteral("DUPONT"));
    // Léa replaces Jean as the insured person. The count below shows the row was rewritten and not
    // doubled.
    EXPECT_EQ(patient::EnregistreLienAssure(testsupport::NumeroPatientTest(marie), QStringLiteral("DUPONT"),
                                            QStringLiteral("Marie"), testsupport::NumeroPatientTest(lea), nullptr),
              ResultatLien::Enregistre);
    EXPECT_EQ(compte(QStringLiteral("LienAssurSocial.mdb"), QStringLiteral("LiensAssSocial")), 1);
    const auto f = LitFichePatient(testsupport::NumeroPatientTest(marie), jour());
    // The record gathers both links: the insured person is now Léa, while the family head is still
    // Jean, with his name cut to 20 characters in that link too.
    EXPECT_EQ(f->assureSocP, QStringLiteral("Léa"));
    EXPECT_EQ(f->nLienFam, QStringLiteral("MARTIN-DES-GRANDS-CH"));
}

TEST_F(PatientRecord, FamilyWarningListsMembersWithPendingActsWhateverTheirNumbers) {
    const long long chef = ajoute(QStringLiteral("DUPONT"), QStringLiteral("Marie"));
    std::vector<long long> membres;
    // A large family, with acts given to its first and last ordinary members, so a limit on how
    // many members are looked at would lose the last one.
    for (int i = 0; i < 35; ++i) {
        const long long m = ajoute(QStringLiteral("DUPONT"), QStringLiteral("Enfant %1").arg(i));
        execute(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"),
                {Variant(m), Variant(chef)});
        membres.push_back(m);
    }
    // A member numbered beyond 32,767.
    execute(QStringLiteral("Patient.mdb"),
            QStringLiteral("insert into TabPat (Cptid, Nom, Prenom) values (40000, 'DUPONT', 'Grand')"));
    execute(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (40000, ?)"),
            {Variant(chef)});
    // The amount is written with a decimal comma and still has to count as different from zero.
    // Each of the next four acts misses exactly one condition and must keep its member out of the
    // warning.
    ajouteActe(membres[0], QStringLiteral("01"), QStringLiteral("23,00"), QStringLiteral("C"),
               false);  // act n° 1: pending
    ajouteActe(membres[1], QStringLiteral("01"), QStringLiteral("23"), QStringLiteral("C"), true);   // validated
    ajouteActe(membres[2], QStringLiteral("01"), QStringLiteral("0"), QStringLiteral("C"), false);   // zero
    ajouteActe(membres[3], QStringLiteral("01"), QStringLiteral("23"), QStringLiteral(" "), false);  // no key letter
    ajouteActe(membres[4], QStringLiteral("02"), QStringLiteral("23"), QStringLiteral("C"),
               false);  // another practitioner
    ajouteActe(membres[34], QStringLiteral("01"), QStringLiteral("12"), QStringLiteral("C"), false);
    ajouteActe(40000, QStringLiteral("01"), QStringLiteral("12"), QStringLiteral("C"), false);
    // The head has a pending act as well: it is left out when he is the one asking and listed when
    // a member asks.
    ajouteActe(chef, QStringLiteral("01"), QStringLiteral("12"), QStringLiteral("C"), false);
    // Keeps just the numbers, in the order returned, so the comparisons check order and absence of
    // duplicates together.
    auto numeros = [](const std::vector<patient::MembreActesNonValides>& v) {
        std::vector<long long> n;
        for (const auto& m : v) n.push_back(m.numero.valeur());
        return n;
    };
    // From the head: the members, never himself.
    EXPECT_EQ(numeros(patient::LitMembresActesNonValides(testsupport::NumeroPatientTest(chef), 1)),
              (std::vector<long long>{membres[0], membres[34], 40000}));
    // From a member: the branch follows his own row: the head, then the others.
    const auto depuisMembre = patient::LitMembresActesNonValides(testsupport::NumeroPatientTest(membres[0]), 1);
    // The member asking is left out although his own act is pending.
    EXPECT_EQ(numeros(depuisMembre), (std::vector<long long>{chef, membres[34], 40000}));
    // The names belong to the person listed, here the head, and not to the member who asked.
    EXPECT_EQ(depuisMembre.front().prenom, QStringLiteral("Marie"));
}

// ---- Search ----

TEST_F(PatientRecord, SearchByPrefixIsCaseBlindKeepsWildcardsAndTakesAnyCharacter) {
    // The patients are added out of alphabetical order, and their names contain accents, an
    // apostrophe and characters that mean something in an SQL pattern.
    const long long desire = ajoute(QStringLiteral("DÉSIRÉ"), QStringLiteral("Anne"));
    ajoute(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("15/06/1980"), QStringLiteral("01"));
    ajoute(QStringLiteral("DUPONT"), QStringLiteral("Léa"));
    ajoute(QStringLiteral("D'ARTAGNAN"), QStringLiteral("Charles"));
    ajoute(QStringLiteral("A[B%C_D"), QStringLiteral("X"));
    // Gives a colour to practitioner 01, who is set for Marie alone.
    execute(QStringLiteral("CouleurPraticien.mdb"),
            QStringLiteral("insert into LesCouleurs (CodePraticien, couleur) values ('01', 255)"));
    // The search box's text, and its patient number as the box reads it.
    auto cherche = [](const QString& t) { return RecherchePatients(t, testsupport::LitNumeroPatientTest(t)); };
    auto noms = [](const std::vector<patient::LignePatientTrouve>& v) {
        QStringList l;
        for (const auto& p : v) l << p.nom + QLatin1Char(' ') + p.prenom;
        return l;
    };
    // Small é matches capital É, so ignoring case also works beyond plain ASCII letters.
    EXPECT_EQ(noms(cherche(QStringLiteral("dé"))), QStringList{QStringLiteral("DÉSIRÉ Anne")});
    // Outer blanks are dropped from the text. Léa comes before Marie although she was added after
    // her: equal names are ordered by first name.
    EXPECT_EQ(noms(cherche(QStringLiteral(" dup "))),
              (QStringList{QStringLiteral("DUPONT Léa"), QStringLiteral("DUPONT Marie")}));
    EXPECT_EQ(noms(cherche(QStringLiteral("d'a"))), QStringList{QStringLiteral("D'ARTAGNAN Charles")});
    // The question mark stands for one character, so both DUPONT rows match.
    EXPECT_EQ(noms(cherche(QStringLiteral("d?p"))).size(), 2);
    // The leading star lifts the prefix rule: ARTA is found in the middle of the name.
    EXPECT_EQ(noms(cherche(QStringLiteral("*ARTA"))), QStringList{QStringLiteral("D'ARTAGNAN Charles")});
    // The bracket, percent sign and underscore are matched as themselves, unlike the star and
    // question mark.
    EXPECT_EQ(noms(cherche(QStringLiteral("A[B%C_"))), QStringList{QStringLiteral("A[B%C_D X")});
    // Alone, each of these could make a badly formed pattern or SQL text; the search has to run
    // whatever it finds.
    for (const char* t : {"[", "%", "_", "'", "]", "#"}) EXPECT_NO_THROW(cherche(QString::fromUtf8(t))) << t;
    // No name begins with a percent sign. Taken as a wildcard it would have returned everyone.
    EXPECT_TRUE(cherche(QStringLiteral("%")).empty());
    // Text that reads as a number finds the patient who has that number. He has no visit, so the
    // date comes back as the empty mask.
    const auto parNumero = cherche(QString::number(desire));
    ASSERT_EQ(parNumero.size(), 1u);
    EXPECT_EQ(parNumero[0].derniereVisite, QStringLiteral("__/__/____"));
    // Index 1 is Marie because of the order by first name checked above.
    const auto marie = cherche(QStringLiteral("DUPONT"))[1];
    EXPECT_EQ(marie.dateNais, QStringLiteral("15/06/1980"));
    EXPECT_EQ(marie.couleur, std::optional<platform::ui::ColorNumber>(255));
    // Léa has no practitioner with a colour, so the value is absent rather than 0, which would be
    // a colour itself.
    EXPECT_FALSE(cherche(QStringLiteral("DUPONT"))[0].couleur);
    // Empty text sets no condition and returns all five patients.
    EXPECT_EQ(cherche(QString()).size(), 5u);
}

// ---- Visited list, alarms ----

TEST_F(PatientRecord, VisitedListTakesAPatientOnceWithHisAddressCut) {
    const long long n = ajoute(QStringLiteral("DUPONT"), QStringLiteral("Marie"));
    // 40 characters, ten more than the list keeps.
    execute(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set Adresse1 = ? where Cptid = ?"),
            {Variant(QString(40, QLatin1Char('x'))), Variant(n)});
    // The second call, a day later, must not add the patient again, and the third names a patient
    // who does not exist and must add nothing.
    AjoutePatientVisualise(testsupport::NumeroPatientTest(n), jour());
    AjoutePatientVisualise(testsupport::NumeroPatientTest(n), jour().addDays(1));
    AjoutePatientVisualise(testsupport::NumeroPatientTest(n + 50), jour());
    EXPECT_EQ(compte(QStringLiteral("ListingPatientsVisu.mdb"), QStringLiteral("LesPatients")), 1);
    EXPECT_EQ(valeur(QStringLiteral("ListingPatientsVisu.mdb"), QStringLiteral("select Adresse1 from LesPatients"))
                  .toText()
                  .size(),
              30);
    // The entry keeps the day of the first call; the repeat on the next day does not move it.
    EXPECT_EQ(valeur(QStringLiteral("ListingPatientsVisu.mdb"),
                     QStringLiteral("select DateCréationFicheInv from LesPatients"))
                  .toText(),
              QStringLiteral("20260310"));
}

TEST_F(PatientRecord, DueAlarmsGeneralOrReservedAndTheirDeletion) {
    const long long n = ajoute(QStringLiteral("DUPONT"), QStringLiteral("Marie"));
    // The alarm itself takes no telephone; the one shown in the list is expected to come from the
    // patient's record.
    execute(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set telephone = '01.02.03.04.05'"));
    // The fields are the date, the text, the practitioner code, the patient if there is one, and
    // whether the alarm is reserved for him. The four alarms cover overdue, not yet due, due with
    // a patient but general, and due and reserved.
    EnregistreAlarme({QStringLiteral("09/03/2026"), QStringLiteral("hier"), QStringLiteral("01"), std::nullopt, false},
                     jour());
    EnregistreAlarme(
        {QStringLiteral("11/03/2026"), QStringLiteral("demain"), QStringLiteral("01"), std::nullopt, false}, jour());
    EnregistreAlarme({QStringLiteral("10/03/2026"), QStringLiteral("liée"), QStringLiteral("01"),
                      testsupport::NumeroPatientTest(n), false},
                     jour());
    EnregistreAlarme({QStringLiteral("10/03/2026"), QStringLiteral("réservée"), QStringLiteral("01"),
                      testsupport::NumeroPatientTest(n), true},
                     jour());
    // The general list takes alarms dated today or earlier, the overdue one first. Tomorrow's is
    // not due, and the reserved one is left out though it is due.
    const auto generales = LitAlarmesDuJour(true, 0, jour());
    ASSERT_EQ(generales.size(), 2u);
    EXPECT_EQ(generales[0].description, QStringLiteral("hier"));
    EXPECT_EQ(generales[1].nomPrenom, QStringLiteral("DUPONT Marie"));
    EXPECT_EQ(generales[1].telephone, QStringLiteral("01.02.03.04.05"));
    // The reserved list needs the patient's number and leaves out the general alarm linked to the
    // same patient.
    const auto reservees = LitAlarmesDuJour(false, n, jour());
    ASSERT_EQ(reservees.size(), 1u);
    EXPECT_EQ(reservees[0].description, QStringLiteral("réservée"));
    // A reserved alarm must not appear for another number.
    EXPECT_TRUE(LitAlarmesDuJour(false, n + 1, jour()).empty());
    // One identifier from each list is deleted in a single call. Of the four alarms, the one for
    // tomorrow and the general one linked to the patient remain.
    patient::SupprimeAlarmes({generales[0].idAlarme, reservees[0].idAlarme});
    EXPECT_EQ(compte(QStringLiteral("Alarmes.mdb"), QStringLiteral("Alarme")), 2);
}
