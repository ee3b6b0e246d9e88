// The start of Molvex: the layout chosen by the screen size, the trace file, the order of the main
// window's start-up, and its failure path.
#include "DemarrageFixture.h"

#include "platform/claims/ClaimsContext.h"
#include "platform/db/Faults.h"

#include "mainwindow/DonneesFenetrePrincipale.h"
#include "mainwindow/SelectionChemin.h"
#include "patient/fdossier.h"
#include "platform/fs/Paths.h"
#include "settings/Fpass.h"
#include "common/programme/Globals.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/FenetrePrincipale.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>

using common::EtatChemins;
using common::EtatFenetre;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using common::FenetrePrincipale;
using mainwindow::HistoBase;
using mainwindow::SelectionChemin;
using patient::fdossier;
using settings::Fpass;

using namespace demarragetest;
using namespace platform::ui;

namespace {

// Sends one key press per character straight to the box's widget. A letter's key code is that of
// its capital, so 'm' gives Key_A + 12, which is Key_M, while the event's text keeps the case
// typed. sendEvent returns once the press is handled, so the characters arrive in order.
void tape(TextBox* box, const QString& touches) {
    for (QChar c : touches) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box->widget(), &e);
    }
}

}  // namespace

// One dimension is enough to choose a layout: 1024x600 and 640x768 both expect Histo, 800x480 and
// 640x600 both expect Histo2. 1000x700 is refused although it is larger than 800x600, so a size
// between the two layouts does not fall back to the smaller one.
TEST_F(DemarrageMolvex, TheScreenSizeChoosesTheLayout) {
    const struct {
        QSize ecran;
        const char* fenetre;
    } cas[] = {
        {{1024, 768}, "Histo"}, {{1280, 1024}, "Histo"}, {{1024, 600}, "Histo"},
        {{640, 768}, "Histo"},  {{800, 600}, "Histo2"},  {{800, 480}, "Histo2"},
        {{640, 600}, "Histo2"}, {{640, 480}, nullptr},   {{1000, 700}, nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.ecran.width()).arg(c.ecran.height()).toStdString());
        // Each case is a new run and needs a registry that has not ended. The shared window
        // pointer is cleared too, otherwise demarre could return the window of the case before.
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        FenetrePrincipale = nullptr;
        // The box has to be announced before demarre, which runs the whole start before it
        // returns.
        if (!c.fenetre)
            services.expectMsgBox(QStringLiteral("Vous devez vous mettre ou en 800/600 ou en 1024/768 pixels"));
        HistoBase* h = demarre(c.ecran);
        // A refused size has already ended the program by itself, so this branch skips the closing
        // steps below.
        if (!c.fenetre) {
            EXPECT_EQ(h, nullptr);
            EXPECT_TRUE(registre->ended());
            ASSERT_FALSE(services.shownBoxes().empty());
            EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Erreur de configuration ecran"));
            EXPECT_EQ(services.shownBoxes().back().style & vbCritical, vbCritical);
            continue;
        }
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->name(), QString::fromUtf8(c.fenetre));
        EXPECT_EQ(h->estEcran800(), QString::fromUtf8(c.fenetre) == QStringLiteral("Histo2"));
        EXPECT_TRUE(h->isVisible());
        // The start window is gone; the main window is the first window of the run.
        EXPECT_EQ(registre->findByName(QStringLiteral("Démarrage")), nullptr);
        // The list is checked first because first() must not be called on an empty one.
        ASSERT_FALSE(registre->forms().isEmpty());
        EXPECT_EQ(registre->forms().first(), h);
        // No event loop runs here, so deletions put off by deleteLater wait until they are sent by
        // hand. This must happen before the next case replaces the registry.
        registre->endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        common::EtatDuCommun.JournalAppli.reset();
    }
    // Every start wrote its line into the trace file.
    EXPECT_EQ(journal().count(QStringLiteral(":Form_Load;démarrage de l'application;\r\n")), 9);
    // The stamp is the scripted clock of SetUp, 10 March 2026 at 09:00:00, written as year to
    // second without separators. The nine lines counted above are the nine cases, the two refused
    // sizes included.
    EXPECT_TRUE(journal().startsWith(QStringLiteral("20260310090000:")));
}

