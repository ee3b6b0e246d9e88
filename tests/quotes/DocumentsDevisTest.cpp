// The quote's word-processor documents as a user makes them from the quote window, the practitioner's
// documents going through the word processor: the three models printed, filed or previewed, the phrase
// picker of the treatment plan, failures, and two workstations at once.
#include "DevisFixture.h"
#include "common/donnees/DossiersPatient.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/ui/MousePointer.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "quotes/DocumentsDevis.h"
#include "quotes/Fdevis.h"
#include "quotes/PhrasesDevis.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/Captures.h"
#include "common/programme/FenetrePrincipale.h"
#include "tests/support/Construction.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace Bases = common::Bases;
using common::EtatChemins;
using platform::word::docxName;
using platform::word::WordDocument;
using quotes::Fdevis;
using quotes::PhrasesDevis;

using namespace quotestest;
using namespace platform::ui;

namespace {

QStringList fichiers(const QString& dossier) {
    QStringList l = platform::fs::listFolder(dossier, QStringLiteral("*.docx"));
    l.sort();
    return l;
}

// The text at a bookmark of a saved document ("<absent>" when it has none).
QString signet(const QString& chemin, const QString& nom) {
    WordDocument d;
    EXPECT_TRUE(d.open(chemin)) << chemin.toStdString();
    if (!d.selectBookmark(nom)) return QStringLiteral("<absent>");
    return d.selectionText();
}

const QString kUneErreur = QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!");

class DocumentsDevisTest : public DevisFenetre {
protected:
    QStringList imprimes;  // the documents sent to the printer (their file names), one per job
    void SetUp() override {
        DevisFenetre::SetUp();
        common::EtatPraticien.PratWord = true;
        common::EtatChemins.CheminImpression = EtatChemins.CheminProgramme + QStringLiteral("\\Impression");
        platform::word::WordDocument::setPdfConverter([this](const QString& docx, const QString& pdf, QString*) {
            imprimes << QFileInfo(docx).fileName();
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
        services->setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
        executeSql(Bases::ParamImpression(), "delete from Parametres");
        executeSql(Bases::ParamImpression(),
                   "insert into Parametres (codeprat, NumLigne, LgPerso) values ('01', 1, 'Docteur Paul MARTIN')");
    }
    void TearDown() override {
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        common::EtatPraticien.PratWord = false;
        DevisFenetre::TearDown();
    }
    static QString dossierDevis() { return EtatChemins.CheminDonnees + QStringLiteral("\\Word\\7\\Devis"); }
    static QString dossierApercus() { return EtatChemins.CheminProgramme + QStringLiteral("\\Word"); }
    static QString natif(const QString& dossier, const QString& nom) {
        return platform::fs::nativePath(dossier + QLatin1Char('\\') + nom);
    }
    // Opens quote `numero` and runs `script` on the shown window (then closed).
    void ouvre(const QString& numero, const std::function<void(Fdevis&)>& script) {
        services->expectModal("Fdevis", [&](Form& w) {
            script(static_cast<Fdevis&>(w));
            w.unload();
        });
        Fdevis::OuvreDevis(numero);
        EXPECT_TRUE(services->verify());
    }
    // The next picker runs `script`.
    void picker(const std::function<void(PhrasesDevis&)>& script) {
        services->expectModal("PhrasesDevis", [script](Form& w) { script(static_cast<PhrasesDevis&>(w)); });
    }
    static void phrase(const QString& numero, const QString& debut, const QString& fin) {
        executeSql(Bases::PhraseDevis(), "insert into LesPhrases (Numéro, DébutPhrase, FinPhrase) values (?, ?, ?)",
                   {numero, debut, fin});
    }
    static long long commentaires() { return compte(Bases::Commentaires(), "select count(*) from Commentaires"); }
    // The quote's phrase lines as stored; stored as the picker's GO stores them, on what it read.
    static QStringList phrasesDe(long long patient, const QString& devis) {
        return quotes::LitLignesPhrasesDevis(patient, devis).lignes();
    }
    static void stockePhrases(long long patient, const QString& devis, const QStringList& lignes) {
        EXPECT_TRUE(quotes::EnregistreLignesPhrasesDevis(testsupport::NumeroPatientTest(patient),
                                                         quotes::LitLignesPhrasesDevis(patient, devis), lignes));
    }
    // Three act lines and a sub-total.
    static void quatreLignes() {
        ligne(7, 1, 2, "Couronne céramique", 12.5, 0, "1", "HBLD", "SPR", "50");
        ligne(7, 1, 3, "Inlay-core", 100, 60, "1", "HBLD", "SPR", "30");
        ligne(7, 1, 4, "Bridge 13 à 15", 300, 120, "3", "HBLD", "SPR", "90");
        ligne(7, 1, 5, "Sous Total", 412.5, 180, "", "");
        // A base left blank: staged blank.
        executeSql(Bases::Devis(), "update Devis set basess = null where NumLigneDevis = 2");
    }
};

}  // namespace

TEST_F(DocumentsDevisTest, ACnsdQuoteIsStagedFiledWithItsHeaderAndLinesAndPrintedOnceOrTwice) {
    quatreLignes();
    preference("ImpressionLigneCommentaire3", "ValeurBoolean", true);
    ouvre("01", [&](Fdevis& d) {
        ASSERT_EQ(d.ActesDevis->rows(), 5);
        // A fee cell that is no number is staged as it stands.
        d.ActesDevis->setTextMatrix(2, 5, "à voir");
        d.Option1->setValue(true);
        emit d.cmdImprimerDevis->click();
        EXPECT_EQ(screenMousePointer(), vbDefault);
        EXPECT_TRUE(d.isVisible());
    });
    // Staged: the grid's rows, numbered 1 to 4, fee and base "#0.00".
    QStringList staged;
    Database(common::BasesPoste::ImpressionMolvex())
        .forEachRow(
            "select NumLigne, Nature, LcDev, CoeffDev, element, honoraire, basess from ImprimeDevis order by "
            "NumLigne",
            {}, [&](const platform::db::Row& r) {
                QStringList c;
                for (int i = 0; i < 7; ++i) c << r.text(i);
                staged << c.join('|');
            });
    EXPECT_EQ(staged, (QStringList{"1|Couronne céramique|SPR|50|1|12,50|", "2|Inlay-core|SPR|30|1|à voir|60,00",
                                   "3|Bridge 13 à 15|SPR|90|3|300,00|120,00", "4|Sous Total||||412,50|180,00"}));
    // Filed: one file in the patient's Devis folder (made), named by the day and time.
    const QStringList classes = fichiers(dossierDevis());
    ASSERT_EQ(classes, QStringList{"15032024100000.docx"});
    const QString chemin = natif(dossierDevis(), classes[0]);
    const SavedDocx doc(chemin);
    ASSERT_TRUE(doc.ok);
    // The header at the top: the letterhead, the patient, the practitioner's town and the date.
    EXPECT_EQ(doc.bookmarkCount("Entete"), 0);
    const auto entete = doc.table(0);
    ASSERT_FALSE(entete.empty());
    EXPECT_EQ(entete[0].value(0), "Docteur Paul MARTIN");
    QString tout;
    for (const QStringList& r : entete) tout += r.join('|');
    EXPECT_TRUE(tout.contains("DUPONT")) << tout.toStdString();
    EXPECT_TRUE(tout.contains("15/03/2024"));
    // The line table: its heading row, then the four lines, no empty row after them.
    const auto table = doc.table(1);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[1], (QStringList{"Couronne céramique", "SPR", "50", "1", "12,50", ""}));
    EXPECT_EQ(table[2], (QStringList{"Inlay-core", "SPR", "30", "1", "à voir", "60,00"}));
    EXPECT_EQ(table[4], (QStringList{"Sous Total", "", "", "", "412,50", "180,00"}));
    // Printed once; noted once in the history.
    EXPECT_EQ(imprimes, QStringList{"15032024100000.docx"});
    EXPECT_EQ(valeur(Bases::Commentaires(), "select Libellé from Commentaires").toText(), "Création DEVIS n°01");

