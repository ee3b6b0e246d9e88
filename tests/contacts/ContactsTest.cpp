// The contacts directory as the user drives it: the listing and its criteria, the record window, the
// deletion, the printed list and the letters; each reaches the very row shown, never a namesake.
#include "common/programme/Globals.h"
#include "common/textes/GrilleMarquee.h"
#include "contacts/Etat.h"
#include "contacts/FrmAjouterContact.h"
#include "contacts/FrmRepTel.h"
#include "contacts/ListingContact.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "tests/support/PracticeTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include "common/programme/FenetrePrincipale.h"
#include "tests/support/Construction.h"
#include "tests/support/Scenario.h"

namespace {

using contacts::FrmAjouterContact;
using contacts::FrmRepTel;
using contacts::ListingContact;
using platform::Variant;
using platform::db::Database;
using platform::ui::form;
using platform::ui::vbNo;
using platform::ui::vbYes;

// Worked out at each call, so it follows the folder currently set in CheminFichiers.
QString base() { return common::EtatChemins.CheminFichiers + QStringLiteral("\\Contacts.mdb"); }

// Writes a contact straight into the base, without going through any window. The returned row id
// is what tells namesakes apart in the tests; profession is left unset.
long long contact(const QString& nom, const QString& prenom, const QString& ville = QString(),
                  const QString& cp = QString(), const QString& adresse = QString()) {
    Database db(base());
    db.execute(QStringLiteral("insert into Contacts (Nom, Prenom, Ville, Code_Postal, Adresse1, Adresse2) values (?, "
                              "?, ?, ?, ?, '')"),
               {Variant(nom), Variant(prenom), Variant(ville), Variant(cp), Variant(adresse)});
    return db.lastInsertRowId();
}

// Reads one contact by row id. The list comes back empty when the row no longer exists, which is
// how the tests recognise a deletion.
QStringList rangee(const Database& db, long long id) {
    QStringList l;
    Database(db).forEachRow(QStringLiteral("select Nom, Prenom, Ville, profession from Contacts where rowid = ?"),
                            {Variant(id)}, [&](const platform::db::Row& r) {
                                for (int i = 0; i < 4; ++i) l << r.text(i);
                            });
    return l;
}

// Row 0 holds the headings, so reading starts at 1. A contact without a first name keeps the
// joining blank, as in "ROUX ".
QStringList noms(const ListingContact& w) {
    QStringList l;
    for (int r = 1; r < w.FactImpayé->rows(); ++r) l << w.FactImpayé->textMatrix(r, 0) + u' ' + w.FactImpayé->textMatrix(r, 1);
    return l;
}

// Names come back sorted, so the tests can compare them by position.
QStringList fichiersWord(const QString& prefixe) {
    QDir dir(platform::fs::nativePath(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word")));
    return dir.entryList({prefixe + QStringLiteral("*.docx")}, QDir::Files, QDir::Name);
}

// Reads n cells from the bookmark onwards, each one before moving right, so the bookmark's own
// cell comes first. On failure the only element is the error text, which then shows up in the
// failed comparison.
QStringList cellules(const QString& chemin, const QString& signet, int n) {
    platform::word::WordDocument d;
    QStringList c;
    if (!d.open(chemin) || !d.selectBookmark(signet)) return {d.error()};
    for (int i = 0; i < n; ++i) {
        c << d.selectionText();
        d.moveRightCell();
    }
    return c;
}

class Contacts : public testsupport::WindowPracticeTest<> {
protected:
    // Paths of the PDFs handed to the printer, in order, one entry for each print.
    QStringList imprimes;
    void SetUp() override {
        WindowPracticeTest::SetUp();
        // The clock is fixed because printed file names carry the moment: 15/03/2024 09:45:12
        // becomes Listing15032024094512.docx.
        services->setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 45, 12)));
        common::EtatChemins.CheminDocuments = common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents");
        common::sessionModifiable().codePraticien = QStringLiteral("01");
        // Leaves a small file at the requested path and reports success, so the printing step has
        // something to receive.
        platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // This function holds a pointer to the fixture and must be removed before the fixture is
        // destroyed.
        platform::print::setPdfFilePrinter([this](const QString& pdf, int, QString*) {
            imprimes << pdf;
            return true;
        });
    }
    void TearDown() override {
        // Both hooks are static and would otherwise outlive the test, the printer one with a
        // dangling pointer.
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        WindowPracticeTest::TearDown();
    }
    // Contacts must be inserted before this call to be listed: the grid shows what the base held
    // then, and later changes made elsewhere appear only after a refresh.
    ListingContact& listing() {
        auto& w = form<ListingContact>();
        w.show();
        return w;
    }
    // The click acts on the current row, so the row must be set first. Rows count from 1, below
    // the headings.
    void marque(ListingContact& w, int r) {
        w.FactImpayé->setRow(r);
        w.FactImpayé->click();
    }
    // Builds the letter that the user is supposed to pick in the file choice. The native path is
    // returned because a test also deletes the file through it.
    QString corpsLettre() {
        platform::word::DocxBuilder b;
        b.paragraph({{QString(), QStringLiteral("Entete")}});
        b.paragraph(QStringLiteral("Cher confrère,"));
        const QString chemin =
            platform::word::docxName(common::EtatChemins.CheminDocuments + QStringLiteral("\\Confrere.doc"));
        EXPECT_TRUE(b.save(chemin));
        return platform::fs::nativePath(chemin);
    }
};

