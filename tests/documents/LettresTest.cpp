// The letters of the "Se&crétariat" menu, through the main window's menu items.
#include "DocumentsFixture.h"

#include "documents/Lettres.h"
#include "platform/ui/MousePointer.h"

#include <QDir>

namespace documentstest {
namespace {

using mainwindow::HistoBase;

// The tests click the three letter items of the main window, document, LetEntete and
// menuGestionDocuments, and check what reaches the disk and the desktop's opener. The first two
// file a dated copy in the patient's Courrier folder, while the third shows the chosen file where
// it lies. With the word processor in use they rebuild the letter header, except when the chosen
// file is refused. File choices and message boxes are queued on the scripted services before the
// click that uses them, and the fixture's fixed clock makes the letter names predictable.
class Lettres : public DocumentsMolvex {
protected:
    QString courrier(long long n) const {
        return kDonnees + QStringLiteral("\\Word\\") + QString::number(n) + QStringLiteral("\\Courrier");
    }
    QStringList courriers(long long n) const { return platform::fs::listFolder(courrier(n), QStringLiteral("*")); }
    // A file that cannot be opened reads as empty, so a comparison of contents means something
    // only when the file is known to exist.
    QByteArray contenu(const QString& natif) const {
        QFile f(natif);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString enTeteLettre() const { return document(QStringLiteral("ModèleWord1.docx")); }
    // The labels that a document's paragraphs show through their lists ("Praticien : ", ", le ").
    static QStringList etiquettes(const SavedDocx& d) {
        pugi::xml_document numeros;
        // A paragraph holds just a list number; its label is two steps away in this part. For
        // example, numId 4 leads to the w:num of that id, which names an abstractNumId, whose
        // first level holds the text. at() throws if the document has no numbering part.
        const QByteArray& xml = d.parts.at(QStringLiteral("word/numbering.xml"));
        numeros.load_buffer(xml.constData(), size_t(xml.size()));
        std::map<std::string, std::string> abstraits;
        for (pugi::xml_node a : numeros.document_element().children("w:abstractNum"))
            abstraits[a.attribute("w:abstractNumId").value()] =
                a.child("w:lvl").child("w:lvlText").attribute("w:val").value();
        std::map<std::string, QString> textes;
        for (pugi::xml_node n : numeros.document_element().children("w:num"))
            textes[n.attribute("w:numId").value()] =
                QString::fromStdString(abstraits[n.child("w:abstractNumId").attribute("w:val").value()]);
        QStringList e;
        // The labels come in document order, one for each numbered paragraph, repeats included. An
        // id with no w:num gives an empty label, not an error.
        for (auto n : d.doc.select_nodes("//w:numId")) e << textes[n.node().attribute("w:val").value()];
        return e;
    }
};

// A model is recognised by the file it leads to, not by how its path is written. The cases vary
// the extension, the case of letters, a detour through "..", the form of the accents and a link,
// while a copy of the same name and content in another folder is accepted.
TEST_F(Lettres, TheProgramsModelsAreRefusedUnderAnySpellingAndTheirNamesakesElsewhereAccepted) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    patient(*h, QStringLiteral("DURAND"));
    // The level letters where the reminder levels are kept, a link to a model, a namesake elsewhere.
    const QString niveaux = natif(kDonnees + QStringLiteral("\\Relances"));
    // The folder must exist before the copy, as QFile::copy does not create it. The test puts
    // level 2 alone here, which is why Relance5.docx in the same folder is expected to be
    // accepted.
    ASSERT_TRUE(QDir().mkpath(niveaux));
    ASSERT_TRUE(QFile::copy(natif(document(QStringLiteral("ModeleLettreRelance.docx"))),
                            niveaux + QStringLiteral("/Relance2.docx")));
    const QString docs = natif(kProgramme + QStringLiteral("\\Documents"));
    ASSERT_TRUE(QFile::link(docs + QStringLiteral("/QuestMed.docx"), natif(QStringLiteral("C:\\Lien.docx"))));
    ASSERT_TRUE(QDir().mkpath(natif(QStringLiteral("C:\\Autres"))));
    ASSERT_TRUE(QFile::copy(docs + QStringLiteral("/QuestMed.docx"), natif(QStringLiteral("C:\\Autres\\QuestMed.docx"))));
    // In this form "è" is two characters, "e" and a combining grave accent: the name looks the
    // same on screen but a plain comparison of strings finds it different.
    const QString nfd = QStringLiteral("ModèleDevis1.docx").normalized(QString::NormalizationForm_D);
    const struct {
        QString chemin;
        bool refuse;
    } cas[] = {
        {document(QStringLiteral("QuestMed.doc")), true},
        {docs + QStringLiteral("/QUESTMED.DOCX"), true},
        {docs + QStringLiteral("/questmed.doc"), true},
        {docs + QStringLiteral("/../Documents/QuestMed.docx"), true},
        {docs + QStringLiteral("/") + nfd, true},
        {docs + QStringLiteral("/MODÈLEWORD1.docx"), true},
        {document(QStringLiteral("OrdonnanceType.doc")), true},
        {document(QStringLiteral("Relance3.doc")), true},
        {niveaux + QStringLiteral("/RELANCE2.docx"), true},
        {natif(QStringLiteral("C:\\Lien.docx")), true},
        {natif(QStringLiteral("C:\\Autres\\QuestMed.docx")), false},
        {document(QStringLiteral("ModeleDocument.doc")), false},
        {niveaux + QStringLiteral("/Relance5.docx"), false},
    };
    for (const auto& c : cas) EXPECT_EQ(documents::EstModeleRefuse(c.chemin), c.refuse) << c.chemin.toStdString();

