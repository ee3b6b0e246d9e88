// The patient's document listing through the main window's "&Visualiser les Documents", and the
// orthodontic records' and letters' entries of both main windows.
#include "tests/documents/DocumentsFixture.h"

#include "appointments/ModelesCarnet.h"
#include "common/donnees/DossiersPatient.h"
#include "documents/ListingGED.h"
#include "ortho/ExamClinique.h"
#include "ortho/FichePatientAnnexe.h"
#include "platform/ui/FormRegistry.h"
#include "common/programme/Globals.h"

#include <QDir>

namespace documentstest {
namespace {

using documents::ListingGED;
using mainwindow::HistoBase;

class ListingDocuments : public DocumentsMolvex {
protected:
    // The patient's folder with a quote, two letters (one hidden), a subfolder of letters.
    QString dossier(long long n) const { return kDonnees + QStringLiteral("\\Word\\") + QString::number(n); }
    void remplit(long long n) {
        common::CreeDossierDocument(QStringLiteral("COURRIER"), QString::number(n));
        common::CreeDossierDocument(QStringLiteral("DEVIS"), QString::number(n));
        ecrit(dossier(n) + QStringLiteral("\\Devis\\Devis10032026090000.docx"), docx());
        ecrit(dossier(n) + QStringLiteral("\\Courrier\\b lettre.docx"), docx());
        ecrit(dossier(n) + QStringLiteral("\\Courrier\\a note.txt"), "texte");
        ecrit(dossier(n) + QStringLiteral("\\Courrier\\.cache"), "x");
        QDir().mkpath(natif(dossier(n) + QStringLiteral("\\Courrier\\Anciens")));
    }
    void ecrit(const QString& w, const QByteArray& octets) {
        QFile f(natif(w));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    static QByteArray docx() {
        platform::word::DocxBuilder b;
        b.paragraph(QStringLiteral("Un document"));
        const QString tmp = QDir::tempPath() + QStringLiteral("/listing-ged-%1.docx").arg(QCoreApplication::applicationPid());
        b.save(tmp);
        QFile f(tmp);
        f.open(QIODevice::ReadOnly);
        const QByteArray o = f.readAll();
        QFile::remove(tmp);
        return o;
    }
    static QStringList liste(ListingGED& l) {
        QStringList r;
        for (int i = 0; i < l.ListeFichiersGED->listCount(); ++i) r << l.ListeFichiersGED->list(i);
        return r;
    }
    void ouvre(HistoBase& h, std::function<void(ListingGED&)> script) {
        services.expectModal(QStringLiteral("ListingGED"), [script](platform::ui::Form& f) { script(static_cast<ListingGED&>(f)); });
        ASSERT_TRUE(h.menuVisuDoc->enabled());
        emit h.menuVisuDoc->click();
    }
};

TEST_F(ListingDocuments, OpensOnTheQuotesAndEachKindListsItsFolder) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    const long long n = patient(*h, QStringLiteral("MARTIN"));
    remplit(n);
    ouvre(*h, [&](ListingGED& l) {
        EXPECT_TRUE(l.OptionVisuGED(0)->value());
        EXPECT_EQ(liste(l), QStringList{"Devis10032026090000.docx"});
        l.OptionVisuGED(4)->setValue(true);
        EXPECT_EQ(liste(l), (QStringList{"a note.txt", "Anciens", "b lettre.docx"}));
        l.OptionVisuGED(1)->setValue(true);
        EXPECT_TRUE(liste(l).isEmpty());
        l.OptionVisuGED(4)->setValue(true);
        EXPECT_EQ(liste(l).size(), 3);  // chosen again: no line twice
        // No entry chosen: nothing happens.
        l.ListeFichiersGED->setListIndex(-1);
        emit l.ListeFichiersGED->dblClick();
        EXPECT_TRUE(montres.isEmpty());
        // A document opens in the word processor, shown to the user; the window stays.
        l.ListeFichiersGED->setListIndex(2);
        emit l.ListeFichiersGED->dblClick();
        EXPECT_EQ(montres, QStringList{natif(dossier(n) + QStringLiteral("\\Courrier\\b lettre.docx"))});
        // A subfolder, or a file the word processor cannot open, is told.
        l.ListeFichiersGED->setListIndex(1);
        services.expectMsgBox(QStringLiteral("« Anciens » est un dossier"));
        emit l.ListeFichiersGED->dblClick();
        l.ListeFichiersGED->setListIndex(0);
        services.expectMsgBox(QStringLiteral("Le document « a note.txt » n'a pas pu être ouvert"));
        emit l.ListeFichiersGED->dblClick();
        EXPECT_EQ(montres.size(), 1);
        emit l.btn_sortie->click();
    });
    EXPECT_FALSE(registre->isLoaded<ListingGED>());
}

TEST_F(ListingDocuments, APatientFolderWithoutPlainFileListsNothing) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    const long long n = patient(*h, QStringLiteral("MARTIN"));
    remplit(n);
    ASSERT_TRUE(QFile::remove(natif(dossier(n) + QStringLiteral("\\Existe.txt"))));
    ouvre(*h, [&](ListingGED& l) {
        for (int i = 0; i < 5; ++i) {
            l.OptionVisuGED(i)->setValue(true);
            EXPECT_TRUE(liste(l).isEmpty()) << i;
        }
        l.unload();
    });
    // A number that is no plain folder name lists nothing.
    EXPECT_TRUE(documents::ListeDocumentsPatient(QStringLiteral(".."), 0).isEmpty());
    EXPECT_TRUE(documents::ListeDocumentsPatient(QStringLiteral("1/../2"), 4).isEmpty());
}

// The orthodontic entries work in both main windows: the records' windows open for the current patient,
// the patient button's right button opens the annex record, and a letter is made.
TEST_F(ListingDocuments, TheOrthodonticEntriesWorkInBothMainWindows) {
    // The letterhead master, as the installer delivers it with the appointment book's letters.
    appointments::carnet::EcritModelesCarnet(kProgramme, kDonnees + QStringLiteral("\\Fichiers"));
    for (QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        HistoBase* h = demarre(true, ecran);
        ASSERT_NE(h, nullptr);
        patient(*h, QStringLiteral("MARTIN"));
        common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
        for (platform::ui::Menu* m : {h->MFicPatAnn, h->MFicExamClin, h->mConsEnf, h->MConsAd, h->mRenouvEnfant,
                                      h->mRenouvAdulte, h->mRecontactEnf, h->mRecontactAdu, h->mHonEnf, h->mHonAdu,
                                      h->mConfr1, h->mConfr2, h->mExcuse, h->mDevisOrtho, h->mObligAdu, h->mObligEnf,
                                      h->menuVisuDoc})
            EXPECT_TRUE(m->enabled()) << m->name().toStdString();
        services.expectModal(QStringLiteral("ExamClinique"), [](platform::ui::Form& f) { f.unload(); });
        emit h->MFicExamClin->click();
        services.expectModal(QStringLiteral("FichePatientAnnexe"), [](platform::ui::Form& f) { f.unload(); });
        emit h->MFicPatAnn->click();
        services.expectModal(QStringLiteral("FichePatientAnnexe"), [](platform::ui::Form& f) { f.unload(); });
        emit h->Btn_Patient->mouseDown(platform::ui::vbRightButton, 0, 0, 0);
        const int avant = QDir(natif(kProgramme + QStringLiteral("\\Word"))).entryList(QDir::Files).size();
        emit h->MConsAd->click();
        EXPECT_EQ(QDir(natif(kProgramme + QStringLiteral("\\Word"))).entryList(QDir::Files).size(), avant + 1);
        common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
        registre->endProgram();
        registre = std::make_unique<platform::ui::FormRegistry>();
        platform::ui::setForms(registre.get());
        common::FenetrePrincipale = nullptr;
    }
}

}  // namespace
}  // namespace documentstest