TEST_F(Contacts, AnEmptyBookListsNothingAndOffersNoEntry) {
    auto& w = listing();
    EXPECT_EQ(w.caption(), QStringLiteral("Listing des Contacts"));
    EXPECT_EQ(w.NbrPat->text(), QStringLiteral("0"));
    // Only the heading row is left.
    EXPECT_EQ(w.FactImpayé->rows(), 1);
    // Not even the first entry, which stands for no criterion when there are contacts, is offered.
    EXPECT_EQ(w.ListCodePostal->listCount(), 0);
    EXPECT_EQ(w.Listeville->listCount(), 0);
}

// The contacts are chosen for their traps: names and towns in mixed case, an apostrophe, a post
// code with a letter, and contacts without any town.
TEST_F(Contacts, CriteriaOnScreen) {
    contact(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("Paris"), QStringLiteral("75001"));
    contact(QStringLiteral("durand"), QStringLiteral("Luc"), QStringLiteral("L'Isle-Adam"), QStringLiteral("95290"));
    contact(QStringLiteral("ARNAUD"), QStringLiteral("Eve"), QStringLiteral("Ajaccio"), QStringLiteral("2A004"));
    contact(QStringLiteral("BLANC"), QStringLiteral("Léa"), QStringLiteral("paris"), QStringLiteral("75001"));
    contact(QStringLiteral("CARON"), QStringLiteral("Paul"));
    contact(QStringLiteral("MOREAU"), QStringLiteral("Ana"));
    contact(QStringLiteral("ZOLA"), QStringLiteral("Emile"));
    auto& w = listing();
    // "durand" comes right after DUPONT, so the order ignores case.
    EXPECT_EQ(noms(w), QStringList({"ARNAUD Eve", "BLANC Léa", "CARON Paul", "DUPONT Jean", "durand Luc",
                                    "MOREAU Ana", "ZOLA Emile"}));
    EXPECT_EQ(w.NbrPat->text(), QStringLiteral("7"));
    // One search: regle sets the criteria on the window, attendus lists the names expected in
    // order, and nom identifies the case when it fails.
    struct Cas {
        const char* nom;
        std::function<void()> regle;
        QStringList attendus;
    };
    // Returns to no criterion between cases. It does not touch the letter boxes itself and relies
    // on ticking Option1 to empty them; the refusal tested after the table needs them empty.
    auto remet = [&] {
        w.Option1->setValue(1);
        w.ListCodePostal->setListIndex(0);
        w.Listeville->setListIndex(0);
    };
    // A single start text works as a prefix, whereas two letters form a range that includes names
    // beginning with the upper one, such as CARON for a to c. The post code 2A004 is ignored
    // although ARNAUD has it, so all seven contacts remain.
    const std::vector<Cas> cas = {
        {"du alone", [&] { w.Lettre->setText(QStringLiteral("du")); }, {"DUPONT Jean", "durand Luc"}},
        {"a to c",
         [&] {
             w.Lettre->setText(QStringLiteral("a"));
             w.Lettre2->setText(QStringLiteral("c"));
         },
         {"ARNAUD Eve", "BLANC Léa", "CARON Paul"}},
        {"m in the second box alone",
         [&] {
             // With the upper bound alone, the range starts at the first name: MOREAU is still
             // inside, ZOLA is not.
             w.Option1->setValue(0);
             w.Lettre2->setText(QStringLiteral("m"));
         },
         {"ARNAUD Eve", "BLANC Léa", "CARON Paul", "DUPONT Jean", "durand Luc", "MOREAU Ana"}},
        {"equal bounds",
         [&] {
             w.Lettre->setText(QStringLiteral("Z"));
             w.Lettre2->setText(QStringLiteral("Z"));
         },
         {"ZOLA Emile"}},
        {"numeric post code", [&] { w.ListCodePostal->setText(QStringLiteral("75001")); },
         {"BLANC Léa", "DUPONT Jean"}},
        {"post code with a letter: no criterion", [&] { w.ListCodePostal->setText(QStringLiteral("2A004")); },
         {"ARNAUD Eve", "BLANC Léa", "CARON Paul", "DUPONT Jean", "durand Luc", "MOREAU Ana", "ZOLA Emile"}},
        {"town in any case", [&] { w.Listeville->setText(QStringLiteral("Paris")); }, {"BLANC Léa", "DUPONT Jean"}},
        {"town with apostrophe", [&] { w.Listeville->setText(QStringLiteral("L'Isle-Adam")); }, {"durand Luc"}},
    };
    for (const Cas& c : cas) {
        remet();
        c.regle();
        w.cmdCritere->click();
        EXPECT_EQ(noms(w), c.attendus) << c.nom;
        EXPECT_EQ(w.NbrPat->text(), QString::number(c.attendus.size())) << c.nom;
    }
    // The search's refusal, then the set-up's (both "Message").
    remet();
    w.Option1->setValue(0);
    // An expected box is announced before the action that raises it, because the click returns
    // only once the box has been answered.
    services->expectMsgBox(QStringLiteral("Vous devez saisir au moins une lettre de début!"));
    w.cmdCritere->click();
    EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Message"));
    w.Lettre->setText(QStringLiteral("a"));
    w.Lettre2->setText(QString());
    services->expectMsgBox(QStringLiteral("Vous devez saisir une lettre de début et une lettre de fin!"));
    // Called directly because the set-up has its own rule: it wants both letters, while the search
    // button accepted "du" alone.
    w.MiseEnPlace();
    // Clearing unticks and empties the lists.
    w.Command1->click();
    EXPECT_EQ(w.Option1->value(), 0);
    EXPECT_EQ(w.ListCodePostal->listCount(), 0);
    EXPECT_EQ(w.Listeville->listCount(), 0);
}

