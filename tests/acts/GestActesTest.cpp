// The act catalogue window on a new practice: management from the menu (add through the editor,
// its refusals, change, prefix search, family view, delete), the picker modes and their hand-over,
// and the copy of practitioner 1's catalogue for a new practitioner.
#include "tests/acts/ActesFixture.h"

#include "acts/catalogue/Catalogue.h"
#include "acts/EcritSoin.h"
#include "acts/catalogue/FamSeul.h"
#include "acts/GestActes.h"
#include "tests/support/MiseEnPage.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/WordDocument.h"
#include "acts/Etat.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QRegularExpression>

namespace Bases = common::Bases;
using acts::EcritSoin;
using acts::EtatDesActes;
using acts::FamSeul;
using acts::GestActes;
using acts::LgActe;
using common::CopieFichierActes;

namespace {

using namespace actestest;
using namespace platform::ui;

// Screenshots of the windows when MOLVEX_SCREENS names a folder.
void ecranCatalogue(QWidget& w, const char* nom) {
    // Without the variable no picture is taken and the tests run the same; with it, the folder is
    // created when needed, because saving an image does not create one.
    const QString dossier = qEnvironmentVariable("MOLVEX_SCREENS");
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    w.grab().save(dossier + QLatin1Char('/') + QString::fromLatin1(nom) + QStringLiteral(".png"));
}

// Drives the real catalogue windows through scripts. A modal window blocks the code that opens it,
// so what the user does in it has to be registered with `services` before the call or click that
// opens it; the helpers below and the tests all follow that order.
class Catalogue : public ActWindow {
protected:
    // The catalogue as the menu opens it; `script` plays the user and must close it.
    void gestion(const std::function<void(GestActes&)>& script) {
        // The cast is unchecked and relies on the name given to expectModal being that of the
        // window's class.
        services.expectModal(QStringLiteral("GestActes"), [script](Form& f) { script(static_cast<GestActes&>(f)); });
        acts::OuvreCatalogueActes();
    }
    // Reads the codes in the order shown, from the first column. Row 0 is the header, so an empty
    // catalogue gives an empty list.
    static QStringList codes(GestActes& g) {
        QStringList l;
        for (int r = 1; r < g.gridActes->rows(); ++r) l << g.gridActes->textMatrix(r, 0);
        return l;
    }
    // Setting the row does not stand in for the user's click, so the signal is emitted as well,
    // after the row is in place for the window's handler to read. A code that is not shown fails
    // the test but does not stop the script, which can still close the window.
    static void selectionne(GestActes& g, const QString& code) {
        for (int r = 1; r < g.gridActes->rows(); ++r)
            if (g.gridActes->textMatrix(r, 0) == code) {
                g.gridActes->setRow(r);
                emit g.gridActes->click();
                return;
            }
        ADD_FAILURE() << "no row " << code.toStdString();
    }
    static void cherche(GestActes& g, const QString& prefixe) {
        // The line break at the end plays the Enter key: the search runs on the text before it.
        // With an empty prefix only the break is left, which shows the full list.
        g.ChoixActe->setText(prefixe + QStringLiteral("\r\n"));
    }
    // The editor, scripted: `remplit` fills it, then Valider; `messages` the boxes it must show first
    // (each keeps the editor open), then Annuler closes it.
    void editeur(const std::function<void(EcritSoin&)>& remplit, QStringList messages = {}) {
        // The lambda keeps copies of `remplit` and `messages` because it runs later, when the
        // editor opens; by then this function has returned and its parameters are gone.
        services.expectModal(QStringLiteral("EcritSoin"), [=, this](Form& f) {
            auto& e = static_cast<EcritSoin&>(f);
            remplit(e);
            for (const QString& m : messages) {
                // The box has to be announced before the click, as the click itself shows it and
                // waits for the answer.
                services.expectMsgBox(m);
                emit e.btn_valide->click();
                ASSERT_TRUE(e.isLoaded()) << m.toStdString();
            }
            // With no message expected, the fields are accepted and saved. After a refusal the
            // editor is cancelled instead, so a refused entry must leave the catalogue as it was.
            emit(messages.isEmpty() ? e.btn_valide : e.btn_annul)->click();
        });
    }
    // The practitioner is stored as a number in this table, so "01" elsewhere in the tests is 1
    // here. The count tells a code that is missing (0) from one written twice (2).
    long long lignes(long long prat, const QString& code) {
        return compte(Bases::Fisoin(),
                      QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = ? and code = ?"),
                      {prat, code});
    }
};

TEST_F(Catalogue, ANewUserAddsChangesFindsViewsByFamilyAndDeletesACode) {
    // A second practitioner is needed for the box that gives a code to everyone: without him the
    // copy checked further down would have nowhere to go.
    executeSql(Bases::Param(), QStringLiteral("insert into Praticien (codeprat, Nom) values ('02', 'MARTIN')"));
    ajouteCode(QStringLiteral("HBLD001"), QStringLiteral("Déjà là"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("0"), 15);
    gestion([&](GestActes& g) {
        EXPECT_EQ(g.caption(), "Actes");
        EXPECT_EQ(codes(g), QStringList{"HBLD001"});
        // Add: an empty code, then a code the practitioner has, are refused; the fields stay.
        editeur([](EcritSoin& e) { EXPECT_TRUE(e.TOUS->visible()); }, {"Vous devez saisir un Code !"});
        emit g.btn_ajout->click();
        // The stored code is HBLD001; typing it in lower case checks that the search for a
        // duplicate ignores case.
        editeur([](EcritSoin& e) { e.Code->setText(QStringLiteral("hbld001")); },
                {"Action impossible, car un Acte portant le même Code existe déjà !"});
        emit g.btn_ajout->click();
        editeur([](EcritSoin& e) {
            e.Code->setText(QStringLiteral("C'É1"));
            e.Libelle->setText(QStringLiteral("Couronne d'élément"));
            e.SS->setText(QStringLiteral("SPR"));
            e.QTE->setText(QStringLiteral("50"));
            e.TxtMontantEuro->setText(QStringLiteral("107,5"));
            // The franc box follows the euro box as soon as it is filled: 107.5 x 6.55957 =
            // 705.1538, shown as 705,15.
            EXPECT_EQ(e.Mt->text(), "705,15");
            e.CodeType->setListIndex(8);
            e.ListeTeinte->setText(QStringLiteral("Acier"));
            EXPECT_EQ(e.couleur->text(), "Ac");
            // This box makes the save write the code for practitioner 2 as well. It is offered
            // when adding only; the editor opened for a change hides it.
            e.TOUS->setValue(1);
            ecranCatalogue(e, "EcritSoin");
        });
        emit g.btn_ajout->click();
        EXPECT_EQ(codes(g), (QStringList{"C'É1", "HBLD001"}));
        ecranCatalogue(g, "GestActes");
        EXPECT_EQ(lignes(2, QStringLiteral("C'É1")), 1) << "given to every practitioner";
        // The code is looked up in lower case, accent included, and must still find C'É1, so the
        // comparison in the database ignores case for accented letters too.
        EXPECT_EQ(valeur(Bases::Fisoin(), "select famindex from fisoinparprat where code = ?", {QStringLiteral("c'é1")})
                      .toLong(),
                  8);
        // Change: the editor opens filled; an amount that is no number is refused, nothing lost.
        selectionne(g, QStringLiteral("C'É1"));
        editeur(
            [](EcritSoin& e) {
                EXPECT_FALSE(e.TOUS->visible());
                EXPECT_EQ(e.Libelle->text(), "Couronne d'élément");
                EXPECT_EQ(e.Mt->text(), "705,15");
                EXPECT_EQ(e.CodeType->listIndex(), 8);
                EXPECT_EQ(e.ListeTeinte->text(), "Acier");
                // One character more than the column holds: the box must cut the text to 30, so
                // that the save never gets a code that is too long.
                e.Code->setText(QString(31, QLatin1Char('X')));
                EXPECT_EQ(e.Code->text().size(), 30) << "the box holds what the column holds";
                e.TxtMontantEuro->setText(QStringLiteral("douze"));
            },
            {"Ce n'est pas un chiffre"});
        emit g.btn_modif->click();
        // The refused amount also kept back the 30-letter code typed over the old one: the row is
        // still found under its first code.
        EXPECT_EQ(lignes(1, QStringLiteral("C'É1")), 1);
        editeur([](EcritSoin& e) { e.Libelle->setText(QStringLiteral("Céramique")); });
        // In management a double click opens the editor on the selected row, as the change button
        // does. In the picker modes tested further down, the same gesture chooses the code and
        // closes the window.
        emit g.gridActes->dblClick();
        EXPECT_EQ(valeur(Bases::Fisoin(), "select Libelle from fisoinparprat where numeroPraticien = 1 and code = ?",
                         {QStringLiteral("C'É1")})
                      .toText(),
                  "Céramique");
        // Prefix search, apostrophe as typed; Enter on the empty box shows every code again.
        cherche(g, QStringLiteral("c'"));
        // The lower-case prefix finds the code, and its apostrophe is matched as an ordinary
        // character rather than ending the text of the query.
        EXPECT_EQ(codes(g), QStringList{"C'É1"});
        EXPECT_EQ(g.ChoixActe->text(), "");
        cherche(g, QString());
        EXPECT_EQ(codes(g).size(), 2);
        // Family view: Coiffes only; cancel shows the whole catalogue again.
        services.expectModal(QStringLiteral("FamSeul"), [&](Form& f) {
            auto& fam = static_cast<FamSeul&>(f);
            // Choosing a family filters the catalogue behind the family window at once, while that
            // window is still open, so the grid can be checked from inside its script. Index 8 is
            // the family given to C'É1; HBLD001 has 15 and drops out.
            fam.SelectCType->setListIndex(8);
            EXPECT_EQ(codes(g), QStringList{"C'É1"});
            ecranCatalogue(fam, "FamSeul");
            emit fam.btn_annul->click();
        });
        emit g.btn_famille->click();
        EXPECT_EQ(codes(g).size(), 2);
        // Delete, confirmed.
        selectionne(g, QStringLiteral("C'É1"));
        services.expectMsgBox(QStringLiteral("supprimer l'acte « C'É1 »"), vbYes);
        emit g.btn_supp->click();
        EXPECT_EQ(codes(g), QStringList{"HBLD001"});
        // Adding for every practitioner made separate rows, so deleting the code in one catalogue
        // leaves the other's row in place.
        EXPECT_EQ(lignes(2, QStringLiteral("C'É1")), 1) << "the other practitioner keeps his";
        emit g.btn_go->click();  // OK in management only closes
    });
}

// Goes straight to the function that reads the catalogue, without the window. AB1 would answer to
// "A_", "A%" and "A*" if these were taken as patterns, and "A[" would open a character set; each
// must find only the code that really starts with it.
TEST_F(Catalogue, TheWildcardsOfAPrefixMatchThemselves) {
    for (const char* c : {"A_1", "AB1", "A%2", "A*3", "A[4", "B_1"})
        ajouteCode(QString::fromUtf8(c), QStringLiteral("x"), QStringLiteral("SC"), QStringLiteral("1"),
                   QStringLiteral("0"), 15);
    const struct {
        const char* prefixe;
        QStringList attendus;
    } cas[] = {{"A_", {"A_1"}},
               {"A%", {"A%2"}},
               {"A*", {"A*3"}},
               {"A[", {"A[4"}},
               {"a", {"A%2", "A*3", "A[4", "A_1", "AB1"}},
               {"", {"A%2", "A*3", "A[4", "A_1", "AB1", "B_1"}},
               {"Z", {}}};
    for (const auto& c : cas) {
        QStringList trouves;
        for (const acts::LigneCatalogue& l : acts::LitCatalogue(QStringLiteral("01"), QString::fromUtf8(c.prefixe)))
            trouves << l.code;
        // Both lists are sorted before they are compared, so this test says which codes are found
        // and nothing about the order in which they are read.
        trouves.sort();
        QStringList attendus = c.attendus;
        attendus.sort();
        EXPECT_EQ(trouves, attendus) << c.prefixe;
    }
}

TEST_F(Catalogue, ChangeOrDeleteWithNoRowSelectedIsRefusedAndAVanishedCodeIsTold) {
    ajouteCode(QStringLiteral("D1"), QStringLiteral("x"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("0"), 15);
    gestion([&](GestActes& g) {
        // Nothing has been clicked yet in the grid, so both buttons must stop at the message,
        // without opening the editor or asking to confirm a deletion.
        for (Label* b : {g.btn_modif, g.btn_supp}) {
            services.expectMsgBox(
                QStringLiteral("veuillez selectionner un acte pour pouvoir effectuer cette opération"));
            emit b->click();
        }
        selectionne(g, QStringLiteral("D1"));
        // The row goes from the table while the grid still shows it. The change reads the code
        // again before opening the editor, finds nothing and says so.
        executeSql(Bases::Fisoin(), QStringLiteral("delete from fisoinparprat"));
        services.expectMsgBox(QStringLiteral("erreur de récupération des données !"));
        emit g.btn_modif->click();
        emit g.btn_annuler->click();
    });
}

// Another workstation deletes the code shown and creates it again (another row): the row shown is
// gone, the new one stays, and the deletion says so.
TEST_F(Catalogue, ADeletionSparesTheCodeCreatedAgainElsewhere) {
    ajouteCode(QStringLiteral("D1"), QStringLiteral("ancien"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("0"), 15);
    ajouteCode(QStringLiteral("E1"), QStringLiteral("x"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("0"), 15);
    gestion([&](GestActes& g) {
        // The selection comes before the row is replaced, so the window holds on to the old one.
        // The new row has the same practitioner and code; a deletion by those two alone would
        // remove it.
        selectionne(g, QStringLiteral("D1"));
        executeSql(Bases::Fisoin(), QStringLiteral("delete from fisoinparprat where code = 'D1'"));
        ajouteCode(QStringLiteral("D1"), QStringLiteral("nouveau"), QStringLiteral("SC"), QStringLiteral("1"),
                   QStringLiteral("0"), 15);
        // Two boxes are expected, in this order: the confirmation comes first, and only when the
        // deletion is attempted is the replaced row noticed.
        services.expectMsgBox(QStringLiteral("supprimer l'acte « D1 »"), vbYes);
        services.expectMsgBox(QStringLiteral("Cet acte a été modifié sur un autre poste"));
        emit g.btn_supp->click();
        // The grid shows D1 again because the new row is in the catalogue; the label read after
        // the window closes proves that it is the new one.
        EXPECT_EQ(codes(g), (QStringList{"D1", "E1"}));
        emit g.btn_annuler->click();
    });
    EXPECT_EQ(acts::LitCodeCatalogue(QStringLiteral("01"), QStringLiteral("D1"))->Libelle, QStringLiteral("nouveau"));
}

TEST_F(Catalogue, TheListingHasOneTableRowPerCodeAndThePractitioner) {
    for (const char* c : {"A1", "B'2", "C3"})
        ajouteCode(QString::fromUtf8(c), QStringLiteral("Libellé ") + QString::fromUtf8(c), QStringLiteral("SC"),
                   QStringLiteral("2"), QStringLiteral("10"), 15);
    QString pdf;
    int copies = 0;
    // Stands in for the conversion to PDF, so that no outside program is needed. It must leave a
    // file at the path asked for and return true, or the listing would count as failed.
    platform::word::WordDocument::setPdfConverter([&](const QString&, const QString& p, QString*) {
        QFile f(p);
        pdf = p;
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    // Stands in for the printer and keeps the number of copies asked for, which must be one.
    platform::print::setPdfFilePrinter([&](const QString&, int n, QString*) {
        copies = n;
        return true;
    });
    gestion([&](GestActes& g) {
        EXPECT_TRUE(g.ImprimeListeActes());
        emit g.btn_annuler->click();
    });
    // The two hooks are global and their lambdas refer to local variables of this test. They have
    // to be taken off before the test ends, or a later print would write through dangling
    // references.
    platform::word::WordDocument::setPdfConverter({});
    platform::print::setPdfFilePrinter({});
    EXPECT_EQ(copies, 1);
    const QDir dossier(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Word")));
    const QStringList fichiers = dossier.entryList({QStringLiteral("Listing*.docx")});
    // The file name carries the date and time of the listing, 15/03/2024 at 10:00:00, so this
    // check holds only while the test's clock is fixed at that moment.
    ASSERT_EQ(fichiers, QStringList{"Listing15032024100000.docx"});
    platform::word::DocxPackage paquet;
    ASSERT_TRUE(paquet.read(dossier.filePath(fichiers.first()), nullptr));
    const QString xml = QString::fromUtf8(paquet.part(QStringLiteral("word/document.xml")));
    // The pattern wants a blank or a closing bracket after "w:tr", so that row properties, whose
    // tag starts with the same letters, are not counted as rows. Three codes and the header make
    // 4.
    EXPECT_EQ(xml.count(QRegularExpression(QStringLiteral("<w:tr[ >]"))), 4) << "a header and one row per code";
    for (const char* t : {"B'2", "Libellé C3", "10"}) EXPECT_TRUE(xml.contains(QString::fromUtf8(t))) << t;
    platform::word::WordDocument doc;
    ASSERT_TRUE(doc.open(QStringLiteral("C:\\Molvex\\Word\\") + fichiers.first()));
    // The practitioner is found through the bookmark of the document, so the listing must leave
    // PRAT around the text it has filled in.
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("PRAT")));
    EXPECT_EQ(doc.selectionText(), "01");
    const QString sortie = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!sortie.isEmpty()) QFile::copy(dossier.filePath(fichiers.first()), sortie + QStringLiteral("/ListeActe.docx"));
}

// A stand-in of the window that opens the catalogue as a picker.
struct Ouvreur : acts::CibleCatalogue {
    // Records what the catalogue calls on its opener. `code` stays empty unless the catalogue
    // hands one over, and `focus` unless it asks for the focus to be put back.
    QString code, focus;
    void recoitCode(const QString& c) override { code = c; }
    void focusApresChoix() override { focus = QStringLiteral("focus"); }
};

// Runs both picker modes with both ways of choosing, the OK button and the double click, which
// must give the same result. The opener has to outlive the window, since the catalogue calls it
// back through the pointer it is given.
TEST_F(Catalogue, PickerModesHandTheCodeToTheirOpenerAndTheManagementButtonsAreInert) {
    ajouteCode(QStringLiteral("P1"), QStringLiteral("x"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("0"), 15);
    ajouteCode(QStringLiteral("P2"), QStringLiteral("y"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("0"), 15);
    for (const QString& mode : {QStringLiteral("2"), QStringLiteral("3")})
        for (const bool ok : {false, true}) {
            // Raised on purpose before each opening: the check after it then shows that the
            // catalogue lowers the flag, and not that it happened to be down.
            acts::EtatDesActes.IgnoreRechercheCode = true;
            Ouvreur o;
            services.expectModal(QStringLiteral("GestActes"), [&](Form& f) {
                auto& g = static_cast<GestActes&>(f);
                selectionne(g, QStringLiteral("P2"));
                // No editor or message box has been announced for these clicks. The count of two
                // rows at the end confirms that they added and removed nothing.
                for (Label* b : {g.btn_ajout, g.btn_modif, g.btn_supp}) emit b->click();  // nothing happens
                if (ok)
                    emit g.btn_go->click();
                else
                    emit g.gridActes->dblClick();
            });
            const std::optional<QString> choisi = form<GestActes>().ouvre(mode, &o);
            EXPECT_FALSE(acts::EtatDesActes.IgnoreRechercheCode);
            EXPECT_EQ(o.focus, "focus");
            EXPECT_EQ(choisi, QStringLiteral("P2"));
            // The chosen code is the return value in both modes, but only mode 3 also passes it
            // through recoitCode. In mode 2 the opener has to use the returned value.
            EXPECT_EQ(o.code, mode == "2" ? "" : "P2") << "the quote line looks the code up itself";
        }
    EXPECT_EQ(compte(Bases::Fisoin(), QStringLiteral("select count(*) from fisoinparprat")), 2);
}

// Escape, wherever the focus is (the search box, the grid), closes the catalogue as « Annuler » does: opened
// from the menu, and as a picker, which then hands no code back.
TEST_F(Catalogue, EscapeClosesItAsAnnulerDoes) {
    ajouteCode(QStringLiteral("P1"), QStringLiteral("x"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("0"), 15);
    // The key is sent to the widget inside the control, where a real key press would arrive, and
    // sendEvent handles it before returning, so the window's state can be checked on the next
    // line.
    const auto echap = [](Control* c) {
        c->setFocus();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(c->widget(), &e);
    };
    gestion([&](GestActes& g) {
        echap(g.ChoixActe);
        EXPECT_FALSE(g.isVisible());
    });
    Ouvreur o;
    services.expectModal(QStringLiteral("GestActes"), [&](Form& f) {
        auto& g = static_cast<GestActes&>(f);
        // A row is selected first, so that the empty result below comes from Escape and not from
        // having nothing to return.
        selectionne(g, QStringLiteral("P1"));
        echap(g.gridActes);
        EXPECT_FALSE(g.isVisible());
    });
    EXPECT_EQ(form<GestActes>().ouvre(QStringLiteral("3"), &o), std::nullopt);
    EXPECT_EQ(o.code, "");
}

TEST_F(Catalogue, FichierActesOfTheActLineWritesTheCodeAndItsLookUpRuns) {
    ajouteCode(QStringLiteral("CO1"), QStringLiteral("Couronne"), QStringLiteral("SPR"), QStringLiteral("1"),
               QStringLiteral("45"), 8, QStringLiteral("Ti"));
    nouvelActe([&](LgActe& w) {
        EXPECT_TRUE(w.cmdFichiersActes->enabled());
        services.expectModal(QStringLiteral("GestActes"), [&](Form& f) {
            auto& g = static_cast<GestActes&>(f);
            EXPECT_EQ(g.vari->text(), "0");
            selectionne(g, QStringLiteral("CO1"));
            emit g.gridActes->dblClick();
        });
        // This single click runs the whole exchange: the catalogue opens, its script picks CO1,
        // and the code written back starts the line's own look-up. That look-up fills the label
        // and the amount of 45 from the catalogue.
        emit w.cmdFichiersActes->click();
        EXPECT_EQ(w.LACodeSoin->text(), "CO1");
        EXPECT_EQ(w.LALibelle->text(), "Couronne");
        EXPECT_EQ(w.TxtMontantEuro->text(), "45");
        emit w.cmdAnnuler->click();
    });
}

TEST_F(Catalogue, CopieFichierActesGivesANewPractitionerPractitioner1sCatalogue) {
    // The rows are written directly rather than with ajouteCode, because the test needs exact
    // values in columns such as complet, complet2, Matiere and nl, one of them NULL.
    const QString insere = QStringLiteral(
        "insert into fisoinparprat (numeroPraticien, code, Libelle, complet, "
        "complet2, codess, quantite, Montant, famindex, Matiere, nl) values ");
    executeSql(Bases::Fisoin(),
               insere + QStringLiteral("(1, 'A1', 'Un', '', 'Long un', 'SC', '2', '10', 3, 'Or', 'n1')"));
    executeSql(Bases::Fisoin(),
               insere + QStringLiteral("(1, 'B2', 'Deux', 'ancien', 'Long deux', 'SPR', '1', '0', 8, '', NULL)"));
    // Practitioner 3 already has B2 under another label. The copy must add the missing A1 and
    // leave this row as it is, which gives him two codes and not three.
    executeSql(Bases::Fisoin(), insere + QStringLiteral("(3, 'B2', 'Déjà', '', ' ', 'SPR', '1', '0', 8, '', NULL)"));
    // Copying practitioner 1's catalogue onto himself must add nothing: the count stays at 2.
    CopieFichierActes(QStringLiteral("01"));
    EXPECT_EQ(compte(Bases::Fisoin(), QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = 1")),
              2);
    CopieFichierActes(QStringLiteral("03"));
    // A practitioner code that is no number must be passed over without an error and without
    // adding rows to practitioner 3, whose total is checked just after.
    CopieFichierActes(QStringLiteral("xx"));
    EXPECT_EQ(compte(Bases::Fisoin(), QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = 3")),
              2)
        << "a code the practitioner has is not copied twice";
    Database db(Bases::Fisoin());
    auto rs = db.openRecordset(QStringLiteral("select * from fisoinparprat where numeroPraticien = 3 and code = 'A1'"));
    ASSERT_TRUE(rs.hasCurrentRow());
    EXPECT_EQ(rs["Libelle"].toText(), "Un");
    // The copy does not carry complet2 over as it stands: the source holds "Long un" there, but
    // the new row takes its value from the old complet, which is empty and becomes a single blank.
    EXPECT_EQ(rs["complet2"].toText(), " ") << "an empty old full label gives a blank";
    EXPECT_EQ(rs["complet"].toText(), "");
    EXPECT_EQ(rs["Matiere"].toText(), "Or");
    EXPECT_EQ(rs["nl"].toText(), "n1");
    EXPECT_EQ(rs["famindex"].toLong(), 3);
    EXPECT_EQ(
        valeur(Bases::Fisoin(), "select Libelle from fisoinparprat where numeroPraticien = 3 and code = 'B2'").toText(),
        "Déjà");
}

}  // namespace

TEST_F(Catalogue, TheCodeAndTheShortLabelShowWhole) {
    const QString libelle = QStringLiteral("Couronne céramo-métallique MMM");
    // The label has to be exactly 30 characters for the width check to mean anything; this stops
    // the test if an edit of the text, or the way the file's accents are read, changes its length.
    ASSERT_EQ(libelle.size(), 30);
    ajouteCode(QStringLiteral("HBLD036"), libelle, QStringLiteral("SPR"), QStringLiteral("50"), QStringLiteral("0"),
               15);
    ajouteCode(QStringLiteral("C"), QStringLiteral("Consultation"), QStringLiteral("C"), QStringLiteral("1"),
               QStringLiteral("0"), 15);
    gestion([&](GestActes& g) {
        // Checks the drawn width and not only the cell's content: the longest label tried and a
        // seven-character code must both fit in their columns without being cut.
        EXPECT_TRUE(testsupport::ColonneMontreEntier(*g.gridActes, 0, QStringLiteral("HBLD036")));
        EXPECT_TRUE(testsupport::ColonneMontreEntier(*g.gridActes, 1, libelle));
        // The columns keep the grid's width between them.
        int total = 0;
        for (int c = 0; c < 7; ++c) total += g.gridActes->colWidth(c);
        // Widening one column must be paid for by the others: the seven together may not exceed
        // 8550 plus 15 for each column, that is 8655.
        EXPECT_LE(total, 800 + 1400 + 3450 + 1100 + 900 + 900 + 15 * 7);
        emit g.btn_annuler->click();
    });
}
