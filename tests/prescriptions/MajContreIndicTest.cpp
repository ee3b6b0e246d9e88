// The contra-indication families as the drug file opens them: add, refusals, numbering, rename by a
// double click, and two workstations adding the same families at once.
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "prescriptions/FichierMedicaments.h"
#include "prescriptions/MajContreIndic.h"
#include "prescriptions/Medic.h"
#include "tests/support/Construction.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <QProcess>

namespace Bases = common::Bases;
using prescriptions::MajContreIndic;
using prescriptions::Medic;

namespace {

using namespace platform::ui;
using platform::Variant;
using platform::db::Database;

// Each call opens its own Database on the drug file, so a test can run it between two openings of
// the editor without holding a connection.
void executeCI(const QString& sql) {
    Database db(Bases::Medicaments());
    testsupport::enScenario([&] { db.execute(sql); });
}

// Returns the first value of the query as text. A database null comes back as "<Null>", so a
// failed expectation tells a null from an empty text; `p` fills the question marks in order.
QString valeurCI(const QString& sql, const platform::db::Params& p = {}) {
    Database db(Bases::Medicaments());
    const Variant v = db.scalar(sql, p);
    return v.isNull() ? QStringLiteral("<Null>") : v.toText();
}

class ContreIndications : public testsupport::WindowPracticeTest<> {
protected:
    // The editor opened from the drug file; `script` plays the user, then "Sortie" closes both.
    void editeur(const std::function<void(MajContreIndic&)>& script) {
        // Both scripts are registered before the click or call that opens their window: this one
        // before the drug file opens, the inner one before "btn_ajoutmodif2" is clicked.
        // Registered later, they would come too late for the window they drive.
        services->expectModal(QStringLiteral("Medic"), [this, script](Form& f) {
            auto& m = static_cast<Medic&>(f);
            EXPECT_TRUE(m.btn_ajoutmodif2->enabled());
            services->expectModal(QStringLiteral("MajContreIndic"), [script](Form& e) {
                auto& c = static_cast<MajContreIndic&>(e);
                script(c);
                // An ASSERT that fails inside `script` returns from that lambda alone, so this
                // click still closes the editor and the drug file closes after it.
                emit c.btn_stop->click();
            });
            emit m.btn_ajoutmodif2->click();
            emit m.btn_sort->click();
        });
        prescriptions::OuvreFichierMedicaments();
    }
    // Finds a row by the exact text of its first column. The search starts at 1 because row 0
    // holds no family; -1 means the text is absent, so a caller passing the result to setRow needs
    // a name that is listed.
    static int ligne(FlexGrid* g, const QString& texte) {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 0) == texte) return r;
        return -1;
    }
};