TEST_F(Contacts, TheRecordCreatesModifiesAndRefusesABlankName) {
    const long long martinParis = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("Paris"));
    const long long martinLyon = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("Lyon"));
    auto& w = listing();
    // Creation: blank name refused; an empty profession stored as one blank; the window stays open.
    services->expectModal(QStringLiteral("FrmAjouterContact"), [&](platform::ui::Form& f) {
        auto& c = static_cast<FrmAjouterContact&>(f);
        EXPECT_EQ(c.caption(), QStringLiteral("Création d'un Contact"));
        c.TxtNom->setText(QStringLiteral("   "));
        services->expectMsgBox(QStringLiteral("Le nom ne peut être vide."));
        c.btn_enregistrer->click();
        EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Erreur contacts"));
        // A name longer than its column: told by the column and its width, nothing written, the text kept.
        c.TxtNom->setText(QString(10000, u'x'));
        // Only the start of the message is given, so the width that follows is not checked.
        services->expectMsgBox(QStringLiteral("Le texte saisi pour « Nom » est trop long : ce champ prend au plus"));
        c.btn_enregistrer->click();
        // Stops here if the refusal was not shown; the saves that follow would otherwise hide it.
        ASSERT_TRUE(services->verify());
        EXPECT_EQ(c.TxtNom->text().size(), 10000);
        // The apostrophe checks that the name reaches the base intact; it is read back below with
        // the quote doubled for SQL.
        c.TxtNom->setText(QStringLiteral("L'HÔTE"));
        c.TxtPrenom->setText(QStringLiteral("Zoé"));
        c.btn_enregistrer->click();
        EXPECT_TRUE(c.isVisible());
        // The name box is emptied after a creation, ready for the next contact.
        EXPECT_EQ(c.TxtNom->text(), QString());
        c.TxtNom->setText(QStringLiteral("ROUX"));
        c.PROFESSION->setText(QStringLiteral("Orthodontiste"));
        c.btn_enregistrer->click();
        // The profession, unlike the name, stays in place after the save, so a series of
        // colleagues can be entered.
        EXPECT_EQ(c.PROFESSION->text(), QStringLiteral("Orthodontiste"));
        c.btn_sortie->click();
    });
    w.btn_ajouter->click();
    // "ROUX " ends with the joining blank: the first name Zoé was cleared after the previous save
    // and did not pass to this contact.
    EXPECT_EQ(noms(w), QStringList({"L'HÔTE Zoé", "MARTIN Paul", "MARTIN Paul", "ROUX "}));
    Database db(base());
    EXPECT_EQ(db.scalar(QStringLiteral("select profession from Contacts where Nom = 'L''HÔTE'")).toText(),
              QStringLiteral(" "));
    // The second MARTIN (Lyon) modified: that very row, renamed.
    int rangLyon = 0;
    // Both rows read MARTIN Paul, so the town in column 5 is what tells them apart. 0 means not
    // found, since row 0 is the headings.
    for (int r = 1; r < w.FactImpayé->rows(); ++r)
        if (w.FactImpayé->textMatrix(r, 5) == QStringLiteral("Lyon")) rangLyon = r;
    ASSERT_GT(rangLyon, 0);
    w.FactImpayé->setRow(rangLyon);
    services->expectModal(QStringLiteral("FrmAjouterContact"), [&](platform::ui::Form& f) {
        auto& c = static_cast<FrmAjouterContact&>(f);
        EXPECT_EQ(c.caption(), QStringLiteral("Modification d'un contact"));
        EXPECT_EQ(c.TxtVille->text(), QStringLiteral("Lyon"));
        c.TxtNom->setText(QStringLiteral("MARTINEZ"));
        c.btn_enregistrer->click();
    });
    // The double click opens the contact of the current row, set above.
    w.FactImpayé_DblClick();
    // The contact was inserted without a profession; saving it with an empty box stored one blank
    // here too.
    EXPECT_EQ(rangee(db, martinLyon), QStringList({"MARTINEZ", "Paul", "Lyon", " "}));
    EXPECT_EQ(rangee(db, martinParis).value(0), QStringLiteral("MARTIN"));
    EXPECT_TRUE(noms(w).contains(QStringLiteral("MARTINEZ Paul")));
}

