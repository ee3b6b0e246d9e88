/*
 * Puts acts, catalogue codes and tariffs straight into the practice's databases, opens the care
 * sheet by a click on the main window, and reads the outcome back from the sheet's lines and from
 * the tables. A test normally writes its acts with acte(), calls feuille(), works the sheet, then
 * checks letters and validation with the static readers. The state structures in common, acts and
 * claims are global and outlive a test, so SetUp gives them known values and TearDown undoes what
 * a test may have switched. The printing variant adds a recording sink on the program's single
 * printer, which has to be detached before the fixture goes away.
 */
#pragma once
// The main window on a new practice (tests/mainwindow/actions fixture: patient DURAND Paul, clock on
// 15 March 2024 at 09:00) with a catalogue of the practitioner 01, key-letter tariffs, the
// practitioner's X-ray numbers, and helpers that write acts and open the care sheet with "Feuille de
// soins".
#include "acts/ReglesActes.h"
#include "claims/feuilles/FentN.h"
#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/FssN.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "common/donnees/Bases.h"
#include "common/programme/ModesLignes.h"
#include "platform/fs/Paths.h"
#include "platform/print/FontMetrics.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "tests/mainwindow/actions/ActionsFixture.h"
#include "tests/support/Captures.h"
#include "tests/support/LectureSeule.h"
#include "common/programme/Globals.h"
#include "claims/socle/Etat.h"
#include "common/programme/FenetrePrincipale.h"

#include <QDir>
#include <QFile>

namespace feuilletest {

using namespace actionstest;
using namespace platform::ui;

// A catalogue code of a practitioner.
inline void ajouteCode(const QString& code, const QString& codess, int famindex, long long prat = 1) {
    // The code doubles as its own label, and quantity and amount are fixed at 1 and 0, so a test
    // that needs real figures takes them from its acts or writes its own catalogue row.
    executeSql(QStringLiteral("Fisoin.mdb"),
               QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, codess, quantite, "
                              "Montant, famindex) values (?, ?, ?, ' ', ?, '1', '0', ?)"),
               {prat, code, code, codess, famindex});
}
// Sets the price of a key letter, replacing an earlier one, so a test can call it again for a
// letter SetUp already priced.
inline void tarif(const QString& code, double montant) {
    // Without this delete a second call would add a row for the same code instead of changing its
    // price.
    executeSql(QStringLiteral("CodeSecuSociale.mdb"), QStringLiteral("delete from CodesSS where Code = ?"), {code});
    executeSql(QStringLiteral("CodeSecuSociale.mdb"),
               QStringLiteral("insert into CodesSS (Code, Montant) values (?, ?)"), {code, montant});
}

// One act to insert, with defaults that agree with the tariffs of SetUp: SC at 2.41 times
// coefficient 12 gives 28,92. Dates are yyyymmdd text and amounts are text with a decimal comma.
// The practitioner is the text 01 here, while ajouteCode() takes the number 1.
struct ActeFeuille {
    QString date = QStringLiteral("20240110");
    QString lettre = QStringLiteral("SC");
    QString coefficient = QStringLiteral("12");
    QString montant = QStringLiteral("28,92");
    QString code = QStringLiteral("SC12");
    QString dent = QStringLiteral("16");
    QString prat = QStringLiteral("01");
    bool aFaire = false, valide = false;
    long long patient = 0;  // 0: the fixture's patient
};

// Saves a picture of the widget as a PNG; with no capture folder it returns before drawing
// anything, so ordinary runs write no file.
inline void capture(QWidget& w, const QString& nom) {
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("caresheet"));
    if (dossier.isEmpty()) return;
    w.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

using testsupport::lectureSeule;

class Feuille : public Actions {
protected:
    // Null until principale() opens the window; GoogleTest builds a new fixture object for each
    // test, so it never carries over.
    mainwindow::HistoBase* h = nullptr;
    void SetUp() override {
        // The base comes first because the tariffs and codes below are written into the practice
        // it prepares.
        Actions::SetUp();
        common::EtatPraticien.PratSalarie = false;
        common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
        common::EtatFenetre.SaisieEntenteConservee = false;
        claims::EtatDesFeuillesSoins.LettreFeuilleSoins.clear();
        common::ReinitialiseModesLignes();
        acts::ReinitialiseEtatActes();
        tarif(QStringLiteral("SC"), 2.41);
        tarif(QStringLiteral("D"), 2.0);
        tarif(QStringLiteral("SPR"), 10.75);
        tarif(QStringLiteral("C"), 23.0);
        ajouteCode(QStringLiteral("SC12"), QStringLiteral("SC"), 4);
        ajouteCode(QStringLiteral("SC5"), QStringLiteral("SC"), 3);
        ajouteCode(QStringLiteral("D3"), QStringLiteral("D"), 0);
        ajouteCode(QStringLiteral("IC67"), QStringLiteral("SPR"), 7);
        ajouteCode(QStringLiteral("C1"), QStringLiteral("C"), 15);
        // TO gets a catalogue code here but no tariff; a test that needs its price calls tarif()
        // itself, for example 2.15, which makes TO90 worth 193,50.
        ajouteCode(QStringLiteral("ODF"), QStringLiteral("TO"), 17);
        ajouteCode(QStringLiteral("ASS"), QStringLiteral("SC"), 19);
        // An update, so practitioner 01 must already have a row in Param.MDB; otherwise nothing
        // would change.
        executeSql(
            QStringLiteral("Param.MDB"),
            QStringLiteral("update Praticien set noradio = 'R-1234', noradiopano = 'P-5678' where codeprat = '01'"));
    }
    void TearDown() override {
        // Files made read-only are given back before the base tears down, so that no later step
        // meets a file it can't write.
        for (const QString& c : enLectureSeule) lectureSeule(c, false);
        common::EtatPraticien.PratSalarie = false;
        common::EtatFenetre.AffichageGris = false;
        claims::EtatDesFeuillesSoins.DuplicataEnCours = 0;
        common::EtatFenetre.SaisieEntenteConservee = false;
        Actions::TearDown();
    }
    // Paths to make writable again in TearDown; filled by rendLectureSeule().
    QStringList enLectureSeule;
    void rendLectureSeule(const QString& chemin) {
        // Noted before the file is changed, so TearDown restores it even if the test stops right
        // after.
        enLectureSeule << chemin;
        lectureSeule(chemin);
    }