TEST_F(DemarrageMolvex, TheMainWindowHoldsTheStartsState) {
    // The practitioner is stored as '7' while the row below has the code '07': the start must pad
    // the number to two digits to find him.
    execute(QStringLiteral("Param.MDB"),
            QStringLiteral("update Cabinet set retienpratencours = '7', retienpatient = ''"));
    execute(QStringLiteral("Param.MDB"),
            QStringLiteral(
                "insert into Praticien (codeprat, Titre, Nom, Prenom, Salarie, Word, NbLignesHisto, choixCamera) "
                "values ('07', 'Dr', 'LEROY', 'Anne', True, True, Null, 2)"));
    execute(QStringLiteral("LastSave.mdb"),
            QStringLiteral("update DerniereSauvegarde set DateDerniereSauv = '08/03/2026'"));
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(FenetrePrincipale, h);
    EXPECT_TRUE(EtatFenetre.OptionsTiersPayantVisibles);
    EXPECT_EQ(EtatChemins.CheminFichiers, QStringLiteral("C:\\Molvex\\Fichiers"));
    EXPECT_EQ(h->PratEnCours->text(), QStringLiteral("07"));
    // An empty retienpatient opens patient 1, whom a new practice does not have: no patient.
    EXPECT_FALSE(common::session().patient.present());
    EXPECT_EQ(h->NumPatientEnCours->text(), QString());
    // Title, name and first name are joined by two spaces. The spaces stay when the parts are
    // empty, which is why a nameless practitioner shows four spaces in a later test.
    EXPECT_EQ(h->lblPraticienEnCours->caption(), QStringLiteral("Dr  LEROY  Anne"));
    EXPECT_EQ(h->lblPraticienEnCours->fontSize(), 13);  // 15 characters
    EXPECT_TRUE(EtatPraticien.PratSalarie);
    EXPECT_TRUE(EtatPraticien.PratWord);
    EXPECT_EQ(EtatPraticien.NbLignesHistoPrat, 13);  // empty NbLignesHisto
    EXPECT_TRUE(h->PictureCamera->visible());
    EXPECT_EQ(EtatFenetre.MargesImpression[0], 5);    // MargeHD of the workstation's Param.MDB
    EXPECT_EQ(EtatFenetre.MargesImpression[12], 14);  // tailleExpanse
    EXPECT_EQ(h->menuDerniereSauvegarde->caption(), QStringLiteral("Dernière sauvegarde : 08/03/2026"));
    // The day comes from the scripted clock, not from the machine, so the text is the same
    // whenever the test runs.
    EXPECT_EQ(h->DateDuJour->caption(), QStringLiteral("Mardi 10 Mars 2026"));
    EXPECT_TRUE(h->Timer1->running());
    EXPECT_TRUE(h->Timer2->running());
    // The claims operations work from the folders read and the practitioner in hand.
    const platform::claims::ClaimsContext& teletransmission = platform::claims::claimsContext();
    EXPECT_EQ(teletransmission.cheminDonnees, EtatChemins.CheminDonnees);
    EXPECT_EQ(teletransmission.cheminXml, EtatChemins.CheminXml);
    EXPECT_EQ(teletransmission.cheminFichiers, EtatChemins.CheminFichiers);
    // pratEnCours is called, not read as a text, so it is checked to be set before the call.
    ASSERT_TRUE(teletransmission.pratEnCours);
    EXPECT_EQ(teletransmission.pratEnCours(), QStringLiteral("07"));
}