// The same open window meets first a change, then a deletion made elsewhere, and each gives its
// own message.
TEST_F(Contacts, AContactChangedOrDeletedElsewhereIsNotOverwritten) {
    const long long id = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("Paris"));
    auto& w = listing();
    w.FactImpayé->setRow(1);
    services->expectModal(QStringLiteral("FrmAjouterContact"), [&](platform::ui::Form& f) {
        auto& c = static_cast<FrmAjouterContact&>(f);
        // Another workstation saves the contact meanwhile.
        testsupport::enScenario([&] {
            Database(base()).execute(QStringLiteral("update Contacts set Ville = 'Nice' where rowid = ?"),
                                     {Variant(id)});
        });
        c.TxtVille->setText(QStringLiteral("Lille"));
        services->expectMsgBox(QStringLiteral("Ce contact a été modifié sur un autre poste"));
        c.btn_enregistrer->click();
        // The refusal also reloads the contact: the typed Lille gives way to the town saved by the
        // other workstation, so the next save starts from current values.
        EXPECT_EQ(c.TxtVille->text(), QStringLiteral("Nice"));
        testsupport::enScenario(
            [&] { Database(base()).execute(QStringLiteral("delete from Contacts where rowid = ?"), {Variant(id)}); });
        services->expectMsgBox(QStringLiteral("Ce contact a été supprimé sur un autre poste"));
        c.btn_enregistrer->click();
        c.btn_sortie->click();
    });
    w.FactImpayé_DblClick();
    // The refused save did not insert the deleted contact again.
    EXPECT_EQ(Database(base()).scalar(QStringLiteral("select count(*) from Contacts")).toLong(), 0);
}