    // Inserts the act and returns its row number, which lettreActe() and valideActe() take as
    // NumActe. The code also serves as the label, the family is 1 whatever the code, and the
    // validation letter is empty even when valide is set.
    long long acte(const ActeFeuille& a) {
        Database db(fichiers(QStringLiteral("Actes.mdb")));
        db.execute(
            QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantFrancs, "
                           "MontantEuros, NumPatient, NumPraticien, NumerosDent, Codefamille, CodeSoin, Validé, "
                           "retienlettress, Solde, AFaire) values (?, '100000', ?, ?, ?, '0', ?, ?, ?, ?, '1', ?, "
                           "?, '', '0', ?)"),
            {a.date, a.code, a.lettre, a.coefficient, a.montant, a.patient ? a.patient : patient, a.prat, a.dent,
             a.code, a.valide, a.aFaire});
        // Must be asked of the same connection that made the insert.
        return db.lastInsertRowId();
    }
    // Sets the five values tests vary most; tooth 16, practitioner 01 and the fixture's patient
    // stay until the caller changes them on the returned copy.
    static ActeFeuille de(const QString& date, const QString& lettre, const QString& coef, const QString& montant,
                          const QString& code) {
        ActeFeuille a;
        a.date = date;
        a.lettre = lettre;
        a.coefficient = coef;
        a.montant = montant;
        a.code = code;
        return a;
    }
    mainwindow::HistoBase& principale() {
        // Opened on the first call and reused afterwards, so several sheets in one test share one
        // main window.
        if (!h) h = &ouvre();
        return *h;
    }
    // "Feuille de soins" on the main window; the sheet it shows.
    claims::FssN& feuille() {
        mainwindow::HistoBase& m = principale();
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value. Message boxes that the opening shows must be scripted before this call, because
        // the click runs the opening.
        EXPECT_TRUE(m.Btn_FeuSS->enabled());
        m.Btn_FeuSS->click();
        EXPECT_TRUE(registre->isLoaded<claims::FssN>());
        return form<claims::FssN>();
    }
    static QStringList designations(claims::FssN& f) {
        QStringList r;
        // A line counts as filled when its act number is not empty, so an index in the result is a
        // rank among filled lines and not always the line's own index.
        for (int i = 0; i < claims::FssN::NbLignes; ++i)
            if (!f.txtNumLigneActe(i)->text().isEmpty()) r << f.SSNDesignation(i)->caption();
        return r;
    }
    static QString lettreSS(long long p) {
        return valeur(QStringLiteral("Patient.mdb"), QStringLiteral("select LettreSS from TabPat where Cptid = ?"), {p})
            .toText();
    }
    static QString lettreActe(long long n) {
        return valeur(QStringLiteral("Actes.mdb"), QStringLiteral("select retienlettress from Actes where NumActe = ?"),
                      {n})
            .toText();
    }
    static bool valideActe(long long n) {
        return valeur(QStringLiteral("Actes.mdb"), QStringLiteral("select Validé from Actes where NumActe = ?"), {n})
            .toBool();
    }
    // Reads the letter from the table behind the history display instead of Actes.mdb, so a test
    // can check the two separately. Both keys are bound as text.
    static QString lettreHisto(long long n, int type = 1) {
        Database db(common::CheminActesEffectues());
        return db
            .scalar(
                QStringLiteral("select retienlettress from AffichageHisto where NumLigneHisto = ? and typeligne = ?"),
                {QString::number(n), QString::number(type)})
            .toText();
    }
};


// The care sheet with the program's printer on a recording sink and fixed font metrics, one copy asked
// for; the print settings and the practitioner's files of the paper forms put back after each test.
class FeuilleImprimee : public Feuille {
protected:
    // The printer keeps bare pointers to these two members, so TearDown must clear them before the
    // object is destroyed.
    platform::print::RecordingSink sink;
    platform::print::FixedFontMetrics fixe;
    void SetUp() override {
        Feuille::SetUp();
        // Drops a document left open earlier, so that the sink records only this test's pages.
        platform::print::printer().killDoc();
        platform::print::printer().setSink(&sink);
        platform::print::printer().setFontMetrics(&fixe);
        claims::EtatDesFeuillesSoins.CopiesDialogueImpression = 1;
    }
    void TearDown() override {
        platform::print::printer().killDoc();
        platform::print::printer().setSink(nullptr);
        platform::print::printer().setFontMetrics(nullptr);
        // Removing a file the test never made just returns false. This runs before the base
        // TearDown, while the data folder path is still the test's.
        for (const char* f : {"PosFss.01", "Filidate", "Fichlc.01", "CodeService.ini"})
            QFile::remove(fichierDonnees(QString::fromLatin1(f)));
        common::EtatFenetre.MargesImpression = {};
        claims::EtatDesFeuillesSoins.CopiesDialogueImpression = 1;
        Feuille::TearDown();
    }
    static QString fichierDonnees(const QString& nom) {
        return platform::fs::nativePath(common::EtatChemins.CheminFichiers + QLatin1Char('\\') + nom);
    }
};

}  // namespace feuilletest