// The patient remembered in Cabinet: a value that is no patient number opens on nobody, never on
// patient 1 (who exists here); only a blank keeps the practice's old default, patient 1.
TEST_F(DemarrageMolvex, ARememberedValueThatIsNoPatientNumberOpensOnNobody) {
    // Patient 1 must exist here: in a practice without him, a wrong fall back to patient 1 would
    // also show nobody and the test would pass.
    ASSERT_EQ(ajoutePatient(QStringLiteral("PREMIER"), QStringLiteral("Paul"), QStringLiteral("01/01/1970")), 1);
    const long long martin = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Zoé"), QStringLiteral("01/01/1980"));
    // LitRetenusCabinet is called below without a start, so the folder it needs has to be set by
    // hand.
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");  // as the start reads them
    struct Cas {
        QString retenu;
        std::optional<long long> numero;
    };
    // A looser reading would accept several of these: "1e3" as 1000, "12,5" as 12, "+2" as Zoé
    // MARTIN's number. Spaces around plain digits are accepted, so " 2 " must give the second
    // patient inserted.
    for (const Cas& c : {Cas{QStringLiteral("-5"), std::nullopt}, Cas{QStringLiteral("1e3"), std::nullopt},
                         Cas{QStringLiteral("12,5"), std::nullopt}, Cas{QStringLiteral("+2"), std::nullopt},
                         Cas{QStringLiteral(" 2 "), martin}, Cas{QString(), 1}}) {
        execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpatient = ?"), {c.retenu});
        EXPECT_EQ(mainwindow::LitRetenusCabinet().numPatient, c.numero) << c.retenu.toStdString();
    }
    // The same rule through a whole start: the window must stay empty although patient 1 could be
    // opened.
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpatient = '-5'"));
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(common::session().patient.present());
    EXPECT_EQ(h->lblPatient->caption(), QString());
}

// Two starts on one practice, the first at 800x600 (Histo2), the second at the default 1024x768
// (Histo). The backup captions expected without a date differ in capital and spacing between the
// two, and are compared exactly.
TEST_F(DemarrageMolvex, AnUnknownPractitionerAndAnEmptyPractice) {
    execute(QStringLiteral("Param.MDB"), QStringLiteral("delete from Cabinet"));
    execute(QStringLiteral("LastSave.mdb"), QStringLiteral("delete from DerniereSauvegarde"));
    HistoBase* h = demarre(QSize(800, 600));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->PratEnCours->text(), QStringLiteral("01"));
    EXPECT_FALSE(common::session().patient.present());  // no Cabinet row: patient 1, whom nobody is
    // The first practitioner has no name: a short caption.
    EXPECT_EQ(h->lblPraticienEnCours->caption(), QStringLiteral("    "));
    EXPECT_EQ(h->menuDerniereSauvegarde->caption(), QStringLiteral("Dernière Sauvegarde:"));

    execute(QStringLiteral("Param.MDB"), QStringLiteral("delete from Praticien"));
    // The first run is closed and its windows deleted before the registry is replaced. The old h
    // must not be used from here until the second start sets it again.
    registre->endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    registre = std::make_unique<FormRegistry>();
    setForms(registre.get());
    h = demarre();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->lblPraticienEnCours->caption(), QStringLiteral("Praticien Inconnu !!!"));
    EXPECT_EQ(h->menuDerniereSauvegarde->caption(), QStringLiteral("Dernière sauvegarde :"));
}

