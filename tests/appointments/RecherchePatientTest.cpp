/*
 * Drives the patient lookup on a small form with an entry box, a box for the search text and a
 * grid. A line ending with Enter moves to the search text, is looked up in TabPat as a number or
 * as the start of a name, and fills the grid under its header. PatientClique then turns the
 * current grid row into a patient, or into nothing. The fixture stores its patients before each
 * test, chosen for their accents, apostrophe, wildcard characters and missing first name.
 */
#include "tests/appointments/CarnetFixture.h"
#include "appointments/RecherchePatient.h"

#include "platform/ui/FlexGrid.h"
#include "platform/db/Faults.h"
#include "platform/ui/Form.h"

#include <QApplication>

namespace carnet = appointments::carnet;

using carnettest::Carnet;
using platform::db::Database;
using namespace platform::ui;

namespace {

// The three lookup controls of an appointment dialog.
class Boite : public Form {
public:
    Label* LblNomPatient{};
    TextBox *TxtPatient1{}, *TxtPatient{};
    FlexGrid* Grille1{};
    Boite() : Form(QStringLiteral("Boite"), QStringLiteral("Essai"), 6000, 4500) {
        // The control pointers are null until build has created the controls, so the lookup can be
        // connected only after it.
        build({{LblNomPatient, "LblNomPatient", QStringLiteral("Nom du patient"), 120, 120, 1500, 255},
               {TxtPatient1, "TxtPatient1", QString(), 1700, 120, 3000, 285},
               {TxtPatient, "TxtPatient", QString(), 0, 0, 100, 100},
               {Grille1, "Grille1", QString(), 120, 600, 5175, 3135}});
        carnet::ConnecteRecherchePatient(TxtPatient1, TxtPatient, Grille1);
    }
};

class Recherche : public Carnet {
protected:
    void SetUp() override {
        Carnet::SetUp();
        Database db(common::Bases::Patient());
        // The first name is a Variant so that one patient can be stored with a null in it.
        const auto patient = [&](long long num, const char* nom, const platform::Variant& prenom, const char* nais) {
            db.execute(QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais) values (?, ?, ?, ?)"),
                       {num, QString::fromUtf8(nom), prenom, QString::fromUtf8(nais)});
        };
        patient(120, "Dupuis", "Marc", "02/03/1970");
        patient(121, "DUPRE", "Zoé", "04/05/1980");
        patient(122, "DUPRE", "Anne", "06/07/1990");
        patient(123, "D'ARC", "Jeanne", "06/01/1912");
        patient(124, "DURANT", platform::Variant::null(), "01/01/2000");
        patient(125, "MARTIN", "Paul", "01/01/1950");
        patient(126, "D[U]%_", "Bizarre", "01/01/1960");
        db.close();
    }
    // Types a line and Enter in the entry box.
    static void tape(Boite& b, const QString& ligne) { b.TxtPatient1->setText(ligne + QStringLiteral("\r\n")); }
    // Gives one text per grid row, header included, with the four cells trimmed and joined by "|".
    // An empty cell shows as two bars side by side.
    static QStringList lignes(const Boite& b) {
        QStringList l;
        for (int r = 0; r < b.Grille1->rows(); ++r) {
            QStringList c;
            for (int k = 0; k < 4; ++k) c << b.Grille1->textMatrix(r, k).trimmed();
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }
    FormRegistry registre;
};

const QString kEntete = QStringLiteral("Nom Patient|Prénom Patient|N°|Date N");

}  // namespace

TEST_F(Recherche, NameStartListsByNameThenFirstNameAndFocusesTheGrid) {
    Boite& b = registre.get<Boite>();
    b.show();
    // Makes the form the active window, which the check on the focused control below depends on.
    QApplication::setActiveWindow(&b);
    tape(b, QStringLiteral("dup"));
    EXPECT_EQ(b.TxtPatient1->text(), "");
    // The entry box is emptied for the next search, and the text used stays in the other box.
    EXPECT_EQ(b.TxtPatient->text(), "dup");
    // "dup" finds names in either case. Of the two DUPRE, Anne comes before Zoé although her
    // number is higher.
    EXPECT_EQ(lignes(b),
              QStringList({kEntete, QStringLiteral("DUPRE|Anne|122|06/07/1990"),
                           QStringLiteral("DUPRE|Zoé|121|04/05/1980"), QStringLiteral("Dupuis|Marc|120|02/03/1970")}));
    EXPECT_EQ(b.activeControl(), b.Grille1);
    // At 15 twips to the pixel, 700 twips are 46.67 pixels; rounded to 47 they come back as 705.
    EXPECT_EQ(b.Grille1->colWidth(2), 705);  // 700 twips, whole pixels
    EXPECT_EQ(screenMousePointer(), vbDefault);
}

