// The printer settings window from the main window's menu: what it shows, that opening and "&Annuler"
// write nothing, what "&Ok" checks and writes, the font list printed.
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "settings/ParamImp.h"
#include "settings/ReglagesImpression.h"
#include "tests/mainwindow/actions/ActionsFixture.h"
#include "tests/support/Captures.h"
#include "tests/support/Scenario.h"

#include <QFile>

using namespace actionstest;
using namespace platform::ui;
using settings::ParamImp;

namespace {

// Seeds the two settings databases, the offsets file and a printer with forty fonts, then drives
// the real window through the menu item. The scripts passed to parametres run while the window is
// open; what was stored is read back afterwards, through new connections, by cabinet, imprime and
// contenu. Margins also live in the shared array common::EtatFenetre.MargesImpression, so the
// tests compare that array as well as the database. The font list and the sink are installed on
// the shared printer and have to be taken off again in TearDown.
class ReglagesImpression : public Actions {
protected:
    platform::print::RecordingSink sink;
    QStringList polices;
    // The base SetUp runs first, as the paths and databases used here belong to its environment.
    // The values are picked for their edge cases: MargeHD 99 is shown as 5, taillenormalFSS 0 is
    // not shown as a size, and Condfss 40 is one past the last font index, 39.
    void SetUp() override {
        Actions::SetUp();
        for (int i = 0; i < 40; ++i) polices << QStringLiteral("Police %1").arg(i);
        platform::print::Printer::setFonts(polices);
        platform::print::printer().setSink(&sink);
        poste(
            QStringLiteral("update Cabinet set MargeHD = 99, MargeBD = 2, LignePD = 60, MargeHL = 5, MargeBL = 0, "
                           "LignePL = 60, MargeHSS = 3, MargeBSS = 0, LignePSS = 0, MargeHPth = 6, MargeBPth = 0, "
                           "LignePPth = 0, tailleExpanse = 14, taillenormal = 12, tailleCondense = 8, "
                           "taillenormalFSS = 0, tailleCondenseFSS = 8"));
        Database imp(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Impression.mdb"));
        imp.execute(
            QStringLiteral("update Imprime set NormCou = 3, CondCou = 1, ExpCou = -1, NormFss = 39, Condfss = 40"));
        QFile f(positions());
        f.open(QIODevice::WriteOnly);
        // Two quoted lines, each ended by CR LF: the first fills plusfss and the second PlusFpth.
        // The local QFile closes when SetUp returns, so the bytes are on disk before a test opens
        // the window.
        f.write("\"120\"\r\n\"-40\"\r\n");
    }
    // The sink is a member of this fixture, so the printer must drop its pointer before the
    // fixture is destroyed. The empty font list keeps the forty names from reaching other tests.
    void TearDown() override {
        platform::print::Printer::setFonts({});
        platform::print::printer().setSink(nullptr);
        Actions::TearDown();
    }
    static void poste(const QString& sql) {
        Database db(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Param.MDB"));
        testsupport::enScenario([&] { db.execute(sql); });
    }
    // Opens its own connection for each call, so it reads what is stored, not what a window holds.
    // The column name is pasted into the SQL text and must be a plain column of Cabinet.
    static Variant cabinet(const char* colonne) {
        Database db(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Param.MDB"));
        return db.scalar(QStringLiteral("select %1 from Cabinet").arg(QString::fromUtf8(colonne)));
    }
    static Variant imprime(const char* colonne) {
        Database db(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Impression.mdb"));
        return db.scalar(QStringLiteral("select %1 from Imprime").arg(QString::fromUtf8(colonne)));
    }
    static QString positions() {
        return platform::fs::nativePath(common::EtatChemins.CheminFichiers + QStringLiteral("\\PosFss.01"));
    }
    // The marker "<absent>" tells a file that cannot be opened from one that is there but empty.
    static QByteArray contenu(const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    // The script has to be registered before the click, because the click is what opens the modal
    // window. The cast is unchecked and relies on the name "ParamImp" being that of the form type.
    // A script must close the window itself, as those below do with button 19 or 20.
    void parametres(mainwindow::HistoBase& h, std::function<void(ParamImp&)> script) {
        services.expectModal(QStringLiteral("ParamImp"), [script](Form& f) { script(static_cast<ParamImp&>(f)); });
        h.Impression->click();
    }
};

}  // namespace

TEST_F(ReglagesImpression, OpeningShowsTheStoredValuesAndTogetherWithAnnulerWritesNothing) {
    mainwindow::HistoBase& h = ouvre();
    ASSERT_TRUE(h.Impression->enabled());
    parametres(h, [&](ParamImp& p) {
        EXPECT_EQ(p.caption(), QStringLiteral("Paramétrage Imprimante"));
        for (ComboBox* c : {p.normale, p.condense, p.Expanse, p.NormaleFss, p.CondenseeFSS})
            EXPECT_EQ(c->listCount(), 40);
        EXPECT_EQ(p.normale->list(3), QStringLiteral("Police 3"));
        // The stored font number is used directly as a list index: NormCou 3 selects "Police 3",
        // counting from 0, and ExpCou -1 leaves nothing selected.
        EXPECT_EQ(p.normale->listIndex(), 3);
        EXPECT_EQ(p.condense->listIndex(), 1);
        EXPECT_EQ(p.Expanse->listIndex(), -1);
        EXPECT_EQ(p.NormaleFss->listIndex(), 39);
        EXPECT_EQ(p.CondenseeFSS->listIndex(), -1) << "a number outside the list selects nothing";
        EXPECT_EQ(p.FMargeH->text(), QStringLiteral("5")) << "99 shows as 5";
        EXPECT_EQ(p.FMargeB->text(), QStringLiteral("2"));
        EXPECT_EQ(p.FLignePFpth->text(), QStringLiteral("0"));
        EXPECT_EQ(p.TailleN->text(), QStringLiteral("12"));
        EXPECT_EQ(p.TailleNFSS->text(), QStringLiteral(" ")) << "a size of 0 keeps the starting text";
        EXPECT_EQ(p.TxtLigneDate->text(), QStringLiteral("1"));
        EXPECT_EQ(p.plusfss->text(), QStringLiteral("120"));
        EXPECT_EQ(p.PlusFpth->text(), QStringLiteral("-40"));
        const QString dossier = testsupport::dossierCaptures(QStringLiteral("impression"));
        if (!dossier.isEmpty()) p.grab().save(dossier + QStringLiteral("/ParamImp.png"));
        // Changes a font and a margin before leaving with button 19, so the checks after the
        // window closes would catch a write made on either path.
        p.normale->setListIndex(7);
        p.FMargeB->setText(QStringLiteral("4"));
        p.cmdparamimpri(19)->click();
    });
    EXPECT_EQ(cabinet("MargeHD").toLong(), 99);
    EXPECT_EQ(cabinet("MargeBD").toLong(), 2);
    EXPECT_EQ(imprime("NormCou").toLong(), 3) << "a cancelled font choice is not kept";
    // Still 99 although the box showed 5: the replacement value stays in the window until Ok is
    // clicked.
    EXPECT_EQ(common::EtatFenetre.MargesImpression[0], 99);
    // TxtLigneDate showed 1 with no file behind it, and opening the window must not create that
    // file.
    EXPECT_FALSE(
        QFile::exists(platform::fs::nativePath(common::EtatChemins.CheminFichiers + QStringLiteral("\\Filidate"))));
    EXPECT_EQ(contenu(positions()), QByteArray("\"120\"\r\n\"-40\"\r\n"));
    // A top margin of 0: the twelve margin and line boxes stay empty.
    common::EtatFenetre.MargesImpression[0] = 0;
    // Only the shared array was changed, while the database still holds 99 and 2. Empty boxes
    // therefore show that the window takes its margins from the array, and that a 0 in element 0
    // blanks the others too.
    parametres(h, [&](ParamImp& p) {
        EXPECT_TRUE(p.FMargeB->text().isEmpty());
        EXPECT_TRUE(p.FLignePFpth->text().isEmpty());
        p.cmdparamimpri(19)->click();
    });
}

TEST_F(ReglagesImpression, OkChecksEveryNumberBoxThenWritesTheSeventeenFieldsTheFontsTheDateLineAndTheOffsets) {
    mainwindow::HistoBase& h = ouvre();
    parametres(h, [&](ParamImp& p) {
        p.FLigneP->setText(QStringLiteral("120"));
        // This box keeps two characters, so "120" is cut to "12". TailleC below reacts differently
        // and goes back to its earlier text.
        EXPECT_EQ(p.FLigneP->text(), QStringLiteral("12"));
        // The focus signal is raised by hand, since setText alone does not move the focus. The
        // text at that moment is 8, from tailleCondense, and it is what comes back after "123".
        emit p.TailleC->gotFocus();
        p.TailleC->setText(QStringLiteral("123"));
        EXPECT_EQ(p.TailleC->text(), QStringLiteral("8")) << "a third character brings the last text back";
        // One text that is no number, and one number above the upper limit of 32767. Each must be
        // refused with the message and leave the window open.
        for (const char* faux : {"abc", "70000"}) {
            p.FMargeBSS->setText(QString::fromUtf8(faux));
            services.expectMsgBox(QStringLiteral("n'est pas un nombre entier de -32768 à 32767"));
            p.cmdparamimpri(20)->click();
            EXPECT_TRUE(p.isVisible());
            // FLigneP already holds 12 at this point, so a stored 60 shows that the boxes are
            // checked before the first write.
            EXPECT_EQ(cabinet("LignePD").toLong(), 60) << "nothing written";
        }
        // An empty box passes the number check, unlike "abc", and the column reads 0 afterwards.
        p.FMargeBSS->setText(QString());
        p.normale->setListIndex(7);
        p.TxtLigneDate->setText(QStringLiteral("3"));
        p.plusfss->setText(QString());
        // The spaces are trimmed on saving, giving "15" in the file, while the emptied plusfss is
        // written as a pair of quotes with nothing between them.
        p.PlusFpth->setText(QStringLiteral(" 15 "));
        p.cmdparamimpri(20)->click();
        EXPECT_FALSE(p.isVisible());
    });
    // Nobody edited this box: Ok stores the 5 that was displayed in place of the 99.
    EXPECT_EQ(cabinet("MargeHD").toLong(), 5);
    EXPECT_EQ(cabinet("LignePD").toLong(), 12);
    EXPECT_EQ(cabinet("MargeBSS").toLong(), 0);
    EXPECT_EQ(cabinet("tailleCondense").toLong(), 8);
    EXPECT_EQ(common::EtatFenetre.MargesImpression[0], 5);
    // Ok refreshes the shared array along with the database. Element 2 matches LignePD, after
    // MargeHD and MargeBD.
    EXPECT_EQ(common::EtatFenetre.MargesImpression[2], 12);
    EXPECT_EQ(imprime("NormCou").toLong(), 7);
    // The stored 40 selected nothing, so Ok replaces it with -1, the index of an empty selection.
    EXPECT_EQ(imprime("Condfss").toLong(), -1);
    EXPECT_EQ(contenu(positions()), QByteArray("\"\"\r\n\"15\"\r\n"));
    EXPECT_EQ(settings::LitLigneDate().value_or(QString()), QStringLiteral("3"));
    const QByteArray filidate =
        contenu(platform::fs::nativePath(common::EtatChemins.CheminFichiers + QStringLiteral("\\Filidate")));
    ASSERT_EQ(filidate.size(), 128);
    // The length 5 is given because the bytes include zeros, at which a plain C string would end.
    // The literal is split before the 3 because a hex escape takes every hex digit that follows,
    // so the digit would otherwise join the last escape.
    EXPECT_EQ(filidate.left(5), QByteArray("\x08\x00\x01\x00"
                                           "3",
                                           5));
}

TEST_F(ReglagesImpression, ImpressionPrintsEachFontsNameInItsFontThenTheirCount) {
    mainwindow::HistoBase& h = ouvre();
    parametres(h, [&](ParamImp& p) {
        services.expectMsgBox(QStringLiteral("Ok pour imprimer la liste des polices de l'imprimante!"), vbCancel);
        p.cmdparamimpri(2)->click();
        // Answering Cancel must send nothing to the sink, so the single document counted after
        // closing comes from the second click.
        EXPECT_TRUE(sink.documents.empty());
        services.expectMsgBox(QStringLiteral("Ok pour imprimer la liste des polices de l'imprimante!"), vbOK);
        p.cmdparamimpri(2)->click();
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("IMPRESSION"));
        p.cmdparamimpri(19)->click();
    });
    ASSERT_EQ(sink.documents.size(), 1u);
    QStringList textes;
    QStringList fontes;
    for (const auto& page : sink.documents[0].pages)
        for (const auto& item : page.items)
            if (item.kind == platform::print::PrintItem::Text && !item.text.isEmpty()) {
                // Both lists grow together, so the same index gives a text and the font it was
                // printed in. Empty texts are left out of both.
                textes << item.text;
                fontes << item.font.name;
            }
    // Forty font names plus the closing line with their count.
    ASSERT_EQ(textes.size(), 41);
    EXPECT_EQ(textes[5], QStringLiteral("Police 5"));
    EXPECT_EQ(fontes[5], QStringLiteral("Police 5"));
    EXPECT_EQ(textes.last(), QStringLiteral("Nombre de polices:  40"));
}