// The steps run in order: everything up to the medical-file indicators before the password, the
// date, the display, the announcement and the last backup after it.
TEST_F(DemarrageMolvex, TheLoadSequenceRunsInOrder) {
    // A general password makes the start stop at Fpass, which gives the test a point to look at
    // the window halfway through.
    execute(QStringLiteral("Param.MDB"),
            QStringLiteral("update Cabinet set PasGene = 'molaire', retienpratencours = '3'"));
    execute(QStringLiteral("Param.MDB"),
            QStringLiteral("insert into Praticien (codeprat, Titre, Nom, Prenom) values ('03', 'Dr', 'ROUX', 'Marc')"));
    // Prat03 is the column of the practitioner in hand, remembered as '3'. This preference goes
    // with the "Praticien 03" box expected after the password.
    execute(QStringLiteral("FiPreference.mdb"),
            QStringLiteral("update Preference set Prat03 = True where numero = 11"));
    execute(QStringLiteral("LastSave.mdb"),
            QStringLiteral("update DerniereSauvegarde set DateDerniereSauv = '01/03/2026'"));
    const long long n = ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("20/05/1990"));
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpatient = ?"), {QString::number(n)});
    execute(QStringLiteral("Ordonnances.mdb"),
            QStringLiteral("insert into Antecedants (NumPatient, Antecedant) values (?, ' diabète ')"), {n});

    // An ASSERT inside the callback leaves only the callback, and a callback that never runs
    // checks nothing. The flag, set after the checks, shows that they were reached.
    bool vuAvantMotDePasse = false;
    // The callback runs while the start waits on the password window: what it finds filled was
    // done before the password, and what it finds empty is left for after it.
    services.expectModal(QStringLiteral("Fpass"), [&](Form& f) {
        auto* h = dynamic_cast<HistoBase*>(FenetrePrincipale);
        ASSERT_NE(h, nullptr);
        EXPECT_FALSE(h->isVisible());
        EXPECT_EQ(EtatTypeCabinet.TypeCabinetEnCours, QStringLiteral("1"));  // the schema upgrade ran
        // The age is counted to the scripted day: born on 20/05/1990, he has not had his 2026
        // birthday on 10 March, so 36 - 1 = 35.
        EXPECT_EQ(h->lblPatient->caption(), QStringLiteral("DUPONT  Jean  Age : 35 ans  n° %1").arg(n));
        EXPECT_EQ(h->HistoGrid->textMatrix(0, 0).trimmed(), QStringLiteral("Date"));  // the history is drawn
        EXPECT_EQ(h->Antecedants->caption(), QStringLiteral("Voir antécédents médicaux"));
        EXPECT_EQ(h->HistoCiAm(0)->caption(), QStringLiteral("diabète"));
        EXPECT_TRUE(registre->isLoaded<fdossier>());  // loaded, hidden, with the antecedents
        EXPECT_TRUE(h->DateDuJour->caption().isEmpty());
        EXPECT_EQ(h->menuDerniereSauvegarde->caption(), QStringLiteral("Dernière sauvegarde :"));
        vuAvantMotDePasse = true;
        // Only keys are sent and no button is pressed: typing the right word must be enough for
        // the start to go on.
        tape(static_cast<Fpass&>(f).MotPassGene, QStringLiteral("molaire"));
    });
    services.expectMsgBox(QStringLiteral("Praticien 03"));
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(vuAvantMotDePasse);
    EXPECT_TRUE(EtatFenetre.MotPasseAccepte);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("MOLVEX"));
    EXPECT_EQ(services.shownBoxes().back().style & vbInformation, vbInformation);
    EXPECT_FALSE(h->DateDuJour->caption().isEmpty());
    // Before the password this caption had no date, so the date here shows that the backup step
    // ran afterwards.
    EXPECT_EQ(h->menuDerniereSauvegarde->caption(), QStringLiteral("Dernière sauvegarde : 01/03/2026"));
    EXPECT_EQ(form<fdossier>().Zantm->text(), QStringLiteral("diabète"));
}

TEST_F(DemarrageMolvex, CancellingThePasswordEndsTheProgram) {
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set PasGene = 'molaire'"));
    // The cancel handler is called directly. demarre then returns null because the registry has
    // ended.
    services.expectModal(QStringLiteral("Fpass"), [](Form& f) { static_cast<Fpass&>(f).btn_annul_Click(); });
    EXPECT_EQ(demarre(), nullptr);
    EXPECT_TRUE(registre->ended());
}