    // Through the menus: a refusal starts nothing, rebuilds no header, files nothing.
    for (platform::ui::Menu* m : {h->document, h->menuGestionDocuments}) {
        ASSERT_TRUE(m->enabled());
        services.expectFileChoice(docs + QStringLiteral("/QUESTMED.DOCX"));
        services.expectMsgBox(QStringLiteral("Vous ne pouvez pas modifier ce fichier Word !"));
        emit m->click();
        // Checked within the loop, so that a box which did not come is reported for the menu that
        // missed it.
        EXPECT_TRUE(services.verify());
    }
    EXPECT_FALSE(platform::fs::fileExists(enTeteLettre()));
    // Still null: the refusal comes before any word processor object is made, not just before a
    // document is shown.
    EXPECT_EQ(common::FenetrePrincipale->ApplicationWordEnCours(), nullptr);
    EXPECT_TRUE(montres.isEmpty());
}

TEST_F(Lettres, ADocumentBecomesADatedLetterInThePatientsFolderTheOriginalUnchanged) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    const long long n = patient(*h, QStringLiteral("DURAND"));
    const QString choisi = natif(QStringLiteral("C:\\Autres\\QuestMed.docx"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(choisi).path()));
    // The content is that of the accepted ModeleDocument, but the name is a refused model's, so
    // the menu path too must judge by the folder and not by the name.
    ASSERT_TRUE(QFile::copy(natif(document(QStringLiteral("ModeleDocument.docx"))), choisi));
    const QByteArray avant = contenu(choisi);

    // Two letters in one second: two files.
    for (int i = 0; i < 2; ++i) {
        services.expectFileChoice(choisi);
        emit h->document->click();
    }
    // The name is day, month, year, then hours, minutes and seconds: 10/03/2026 09:00:00 gives
    // 10032026090000. The clock does not move between the clicks, so the second letter takes the
    // suffix _2 and does not overwrite the first.
    EXPECT_EQ(courriers(n), (QStringList{"10032026090000.docx", "10032026090000_2.docx"}));
    EXPECT_EQ(contenu(choisi), avant);
    const QString lettre = courrier(n) + QStringLiteral("\\10032026090000.docx");
    ASSERT_EQ(montres.size(), 2);
    EXPECT_EQ(montres[0], natif(lettre));
    // The letter shows the letter header, filled for the patient, where the model put "Entete".
    const SavedDocx l(natif(lettre));
    // The header takes the place of the bookmark, which is therefore gone from the filed letter.
    EXPECT_EQ(l.bookmarkCount(QStringLiteral("Entete")), 0);
    EXPECT_TRUE(QString::fromUtf8(l.parts.at(QStringLiteral("word/document.xml"))).contains(QStringLiteral("DURAND")));
    EXPECT_TRUE(cellules(enTeteLettre())[26].contains(QStringLiteral("DURAND")));
    EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);

    // A cancelled dialog ends silently.
    services.expectFileChoice(QString());
    emit h->document->click();
    // Still the two letters from before: a cancelled choice opens nothing.
    EXPECT_EQ(montres.size(), 2);
}