TEST_F(Recherche, EachKindOfSearchText) {
    Boite& b = registre.get<Boite>();
    struct Cas {
        const char* tape;
        QStringList numeros;
    };
    // "*" stands for any run of characters and "?" for exactly one. "du?r" fits DUPRE, but not
    // DURANT, whose fourth letter is A, nor Dupuis, whose fourth is u.
    for (const Cas& c : {
             Cas{"123", {"123"}},
             Cas{" 124 ", {"124"}},
             Cas{"125,7", {}},  // no patient number: searched as the start of a name
             Cas{"999", {}},
             Cas{"d'arc", {"123"}},
             Cas{"D*T", {"124"}},  // a wildcard inside the name
             Cas{"du?r", {"122", "121"}},
             Cas{"D[U]", {"126"}},  // "[" "%" "_" are plain characters and never fail
             Cas{"d[u]%_", {"126"}},
             Cas{"%", {}},
             Cas{"_", {}},
             Cas{"'", {}},
             Cas{"ZZZ", {}},
         }) {
        tape(b, QString::fromUtf8(c.tape));
        QStringList trouves;
        // Starts at row 1 because row 0 is the header, so a search without a match gives an empty
        // list.
        for (int r = 1; r < b.Grille1->rows(); ++r) trouves << b.Grille1->textMatrix(r, 2);
        EXPECT_EQ(trouves, c.numeros) << c.tape;
        EXPECT_EQ(b.Grille1->textMatrix(0, 0).trimmed(), "Nom Patient")
            << c.tape;  // the full header even without a row
    }
    // A null first name shows an empty cell.
    tape(b, QStringLiteral("DURANT"));
    EXPECT_EQ(lignes(b).value(1), "DURANT||124|01/01/2000");
}

TEST_F(Recherche, AnEmptyEnterKeepsTheHeaderAloneWithTheLastTwoHeaders) {
    Boite& b = registre.get<Boite>();
    tape(b, QStringLiteral("dup"));
    // An empty line clears the earlier result and leaves the first two headings blank, unlike a
    // search that finds nothing, which keeps all four.
    tape(b, QString());
    EXPECT_EQ(lignes(b), QStringList({QStringLiteral("||N°|Date N")}));
    EXPECT_EQ(screenMousePointer(), vbDefault);
    // The same search twice runs twice: a patient created meanwhile is found.
    tape(b, QStringLiteral("mart"));
    Database db(common::Bases::Patient());
    db.execute(QStringLiteral("insert into TabPat (Cptid, Nom) values (130, 'MARTINEZ')"));
    db.close();
    tape(b, QStringLiteral("mart"));
    // The header, MARTIN and the new MARTINEZ.
    EXPECT_EQ(b.Grille1->rows(), 3);
}

TEST_F(Recherche, AClickOnTheHeaderOrABlankRowIsNoPatient) {
    Boite& b = registre.get<Boite>();
    // The grid has a blank row under its header before the first search, so being past row 0 is
    // not enough to be a patient.
    b.Grille1->setRow(1);
    EXPECT_FALSE(carnet::PatientClique(b.Grille1));  // the blank row before any search
    tape(b, QStringLiteral("martin"));
    b.Grille1->setRow(1);
    const auto p = carnet::PatientClique(b.Grille1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Nom, "MARTIN");
    EXPECT_EQ(p->Cptid, "125");
    tape(b, QStringLiteral("zzz"));
    // A search without a match leaves no patient row, so the patient found before must not be
    // returned again.
    EXPECT_FALSE(carnet::PatientClique(b.Grille1));
}

TEST_F(Recherche, AMissingPatientFileIsToldAndLeavesTheHeader) {
    Boite& b = registre.get<Boite>();
    // The database file is taken away after the form is built, so the failure comes up during the
    // search itself.
    platform::db::faults::remove(QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb"));
    services.expectMsgBox(QStringLiteral("Patient.mdb"));
    tape(b, QStringLiteral("dup"));
    EXPECT_EQ(b.Grille1->rows(), 1);
    // The pointer returns to normal after a failed search too.
    EXPECT_EQ(screenMousePointer(), vbDefault);
}