TEST_F(Contacts, DeletionAsksForEachMarkedRowAndReachesThatRow) {
    const long long paris = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("Paris"));
    const long long lyon = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("Lyon"));
    contact(QStringLiteral("ZOLA"), QStringLiteral("Emile"));
    auto& w = listing();
    w.btn_supp->click();  // nothing marked: nothing asked
    // The order between two namesakes is not taken for granted, so the row of Lyon is looked up.
    // ZOLA sorts after both and is row 3 either way.
    int rangLyon = w.FactImpayé->textMatrix(1, 5) == QStringLiteral("Lyon") ? 1 : 2;
    marque(w, rangLyon);
    marque(w, 3);
    // One question is asked for each marked row, from top to bottom, and each answer counts for
    // its own row only: ZOLA is kept although MARTIN was deleted just before.
    services->expectMsgBox(QStringLiteral("Vous allez supprimer MARTIN Paul, voulez vous continuer?"), vbYes);
    services->expectMsgBox(QStringLiteral("Vous allez supprimer ZOLA Emile, voulez vous continuer?"), vbNo);
    w.btn_supp->click();
    EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Confirmation de la suppression"));
    Database db(base());
    EXPECT_TRUE(rangee(db, lyon).isEmpty());
    EXPECT_FALSE(rangee(db, paris).isEmpty());
    EXPECT_EQ(noms(w), QStringList({"MARTIN Paul", "ZOLA Emile"}));
    // A refused refresh keeps the list, less the contact deleted.
    w.Option1->setValue(0);
    w.Lettre->setText(QStringLiteral("a"));
    // A start letter without an end letter makes the refresh after the deletion fail with the
    // set-up's message.
    w.Lettre2->setText(QString());
    marque(w, 1);
    services->expectMsgBox(QStringLiteral("Vous allez supprimer MARTIN Paul"), vbYes);
    services->expectMsgBox(QStringLiteral("Vous devez saisir une lettre de début et une lettre de fin!"));
    w.btn_supp->click();
    // The row leaves the grid even though the list could not be read again, and the count goes
    // from 2 to 1 with it.
    EXPECT_EQ(noms(w), QStringList({"ZOLA Emile"}));
    EXPECT_EQ(w.NbrPat->text(), QStringLiteral("1"));
}

TEST_F(Contacts, TheListPrintsTenCellsARowWithTheCount) {
    contact(QStringLiteral("ZOLA"), QStringLiteral("Emile"), QStringLiteral("Paris"), QStringLiteral("75001"),
            QStringLiteral("1 rue"));
    contact(QStringLiteral("ARNAUD"), QStringLiteral("Eve"));
    auto& w = listing();
    // The mark does not restrict the printed list: both contacts are in it and the count says 2.
    marque(w, 2);
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    w.menuImprimer->click();
    EXPECT_EQ(imprimes.size(), 1);
    const QStringList l = fichiersWord(QStringLiteral("Listing"));
    ASSERT_EQ(l, QStringList({"Listing15032024094512.docx"}));
    const QString chemin = common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + l[0];
    // Two contacts of ten cells each, so the second one starts at index 10.
    const QStringList c = cellules(chemin, QStringLiteral("Début"), 20);
    EXPECT_EQ(c.mid(0, 2), QStringList({"ARNAUD", "Eve"}));
    // The address cell ends with a tab even when the second address is empty.
    EXPECT_EQ(c.mid(10, 6), QStringList({"ZOLA", "Emile", "", "1 rue\t", "75001", "Paris"}));
    EXPECT_EQ(cellules(chemin, QStringLiteral("nbre"), 1), QStringList({"2"}));
}