    // DevisDouble True for "01": two jobs of one file. Stored as "1": not this practitioner's row.
    const struct {
        QString code;
        int jobs;
    } cas[] = {{"01", 2}, {"1", 1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.code.toStdString());
        executeSql(Bases::PreferencesKORSA(), "delete from DevisDouble");
        preference("DevisDouble", "ValeurBoolean", true, c.code);
        imprimes.clear();
        const int avant = int(fichiers(dossierDevis()).size());
        ouvre("01", [&](Fdevis& d) {
            d.Option1->setValue(true);
            emit d.cmdImprimerDevis->click();
        });
        EXPECT_EQ(fichiers(dossierDevis()).size(), avant + 1);
        EXPECT_EQ(imprimes.size(), c.jobs);
        EXPECT_EQ(imprimes.count(imprimes.value(0)), c.jobs);
    }
}

// One window, three models: what each writes at the bookmarks it shares and at its own.
TEST_F(DocumentsDevisTest, TheThreeModelsWriteTheirBookmarksInOrder) {
    ligne(7, 1, 2, "Couronne", 100, 60);
    struct Cas {
        const char* nom;
        std::function<void(Fdevis&)> choisit;
        QString materiaux;  // at "materiaux"
        QStringList croix;  // "X" at materiaux, materiaux2...materiaux8
    };
    const QString n = QStringLiteral("\n");
    const std::vector<Cas> cas = {
        {"CNSD", [](Fdevis& d) { d.Option1->setValue(true); }, "X", {"X", "", "", "X", "", "X", "X", "X"}},
        {"Ancien",
         [](Fdevis& d) { d.Devis1->setValue(true); },
         "Alliage précieux NF EN ISO 1562" + n + "Alliage non précieux NiCr NF EN 6871/2 1997" + n +
             "Résine dent NF EN ISO 3336 1996" + n + "Céramo-métallique NF EN ISO 9693 2000" + n +
             "Céramique dentaire NF EN ISO 6872 1999",
         {}},
        {"Plan", [](Fdevis& d) { d.Devis2->setValue(true); }, "Métal précieux (NF EN 21562)" + n + "Céramique", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QDir(platform::fs::nativePath(dossierDevis())).removeRecursively();
        ouvre("01", [&](Fdevis& d) {
            c.choisit(d);
            d.Check1->setValue(0);
            d.commglobal->setText("Garanti 5 ans, l'émail « poli »");
            for (CheckBox* b : {d.AccepteDevis1, d.AccepteDevis2, d.XFixe, d.Xamovible, d.XAutre, d.XMp, d.ALNPNI,
                                d.XResine2, d.XCeram, d.XCeram2, d.XOui, d.XNon})
                b->setValue(1);
            d.RembMutMont->setText("12,34");
            d.mesdevmont(0)->setText("42,00");
            d.ChargePatMont->setText("45,66");
            if (d.Devis2->value()) picker([](PhrasesDevis& p) { emit p.BTN_GO->click(); });
            emit d.cmdImprimerDevis->click();
        });
        const QStringList f = fichiers(dossierDevis());
        ASSERT_EQ(f.size(), 1);
        const QString chemin = natif(dossierDevis(), f[0]);
        for (const char* total :
             {"TOTAL", "base", "rembss", "totremb", "racp", "rembmutu", "totremboumut", "totrembour", "racpatient"})
            EXPECT_EQ(signet(chemin, total), "") << total;
        EXPECT_EQ(signet(chemin, "com"), "Garanti 5 ans, l'émail « poli »");
        EXPECT_EQ(signet(chemin, "texte"),
                  "Le patient accepte le présent devis, avant d'avoir eu la réponse de la caisse\nLe patient accepte "
                  "le présent devis, aprés avoir eu la réponse de la caisse");
        EXPECT_EQ(signet(chemin, "Désignation"), "Fixe\nAmovible\nAutre");
        EXPECT_EQ(signet(chemin, "prothese"), "Oui\nNon");
        EXPECT_EQ(signet(chemin, "materiaux"), c.materiaux);
        for (int i = 1; i < int(c.croix.size()); ++i)
            EXPECT_EQ(signet(chemin, QStringLiteral("materiaux%1").arg(i + 1)), c.croix[size_t(i)]) << i + 1;
        if (QString(c.nom) == "Plan") {
            EXPECT_EQ(signet(chemin, "RembMutuelle"), "12,34");
            EXPECT_EQ(signet(chemin, "RembSecuS"), "42,00");
            EXPECT_EQ(signet(chemin, "ResteACharge"), "45,66");
            EXPECT_EQ(signet(chemin, "HD"), "");
        }
        if (const QString dossier = testsupport::dossierCaptures("devis"); !dossier.isEmpty())
            QFile::copy(chemin, dossier + QStringLiteral("/%1.docx").arg(c.nom));
    }

    // The totals when Check1 is ticked, as the window shows them.
    QDir(platform::fs::nativePath(dossierDevis())).removeRecursively();
    ouvre("01", [&](Fdevis& d) {
        d.Option1->setValue(true);
        d.Check1->setValue(1);
        d.XMp->setValue(1);
        d.XFixe->setValue(1);
        emit d.cmdImprimerDevis->click();
    });
    const QStringList f = fichiers(dossierDevis());
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(signet(natif(dossierDevis(), f[0]), "TOTAL"), "100,00");
    EXPECT_EQ(imprimes.size(), 4);
}

TEST_F(DocumentsDevisTest, PreviewsAreShownFromTheWordFolderAndTheTreatmentPlanIsFiledAndShown) {
    ligne(7, 1, 2, "Couronne", 100, 60);
    preference("ImpressionLigneCommentaire3", "ValeurBoolean", true);
    QDir(platform::fs::nativePath(dossierApercus())).removeRecursively();
    ouvre("01", [&](Fdevis& d) {
        d.Option1->setValue(true);
        emit d.cmdisualiserDevis->click();
        d.Devis1->setValue(true);
        emit d.cmdisualiserDevis->click();
    });
    // The Word folder was made; two previews in one second: two files.
    EXPECT_EQ(fichiers(dossierApercus()), (QStringList{"Devis15032024100000.docx", "Devis15032024100000_2.docx"}));
    ASSERT_EQ(services->starts().size(), 2u);
    EXPECT_EQ(services->starts()[0].program, "soffice");
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_FALSE(platform::fs::folderExists(dossierDevis()));
    EXPECT_EQ(commentaires(), 0);

    ouvre("01", [&](Fdevis& d) {
        d.Devis2->setValue(true);
        picker([](PhrasesDevis& p) {
            EXPECT_EQ(p.VientDe->text(), "VISUALISER");
            emit p.BTN_GO->click();
        });
        emit d.cmdisualiserDevis->click();
    });
    EXPECT_EQ(fichiers(dossierDevis()), QStringList{"15032024100000.docx"});
    EXPECT_EQ(services->starts().size(), 3u);
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_EQ(commentaires(), 0);
}

TEST_F(DocumentsDevisTest, ThePhrasePickerComposesStoresAndPrintsTheQuarters) {
    ligne(7, 1, 2, "Couronne", 100, 60);
    phrase("1", "Couronne sur", "à prévoir");
    phrase("2", "", "Détartrage complet");
    phrase("2", "Extraction de l'", "en urgence");
    // Stored lines of this quote (as "1"), of another quote and of another patient.
    testsupport::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("15/06/1980"), 8);
    stockePhrases(7, "1", {"BD: déjà là"});
    stockePhrases(7, "02", {"HD: autre devis"});
    stockePhrases(8, "01", {"HD: autre patient"});
    preference("ImpressionLigneCommentaire3", "ValeurBoolean", true);

    ouvre("01", [&](Fdevis& d) {
        d.Devis2->setValue(true);
        // Closing without GO stores nothing, files nothing, notes nothing.
        picker([](PhrasesDevis& p) {
            EXPECT_EQ(p.caption(), "Sélection des phrases à insérer");
            EXPECT_EQ(p.PhraseFinie->listCount(), 1);
            p.PhraseFinie->addItem("HG: jamais");
            emit p.BTN_Click->click();
        });
        emit d.cmdImprimerDevis->click();
        EXPECT_EQ(phrasesDe(7, "01"), QStringList{"BD: déjà là"});
        EXPECT_FALSE(platform::fs::folderExists(dossierDevis()));
        EXPECT_EQ(commentaires(), 0);

        // (The window puts back the practitioner's model after each print.)
        d.Devis2->setValue(true);
        picker([this](PhrasesDevis& p) {
            EXPECT_EQ(p.VientDe->text(), "IMPRIMER");
            ASSERT_EQ(p.LesPhrases->listCount(), 3);
            EXPECT_EQ(p.LesPhrases->list(0), "Couronne sur ** à prévoir");
            EXPECT_EQ(p.LesPhrases->list(1), "Détartrage complet");
            const QString bouton[4] = {"18", "21", "48", "31"};
            const int index[4] = {0, 8, 16, 24};
            for (int i = 0; i < 4; ++i) EXPECT_EQ(p.ListeDts(index[i])->caption(), bouton[i]);
            EXPECT_EQ(p.ListeDts(7)->caption(), "11");
            // A phrase, 18, 17, "+".
            p.LesPhrases->setListIndex(0);
            emit p.ListeDts(0)->click();
            emit p.ListeDts(1)->click();
            EXPECT_EQ(p.leTexteDesDents->text(), "18, 17");
            emit p.cmdAjouter->click();
            EXPECT_EQ(p.PhraseFinie->list(1), "HG: Couronne sur 18, 17 à prévoir");
            EXPECT_EQ(p.leTexteDesDents->text(), "");
            // 11 then 21: the place of the last.
            emit p.ListeDts(7)->click();
            emit p.ListeDts(8)->click();
            EXPECT_EQ(p.HautBas->text(), "HD: ");
            EXPECT_EQ(p.leTexteDesDents->text(), "11, 21");
            // Choosing a phrase clears teeth and place; "+" then has no place: told, nothing added.
            p.LesPhrases->setListIndex(1);
            EXPECT_EQ(p.leTexteDesDents->text(), "");
            EXPECT_EQ(p.HautBas->text(), "");
            services->expectMsgBox("Vous devez sélectionner au moins une dent !");
            emit p.cmdAjouter->click();
            EXPECT_EQ(services->shownBoxes().back().title, "Action Impossible");
            EXPECT_EQ(p.PhraseFinie->listCount(), 2);
            emit p.ListeDts(31)->click();
            emit p.cmdAjouter->click();
            EXPECT_EQ(p.PhraseFinie->list(2), "BD: Détartrage complet");
            // A free phrase: none without a box; the first ticked box; wins over the selected phrase.
            p.PhraseSeule->setText("Contrôle à 6 mois");
            emit p.cmdAjouter->click();
            EXPECT_EQ(p.PhraseFinie->listCount(), 3);
            p.Haut(3)->setValue(1);
            p.Haut(1)->setValue(1);
            emit p.cmdAjouter->click();
            EXPECT_EQ(p.PhraseFinie->list(3), "HG: Contrôle à 6 mois");
            EXPECT_EQ(p.Haut(1)->value() + p.Haut(3)->value(), 0);
            EXPECT_EQ(p.PhraseSeule->text(), "");
            p.PhraseSeule->setText("Surveillance");
            p.Haut(0)->setValue(1);
            emit p.cmdAjouter->click();
            EXPECT_EQ(p.PhraseFinie->list(4), "HD: Surveillance");
            // "s" removes the selected line; another key does nothing.
            p.PhraseFinie->setListIndex(0);
            int k = 'x';
            p.PhraseFinie_KeyPress(k);
            EXPECT_EQ(p.PhraseFinie->listCount(), 5);
            k = 'S';
            p.PhraseFinie_KeyPress(k);
            EXPECT_EQ(p.PhraseFinie->listCount(), 4);
            // The filter narrows to the number typed, an apostrophe no fault.
            p.NumLigne->setText("l'un");
            p.NumLigne_Click();
            EXPECT_EQ(p.LesPhrases->listCount(), 0);
            p.NumLigne->setText("2");
            p.NumLigne_Click();
            ASSERT_EQ(p.LesPhrases->listCount(), 2);
            EXPECT_EQ(p.LesPhrases->list(1), "Extraction de l' ** en urgence");
            emit p.BTN_GO->click();
            EXPECT_FALSE(p.isVisible());
        });
        emit d.cmdImprimerDevis->click();
    });
    EXPECT_EQ(phrasesDe(7, "1"),
              (QStringList{"HG: Couronne sur 18, 17 à prévoir", "BD: Détartrage complet", "HG: Contrôle à 6 mois",
                           "HD: Surveillance"}));
    EXPECT_EQ(phrasesDe(7, "2"), QStringList{"HD: autre devis"});
    const QStringList f = fichiers(dossierDevis());
    ASSERT_EQ(f.size(), 1);
    const QString chemin = natif(dossierDevis(), f[0]);
    EXPECT_EQ(signet(chemin, "HG"), "Couronne sur 18, 17 à prévoir\nContrôle à 6 mois");
    EXPECT_EQ(signet(chemin, "BD"), "Détartrage complet");
    EXPECT_EQ(signet(chemin, "HD"), "Surveillance");
    EXPECT_EQ(signet(chemin, "BG"), "");
    EXPECT_EQ(imprimes.size(), 1);
    EXPECT_EQ(commentaires(), 1);

    // An empty list empties the quote's rows; the quarters print empty.
    ouvre("01", [&](Fdevis& d) {
        d.Devis2->setValue(true);
        picker([](PhrasesDevis& p) {
            ASSERT_EQ(p.PhraseFinie->listCount(), 4);
            p.PhraseFinie->clear();
            emit p.BTN_GO->click();
        });
        emit d.cmdImprimerDevis->click();
    });
    EXPECT_TRUE(phrasesDe(7, "01").isEmpty());
    EXPECT_EQ(fichiers(dossierDevis()).size(), 2);
}

// Ten stored phrases over the four quarters, their quarters interleaved: the printed treatment plan holds,
// at each quarter's bookmark, every phrase of that quarter in the order stored.
TEST_F(DocumentsDevisTest, TenPhrasesOverTheFourQuartersPrintEachQuarterWholeAndInOrder) {
    ligne(7, 1, 2, "Couronne", 100, 60);
    const QStringList lignes = {"HG: dent 19", "HD: dent 21", "HG: dent 18", "BG: dent 48", "BD: dent 31",
                                "HD: dent 22", "BG: dent 47", "HG: dent 17", "BD: dent 32", "HD: dent 23"};
    stockePhrases(7, "01", lignes);
    ouvre("01", [&](Fdevis& d) {
        d.Devis2->setValue(true);
        picker([&](PhrasesDevis& p) {
            ASSERT_EQ(p.PhraseFinie->listCount(), 10);
            emit p.BTN_GO->click();
        });
        emit d.cmdImprimerDevis->click();
    });
    EXPECT_EQ(phrasesDe(7, "01"), lignes);
    const QStringList f = fichiers(dossierDevis());
    ASSERT_EQ(f.size(), 1);
    const QString chemin = natif(dossierDevis(), f[0]);
    const struct {
        const char* quart;
        const char* texte;
    } quarts[] = {{"HG", "dent 19\ndent 18\ndent 17"},
                  {"HD", "dent 21\ndent 22\ndent 23"},
                  {"BG", "dent 48\ndent 47"},
                  {"BD", "dent 31\ndent 32"}};
    for (const auto& q : quarts) EXPECT_EQ(signet(chemin, q.quart), q.texte) << q.quart;
    EXPECT_EQ(imprimes.size(), 1);
}

// Another workstation writes the quote's phrase lines while the picker shows them (its GO, or the
// quote's number given to another quote): this GO is told, writes nothing and makes no document, and the
// list shows what is stored; the next GO, on what it now shows, goes through.
TEST_F(DocumentsDevisTest, ThePickersGoIsRefusedWhenTheQuotesLinesWereWrittenElsewhereSinceItRead) {
    ligne(7, 1, 2, "Couronne", 100, 60);
    preference("ImpressionLigneCommentaire3", "ValeurBoolean", true);
    struct Cas {
        const char* quoi;
        QStringList avant, ailleurs;
    };
    const Cas cas[] = {
        {"another GO", {"BD: déjà là"}, {"HD: autre poste", "BG: autre poste"}},
        {"emptied elsewhere", {"BD: déjà là"}, {}},
        {"made elsewhere on lines read empty", {}, {"HD: autre poste"}},
    };
    int documents = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const auto avant = quotes::LitLignesPhrasesDevis(7, "01");
        ASSERT_TRUE(quotes::EnregistreLignesPhrasesDevis(testsupport::NumeroPatientTest(7), avant, c.avant));
        ouvre("01", [&](Fdevis& d) {
            d.Devis2->setValue(true);
            picker([&](PhrasesDevis& p) {
                ASSERT_EQ(p.PhraseFinie->listCount(), c.avant.size());
                stockePhrases(7, "1", c.ailleurs);
                p.PhraseSeule->setText("Contrôle");
                p.Haut(0)->setValue(1);
                emit p.cmdAjouter->click();
                services->expectMsgBox("Les phrases de ce devis ont été modifiées sur un autre poste");
                emit p.BTN_GO->click();
                EXPECT_EQ(services->shownBoxes().back().title, "Action Impossible");
                EXPECT_TRUE(p.isVisible());
                EXPECT_EQ(phrasesDe(7, "01"), c.ailleurs);
                EXPECT_EQ(fichiers(dossierDevis()).size(), documents);
                QStringList montrees;
                for (int i = 0; i < p.PhraseFinie->listCount(); ++i) montrees << p.PhraseFinie->list(i);
                EXPECT_EQ(montrees, c.ailleurs);
                p.PhraseSeule->setText("Contrôle");
                p.Haut(0)->setValue(1);
                emit p.cmdAjouter->click();
                emit p.BTN_GO->click();
                EXPECT_FALSE(p.isVisible());
            });
            emit d.cmdImprimerDevis->click();
        });
        EXPECT_EQ(phrasesDe(7, "01"), c.ailleurs + QStringList{"HD: Contrôle"});
        EXPECT_EQ(fichiers(dossierDevis()).size(), ++documents);
    }
}