TEST_F(ContreIndications, AddsNumberedAfterTheLargestRefusesBlankAndTakenNamesAndRenamesByDoubleClick) {
    // Starting from an empty table makes the row counts and the numbers below depend on this
    // test's own inserts.
    executeCI(QStringLiteral("delete from ContreIndication"));
    for (int k = 1; k <= 17; ++k)
        executeCI(QStringLiteral("insert into ContreIndication (NumContreIndication, ContreIndication) values (%1, "
                                 "'Famille %1')")
                      .arg(k));
    // Number 25 after 1 to 17 leaves a gap on purpose: the next family is 26 if it follows the
    // largest number, but would be 19 if it followed the row count and 18 if it filled the gap.
    executeCI(QStringLiteral("insert into ContreIndication (NumContreIndication, ContreIndication) values (25, "
                             "'Grossesse')"));
    editeur([&](MajContreIndic& c) {
        EXPECT_EQ(c.caption(), QStringLiteral("Mise à jour des Familles de Contre Indications"));
        // 17 numbered families and "Grossesse" make 18, plus row 0.
        EXPECT_EQ(c.ListeContreIndic->rows(), 19);
        EXPECT_EQ(c.lblNomF->caption(), QStringLiteral("Saisir la nouvelle Contre Indication, puis cliquer sur \"GO\""));
        struct Cas {
            const char* nom;
            const char* message;
        };
        // The taken name is tried in another case, then with spaces around it, so the comparison
        // must ignore both; the last case holds nothing but spaces and has its own message.
        for (const Cas& k : {Cas{"grossesse", "Cette Contre Indication existe déjà !"},
                             Cas{"  Grossesse ", "Cette Contre Indication existe déjà !"},
                             Cas{"   ", "Vous devez saisir un nom de contre-indication !"}}) {
            c.txtNomFamille->setText(QString::fromUtf8(k.nom));
            services->expectMsgBox(QString::fromUtf8(k.message));
            emit c.btn_go->click();
            // Checked inside the loop, so a missing message stops the script at the case that
            // caused it.
            ASSERT_TRUE(services->verify());
            EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Action impossible"));
            // A refusal leaves the text as typed, outer spaces included, for the user to correct.
            EXPECT_EQ(c.txtNomFamille->text(), QString::fromUtf8(k.nom));
        }
        // Typed with a space on each side; the query after the editor closes looks for the name
        // without them, so the stored name must be trimmed.
        c.txtNomFamille->setText(QStringLiteral(" Allergie à l'aspirine "));
        emit c.btn_go->click();
        EXPECT_EQ(c.txtNomFamille->text(), QString());
        EXPECT_EQ(c.lblNomF->caption(), QStringLiteral("Saisir la nouvelle Contre Indication, puis cliquer sur 'GO'"));
        EXPECT_EQ(c.ListeContreIndic->rows(), 20);
        // A rename by double click keeps the number; it is not compared with the other names.
        c.ListeContreIndic->setRow(ligne(c.ListeContreIndic, QStringLiteral("Famille 3")));
        // The double click acts on the current row, hence the setRow before it. It also switches
        // the editor to changing that row, so the same "btn_go" now renames instead of adding.
        emit c.ListeContreIndic->dblClick();
        EXPECT_EQ(c.cmdOKMedic->caption(), QStringLiteral("Modif."));
        EXPECT_EQ(c.txtNomFamille->text(), QStringLiteral("Famille 3"));
        // This name was refused above as an addition, since family 25 bears it; as a rename it
        // goes through.
        c.txtNomFamille->setText(QStringLiteral("Grossesse"));
        emit c.btn_go->click();
        EXPECT_EQ(c.cmdOKMedic->caption(), QStringLiteral("Enreg."));
    });
    // Largest number 25 plus 1.
    EXPECT_EQ(valeurCI(QStringLiteral("select NumContreIndication from ContreIndication where ContreIndication = ?"),
                       {QStringLiteral("Allergie à l'aspirine")}),
              QStringLiteral("26"));
    // Family 25 and the renamed family 3.
    EXPECT_EQ(valeurCI(QStringLiteral("select count(*) from ContreIndication where ContreIndication = 'Grossesse'")),
              QStringLiteral("2"));
    EXPECT_EQ(valeurCI(QStringLiteral("select count(*) from ContreIndication where NumContreIndication = 3 and "
                                      "ContreIndication = 'Grossesse'")),
              QStringLiteral("1"));
    // An empty table: the first family is 1.
    executeCI(QStringLiteral("delete from ContreIndication"));
    editeur([&](MajContreIndic& c) {
        // With no family the grid still has one row below row 0.
        EXPECT_EQ(c.ListeContreIndic->rows(), 2);
        c.txtNomFamille->setText(QStringLiteral("Asthme"));
        emit c.btn_go->click();
    });
    EXPECT_EQ(valeurCI(QStringLiteral("select NumContreIndication from ContreIndication")), QStringLiteral("1"));
}

TEST_F(ContreIndications, TwoWorkstationsAddingTheSameFamiliesLeaveOneRowEach) {
    // Done before the second process starts, as both work on the same drug file.
    Database::releaseAll();
    QProcess autre;
    autre.start(testsupport::programme(PRESCRIPTIONS_POSTE), {QStringLiteral("familles"), QStringLiteral("40")});
    ASSERT_TRUE(autre.waitForStarted());
    // Counts the additions this process really made; a name the other process wrote first gives
    // another result and is left out.
    int creees = 0;
    for (int k = 1; k <= 40; ++k)
        if (prescriptions::AjouteFamille(prescriptions::FamillesContreIndications(), QStringLiteral("CI %1").arg(k)) ==
            prescriptions::EcritureFamille::Enregistree)
            ++creees;
    ASSERT_TRUE(autre.waitForFinished(120000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    const QList<QByteArray> sortie = autre.readAllStandardOutput().split('\n');
    // The other process's count is read from its second output line, so the size is checked before
    // at(1) is used.
    ASSERT_GE(sortie.size(), 2);
    // Each name must be created by one side alone: if this process created 25, the other must
    // report 15.
    EXPECT_EQ(creees + sortie.at(1).trimmed().toInt(), 40);
    EXPECT_EQ(valeurCI(QStringLiteral("select count(*) from ContreIndication where ContreIndication like 'CI *'")),
              QStringLiteral("40"));
    // Equal counts mean that no two rows share a number, even when both processes worked out their
    // next number at the same moment.
    EXPECT_EQ(valeurCI(QStringLiteral("select count(distinct NumContreIndication) from ContreIndication")),
              valeurCI(QStringLiteral("select count(*) from ContreIndication")));
}

}  // namespace