TEST_F(Contacts, LettersToTheMarkedContactsAndOneShownForTheTopmost) {
    // The names sort in the order of their digit, so row r shows CONTACT(r - 1): rows 3, 6 and 10
    // are contacts 2, 5 and 9.
    for (int i = 0; i < 10; ++i)
        contact(QStringLiteral("CONTACT%1").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral("Ville%1").arg(i),
                QStringLiteral("7500%1").arg(i), QStringLiteral("%1 rue").arg(i));
    common::EtatPraticien.PratWord = true;
    auto& w = listing();
    // With nothing marked, each button refuses with its own message and no file choice is opened.
    services->expectMsgBox(QStringLiteral("Vous devez sélectionner au moins un contact pour imprimer une lettre"));
    w.btn_imprlett->click();
    services->expectMsgBox(QStringLiteral("Vous devez sélectionner un contact dans la liste pour rédiger une lettre"));
    w.btn_visu->click();
    for (int r : {3, 6, 10}) marque(w, r);
    const QString lettre = corpsLettre();
    // The chosen file is queued before the click, as the boxes are. One choice serves for all
    // three letters.
    services->expectFileChoice(lettre);
    services->expectMsgBox(QStringLiteral("Opération terminée"));
    w.btn_imprlett->click();
    EXPECT_EQ(imprimes.size(), 3);
    const QStringList copies = fichiersWord(QStringLiteral("Imp"));
    ASSERT_EQ(copies.size(), 3);
    // Each contact on a letter's lines: (no title) first name and name on one, post code and town on another.
    QStringList vus;
    for (const QString& f : copies) {
        const QStringList c =
            cellules(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + f, QStringLiteral("Début"), 37);
        // Cells 25 to 31 hold the contact's lines; the empty place between two bars is the second
        // address.
        vus << c.mid(25, 7).join(u'|');
    }
    EXPECT_EQ(vus, QStringList({"P2 CONTACT2|CONTACT2|P2|2 rue||75002 Ville2|Ville2",
                                "P5 CONTACT5|CONTACT5|P5|5 rue||75005 Ville5|Ville5",
                                "P9 CONTACT9|CONTACT9|P9|9 rue||75009 Ville9|Ville9"}));
    // The topmost marked only, shown, no end message.
    const size_t avant = services->starts().size();
    services->expectFileChoice(lettre);
    w.btn_visu->click();
    EXPECT_EQ(services->starts().size(), avant + 1);
    EXPECT_EQ(fichiersWord(QStringLiteral("Imp")).size(), 4);
    // The marks remained after printing, and of rows 3, 6 and 10 the first was taken.
    EXPECT_EQ(contacts::EtatDesContacts.NomContactChoisi, QStringLiteral("CONTACT2"));
    // Its failure after the letter was opened: the two boxes.
    QFile::remove(lettre);
    services->expectFileChoice(lettre);
    services->expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
    services->expectMsgBox(QString());
    w.btn_visu->click();
    EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Description de l'erreur"));
    // Without the word processor: the text program with "0".
    common::EtatPraticien.PratWord = false;
    services->expectMsgBox(QStringLiteral("Opération terminée"));
    w.btn_imprlett->click();
    EXPECT_EQ(services->starts().back().arguments, QStringList({"0"}));
}

