// Every imaging launch that does not get the patient to its program says so, in one box, and the trace
// file names the branch it happened in: each program missing, each program started that never takes the
// patient (the stand-in in its place), and the letters that the programs' code page lacks.
#include "ImagerieFixture.h"

#include "common/programme/clsLogger.h"
#include "common/passerelles/Imagerie.h"
#include "imaging/AutresProgrammes.h"
#include "platform/core/Trace.h"
#include "platform/ui/AutresProgrammes.h"
#include "common/programme/EtatCommun.h"

using namespace imagerietest;

namespace {

const QString kNonTransmis = QStringLiteral("Le patient n'a pas été transmis à ");

class ImagerieEchecs : public Imagerie {
protected:
    void SetUp() override {
        Imagerie::SetUp();
        demarragesReels();
        // As the program does: the calls that find no other program go to the trace file.
        platform::setTrace([](const QString& t) { common::EtatDuCommun.JournalAppli->IUPrint(3, t); });
    }
    void TearDown() override {
        platform::setTrace(nullptr);
        imaging::Attentes() = imaging::AttentesAutresProgrammes{};
        common::EtatDuCommun.delaiTemporise = std::chrono::milliseconds(6048);
        Imagerie::TearDown();
    }
    void ouvreAvecBornesCourtes() {
        ouvre();
        auto& a = imaging::Attentes();
        a.fenetre = {4, std::chrono::milliseconds(150), std::chrono::milliseconds(20)};
        a.conversation = {4, std::chrono::milliseconds(150), std::chrono::milliseconds(20)};
        a.reponse = {4, std::chrono::milliseconds(100), std::chrono::milliseconds(20)};
        common::EtatDuCommun.delaiTemporise = std::chrono::milliseconds(1);
    }
    // The trace line of a procedure (date and time left out).
    bool trace(const QString& procedure, const QString& texte) const {
        return journal().contains(QLatin1Char(':') + procedure + QLatin1Char(';') + texte + QStringLiteral(";\r\n"));
    }
};

struct CasImagerie {
    int choix;
    const char* entree;
    const char* programme;   // as the box names it
    const char* procedure;   // the branch, as the trace file names it
};

// Every program of the list, its file missing (its folder there for Digora 1.50): the box names it missing,
// the trace file holds the box under the branch.
TEST_F(ImagerieEchecs, EachProgramMissingIsToldAsMissing) {
    ouvreAvecBornesCourtes();
    // The exchange files' folders are there: the program alone is missing.
    for (const char* d : {"c:\\sraywin", "c:\\Dexis", "D:\\Radio\\digora"})
        ASSERT_TRUE(platform::fs::makeFolder(QString::fromUtf8(d)));
    const CasImagerie cas[] = {
        {1, "ANGELO", "\\angelo\\angelo.exe", "BrancheAngelo"},
        {2, "ANGELO RVGS", "\\angelrvg\\angelrvg.exe", "BrancheAngeloRvgs"},
        {3, "WANGELO", "\\wangelo\\wangelo.exe", "BrancheWAngelo"},
        {4, "SARAY", "D:\\Radio\\sraywin\\regamb.exe", "BrancheSaray"},
        {5, "SARAY MEDIPRO.", "D:\\Radio\\sray\\basedon.exe", "BrancheSarayMedipro"},
        {6, "SARAY 95", "D:\\Radio\\SRAYWIN\\Ddecli.exe", "BrancheSaray95"},
        {8, "Digora 1.50", "D:\\Radio\\digora\\digora.EXE", "BrancheDigora"},
        {9, "Digora 1.51", "D:\\Radio\\dfw\\digora.EXE", "BrancheDigora"},
        {10, "Dexis", "c:\\Dexis\\Dexis.exe", "BrancheDexis"},
        {11, "Sidexis", "C:\\PTest\\PTest.EXE", "BrancheSidexis"},
        {12, "Trophy", "C:\\TW\\TW.exe", "BrancheTrophy"},
        {13, "CDR", "D:\\Radio\\CDR\\OBJ\\CDR.EXE", "BrancheCdr"},
        {14, "Flash-dent", "\\flash\\Gdent.exe", "BrancheFlashDent"},
        {15, "VixWin", "C:\\vixwin\\VixWin.exe", "BrancheVixWin"},
        {16, "CDR for Windows", "C:\\Program Files\\Schick Technologies\\CDR DICOM for Windows\\CDRDicom.exe",
         "BrancheCdrWindows"},
        {17, "ProImage (Senz-A-Ray)", "C:\\Program Files\\ProImage\\Proimage.exe", "BrancheProImage"},
        {18, "SOPRO - Imaging", "C:\\Program Files\\Sopro Imaging\\SOPRO Imaging.exe", "BrancheSopro"},
        {19, "MédiaDent", "D:\\Radio\\\\Mediadent.exe", "BrancheMediaDent"},
    };
    for (const CasImagerie& c : cas) {
        reglePraticien(c.choix, QStringLiteral("D:\\Radio"));
        const QString texte = kNonTransmis + QString::fromUtf8(c.entree) + QStringLiteral(" : le programme « ") +
                              QString::fromUtf8(c.programme) + QStringLiteral(" » est introuvable.");
        const std::size_t avant = services.shownBoxes().size();
        services.expectMsgBox(texte);
        emit h->Btn_ImageX->click();
        EXPECT_TRUE(services.verify()) << c.choix;
        EXPECT_EQ(services.shownBoxes().size(), avant + 1) << c.choix;
        if (services.shownBoxes().size() > avant) EXPECT_EQ(services.shownBoxes().back().text, texte);
        EXPECT_TRUE(trace(QString::fromUtf8(c.procedure), texte)) << c.choix << "\n" << journal().toStdString();
    }
    // No "Lancement de DIGORA effectué !" for a Digora that did not start.
    for (const auto& b : services.shownBoxes()) EXPECT_FALSE(b.text.contains(QStringLiteral("DIGORA"))) << b.text.toStdString();
}

// A patient file that cannot be written: the program would read the previous patient's, so it is not
// started and the box names the file.
TEST_F(ImagerieEchecs, APatientFileThatCannotBeWrittenStartsNothing) {
    ouvreAvecBornesCourtes();
    installeTemoin(QStringLiteral("\\angelo\\angelo.exe"));
    installeTemoin(QStringLiteral("c:\\Dexis\\Dexis.exe"));
    installeTemoin(QStringLiteral("D:\\Radio\\sray\\basedon.exe"));
    // A folder where the file goes; no folder "\sraywin" at the root.
    ASSERT_TRUE(platform::fs::makeFolder(QStringLiteral("c:\\tag.pth")));
    ASSERT_TRUE(platform::fs::makeFolder(QStringLiteral("c:\\Dexis\\XPATINF.0")));
    const struct {
        int choix;
        const char* texte;
    } cas[] = {
        {1, "ANGELO : le fichier tag.pth n'a pas pu être écrit."},
        {10, "Dexis : le fichier XPATINF.0 n'a pas pu être écrit."},
        {5, "SARAY MEDIPRO. : le fichier {currnt}.ptd n'a pas pu être écrit."},
    };
    for (const auto& c : cas) {
        reglePraticien(c.choix, QStringLiteral("D:\\Radio"));
        services.expectMsgBox(kNonTransmis + QString::fromUtf8(c.texte));
        emit h->Btn_ImageX->click();
        EXPECT_TRUE(services.verify()) << c.choix;
    }
    EXPECT_TRUE(services.starts().empty());
}

// A program started (the stand-in in its place) that never takes the patient: the stand-in's journal shows
// the start, the box says the patient did not get there, and the trace file names the branch for each
// call that found no answer.
TEST_F(ImagerieEchecs, EachProgramStartedThatNeverTakesThePatientIsTold) {
    ouvreAvecBornesCourtes();
    struct Cas {
        CasImagerie c;
        const char* avant;     // a box of the branch's own before (empty: none)
        const char* appel;     // the traced call that found no answer
    };
    const Cas cas[] = {
        {{16, "CDR for Windows", "C:\\Program Files\\Schick Technologies\\CDR DICOM for Windows\\CDRDicom.exe",
          "BrancheCdrWindows"},
         "",
         "échange dynamique : pas de réponse de « SchickCDR|Xrays »"},
        {{14, "Flash-dent", "\\flash\\Gdent.exe", "BrancheFlashDent"}, "", "échange dynamique : pas de réponse de « GDENT|GIGA 93 »"},
        {{15, "VixWin", "C:\\vixwin\\VixWin.exe", "BrancheVixWin"}, "", "échange dynamique : pas de réponse de « VixWin|Basic »"},
        {{17, "ProImage (Senz-A-Ray)", "C:\\Program Files\\ProImage\\Proimage.exe", "BrancheProImage"},
         "",
         "échange dynamique : pas de réponse de « Proimage|Image »"},
        {{8, "Digora 1.50", "D:\\Radio\\digora\\digora.EXE", "BrancheDigora"},
         "Lancement de DIGORA effectué !",
         "autre programme : pas de fenêtre « base de données originale »"},
    };
    for (const Cas& k : cas) {
        const QString programme = QString::fromUtf8(k.c.programme);
        installeTemoin(programme);
        reglePraticien(k.c.choix, QStringLiteral("D:\\Radio"));
        if (*k.avant) services.expectMsgBox(QString::fromUtf8(k.avant));
        const QString texte = kNonTransmis + QString::fromUtf8(k.c.entree) + QStringLiteral(" : le programme ne répond pas.");
        services.expectMsgBox(texte);
        emit h->Btn_ImageX->click();
        EXPECT_TRUE(services.verify()) << k.c.choix;
        if (!services.shownBoxes().empty()) EXPECT_EQ(services.shownBoxes().back().text, texte);
        // Started once, as the branch asks.
        const auto j = journalTemoin(programme);
        ASSERT_EQ(j.size(), 1u) << k.c.choix;
        EXPECT_TRUE(argumentsDe(j[0]).isEmpty());
        const QString procedure = QString::fromUtf8(k.c.procedure);
        EXPECT_TRUE(trace(procedure, texte)) << k.c.choix;
        EXPECT_TRUE(trace(procedure, QString::fromUtf8(k.appel))) << k.c.choix << "\n" << journal().toStdString();
    }
    // Every line of the launches names its branch, none the procedure that ran before them (the start).
    int lignes = 0;
    for (const QString& l : journal().split(QStringLiteral("\r\n"))) {
        if (!l.contains(QStringLiteral(";échange dynamique")) && !l.contains(QStringLiteral(";autre programme")) &&
            !l.contains(QStringLiteral(";Le patient")))
            continue;
        ++lignes;
        EXPECT_TRUE(l.section(QLatin1Char(':'), 1).startsWith(QStringLiteral("Branche"))) << l.toStdString();
    }
    EXPECT_GE(lignes, 10);
}

// Letters of other alphabets and emoji reach Dexis's exchange file as their nearest letters or "?", never
// as the old end-of-file mark: the bytes the stand-in read.
TEST_F(ImagerieEchecs, LettersTheCodePageLacksReachTheExchangeFileAsLettersOrQuestionMarks) {
    demarragetest::execute(QStringLiteral("Patient.mdb"),
                           QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, Titre, MontantHis) "
                                          "values (321, ?, ?, '01/02/1965', 'Mme', 0)"),
                           {QStringLiteral("Wąsik-Řezníček 😀"), QStringLiteral("Łucja Ștefania")});
    h = demarre();
    ASSERT_NE(h, nullptr);
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(321));
    reglePraticien(10, QString());
    installeTemoin(QStringLiteral("c:\\Dexis\\Dexis.exe"));
    emit h->Btn_ImageX->click();
    const auto j = journalTemoin(QStringLiteral("c:\\Dexis\\Dexis.exe"));
    ASSERT_EQ(j.size(), 1u);
    const QJsonObject echanges = j[0].value(QStringLiteral("echanges")).toObject();
    ASSERT_EQ(echanges.size(), 1);
    const QByteArray octets = QByteArray::fromBase64(echanges.begin().value().toString().toLatin1());
    EXPECT_EQ(octets, QByteArray("\"Wasik-Rezn\xED" "cek ?, LUCJA STEFANIA 01.02.65 (321/01)\"\r\n"
                                 "\"LN=Wasik-Rezn\xED" "cek ?\"\r\n\"FN=LUCJA STEFANIA\"\r\n\"BD= 01.02.65\"\r\n\"SX=Mme\"\r\n"));
    EXPECT_FALSE(octets.contains('\x1A'));
}

}  // namespace
