/*
 * Tests the helpers around the records: preferences and rounding, patient repair, table columns,
 * document folders and the imaging link. Prefs fills its table by a formula, so each expected flag
 * can be worked out from option and practitioner numbers; the other tests use Practice directly
 * and make the tables or files they need. Outcomes are read back from the database, from the
 * folders under root, or from what the fake services and link box recorded. Practice resets the
 * session and paths, but a test that changes another global must put it back itself.
 */
#include "tests/common/enregistrements/Fixture.h"

#include "common/donnees/DossiersPatient.h"
#include "common/donnees/PatientRepair.h"
#include "common/donnees/Preferences.h"
#include "common/enregistrements/TableFields.h"
#include "common/enregistrements/clsTabPat.h"
#include "common/passerelles/Imagerie.h"
#include "common/programme/EtatCommun.h"
#include "platform/fs/Paths.h"
#include "tests/support/Scenario.h"

#include <QDir>
#include <QFile>

using common::clsTabPat;
using common::CreeDossierDocument;
using common::LitOptionPreference;
using common::ModifieChampTable;
using common::NbPreferences;
using common::VerifiePatients;
using platform::db::DbError;

using namespace recordstest;
using platform::Currency;

namespace {

// ---------------------------------------------------------------- preferences

class FenetrePrefs : public common::FenetrePreferences {
public:
    // One element more than there are options, because options are numbered from 1 and used
    // directly as indexes.
    int cases[NbPreferences + 1] = {};
    QString code = QStringLiteral("03");
    int CliCmDPreference(int k) const override { return cases[k]; }
    void CliCmDPreference(int k, int v) override { cases[k] = v; }
    QString CPPref() const override { return code; }
};

class Prefs : public Practice {
protected:
    // Builds the table with one row per option and one yes/no column per practitioner. The columns
    // run from Prat01 to Prat20, padded to two digits so that they match codes such as 03.
    Prefs() {
        TableDef t;
        t.name = QStringLiteral("Preference");
        t.fields = {FieldDef(QStringLiteral("numero"), JetType::Long),
                    FieldDef(QStringLiteral("Libelle"), JetType::Text)};
        for (int n = 1; n <= 20; ++n)
            t.fields.push_back(FieldDef(QStringLiteral("Prat%1").arg(n, 2, 10, QLatin1Char('0')), JetType::Boolean));
        db = cree(QStringLiteral("FiPreference.mdb"), {t});
        // Practitioner n's flag of option k is yes when (k + n) is divisible by 3.
        for (int k = 1; k <= NbPreferences; ++k) {
            // The INSERT names no columns, so the values must follow the order of t.fields:
            // number, label, then the flags from Prat01 on. For option 3 and practitioner 3 the
            // sum is 6, divisible by 3, so the flag is True.
            QStringList vals;
            for (int n = 1; n <= 20; ++n) vals << ((k + n) % 3 == 0 ? QStringLiteral("True") : QStringLiteral("False"));
            db.execute(QStringLiteral("INSERT INTO Preference VALUES (%1, 'option', %2)")
                           .arg(k)
                           .arg(vals.join(QStringLiteral(", "))));
        }
    }
    // Sets options 3 and 4 for practitioner 01, the one Practice puts in the session. The rounding
    // test relies on that match, as ArronditMontant is given no practitioner.
    void options(bool tronque, bool arrondi) {
        testsupport::enScenario([&] {
            db.execute(QStringLiteral("UPDATE Preference SET Prat01 = %1 WHERE numero = 3").arg(tronque ? 1 : 0));
        });
        testsupport::enScenario([&] {
            db.execute(QStringLiteral("UPDATE Preference SET Prat01 = %1 WHERE numero = 4").arg(arrondi ? 1 : 0));
        });
    }
    Database db;
};

TEST_F(Prefs, TransferUsesThePractitionersColumnBothWays) {
    common::sessionModifiable().codePraticien = QStringLiteral("03");
    FenetrePrefs f;
    f.cases[13] = 1;  // checked by the window's design: loading overwrites it
    // The load returns the row as it read it, and the save below is handed that same row. Option
    // 13 must come out as 0, since 13 + 3 is 16, not divisible by 3.
    const common::LigneSuivie lue = common::ChargePreferences(f);
    for (int k = 1; k <= NbPreferences; ++k) EXPECT_EQ(f.cases[k], (k + 3) % 3 == 0 ? 1 : 0) << k;

    // Option 5 gets 1 and option 6 gets 2. Only the 1 is stored as yes, as the loop below expects
    // of option 5 alone.
    for (int k = 1; k <= NbPreferences; ++k) f.cases[k] = k == 5 ? 1 : (k == 6 ? 2 : 0);
    EXPECT_TRUE(common::EnregistrePreferences(f, &lue));
    for (int k = 1; k <= NbPreferences; ++k) {
        EXPECT_EQ(LitOptionPreference(k, QStringLiteral("03")), k == 5) << k;
        EXPECT_EQ(LitOptionPreference(k, QStringLiteral("02")), (k + 2) % 3 == 0) << k;  // untouched
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Libelle FROM Preference WHERE numero = 7")).toText(),
              QStringLiteral("option"));
    common::sessionModifiable().codePraticien = QStringLiteral("02");
    // Without a code the function takes the session's practitioner, now 02: 1 + 2 is divisible by
    // 3, so the flag is yes. The next line shows that an option it cannot read throws and does not
    // pass for a no.
    EXPECT_TRUE(LitOptionPreference(1));
    EXPECT_THROW(LitOptionPreference(24), DbError);
}

TEST_F(Prefs, ArronditMontantFollowsOptionsThreeAndFour) {
    struct Cas {
        double montant;
        bool tronque, arrondi;
        double attendu;
    };
    // Option 3 cuts the decimals and option 4 rounds. With both set, 12.99 gives 12, so cutting
    // wins; with neither, the amount stays as it is. The exact half 12.50 goes down to 12, while
    // 12.51 goes up to 13.
    const Cas cas[] = {
        {12.51, false, true, 13}, {12.50, false, true, 12}, {12.49, false, true, 12},
        {12.99, true, false, 12}, {12.99, true, true, 12},  {12.99, false, false, 12.99},
        {12.00, true, false, 12}, {12.00, false, true, 12}, {2056.75, false, true, 2057},
    };
    for (const Cas& c : cas) {
        options(c.tronque, c.arrondi);
        Currency m = Currency::fromDouble(c.montant);
        const Currency r = common::ArronditMontant(m);
        EXPECT_EQ(r, Currency::fromDouble(c.attendu)) << c.montant << " " << c.tronque << c.arrondi;
        // The amount is also changed in place, so a caller that needs the original must copy it
        // first.
        EXPECT_EQ(m, r);
    }
    // The last case left option 3 off and option 4 on, so the rounding option is needed and its
    // row is now gone. The call must throw and leave the amount untouched.
    testsupport::enScenario([&] { db.execute(QStringLiteral("DELETE FROM Preference WHERE numero = 4")); });
    Currency m = Currency::fromDouble(12.51);
    EXPECT_THROW(common::ArronditMontant(m), DbError);
    EXPECT_EQ(m, Currency::fromDouble(12.51));
}

// ---------------------------------------------------------------- patient repair and fields

TEST_F(Practice, VerifiePatientsFillsNullsOnceAndSaysSo) {
    Database db = cree(QStringLiteral("Patient.mdb"), {tableDe(clsTabPat::definition(), true)});
    VerifiePatients();  // empty table: only the message
    ASSERT_EQ(services.boites.size(), 1u);
    EXPECT_EQ(services.boites[0].titre, QStringLiteral("Molvex"));
    EXPECT_EQ(services.boites[0].texte,
              QStringLiteral("Opération vérification et correction Base de données Patients effectuée avec succès !"));

    db.execute(QStringLiteral("INSERT INTO TabPat (Nom, Email, Ville) VALUES ('Dupont', '', 'Lyon')"));
    db.execute(QStringLiteral("INSERT INTO TabPat (Prenom, MontantHis, TauxCam) VALUES ('Jean', '-12', 70)"));
    VerifiePatients();
    VerifiePatients();
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM TabPat ORDER BY Cptid"));
    // The filling depends on the column: Prenom and Adresse1 get a single space, MontantHis the
    // text 0 and Option the number 0.
    EXPECT_EQ(rs.field(QStringLiteral("Prenom")).toText(), QStringLiteral(" "));
    EXPECT_EQ(rs.field(QStringLiteral("Email")).toText(), QString());  // an empty text is no Null
    EXPECT_EQ(rs.field(QStringLiteral("Ville")).toText(), QStringLiteral("Lyon"));
    EXPECT_EQ(rs.field(QStringLiteral("MontantHis")).toText(), QStringLiteral("0"));
    EXPECT_EQ(rs.field(QStringLiteral("Option")).toDouble(), 0.0);
    EXPECT_TRUE(rs.field(QStringLiteral("Nom")).isEmpty() == false);
    rs.moveNext();
    EXPECT_TRUE(rs.field(QStringLiteral("Nom")).isNull());     // not treated
    EXPECT_TRUE(rs.field(QStringLiteral("ResPat")).isNull());  // not treated
    // Values already present are kept, a negative amount included.
    EXPECT_EQ(rs.field(QStringLiteral("MontantHis")).toText(), QStringLiteral("-12"));
    EXPECT_EQ(rs.field(QStringLiteral("TauxCam")).toDouble(), 70.0);
    EXPECT_EQ(rs.field(QStringLiteral("Adresse1")).toText(), QStringLiteral(" "));
    // One message for each of the three calls, whether or not there was anything to correct.
    EXPECT_EQ(services.boites.size(), 3u);
}

TEST_F(Practice, ModifieChampTableAddsOnceAndIgnoresWhatCannotBeDone) {
    TableDef t;
    t.name = QStringLiteral("Cabinet");
    t.fields = {FieldDef(QStringLiteral("adr1"), JetType::Text)};
    Database db = cree(QStringLiteral("Param.mdb"), {t});
    const common::DefinitionTable cabinet{db, QStringLiteral("Cabinet")};
    ModifieChampTable(cabinet, QStringLiteral("APPEND"), QStringLiteral("TypeCabinet"), Variant(10), Variant(1));
    // Adding a column that exists is passed over, so the call can be repeated at will.
    ModifieChampTable(cabinet, QStringLiteral("APPEND"), QStringLiteral("TypeCabinet"), Variant(10), Variant(1));
    ModifieChampTable(cabinet, QStringLiteral("APPEND"), QStringLiteral("UniquementPourPatient"), Variant(1));
    // The action word is compared with its case: in lower case it does nothing, and the column
    // must be missing below.
    ModifieChampTable(cabinet, QStringLiteral("append"), QStringLiteral("Autre"), Variant(10), Variant(5));
    ModifieChampTable(cabinet, QStringLiteral("DELETE"), QStringLiteral("Absent"), Variant());
    EXPECT_EQ(db.columnWidth(QStringLiteral("Cabinet"), QStringLiteral("TypeCabinet")), 1);
    EXPECT_TRUE(db.field(QStringLiteral("Cabinet"), QStringLiteral("UniquementPourPatient")).has_value());
    EXPECT_FALSE(db.field(QStringLiteral("Cabinet"), QStringLiteral("Autre")).has_value());
    // Five calls so far without a box: a repeated addition, an unknown action word and the removal
    // of an absent column all go by in silence. A missing table, tried last, is reported in a box
    // and not thrown.
    EXPECT_TRUE(services.boites.empty());
    ModifieChampTable(cabinet, QStringLiteral("DELETE"), QStringLiteral("UniquementPourPatient"), Variant());
    EXPECT_FALSE(db.field(QStringLiteral("Cabinet"), QStringLiteral("UniquementPourPatient")).has_value());

    ModifieChampTable(common::DefinitionTable{db, QStringLiteral("Absente")}, QStringLiteral("APPEND"),
                      QStringLiteral("X"), Variant(10), Variant(5));
    ASSERT_EQ(services.boites.size(), 1u);
    EXPECT_EQ(services.boites[0].texte,
              QStringLiteral("TableDef ne peut pas être mis à jour ! Tâche impossible à exécuter."));
}

// ---------------------------------------------------------------- document folders

TEST_F(Practice, DocumentFoldersAreMadeOnceWithTheirMarker) {
    // The marker is copied from the program's Impression folder, so it must exist there before a
    // patient's folder is made.
    root.writeFile(QStringLiteral("c/Molvex/Impression/Existe.txt"), "existe");
    EXPECT_THROW(CreeDossierDocument(QStringLiteral("DEVIS"), QStringLiteral("857")), DbError);  // no Word folder
    // The function makes the patient's folder and the one below it, but not Word itself.
    ASSERT_TRUE(QDir().mkpath(root.native(QStringLiteral("c/Cabinet/Word"))));

    const QString devis = CreeDossierDocument(QStringLiteral("DEVIS"), QStringLiteral("857"));
    EXPECT_EQ(devis, QStringLiteral("C:\\Cabinet\\Word\\857\\Devis\\"));
    EXPECT_TRUE(QFile::exists(root.native(QStringLiteral("c/Cabinet/Word/857/Existe.txt"))));
    EXPECT_TRUE(QDir(root.native(QStringLiteral("c/Cabinet/Word/857/Devis"))).exists());
    // Removing the marker reveals whether the next call copies it again. It must not, since the
    // patient's folder already exists.
    QFile::remove(root.native(QStringLiteral("c/Cabinet/Word/857/Existe.txt")));
    EXPECT_EQ(CreeDossierDocument(QStringLiteral("DEVIS"), QStringLiteral("857")), devis);
    EXPECT_FALSE(QFile::exists(root.native(QStringLiteral("c/Cabinet/Word/857/Existe.txt"))));  // not copied again
    EXPECT_EQ(CreeDossierDocument(QStringLiteral("COURRIER"), QStringLiteral("857")),
              QStringLiteral("C:\\Cabinet\\Word\\857\\Courrier\\"));

    // The kind is matched with its case. An unknown one gives an empty path, but the patient's
    // folder and its marker are made all the same.
    EXPECT_EQ(CreeDossierDocument(QStringLiteral("devis"), QStringLiteral("900")), QString());
    EXPECT_TRUE(QFile::exists(root.native(QStringLiteral("c/Cabinet/Word/900/Existe.txt"))));

    // Patient names that would lead out of the Word folder raise an error, with either kind of
    // slash.
    for (const QString& refuse :
         {QStringLiteral("..\\..\\Fichiers"), QStringLiteral(".."), QStringLiteral("12/../..")}) {
        const DbError e = erreur([&] { CreeDossierDocument(QStringLiteral("DEVIS"), refuse); });
        EXPECT_EQ(e.number(), 52);
    }
    // With ".." as the patient, Word\..\Devis would be this folder. Its absence shows that the
    // refusal came before anything was made.
    EXPECT_FALSE(QDir(root.native(QStringLiteral("c/Cabinet/Devis"))).exists());
}

// ---------------------------------------------------------------- imaging bridge

TEST_F(Practice, ProImagePathComesFromItsSettingsFile) {
    const QString defaut = QStringLiteral("C:\\Program Files\\ProImage\\Proimage.exe");
    EXPECT_EQ(common::LitCheminProImage(), defaut);  // no file
    struct Cas {
        const char* contenu;
        QString attendu;
    };
    // A MainFile line ahead of [imagemgt] is ignored. Once that section has been met, a later
    // section does not end the search, and trailing spaces are kept. Section and key are matched
    // with their case, so the third and fourth files give the default. The last file shows that
    // bare line feeds and a missing final line end are accepted.
    const Cas cas[] = {
        {"[general]\r\nMainFile=C:\\x.exe\r\n[imagemgt]\r\nLang=fr\r\nMainFile=D:\\Imaging\\Pro.exe\r\n",
         QStringLiteral("D:\\Imaging\\Pro.exe")},
        {"[imagemgt]\r\n[autre]\r\nMainFile=E:\\P.exe  \r\n", QStringLiteral("E:\\P.exe  ")},
        {"[IMAGEMGT]\r\nMainFile=D:\\Imaging\\Pro.exe\r\n", defaut},
        {"[imagemgt]\r\nmainfile=D:\\Imaging\\Pro.exe\r\n", defaut},
        {"[imagemgt]\nMainFile=D:\\Unix\\Pro.exe", QStringLiteral("D:\\Unix\\Pro.exe")},
    };
    for (const Cas& c : cas) {
        // The same file is rewritten for each case, so the path has to be read afresh at each
        // call.
        root.writeFile(QStringLiteral("c/windows/dentx.ini"), c.contenu);
        EXPECT_EQ(common::LitCheminProImage(), c.attendu) << c.contenu;
    }
}

TEST_F(Practice, ProImageLinkFailsWithoutAnAnsweringProgram) {
    const QString nom = common::NomOrdinateur();
    ASSERT_FALSE(nom.isEmpty());
    // The name ends with a NUL character that is part of the string, which matters to code that
    // compares it or appends to it.
    EXPECT_EQ(nom.back(), QChar(u'\0'));

    EXPECT_FALSE(common::OuvreLienProImage());
    // A failed attempt leaves the link closed at 0; an answered one leaves it at 2.
    EXPECT_EQ(fenetre.lien.LinkMode(), 0);
    fenetre.lien.repond = true;
    EXPECT_TRUE(common::OuvreLienProImage());
    EXPECT_EQ(fenetre.lien.LinkMode(), 2);
    // Closed by hand, so that the launches below start without a link left over from this part.
    fenetre.lien.LinkMode(0);
    fenetre.lien.repond = false;

    common::LienDde seul;  // the platform's own box: no exchange service at all
    EXPECT_THROW(seul.LinkMode(2), DbError);

    // The start and the link are reported, never shown: the imaging launch tells the user.
    common::EtatDuCommun.delaiTemporise = std::chrono::milliseconds(1);
    // The services refuse the start at first, and the peer stays silent. Start and link are then
    // switched on one after the other, to show that the result reports them separately.
    common::LancementProImage l = common::LanceProImage();
    EXPECT_EQ(l.chemin, QStringLiteral("C:\\Program Files\\ProImage\\Proimage.exe"));
    EXPECT_EQ(l.demarrage, platform::ui::StartResult::Other);
    EXPECT_FALSE(l.lienOuvert);
    services.demarre = true;
    l = common::LanceProImage();
    EXPECT_EQ(l.demarrage, platform::ui::StartResult::Started);
    EXPECT_FALSE(l.lienOuvert);
    fenetre.lien.repond = true;
    EXPECT_TRUE(common::LanceProImage().lienOuvert);
    fenetre.lien.LinkMode(0);
    fenetre.lien.repond = false;
    EXPECT_TRUE(services.boites.empty());
    // Each launch tried to start the program, the refused first one included.
    EXPECT_EQ(services.lances.size(), 3);
    // Practice does not reset this delay, so it is put back here for the tests that follow in the
    // same process.
    common::EtatDuCommun.delaiTemporise = std::chrono::milliseconds(6048);
}

}  // namespace