// A contact open here is saved on another workstation (another process): the save here is refused and
// the other's town is kept.
TEST_F(Contacts, AContactSavedOnAnotherWorkstationWhileOpenHereIsNotOverwritten) {
    const long long id = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("Paris"));
    auto& w = listing();
    w.FactImpayé->setRow(1);
    services->expectModal(QStringLiteral("FrmAjouterContact"), [&](platform::ui::Form& f) {
        auto& c = static_cast<FrmAjouterContact&>(f);
        // Lets go of this process's connections before another process works on the same base.
        Database::releaseAll();
        QProcess autre;
        autre.start(testsupport::programme(CONTACTS_AUTRE_POSTE), {QString::number(id), QStringLiteral("Nice")});
        // The save below must come after the other process has finished, or there would be no
        // conflict to detect.
        ASSERT_TRUE(autre.waitForFinished(60000));
        EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
        // The other workstation changed only the town and this one changes only the telephone, yet
        // the save is refused: the conflict is judged on the whole contact, not on the box edited.
        c.TxtTelephone->setText(QStringLiteral("0102030405"));
        services->expectMsgBox(QStringLiteral("Ce contact a été modifié sur un autre poste"));
        c.btn_enregistrer->click();
        EXPECT_EQ(c.TxtVille->text(), QStringLiteral("Nice"));
        c.btn_sortie->click();
    });
    w.FactImpayé_DblClick();
    EXPECT_EQ(rangee(Database(base()), id).value(2), QStringLiteral("Nice"));
}

// ---- The telephone directory ----

QStringList colonne0(const FrmRepTel& w) {
    QStringList l;
    for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) l << w.MSFlexGrid1->textMatrix(r, 0);
    return l;
}

// Several names contain characters with a special meaning in SQL patterns, to check that the
// filter takes what is typed literally.
TEST_F(Contacts, TheDirectoryFiltersDeletesAndTakesACreationInItsPlace) {
    contact(QStringLiteral("dupont"), QStringLiteral("Jean"));
    contact(QStringLiteral("DURAND"), QStringLiteral("Luc"));
    contact(QStringLiteral("[CROCHET]"), QStringLiteral("A"));
    contact(QStringLiteral("100% SANTE"), QStringLiteral("B"));
    contact(QStringLiteral("10X"), QStringLiteral("C"));
    const long long paris = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("Paris"));
    const long long lyon = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("Lyon"));
    // The screen size is set before the window is created, so that its layout is worked out from
    // it.
    services->setScreenSize(QSize(1024, 768));
    auto& w = form<FrmRepTel>();
    w.show();
    QStringList entetes;
    for (int c = 0; c < 9; ++c) entetes << w.MSFlexGrid1->textMatrix(0, c);
    EXPECT_EQ(entetes, QStringList({"Nom", "Prénom", "Téléphone 1", "Adresse 1", "Adresse 2", "Code postal", "Ville",
                                    "Fax", "Email"}));
    EXPECT_EQ(colonne0(w).size(), 7);
    w.TxtNomContact->setText(QStringLiteral("d"));
    // The filter ignores case and looks at the beginning of the name. The third, empty entry shows
    // that no other contact follows.
    EXPECT_EQ(colonne0(w).mid(0, 3), QStringList({"dupont", "DURAND", ""}));
    // The bracket is searched for as such and does not open a character class.
    w.TxtNomContact->setText(QStringLiteral("["));
    EXPECT_EQ(colonne0(w).value(0), QStringLiteral("[CROCHET]"));
    EXPECT_EQ(colonne0(w).value(1), QString());
    // The percent sign is part of the text here: 100% SANTE is kept and 10X is left out.
    w.TxtNomContact->setText(QStringLiteral("100%"));
    EXPECT_EQ(colonne0(w).mid(0, 2), QStringList({"100% SANTE", ""}));
    w.TxtNomContact->setText(QString());
    // The MARTIN of Lyon deleted: that very row.
    int rangLyon = 0;
    // The town is in column 6 of this grid, not 5 as in the listing.
    for (int r = 1; r < w.MSFlexGrid1->rows(); ++r)
        if (w.MSFlexGrid1->textMatrix(r, 6) == QStringLiteral("Lyon")) rangLyon = r;
    ASSERT_GT(rangLyon, 0);
    w.MSFlexGrid1->setRow(rangLyon);
    services->expectMsgBox(QStringLiteral("Vous allez supprimer MARTIN Paul, voulez vous continuer?"), vbYes);
    w.CmdSupprimer_Click();
    Database db(base());
    EXPECT_TRUE(rangee(db, lyon).isEmpty());
    EXPECT_FALSE(rangee(db, paris).isEmpty());
    // No contact is left chosen after the deletion, so Modify is off.
    EXPECT_FALSE(w.CmdModifier->enabled());
    // A creation in the record window goes into the directory in name order.
    FrmAjouterContact& c = form<FrmAjouterContact>();
    // The window is not opened through the listing's button here, so the title it would have for a
    // creation is set by hand.
    c.setCaption(QStringLiteral("Création d'un Contact"));
    c.TxtNom->setText(QStringLiteral("DUPUIS"));
    c.btn_enregistrer->click();
    const QStringList apres = colonne0(w);
    // The directory was already open and takes in the new name without being reopened, between
    // dupont and DURAND whatever their case.
    EXPECT_EQ(apres.indexOf(QStringLiteral("DUPUIS")), apres.indexOf(QStringLiteral("dupont")) + 1);
    // The window stays open after a creation, so it is closed here rather than left to the next
    // test.
    c.unload();
}