TEST_F(DocumentsDevisTest, AFailedQuoteIsToldOnceAndNeitherFiledNorPrintedNorNoted) {
    ligne(7, 1, 2, "Couronne", 100, 60);
    preference("ImpressionLigneCommentaire3", "ValeurBoolean", true);
    // The treatment plan's type document is missing: the picker stays, its lines stored.
    const QString typePlan = docxName(EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\NouveauDevis.doc"));
    const QString gardePlan = typePlan + QStringLiteral(".garde");
    ASSERT_TRUE(platform::fs::copyFile(typePlan, gardePlan));
    ASSERT_TRUE(platform::fs::removeFile(typePlan));
    ouvre("01", [&](Fdevis& d) {
        d.Devis2->setValue(true);
        picker([this](PhrasesDevis& p) {
            p.PhraseSeule->setText("Dent n'est « à revoir »");
            p.Haut(2)->setValue(1);
            emit p.cmdAjouter->click();
            services->expectMsgBox(kUneErreur);
            services->expectMsgBox("NouveauDevis");
            emit p.BTN_GO->click();
            EXPECT_EQ(services->shownBoxes().back().title, "Description de l'erreur");
            EXPECT_EQ(screenMousePointer(), vbDefault);
            EXPECT_TRUE(p.isVisible());
            // Another try replaces the lines the first GO stored: the same failure, not a change elsewhere.
            emit p.cmdAjouter->click();
            services->expectMsgBox(kUneErreur);
            services->expectMsgBox("NouveauDevis");
            emit p.BTN_GO->click();
            EXPECT_TRUE(p.isVisible());
            emit p.BTN_Click->click();
        });
        emit d.cmdImprimerDevis->click();
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(phrasesDe(7, "01"), QStringList{"BG: Dent n'est « à revoir »"});
    EXPECT_TRUE(fichiers(dossierDevis()).isEmpty());
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_EQ(commentaires(), 0);

    // A Devis folder that cannot be made (a file of that name stands there): nothing printed.
    ASSERT_TRUE(platform::fs::makeFolder(EtatChemins.CheminDonnees + QStringLiteral("\\Word\\7")));
    QFile bouchon(platform::fs::nativePath(dossierDevis()));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    ouvre("01", [&](Fdevis& d) {
        d.Option1->setValue(true);
        services->expectMsgBox(kUneErreur);
        services->expectMsgBox("");
        emit d.cmdImprimerDevis->click();
        EXPECT_EQ(screenMousePointer(), vbDefault);
    });
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_EQ(commentaires(), 0);
    ASSERT_TRUE(QFile::remove(platform::fs::nativePath(dossierDevis())));

    // The print system refuses the quote (no default printer): each model's quote is filed, the refusal
    // naming its file, and not noted in the history.
    platform::print::setPdfFilePrinter([](const QString&, int, QString* erreur) {
        *erreur = QStringLiteral("Aucune imprimante n'est choisie par défaut sur ce poste.");
        return false;
    });
    ASSERT_TRUE(platform::fs::copyFile(gardePlan, typePlan));
    for (const bool plan : {false, true}) {
        SCOPED_TRACE(plan ? "treatment plan" : "CNSD");
        const qsizetype classes = fichiers(dossierDevis()).size();
        ouvre("01", [&](Fdevis& d) {
            (plan ? d.Devis2 : d.Option1)->setValue(true);
            if (plan)
                picker([this](PhrasesDevis& p) {
                    services->expectMsgBox("Aucune imprimante n'est choisie par défaut sur ce poste.");
                    emit p.BTN_GO->click();
                });
            else
                services->expectMsgBox("Aucune imprimante n'est choisie par défaut sur ce poste.");
            emit d.cmdImprimerDevis->click();
            EXPECT_TRUE(services->shownBoxes().back().text.contains(QStringLiteral("Il est enregistré sous")));
        });
        EXPECT_EQ(fichiers(dossierDevis()).size(), classes + 1);
        EXPECT_EQ(commentaires(), 0);
    }
    platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
}

// A type document whose bookmark "Début" was lost in an edit: the quote is refused before the header
// is placed (the header's own "Début" would have taken the lines), told in the two boxes, neither
// filed nor printed nor noted.
TEST_F(DocumentsDevisTest, ATypeDocumentThatLostItsLineBookmarkIsRefusedBeforeTheHeaderIsPlaced) {
    quatreLignes();
    preference("ImpressionLigneCommentaire3", "ValeurBoolean", true);
    ASSERT_TRUE(
        SavedDocx::removeBookmark(natif(EtatChemins.CheminProgramme + QStringLiteral("\\Documents"), "DevisType1.docx"),
                                  QStringLiteral("Début")));
    ouvre("01", [&](Fdevis& d) {
        d.Option1->setValue(true);
        services->expectMsgBox(kUneErreur);
        services->expectMsgBox(QStringLiteral("Le signet « Début » n'existe pas dans le document « DevisType1.docx »"));
        emit d.cmdImprimerDevis->click();
        EXPECT_EQ(screenMousePointer(), vbDefault);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(fichiers(dossierDevis()).isEmpty());
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_EQ(commentaires(), 0);
}

// Two workstations on one data folder (and here one program folder, so one staging copy): the quotes
// printed at the same moment each hold their own lines, every one is filed under its own name, and two
// GO on one quote leave one whole list.
TEST_F(DocumentsDevisTest, TwoWorkstationsPrintingAtOnceKeepTheirOwnLinesAndFiles) {
    const int fois = 6;
    QProcess autre;
    autre.start(testsupport::programme(QUOTES_WORKER), {"7", "01", "documents", QString::number(fois), "Autre"});
    ASSERT_TRUE(autre.waitForStarted(10000));
    for (int n = 0; n < fois; ++n) {
        quotes::DemandeImpressionDevis d;
        d.numPatient = testsupport::NumeroPatientTest(7);
        d.codePraticien = "01";
        d.numDevis = "01";
        for (int k = 0; k < 3; ++k)
            d.grille.push_back({"", QStringLiteral("Ici %1").arg(n), "SPR", "50", "1", "100", "60", "", ""});
        EXPECT_FALSE(
            quotes::FaitDocumentDevis(d, quotes::ModeleDevis::CNSD, quotes::SortieDevis::Imprime).classe.isEmpty());
    }
    ASSERT_TRUE(autre.waitForFinished(60000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    const QStringList f = fichiers(dossierDevis());
    ASSERT_EQ(f.size(), 2 * fois);  // the same seconds: "_2" and on, none replaced
    for (const QString& nom : f) {
        const auto table = SavedDocx(natif(dossierDevis(), nom)).table(1);
        ASSERT_EQ(table.size(), 4u) << nom.toStdString();
        for (size_t r = 2; r < table.size(); ++r) EXPECT_EQ(table[r].value(0), table[1].value(0)) << nom.toStdString();
    }
    EXPECT_EQ(imprimes.size(), fois);

    QProcess go;
    go.start(testsupport::programme(QUOTES_WORKER), {"7", "01", "phrases", "40", "Autre"});
    ASSERT_TRUE(go.waitForStarted(10000));
    // Each GO on the lines it read: one that the other's GO overtook is refused whole.
    for (int n = 0; n < 40; ++n) {
        QStringList lignes;
        for (int k = 0; k < 5; ++k) lignes << QStringLiteral("HD: Ici %1").arg(n);
        const auto ecrites = quotes::EnregistreLignesPhrasesDevis(testsupport::NumeroPatientTest(7),
                                                                  quotes::LitLignesPhrasesDevis(7, "1"), lignes);
        if (ecrites) EXPECT_EQ(ecrites->lignes(), lignes);
    }
    ASSERT_TRUE(go.waitForFinished(60000));
    EXPECT_EQ(go.exitCode(), 0) << go.readAllStandardError().toStdString();
    const QStringList l = phrasesDe(7, "01");
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l.count(l[0]), 5);
}