TEST_F(Lettres, LetterOnLetterheadIsFiledAndDocumentManagementShowsTheChoiceInPlace) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    const long long n = patient(*h, QStringLiteral("MARTIN"));
    const QByteArray modele = contenu(natif(document(QStringLiteral("ModeleDocument.docx"))));
    ASSERT_TRUE(h->LetEntete->enabled());
    // No file choice is queued, since this item starts from ModeleDocument without asking; the
    // model's bytes are compared below to show that the letter is a copy.
    emit h->LetEntete->click();
    EXPECT_EQ(courriers(n), QStringList{"10032026090000.docx"});
    EXPECT_EQ(montres, QStringList{natif(courrier(n) + QStringLiteral("\\10032026090000.docx"))});
    EXPECT_EQ(contenu(natif(document(QStringLiteral("ModeleDocument.docx")))), modele);
    EXPECT_TRUE(cellules(enTeteLettre())[26].contains(QStringLiteral("MARTIN")));
    // The header placed in the letter keeps its labels.
    EXPECT_EQ(etiquettes(SavedDocx(natif(courrier(n) + QStringLiteral("\\10032026090000.docx")))),
              etiquettes(SavedDocx(natif(enTeteLettre()))));
    // Two empty lists would also be equal, so one known label is looked for to give the comparison
    // above its worth.
    EXPECT_TRUE(etiquettes(SavedDocx(natif(enTeteLettre()))).contains(QStringLiteral(", le ")));

    // Document management: the chosen letter shown where it lies, nothing filed; the header rebuilt.
    montres.clear();
    // Removed so that its presence at the end can come only from the click on document management.
    ASSERT_TRUE(QFile::remove(natif(enTeteLettre())));
    const QString lettre = natif(courrier(n) + QStringLiteral("\\10032026090000.docx"));
    services.expectFileChoice(lettre);
    emit h->menuGestionDocuments->click();
    EXPECT_EQ(montres, QStringList{lettre});
    EXPECT_EQ(courriers(n), QStringList{"10032026090000.docx"});
    EXPECT_TRUE(platform::fs::fileExists(enTeteLettre()));
}

TEST_F(Lettres, WithoutTheWordProcessorTheThreeStartTheTextProgramWithZero) {
    HistoBase* h = demarre(false);
    ASSERT_NE(h, nullptr);
    patient(*h, QStringLiteral("LEROY"));
    // No choice of file is queued: without the word processor, all three go straight to the text
    // program and leave the header alone.
    for (platform::ui::Menu* m : {h->document, h->LetEntete, h->menuGestionDocuments}) emit m->click();
    ASSERT_EQ(lances.size(), 3u);
    for (const auto& l : lances) {
        EXPECT_EQ(l.program, kProgramme + QStringLiteral("\\TTexte.exe"));
        EXPECT_EQ(l.arguments, QStringList{"0"});
    }
    EXPECT_TRUE(montres.isEmpty());
    EXPECT_FALSE(platform::fs::fileExists(enTeteLettre()));
}

TEST_F(Lettres, FailuresAreToldInTheTwoBoxesTheHeaderRebuiltAllTheSame) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    const long long n = patient(*h, QStringLiteral("ROUX"));
    // Runs one failing click and checks what the failures share: the general box, then the one
    // with the description, a header rebuilt and the pointer back to default. An ASSERT that fails
    // in here leaves the lambda only, and the test goes on with the next failure.
    auto echec = [&](platform::ui::Menu* m, const QString& choix, const QString& description) {
        // The old header is removed so that finding one afterwards proves a rebuild. The first
        // call may have none, and removing a missing file would fail the ASSERT.
        if (platform::fs::fileExists(enTeteLettre())) {
            ASSERT_TRUE(QFile::remove(natif(enTeteLettre())));
        }
        // A null choice means that the item asks for no file, as with LetEntete.
        if (!choix.isNull()) services.expectFileChoice(choix);
        services.expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
        services.expectMsgBox(description);
        emit m->click();
        EXPECT_TRUE(services.verify()) << description.toStdString();
        EXPECT_TRUE(platform::fs::fileExists(enTeteLettre())) << description.toStdString();
        EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);
    };
    // A chosen file gone before it is opened.
    echec(h->document, natif(QStringLiteral("C:\\Autres\\Parti.docx")), QStringLiteral("Parti"));
    // The patient's Courrier taken by a file: the letter cannot be filed there.
    ASSERT_TRUE(QDir().mkpath(natif(kDonnees + QStringLiteral("\\Word\\") + QString::number(n))));
    {
        // With a plain file bearing the folder's name, the folder cannot be created. Its parent is
        // made first, or the file itself could not be opened for writing.
        QFile f(natif(courrier(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    echec(h->LetEntete, QString(), QString());
    // The letter model missing.
    ASSERT_TRUE(QFile::remove(natif(courrier(n))));
    // The file in place of Courrier was removed just before, so the missing model is the one cause
    // left for this failure.
    ASSERT_TRUE(QFile::remove(natif(document(QStringLiteral("ModeleDocument.docx")))));
    echec(h->LetEntete, QString(), QStringLiteral("ModeleDocument"));
    EXPECT_TRUE(montres.isEmpty());
}

}  // namespace
}  // namespace documentstest