// Another workstation deletes the contact shown and creates another, who takes its row id: both windows
// refuse to delete him, say so and show him.
TEST_F(Contacts, ADeletionSparesTheContactGivenTheRowIdOfTheOneShown) {
    contact(QStringLiteral("AUBERT"), QStringLiteral("Luc"));
    // DUPONT must be inserted last: SQLite gives a new row the highest row id plus one, so
    // deleting the last row frees its id for the next contact.
    const long long dupont = contact(QStringLiteral("DUPONT"), QStringLiteral("Jean"));
    auto remplaceDupont = [&] {
        testsupport::enScenario([&] {
            Database(base()).execute(QStringLiteral("delete from Contacts where rowid = ?"), {Variant(dupont)});
        });
        // Confirms that MARTIN did take the id; without that, the rest of the test would prove
        // nothing.
        ASSERT_EQ(contact(QStringLiteral("MARTIN"), QStringLiteral("Paul")), dupont);
    };
    auto& r = form<FrmRepTel>();
    r.show();
    auto& l = listing();
    // Both windows are already open at this point and still show DUPONT under an id that now
    // belongs to MARTIN.
    remplaceDupont();
    r.MSFlexGrid1->setRow(2);
    // The question names the contact as shown on screen. The comparison with the base comes after
    // the yes, and the second box reports the difference.
    services->expectMsgBox(QStringLiteral("Vous allez supprimer DUPONT Jean"), vbYes);
    services->expectMsgBox(QStringLiteral("Ce contact a été modifié sur un autre poste"));
    r.CmdSupprimer_Click();
    EXPECT_EQ(rangee(Database(base()), dupont).value(0), QStringLiteral("MARTIN"));
    EXPECT_EQ(colonne0(r), QStringList({"AUBERT", "MARTIN"}));
    // The refresh of the directory did not reach the listing, which still shows DUPONT in row 2
    // and has to detect the change by itself.
    marque(l, 2);
    services->expectMsgBox(QStringLiteral("Vous allez supprimer DUPONT Jean"), vbYes);
    services->expectMsgBox(QStringLiteral("Ce contact a été modifié sur un autre poste"));
    l.btn_supp->click();
    EXPECT_EQ(rangee(Database(base()), dupont).value(0), QStringLiteral("MARTIN"));
    EXPECT_EQ(noms(l), QStringList({"AUBERT Luc", "MARTIN Paul"}));
}

TEST_F(Contacts, AnEmptyDirectoryShowsOneEmptyRowWithModifyAndDeleteOff) {
    services->setScreenSize(QSize(640, 480));
    auto& w = form<FrmRepTel>();
    w.show();
    // The headings and one blank row, whereas the empty listing keeps its headings only.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->colWidth(0), 1200);
    w.MSFlexGrid1->setRow(1);
    // Clicking the blank row must not switch the buttons on, as there is no contact behind it to
    // modify or delete.
    w.MSFlexGrid1->click();
    EXPECT_FALSE(w.CmdModifier->enabled());
    EXPECT_FALSE(w.CmdSupprimer->enabled());
}

}  // namespace