// A failure before the password: the message, the folder window in its change mode; leaving it ends
// the program.
TEST_F(DemarrageMolvex, AFailureBeforeThePasswordEndsTheProgramAfterTheFolderWindow) {
    // The patient database is taken away before the start, so the failure comes while the patient
    // data is being read.
    platform::db::faults::remove(fichiers(QStringLiteral("Patient.mdb")));
    // Only the beginning of the message is given, as the number is not fixed here. The expression
    // further down checks that a number and a text follow.
    services.expectMsgBox(QStringLiteral("Erreur n° : "));
    bool vu = false;
    services.expectModal(QStringLiteral("SelectionChemin"), [&](Form& f) {
        auto& w = static_cast<SelectionChemin&>(f);
        EXPECT_EQ(w.VientDe->text(), QStringLiteral("Modif"));
        EXPECT_EQ(w.UnChemin->text(), QStringLiteral("C:\\Molvex"));
        EXPECT_EQ(w.CheminBases->text(), QStringLiteral("C:\\Molvex"));
        vu = true;
        w.BtnSortie_Click();
    });
    EXPECT_EQ(demarre(), nullptr);
    EXPECT_TRUE(vu);
    EXPECT_TRUE(registre->ended());
    ASSERT_FALSE(services.shownBoxes().empty());
    const auto& b = services.shownBoxes().front();
    EXPECT_TRUE(b.text.contains(QRegularExpression(QStringLiteral("^Erreur n° : \\d+ \\S")))) << b.text.toStdString();
    // The failure path must also give back the normal pointer.
    EXPECT_EQ(screenMousePointer(), vbDefault);
}

// A failure after the password (no preference row 11): leaving the folder window keeps the main
// window, shown, with what the start had done.
TEST_F(DemarrageMolvex, AFailureAfterThePasswordKeepsTheMainWindow) {
    execute(QStringLiteral("FiPreference.mdb"), QStringLiteral("delete from Preference where numero = 11"));
    // A backup date is stored on purpose: the caption without a date at the end then proves that
    // the step was not reached, not that there was nothing to show.
    execute(QStringLiteral("LastSave.mdb"),
            QStringLiteral("update DerniereSauvegarde set DateDerniereSauv = '01/03/2026'"));
    services.expectMsgBox(QStringLiteral("Erreur n° : 3021 "));
    // The same exit button as in the failure before the password, with the opposite result: here
    // the program goes on.
    services.expectModal(QStringLiteral("SelectionChemin"), [](Form& f) {
        EXPECT_EQ(static_cast<SelectionChemin&>(f).VientDe->text(), QStringLiteral("Modif"));
        static_cast<SelectionChemin&>(f).BtnSortie_Click();
    });
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(registre->ended());
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->menuDerniereSauvegarde->caption(), QStringLiteral("Dernière sauvegarde :"));  // not reached
}

// A super-journal left in the data folder by a crash during a commit over several files, which no
// journal needs, is cleared by the start (and so never goes into a backup).
TEST_F(DemarrageMolvex, TheStartClearsAnOrphanSuperJournal) {
    // The name follows SQLite's form for a super-journal: the database's name, "-mj", six
    // hexadecimal digits, a 9 and two more digits.
    const QString orphelin = platform::fs::nativePath(fichiers(QStringLiteral("Actes.mdb-mj1A2B3C9FF")));
    {
        QFile f(orphelin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A super-journal lists the journals of its commit. The one named here is not created by
        // the test, so nothing refers back to this file.
        f.write("Actes.mdb-journal");
        // The bytes must reach the disk before the time is set, as a later write would make the
        // file recent again. The time is taken from the real clock, two days back, not from the
        // scripted one.
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
    }
    // The block above has closed the file by now; on Windows an open file could not be deleted.
    ASSERT_NE(demarre(), nullptr);
    EXPECT_FALSE(QFile::exists(orphelin));
}
