// The patient record tried as a user works it, in Molvex started on a new practice: the main
// window's buttons, the record's menus, keys and buttons, the patient list, the family list and the
// alarm windows.
#include "patient/AjouterAlarme.h"
#include "patient/FrmListing.h"
#include "patient/Ident_Pat.h"
#include "patient/Liens.h"
#include "patient/VisualiserAlarmes.h"
#include "patient/flist2.h"
#include "tests/mainwindow/DemarrageFixture.h"
#include "tests/support/Construction.h"

#include "platform/db/Recordset.h"
#include "tests/support/Cabinet.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>

using mainwindow::HistoBase;
using patient::AjouterAlarme;
using patient::flist2;
using patient::FrmListing;
using patient::Ident_Pat;
using patient::VisualiserAlarmes;

using namespace platform::ui;
using demarragetest::execute;
using demarragetest::fichiers;
using platform::Variant;
using platform::db::Database;

namespace {

Variant valeurIdent(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    // Opens the base again for each read, so a check sees what is stored and not what a window
    // still holds.
    Database db(fichiers(base));
    return db.scalar(sql, p);
}
// The table name is joined into the SQL text, as a name cannot be a bound parameter; the callers
// pass constants.
long long compte(const QString& base, const QString& table) {
    return valeurIdent(base, QStringLiteral("select count(*) from ") + table).toLong();
}

// With MOLVEX_CAPTURES set, the window as shown goes to that folder (screenshots for the review).
void capture(QWidget& f, const QString& nom) {
    const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
    // Leaves before the window is shown, so a run without the variable is not changed by the calls
    // to capture.
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    f.show();
    QCoreApplication::processEvents();
    f.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

// Every control the window shows lies inside it.
void toutDansLaFenetre(Form& f) {
    f.show();
    // Lets the show and layout events through first, since the positions read below are final only
    // after them.
    QCoreApplication::processEvents();
    const QRect client = f.client()->rect();
    for (Control* c : f.controls()) {
        QWidget* w = c->widget();
        // geometry() is relative to the parent widget, so the comparison holds just for direct
        // children of the client area. Controls nested in a frame, hidden ones and those without a
        // widget are passed over.
        if (!w || !w->isVisibleTo(&f) || w->parentWidget() != f.client()) continue;
        EXPECT_TRUE(client.contains(w->geometry())) << c->name().toStdString();
    }
}

void touche(Form& f, int key) {
    // Sent to the window itself, not to a field. sendEvent returns after the key has been handled,
    // so the event can live on the stack and the caller can check the effect on the next line.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&f, &e);
}
// A key pressed in a field: what the field does not take goes up to the window.
void touche(Control& champ, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(champ.widget(), &e);
}

// Runs Molvex on a new practice for each test and gives the steps shared by the scenarios. The
// real converter and printer are left as the base class sets them, since these tests do not print.
class Fiche : public demarragetest::DemarrageMolvex {
protected:
    HistoBase* h = nullptr;

    void SetUp() override {
        DemarrageMolvex::SetUp();
        h = demarre();
        ASSERT_NE(h, nullptr);
    }
    // Opens the record with the patient button; `script` works it while it is shown.
    void ouvreFiche(std::function<void(Ident_Pat&)> script) {
        // Loads no patient and does not close the record: it opens on the main window's current
        // patient, and the script has to leave it, by Enter, Escape, btn_sortie or
        // RendPatientEnCours.
        services.expectModal(QStringLiteral("Ident_Pat"), [script](Form& f) { script(static_cast<Ident_Pat&>(f)); });
        h->OuvreFichePatient();
    }
    // The patient list, opened by what `ouvre` does: `texte` typed and Enter, then a click on row `ligne`.
    void choisitDansLaListe(const QString& texte, int ligne, QStringList* lignes = nullptr) {
        // This only prepares the answer; the caller opens the list afterwards. Text and row are
        // copied, but lignes is filled later, so the list it points to must still exist when the
        // window opens.
        services.expectModal(QStringLiteral("FrmListing"), [=](Form& f) {
            auto& l = static_cast<FrmListing&>(f);
            // The line break stands for Enter. The field empties itself once it has taken the
            // search, which the next line checks.
            l.TxtPatient1->setText(texte + QStringLiteral("\n"));
            EXPECT_EQ(l.TxtPatient1->text(), QString());
            toutDansLaFenetre(l);
            capture(l, QStringLiteral("frmlisting-") + texte);
            if (lignes)
                for (int r = 1; r < l.Grille1->rows(); ++r) {
                    // Row 0 is the header, so reading begins at row 1; the five columns are joined
                    // into one text to compare a row at a glance.
                    QStringList cellules;
                    for (int c = 0; c < 5; ++c) cellules << l.Grille1->textMatrix(r, c);
                    *lignes << cellules.join(QStringLiteral(" | "));
                }
            // The click handler works on the grid's current row, so the row is set first. Row 0
            // plays a click on the header.
            l.Grille1->setRow(ligne);
            l.Grille1_Click();
        });
    }
    long long creeMarie(Ident_Pat& f) {
        // Blanks the record first, so that the creation does not start from a patient already
        // shown. The name's lost-focus handler is called by hand because setText moves no focus.
        f.cmdBlanc_Click();
        f.Nom->setText(QStringLiteral("dupont"));
        f.Nom_LostFocus();
        f.Prenom->setText(QStringLiteral("Marie"));
        f.MCreer->action()->trigger();  // F6
        // A refused creation leaves the caption empty and gives 0 here, which is why callers can
        // compare the number with 0 or with an earlier one.
        return f.IdPat->caption().toLongLong();
    }
};

}  // namespace

// One long scenario in which the steps build on each other: creation in the record, hand-over with
// Enter, then the main window and the list. The number is kept outside the script because the
// later checks need it after the record has closed.
TEST_F(Fiche, ANewUserCreatesMarieFindsHerAgainAndMakesHerCurrent) {
    long long marie = 0;
    ouvreFiche([&](Ident_Pat& f) {
        // A new practice: the current number has no row, the record is blank and ready for a creation.
        EXPECT_EQ(f.IdPat->caption(), QString());
        EXPECT_TRUE(f.cmdCreerPatient->enabled());
        EXPECT_FALSE(f.MModifier->enabled());
        // The blanks around the name and its small letters are both corrected when the field is
        // left: "  dupont " becomes "DUPONT".
        f.Nom->setText(QStringLiteral("  dupont "));
        f.Nom_LostFocus();
        EXPECT_EQ(f.Nom->text(), QStringLiteral("DUPONT"));
        f.Prenom->setText(QStringLiteral("Marie"));
        f.Portable->setText(QStringLiteral("0612345678"));
        // The handler is given the field it has to format. Ten digits are cut into pairs with
        // dots: 0612345678 gives 06.12.34.56.78.
        f.Telephone_LostFocus(f.Portable);
        EXPECT_EQ(f.Portable->text(), QStringLiteral("06.12.34.56.78"));
        f.DateNais->setText(QStringLiteral("15/06/1980"));
        capture(f, QStringLiteral("ident-pat-nouveau"));
        f.MCreer->action()->trigger();  // F6
        marie = f.IdPat->caption().toLongLong();
        toutDansLaFenetre(f);
        capture(f, QStringLiteral("ident-pat-cree"));
        EXPECT_GT(marie, 0);
        EXPECT_FALSE(f.MCreer->enabled());
        EXPECT_TRUE(f.MModifier->enabled());
        // Creating a patient also enters the number in the separate base of created patients,
        // besides the row in TabPat.
        EXPECT_EQ(
            valeurIdent(QStringLiteral("ListingPatientsCrees.mdb"), QStringLiteral("select NumPatient from LesPatients"))
                .toLong(),
            marie);
        // Added while the record is open, so the main window can show it only if it reads the
        // history at the hand-over. The blanks around the word must be gone there.
        execute(QStringLiteral("Ordonnances.mdb"),
                QStringLiteral("insert into Antecedants (NumPatient, Antecedant) values (?, ' Asthme ')"),
                {Variant(marie)});
        touche(*f.Prenom, Qt::Key_Return);  // Enter in any field: saved and handed over
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(h->Antecedants->caption(), QStringLiteral("Voir antécédents médicaux"));
    EXPECT_EQ(h->HistoCiAm(0)->caption(), QStringLiteral("Asthme"));
    EXPECT_EQ(h->NumPatientEnCours->text(), QString::number(marie));
    EXPECT_EQ(h->txtNomPatient->text(), QStringLiteral("DUPONT"));
    // An empty history still has two rows, the header and one blank line.
    EXPECT_EQ(h->HistoGrid->rows(), 2);
    EXPECT_EQ(h->HistoGrid->textMatrix(1, 0), QString());
    // The current patient is also stored in the practice's settings; the deletion test below
    // checks that this number goes back to 0.
    EXPECT_EQ(valeurIdent(QStringLiteral("Param.MDB"), QStringLiteral("select retienpatient from Cabinet")).toLong(), marie);
    EXPECT_EQ(valeurIdent(QStringLiteral("Patient.mdb"), QStringLiteral("select Portable from TabPat")).toText(),
              QStringLiteral("06.12.34.56.78"));

    // "Recherche", "dup", Enter: her row; a click on the header keeps the main window as it was; a
    // click on her row makes her current.
    h->OubliePatientEnCours();
    QStringList lignes;
    choisitDansLaListe(QStringLiteral("dup"), 0, &lignes);
    h->OuvreListingPatients();
    EXPECT_EQ(lignes, QStringList{QStringLiteral("DUPONT | Marie | %1 | 15/06/1980 | 10/03/2026").arg(marie)});
    // The header was clicked after the current patient had been forgotten, so nobody must have
    // become current. The same search is then repeated with her row.
    EXPECT_FALSE(common::session().patient.present());
    choisitDansLaListe(QStringLiteral("dup"), 1);
    h->OuvreListingPatients();
    EXPECT_EQ(h->NumPatientEnCours->text(), QString::number(marie));
    EXPECT_EQ(h->txtPrenomPatient->text(), QStringLiteral("Marie"));
}

TEST_F(Fiche, TheSearchListOpensBesideTheRecordAndWholeOnTheScreen) {
    // Its left edge at 52.1 % of the screen's width where it fits (1024x768), else ending at the screen's edge.
    for (const auto& [ecran, gauche] : {std::pair{QSize(1024, 768), 533 * 15}, std::pair{QSize(800, 600), (800 - 432) * 15}}) {
        // Window positions count 15 units to a pixel, so the width 6480 is 432 pixels. On 1024
        // pixels, 52.1 % is 533 and 533 + 432 = 965 fits. On 800 it would be 416, and 416 + 432 =
        // 848 goes past the edge, so the list starts at 800 - 432 = 368.
        SCOPED_TRACE(ecran.width());
        // Set before the record opens, so that both windows are placed for this screen.
        services.setScreenSize(ecran);
        ouvreFiche([&](Ident_Pat& f) {
            services.expectModal(QStringLiteral("FrmListing"), [&](Form& l) {
                l.show();
                QCoreApplication::processEvents();
                EXPECT_EQ(l.width(), 6480);
                EXPECT_EQ(l.left(), gauche);  // 52.1 % of 1024 pixels, to the pixel
                EXPECT_LE(l.top() + l.height(), ecran.height() * 15);
                capture(l, QStringLiteral("frmlisting-%1").arg(ecran.width()));
                // Closes the list without a choice. The record is then left too, or the next
                // screen size could not open it afresh.
                static_cast<FrmListing&>(l).BTN_ANNULER_Click();
            });
            f.cmdListing_Click();
            f.btn_sortie->setValue(true);
        });
    }
}

TEST_F(Fiche, TheCreerButtonCreatesOnARecordOpenedBlankAndRefusesAStoredPatient) {
    ouvreFiche([&](Ident_Pat& f) {
        // A new practice: the record opens blank, the creation hot spot hidden.
        EXPECT_FALSE(f.Visuplein->visible());
        f.Nom->setText(QStringLiteral("MARTIN"));
        f.Prenom->setText(QStringLiteral("Léa"));
        emit f.btn_creer->click();
        // After this creation the same record shows a stored patient. The second click must
        // therefore be refused, and the count stays at 1 instead of giving a double.
        EXPECT_FALSE(f.IdPat->caption().isEmpty());
        EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 1);
        services.expectMsgBox(QStringLiteral("Vous ne pouvez pas créer ce Patient !"));
        emit f.btn_creer->click();
        EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 1);
        f.btn_sortie->setValue(true);
    });
}

TEST_F(Fiche, NamesakesAreAskedAboutAndNoWritesNothing) {
    // The blank mask means no birth date. The new entry has none either, so name, first name and
    // date all match and the question is raised.
    demarragetest::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("__/__/____"));
    ouvreFiche([&](Ident_Pat& f) {
        f.cmdBlanc_Click();
        f.Nom->setText(QStringLiteral("DUPONT"));
        f.Prenom->setText(QStringLiteral("Marie"));
        // Ticked as a witness: after the answer No the box must still be ticked, which shows that
        // the entry was kept and not blanked.
        f.cmu->setValue(1);
        services.expectMsgBox(
            QStringLiteral("Un patient portant le nom,le même prénom et la même date de naissance existe déja!\n"
                           "Voulez vous quand même créez un nouveau patient"),
            vbNo);
        // The answer No leads to the list of namesakes, with two rows: the header and the Marie
        // already stored. Leaving it without a choice goes back to the entry, with a reminder box.
        services.expectModal(QStringLiteral("FrmListing"), [](Form& l) {
            EXPECT_EQ(static_cast<FrmListing&>(l).Grille1->rows(), 2);
            static_cast<FrmListing&>(l).BTN_ANNULER_Click();
        });
        services.expectMsgBox(
            QStringLiteral("N'oubliez pas de cliquez sur le bouton modifier pour enregistrer les données du patient!"));
        f.MCreer->action()->trigger();
        EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 1);
        EXPECT_EQ(f.IdPat->caption(), QString());
        EXPECT_EQ(f.cmu->value(), 1);
        f.btn_sortie->setValue(true);
    });
}

TEST_F(Fiche, BadInputIsRefusedClearlyNothingWrittenNothingLost) {
    // Somebody is made current first, so the end of the test can prove that no refused entry
    // replaced him in the main window.
    const long long courant =
        demarragetest::ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Paul"), QStringLiteral("__/__/____"));
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(courant));
    h->AfficheInfosPatient();
    ouvreFiche([&](Ident_Pat& f) {
        f.cmdBlanc_Click();
        // One character over the limit of 150 named in the message. The refusal must leave the
        // whole text in the field, to be corrected and not typed again.
        const QString long151 = QString(151, QLatin1Char('A'));
        f.Nom->setText(long151);
        f.Prenom->setText(QStringLiteral("Zoë"));
        services.expectMsgBox(QStringLiteral("ne peuvent pas dépasser 150 caractères"));
        f.MCreer->action()->trigger();
        EXPECT_EQ(f.Nom->text(), long151);
        // Corrects the name so that the birth date is the reason for the next refusals. The
        // creation further down uses this name, apostrophe included.
        f.Nom->setText(QStringLiteral("D'ARTAGNAN"));
        f.DateNais->setText(QStringLiteral("31/02/2001"));
        services.expectMsgBox(QStringLiteral("La date de naissance n'est pas valide"));
        f.MCreer->action()->trigger();
        // The mask completes what is typed, so "12/0" is held as "12/0_/____". A half-filled mask
        // is refused, while an entirely blank one passes as no date in the creation below.
        f.DateNais->setText(QStringLiteral("12/0"));
        EXPECT_EQ(f.DateNais->text(), QStringLiteral("12/0_/____"));
        services.expectMsgBox(QStringLiteral("La date de naissance n'est pas valide"));
        f.MCreer->action()->trigger();
        // The one row is Paul's, created at the start; the refusals wrote neither a patient nor an
        // entry among the created ones.
        EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 1);
        EXPECT_EQ(compte(QStringLiteral("ListingPatientsCrees.mdb"), QStringLiteral("LesPatients")), 0);
        // A created record whose update is refused is not handed over (Enter, Ctrl+M, Valider).
        f.DateNais->setText(QStringLiteral("__/__/____"));
        f.MCreer->action()->trigger();
        const QString cree = f.IdPat->caption();
        EXPECT_FALSE(cree.isEmpty());
        // A name made of blanks counts as no name. The three ways of handing over tried next all
        // save first, so each must stop at this refusal and leave the record open.
        f.Nom->setText(QStringLiteral("  "));
        services.expectMsgBox(QStringLiteral("Vous devez saisir un Nom pour le Patient !"));
        touche(f, Qt::Key_Return);
        services.expectMsgBox(QStringLiteral("Vous devez saisir un Nom pour le Patient !"));
        f.MModifhisto->action()->trigger();
        services.expectMsgBox(QStringLiteral("Vous devez saisir un Nom pour le Patient !"));
        f.btn_valid->setValue(true);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(h->NumPatientEnCours->text(), QString::number(courant));
        // The social-security key is only a warning.
        f.NumeroSS->setText(QStringLiteral(" 200000000000095 "));
        // The key is 97 less the remainder of the first 13 digits divided by 97. For 2000000000000
        // the remainder is 3, so the key is 94 and the 95 typed here is wrong.
        services.expectMsgBox(QStringLiteral("Le numéro de Sécurité Sociale n'est pas valide !"));
        f.NumeroSS_LostFocus();
        // The text alone was announced, so the title is read from the box shown last.
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("ATTENTION"));
        // No box is expected for either number. The first has its right key, 94. The second would
        // need 20 and ends in 34, yet it must pass without a warning.
        for (const char* ok : {"200000000000094", "712345678901234"}) {
            f.NumeroSS->setText(QString::fromUtf8(ok));
            f.NumeroSS_LostFocus();
        }
        // Escape on a record never stored keeps the main window's patient.
        f.cmdBlanc_Click();
        // Nothing of this blank record was stored, so there is nobody to hand over and Paul must
        // stay current.
        touche(f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(h->NumPatientEnCours->text(), QString::number(courant));
    EXPECT_EQ(h->txtNomPatient->text(), QStringLiteral("DURAND"));
}

TEST_F(Fiche, HostileValuesAreRefusedOrKeptOutOfTheRecord) {
    const char* fin = "La date de fin de droits n'est pas valide";
    // Each case names its field by a pointer to member, so another field can be tried by adding a
    // row and the loop stays as it is.
    const struct {
        const char* cas;
        TextBox* Ident_Pat::*champ;
        const char* texte;
        const char* message;  // nullptr: accepted
    } cas[] = {{"rights end: a text", &Ident_Pat::txtdatefin, "bientôt", fin},
               {"rights end: no such day", &Ident_Pat::txtdatefin, "31/02/2026", fin},
               {"rights end: a number", &Ident_Pat::txtdatefin, "1e308", fin},
               {"rights end: half a date", &Ident_Pat::txtdatefin, "12/03", fin}};
    ouvreFiche([&](Ident_Pat& f) {
        f.cmdBlanc_Click();
        // Control characters stand inside the name, at its end and in the first name. They are not
        // refused but dropped: the stored values checked at the end are MARTIN and Zoë.
        f.Nom->setText(QStringLiteral("MAR") + QChar(0) + QStringLiteral("TIN\x1b"));
        f.Prenom->setText(QStringLiteral("Zo\x07ë"));
        // Name and first name stay in the record from one case to the next, so the date is the one
        // thing that changes and the one reason for the refusal.
        for (const auto& c : cas) {
            SCOPED_TRACE(c.cas);
            (f.*c.champ)->setText(QString::fromUtf8(c.texte));
            services.expectMsgBox(QString::fromUtf8(c.message));
            f.MCreer->action()->trigger();
            EXPECT_TRUE(f.IdPat->caption().isEmpty());
        }
        EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 0);
        // The same record with a real date goes in, which shows that the earlier refusals were due
        // to the date and left the entry usable.
        f.txtdatefin->setText(QStringLiteral("31/12/2026"));
        f.MCreer->action()->trigger();
        EXPECT_FALSE(f.IdPat->caption().isEmpty());
        touche(f, Qt::Key_Escape);
    });
    EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 1);
    EXPECT_EQ(valeurIdent(QStringLiteral("Patient.mdb"), QStringLiteral("select Nom from TabPat")).toText(), "MARTIN");
    EXPECT_EQ(valeurIdent(QStringLiteral("Patient.mdb"), QStringLiteral("select Prenom from TabPat")).toText(), "Zoë");
    EXPECT_EQ(valeurIdent(QStringLiteral("Patient.mdb"), QStringLiteral("select DateFIn from TabPat")).toText(),
              "31/12/2026");
}

TEST_F(Fiche, UpdateAsksWhenThePractitionerWantsItAndTheAddressHelpers) {
    // The preference is stored for the practitioner now shown in the main window. It has to be
    // there before the record is opened and used.
    execute(QStringLiteral("PreferencesKORSA.mdb"),
            QStringLiteral("insert into ModifPatient (codepraticien, ModificationPatient) values (?, ?)"),
            {h->PratEnCours->text(), true});
    const long long ville =
        demarragetest::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"), QStringLiteral("__/__/____"));
    // Gives the base a patient with code 75011 and town PARIS, before that code alone is typed in
    // Marie's record.
    execute(QStringLiteral("Patient.mdb"),
            QStringLiteral("update TabPat set CodePostal = '75011', Ville = 'PARIS' where Cptid = ?"),
            {Variant(ville)});
    ouvreFiche([&](Ident_Pat& f) {
        const long long marie = creeMarie(f);
        f.CodePostal->setText(QStringLiteral("75011"));
        EXPECT_EQ(f.Ville->text(), QStringLiteral("PARIS"));
        f.Adresse1->setText(QStringLiteral("3 rue Haute"));
        // The question goes with the button: F7 saves at once even though the preference is set.
        // The town, filled in without being typed, is saved with the rest.
        f.MModifier->action()->trigger();  // F7: no question
        EXPECT_EQ(valeurIdent(QStringLiteral("Patient.mdb"), QStringLiteral("select Ville from TabPat where Cptid = ?"),
                         {Variant(marie)})
                      .toText(),
                  QStringLiteral("PARIS"));
        f.Adresse1->setText(QStringLiteral("5 rue Basse"));
        services.expectMsgBox(
            QStringLiteral("Attention les données du Patient vont être modifiées !\rVoulez-vous continuer ?"), vbNo);
        // After No the base keeps the old address while the field keeps the new one, so the Yes
        // below saves it without any typing.
        f.Btn_Modif->setValue(true);
        EXPECT_EQ(valeurIdent(QStringLiteral("Patient.mdb"), QStringLiteral("select Adresse1 from TabPat where Cptid = ?"),
                         {Variant(marie)})
                      .toText(),
                  QStringLiteral("3 rue Haute"));
        services.expectMsgBox(QStringLiteral("Attention les données du Patient vont être modifiées !"), vbYes);
        f.Btn_Modif->setValue(true);
        EXPECT_EQ(valeurIdent(QStringLiteral("Patient.mdb"), QStringLiteral("select Adresse1 from TabPat where Cptid = ?"),
                         {Variant(marie)})
                      .toText(),
                  QStringLiteral("5 rue Basse"));
        f.btn_sortie->setValue(true);
    });
}

// The links are tried in the order a user meets them: before the patient exists, to herself, then
// to Marie. The family list and the search then use the links and patients left by those steps, so
// the order matters.
TEST_F(Fiche, LinksFamilyListAndTheFamilyHeadRefusedAsHisOwn) {
    ouvreFiche([&](Ident_Pat& f) {
        const long long marie = creeMarie(f);
        // Léa, created with the address copied from Marie, linked to her as family head and insured person.
        f.cmdBlanc_Click();
        f.Nom->setText(QStringLiteral("DUPONT"));
        f.Prenom->setText(QStringLiteral("Léa"));
        services.expectMsgBox(QStringLiteral("Vous devez d'abord créer le Patient !"));
        // On a record not yet created, the double click is expected to give both the box and the
        // list; no link can be stored while there is no number to attach it to.
        choisitDansLaListe(QStringLiteral("dupont"), 1);
        f.NLienFam_DblClick();
        f.MCreer->action()->trigger();
        const long long lea = f.IdPat->caption().toLongLong();
        ASSERT_GT(lea, marie);
        // The list also finds a patient by number, which picks Léa herself for certain among two
        // patients of the same name.
        choisitDansLaListe(QString::number(lea), 1);
        services.expectMsgBox(QStringLiteral("Un patient ne peut pas être son propre lien familial !"));
        f.NLienFam_DblClick();
        choisitDansLaListe(QStringLiteral("dupont"), 2);  // DUPONT Marie (Léa sorts first)
        f.NLienFam_DblClick();
        EXPECT_EQ(f.NLienFam->text(), QStringLiteral("DUPONT"));
        EXPECT_EQ(f.PLienfam->text(), QStringLiteral("Marie"));
        choisitDansLaListe(QStringLiteral("dupont"), 2);
        f.AssureSocN_DblClick();
        EXPECT_EQ(f.AssureSocP->text(), QStringLiteral("Marie"));
        // The insured person is kept in a base of its own, apart from the family link, with the
        // patient's number leading to that of the insured.
        EXPECT_EQ(
            valeurIdent(QStringLiteral("LienAssurSocial.mdb"),
                   QStringLiteral("select NumAssurSocial from LiensAssSocial where NumPatient = ?"), {Variant(lea)})
                .toLong(),
            marie);
        // F5: the head, then her members; a click shows the chosen one.
        services.expectModal(QStringLiteral("flist2"), [&](Form& l) {
            auto& liste = static_cast<flist2&>(l);
            // The header, the family head and one member. The assertion leaves just this handler
            // on failure, so the row below is not read from a shorter grid.
            ASSERT_EQ(liste.listepatient->rows(), 3);
            capture(liste, QStringLiteral("flist2"));
            EXPECT_EQ(liste.listepatient->textMatrix(1, 2), QString::number(marie));
            EXPECT_EQ(liste.listepatient->textMatrix(2, 1), QStringLiteral("Léa"));
            liste.listepatient->setRow(1);
            liste.listepatient_Click();
        });
        f.MFamilles->action()->trigger();  // F5
        // The record showed Léa before F5; the click on the head's row has moved it to Marie.
        EXPECT_EQ(f.IdPat->caption(), QString::number(marie));
        EXPECT_EQ(f.Prenom->text(), QStringLiteral("Marie"));
        // The search (F4): a click on the header, or in a list that found nobody, leaves the record.
        choisitDansLaListe(QStringLiteral("dupont"), 0);
        f.MListe->action()->trigger();
        // A search without result still leaves a row 1 that can be clicked, and it is blank. The
        // click must not be taken for a choice.
        choisitDansLaListe(QStringLiteral("personne"), 1);
        f.Btn_Listing->setValue(true);
        EXPECT_EQ(f.IdPat->caption(), QString::number(marie));
        EXPECT_EQ(f.Nom->text(), QStringLiteral("DUPONT"));
        choisitDansLaListe(QStringLiteral("dupont"), 1);
        f.Btn_Listing->setValue(true);
        EXPECT_EQ(f.Prenom->text(), QStringLiteral("Léa"));
        EXPECT_EQ(compte(QStringLiteral("ListingPatientsVisu.mdb"), QStringLiteral("LesPatients")), 2);
        // Removing a link of a record not stored does nothing.
        f.cmdBlanc_Click();
        // The name is typed, not chosen, on a record without a number. The one link counted below
        // is the one between Léa and Marie, which must survive.
        f.NLienFam->setText(QStringLiteral("X"));
        f.btn_lienfam->setValue(true);
        EXPECT_EQ(compte(QStringLiteral("Lienfam.mdb"), QStringLiteral("TabLienFam")), 1);
        f.btn_sortie->setValue(true);
    });
}

// Another workstation removes the link shown and links the patient to another head: "X" leaves that
// link, says so and shows it.
TEST_F(Fiche, RemovingALinkSparesTheOneSetAgainElsewhere) {
    const long long lea = testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Léa"));
    const long long marie = testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Marie"));
    const long long paul = testsupport::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Paul"));
    // The whole scenario rests on this first link, hence an assertion: without it the window would
    // have nothing outdated to show.
    ASSERT_EQ(patient::EnregistreLienFamilial(testsupport::NumeroPatientTest(lea), QStringLiteral("DUPONT"),
                                              QStringLiteral("Léa"), testsupport::NumeroPatientTest(marie), nullptr),
              patient::ResultatLien::Enregistre);
    ouvreFiche([&](Ident_Pat& f) {
        ASSERT_TRUE(f.AfficheDonneesPatient(testsupport::NumeroPatientTest(lea)));
        ASSERT_EQ(f.PLienfam->text(), QStringLiteral("Marie"));
        // The removal works on a link read beforehand and answers whether the stored row was still
        // the one read. Here both happen in one go, so it matches; the window's own reading is now
        // older than the base.
        ASSERT_EQ(patient::SupprimeLienFamilial(patient::LitLienFamilial(testsupport::NumeroPatientTest(lea))),
                  common::EtatLigneLue::LigneInchangee);
        // Same patient, other head, while the window still shows Marie. Comparing patient numbers
        // alone would not reveal the change.
        patient::EnregistreLienFamilial(testsupport::NumeroPatientTest(lea), QStringLiteral("DUPONT"),
                                        QStringLiteral("Léa"), testsupport::NumeroPatientTest(paul), nullptr);
        services.expectMsgBox(QStringLiteral("Ce lien familial a été modifié sur un autre poste"));
        // The click finds another link than the one displayed, so it removes nothing and refreshes
        // the fields. The next click then works on the link to Paul.
        f.btn_lienfam->setValue(true);
        EXPECT_EQ(f.NLienFam->text(), QStringLiteral("MARTIN"));
        EXPECT_EQ(f.PLienfam->text(), QStringLiteral("Paul"));
        // What it shows now, it removes.
        f.btn_lienfam->setValue(true);
        EXPECT_EQ(f.NLienFam->text(), QString());
        f.btn_sortie->setValue(true);
    });
    // The first link was removed by the other workstation and the second by the window, so none is
    // left.
    EXPECT_EQ(compte(QStringLiteral("Lienfam.mdb"), QStringLiteral("TabLienFam")), 0);
}

TEST_F(Fiche, DeletingMarieAsksTwiceAndEmptiesTheMainWindowWhenSheIsCurrent) {
    long long marie = 0;
    ouvreFiche([&](Ident_Pat& f) {
        marie = creeMarie(f);
        // Makes Marie current, so that the next opening lands on her and the deletion concerns the
        // main window's patient.
        f.RendPatientEnCours();
    });
    // One act and one payment: the second question speaks of both, and the deletion has to empty
    // these bases as well.
    execute(QStringLiteral("Actes.mdb"),
            QStringLiteral("insert into Actes (NumPatient, MontantEuros, CodeSecu) values (?, '23', 'C')"),
            {Variant(marie)});
    execute(QStringLiteral("Reglements.mdb"),
            QStringLiteral("insert into Règlements (NumPatient, MontantEuros) values (?, 23)"), {Variant(marie)});
    ouvreFiche([&](Ident_Pat& f) {
        EXPECT_EQ(f.IdPat->caption(), QString::number(marie));
        services.expectMsgBox(QStringLiteral("Confirmer la suppression de DUPONT Marie ?"), vbOK);
        services.expectMsgBox(
            QStringLiteral("L'historique de ce patient contient des lignes de règlement et des lignes de soins.\n"
                           "Etes-vous sûr de vouloir supprimer toutes les données correspondantes à ce patient ?"),
            vbNo);
        // The first question is accepted and the second refused. The refusal must stop the
        // deletion before anything is removed.
        f.MSupression->action()->trigger();
        EXPECT_EQ(f.IdPat->caption(), QString::number(marie));  // still shown, nothing deleted
        EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 1);
        // The same two questions again, announced by their opening words. This time the button is
        // used instead of the menu, so both ways are tried.
        services.expectMsgBox(QStringLiteral("Confirmer la suppression"), vbOK);
        services.expectMsgBox(QStringLiteral("L'historique de ce patient"), vbYes);
        f.btn_suppr->setValue(true);
        EXPECT_EQ(f.IdPat->caption(), QString());
        EXPECT_TRUE(f.MCreer->enabled());
        EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 0);
        EXPECT_EQ(compte(QStringLiteral("Actes.mdb"), QStringLiteral("Actes")), 0);
        EXPECT_EQ(compte(QStringLiteral("Reglements.mdb"), QStringLiteral("Règlements")), 0);
        // Leaves on a blank record, as in the test of refused input. There the main window kept
        // its patient; here that patient no longer exists, so it must be emptied.
        touche(f, Qt::Key_Escape);
    });
    EXPECT_FALSE(common::session().patient.present());
    EXPECT_EQ(h->NumPatientEnCours->text(), QString());
    EXPECT_EQ(h->txtNomPatient->text(), QString());
    EXPECT_EQ(h->txtSolde->text(), QString());
    // The next start opens on nobody.
    EXPECT_EQ(valeurIdent(QStringLiteral("Param.MDB"), QStringLiteral("select retienpatient from Cabinet")).toLong(), 0);
}

TEST_F(Fiche, TheAppointmentButtonHandsThePatientAndThePractitionerOver) {
    // The field holds the text 07 and the appointment base must receive the number 7.
    h->PratEnCours->setText(QStringLiteral("07"));
    ouvreFiche([&](Ident_Pat& f) {
        f.cmdBlanc_Click();
        f.Nom->setText(QStringLiteral("NOUVEAU"));
        f.Btn_RDV->setValue(true);  // not created: LePatient keeps the patient handed over before
        const QString avant =
            valeurIdent(QStringLiteral("PatientCarnetRDV.mdb"), QStringLiteral("select NomPatient from LePatient")).toText();
        // The name handed over earlier is not known to the test, so it checks just that the
        // uncreated one did not replace it.
        EXPECT_NE(avant, QStringLiteral("NOUVEAU"));
        const long long marie = creeMarie(f);
        f.Btn_RDV->setValue(true);
        EXPECT_EQ(
            valeurIdent(QStringLiteral("PatientCarnetRDV.mdb"), QStringLiteral("select NumPatient from LePatient")).toLong(),
            marie);
        EXPECT_EQ(
            valeurIdent(QStringLiteral("PatientCarnetRDV.mdb"), QStringLiteral("select NomPatient from LePatient")).toText(),
            QStringLiteral("DUPONT"));
        EXPECT_EQ(valeurIdent(QStringLiteral("PatientCarnetRDV.mdb"), QStringLiteral("select NumPraticien from LePraticien"))
                      .toLong(),
                  7);
        // One row remains after the hand-over: the table holds the patient of the moment, not a
        // list.
        EXPECT_EQ(compte(QStringLiteral("PatientCarnetRDV.mdb"), QStringLiteral("LePatient")), 1);
        EXPECT_TRUE(f.isVisible());
        f.btn_sortie->setValue(true);
    });
    // The button was pressed twice, once for an uncreated patient and once for Marie. The program
    // is started both times, even though the first press handed nobody over.
    int tolvario = 0;
    for (const auto& s : services.starts())
        if (s.program.contains(QStringLiteral("Tolvario"), Qt::CaseInsensitive)) ++tolvario;
    EXPECT_EQ(tolvario, 2);
}

TEST_F(Fiche, AlarmsOfTheDayReservedOnesAndTheSpecialPatientBox) {
    // An empty window whose one use is to take the activation away from the main window.
    class Autre : public Form {
    public:
        Autre() : Form(QStringLiteral("Autre")) {}
    };
    // Goes to the other window and comes back. The main window's alarm lights are checked after
    // such a return, so call this whenever the alarms or the current patient have changed.
    auto reactive = [this] {
        registre->activate(&form<Autre>());
        registre->activate(h);
    };
    long long marie = 0;
    ouvreFiche([&](Ident_Pat& f) {
        marie = creeMarie(f);
        f.RendPatientEnCours();
    });
    // The creation window: "uniquement" ticks "liée", unticking "liée" unticks "uniquement".
    auto& a = form<AjouterAlarme>();
    // The two boxes depend on each other: an alarm cannot be reserved for a patient without being
    // linked to one. Ticking the narrower box therefore ticks the wider, and unticking the wider
    // clears the narrower.
    a.UniquementPat->setValue(1);
    EXPECT_EQ(a.LieePatient->value(), 1);
    a.LieePatient->setValue(0);
    EXPECT_EQ(a.UniquementPat->value(), 0);
    a.DateAlarme->setText(QStringLiteral("31/02/2026"));
    services.expectMsgBox(QStringLiteral("La date d'alarme n'est pas valide !"));
    a.btn_enregistrer_Click();
    EXPECT_EQ(compte(QStringLiteral("Alarmes.mdb"), QStringLiteral("Alarme")), 0);
    a.DateAlarme->setText(QStringLiteral("10/03/2026"));
    a.DescriptionAlarme->setText(QStringLiteral("Rappeler le labo"));
    capture(a, QStringLiteral("ajouter-alarme"));
    a.btn_enregistrer_Click();
    // Dated the day before and reserved for Marie, the current patient. The alarms before and
    // after it are general ones for the 10th.
    a.DateAlarme->setText(QStringLiteral("09/03/2026"));
    a.DescriptionAlarme->setText(QStringLiteral("Allergie : vérifier"));
    a.UniquementPat->setValue(1);
    a.btn_enregistrer_Click();
    // A save clears both boxes, so the next alarm typed in the same window is not attached to
    // Marie by accident.
    EXPECT_EQ(a.UniquementPat->value(), 0);
    EXPECT_EQ(a.LieePatient->value(), 0);
    a.DateAlarme->setText(QStringLiteral("10/03/2026"));
    a.btn_enregistrer_Click();  // saved without touching the boxes: a general alarm, never a patient-0 reserved one
    EXPECT_EQ(
        valeurIdent(QStringLiteral("Alarmes.mdb"), QStringLiteral("select count(*) from Alarme where NumPatient = 0 and "
                                                             "UniquementPourPatient <> 0"))
            .toLong(),
        0);
    a.unload();

    reactive();
    EXPECT_TRUE(h->PictureAlarme->visible());
    EXPECT_TRUE(h->akLED2->visible());
    h->AlarmesPratiqueClick();
    auto& v = form<VisualiserAlarmes>();
    EXPECT_TRUE(v.caption().startsWith(QStringLiteral("Les Alarmes du mardi 10 mars 2026")));
    // The header and the two general alarms. Marie's reserved one is left out of this list and
    // appears in the patient's list below.
    ASSERT_EQ(v.LesAlarmes->rows(), 3);
    EXPECT_EQ(v.LesAlarmes->textMatrix(1, 1), QStringLiteral("Rappeler le labo"));
    capture(v, QStringLiteral("alarmes-du-jour"));
    h->AlarmesPatientClick();
    // The same window is filled again, so the reference v still holds. The alarm of the 9th is
    // listed on the 10th: a past date does not hide it.
    ASSERT_EQ(v.LesAlarmes->rows(), 2);
    EXPECT_EQ(v.LesAlarmes->textMatrix(1, 1), QStringLiteral("Allergie : vérifier"));
    EXPECT_EQ(v.LesAlarmes->textMatrix(1, 2), QStringLiteral("DUPONT Marie"));
    // Marked, then deleted after the question.
    v.LesAlarmes->setRow(1);
    // The click marks the row, and the deletion takes the marked rows; without it the button would
    // have nothing to delete.
    v.LesAlarmes_Click();
    services.expectMsgBox(QStringLiteral("Etes-vous sûr de vouloir supprimer le(s) alarme(s) sélectionnée(s) ?"),
                          vbYes);
    v.btn_Supprimer_Click();
    // An emptied list keeps one blank row under the header, so the row count alone would not show
    // that the alarm is gone. Of the three alarms saved, two remain in the base.
    EXPECT_EQ(v.LesAlarmes->rows(), 2);
    EXPECT_EQ(v.LesAlarmes->textMatrix(1, 1), QString());
    EXPECT_EQ(compte(QStringLiteral("Alarmes.mdb"), QStringLiteral("Alarme")), 2);
    v.unload();

    // A reserved alarm lights the light for its patient only and ticks "Patient spécial".
    execute(QStringLiteral("Alarmes.mdb"),
            QStringLiteral(
                "insert into Alarme (NumPatient, DateAlarme, DateAlarmeInver, Description, UniquementPourPatient) "
                "values (?, '01/03/2026', '20260301', 'x', -1)"),
            {Variant(marie)});
    // The alarm was written straight into the base, so the main window has to be activated again
    // to take notice of it.
    reactive();
    EXPECT_TRUE(h->akLED2->visible());
    capture(*h, QStringLiteral("fenetre-principale-alarmes"));
    ouvreFiche([&](Ident_Pat& f) {
        EXPECT_EQ(f.checkPatientSpecial->value(), 1);
        capture(f, QStringLiteral("ident-pat-patient-special"));
        // Creating another patient in the same window must clear the tick left by Marie, since the
        // reserved alarm is not his.
        f.cmdBlanc_Click();
        f.Nom->setText(QStringLiteral("AUTRE"));
        f.Prenom->setText(QStringLiteral("Paul"));
        f.MCreer->action()->trigger();
        EXPECT_EQ(f.checkPatientSpecial->value(), 0);
        f.RendPatientEnCours();
    });
    reactive();
    // Paul is current now. The alarms still in the base are two general ones and one reserved for
    // Marie, and none of them may light the patient's lamp.
    EXPECT_FALSE(h->akLED2->visible());
}

TEST_F(Fiche, TheFamilyWarningNamesEachMemberWithActsNotValidated) {
    const long long chef =
        demarragetest::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("__/__/____"));
    const long long lea =
        demarragetest::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Léa"), QStringLiteral("__/__/____"));
    // NumPat is the member and NumLien the family head, so Léa belongs to Marie's family.
    execute(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"),
            {Variant(lea), Variant(chef)});
    execute(QStringLiteral("Actes.mdb"),
            QStringLiteral("insert into Actes (NumPatient, NumPraticien, MontantEuros, CodeSecu, Validé) values (?, "
                           "'01', '23', 'C', 0)"),
            {Variant(lea)});
    // Set to the practitioner who carries the act inserted above, before the family is checked.
    h->PratEnCours->setText(QStringLiteral("01"));
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(chef));
    services.expectMsgBox(QStringLiteral("Le Patient (n° %1) : DUPONT  Léa possède des actes non validés !").arg(lea));
    patient::SignaleActesFamille();
    EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Patients de la même Famille"));
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(lea));
    // No box is expected: the acts are her own, and the warning concerns the other members of the
    // family.
    patient::SignaleActesFamille();  // Léa herself is never named
}

TEST_F(Fiche, TheRecordAndItsPickersFitAn800x600Screen) {
    ouvreFiche([&](Ident_Pat& f) {
        toutDansLaFenetre(f);
        // The frame geometry counts the title bar and borders, which the check of the controls
        // inside the window does not cover.
        EXPECT_LE(f.frameGeometry().width(), 800);
        EXPECT_LE(f.frameGeometry().height(), 600);
        // The type is written out because the four pointers are of different classes, from which
        // no common list type could be deduced.
        for (Form* autre : std::initializer_list<Form*>{&form<FrmListing>(), &form<flist2>(), &form<AjouterAlarme>(),
                                                        &form<VisualiserAlarmes>()}) {
            toutDansLaFenetre(*autre);
            EXPECT_LE(autre->frameGeometry().width(), 800) << autre->name().toStdString();
            autre->unload();
        }
        f.btn_sortie->setValue(true);
    });
}

namespace {
// Another workstation saves one field of the patient's record, as its own window does.
int autrePosteModifie(long long patient, const QString& champ, const QString& valeurIdent) {
    // A separate process has its own memory and its own connection, so it shares nothing with the
    // window under test but the stored data. In this function valeurIdent is the value to store
    // and hides the helper of that name.
    QProcess autre;
    autre.start(testsupport::programme(PATIENT_AUTRE_FICHE), {QString::number(patient), champ, valeurIdent});
    // Waits at most a minute. A program that could not be started also ends here, as a failure.
    EXPECT_TRUE(autre.waitForFinished(60000));
    const QByteArray err = autre.readAllStandardError();
    // Anything on the error output fails the test, but the exit code is still returned; callers
    // expect 0 for a change that went in.
    if (!err.isEmpty()) ADD_FAILURE() << err.toStdString();
    return autre.exitCode();
}
QString champPatient(long long patient, const QString& champ) {
    // A column name cannot be bound, so it is put into the SQL text; the patient's number is bound
    // as usual.
    return valeurIdent(QStringLiteral("Patient.mdb"), QStringLiteral("select %1 from TabPat where Cptid = ?").arg(champ),
                  {Variant(patient)})
        .toText();
}
}  // namespace

// A has Marie's record open; B saves her new telephone; A changes her first name and saves: B's
// telephone is kept, A is told and shown the record as now stored, and saves his change again.
TEST_F(Fiche, ARecordSavedOnAnotherWorkstationSinceItWasShownIsNotOverwritten) {
    const long long marie =
        demarragetest::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("__/__/____"));
    ouvreFiche([&](Ident_Pat& f) {
        // What is read here is what the later save is compared with, so the other workstation's
        // change has to come after this line.
        ASSERT_TRUE(f.AfficheDonneesPatient(testsupport::NumeroPatientTest(marie)));
        ASSERT_EQ(autrePosteModifie(marie, QStringLiteral("telephone"), QStringLiteral("01.02.03.04.05")), 0);
        f.Prenom->setText(QStringLiteral("Marie-Anne"));
        services.expectMsgBox(QStringLiteral("modifiée sur un autre poste depuis son affichage : rien n'a été "
                                             "enregistré"));
        f.MModifier->action()->trigger();  // F7
        EXPECT_EQ(champPatient(marie, QStringLiteral("telephone")), QStringLiteral("01.02.03.04.05"));
        // Neither of A's values may be half saved: the first name stays as stored, and the window
        // drops A's typing to show the stored record.
        EXPECT_EQ(champPatient(marie, QStringLiteral("Prenom")), QStringLiteral("Marie"));
        EXPECT_EQ(f.telephone->text(), QStringLiteral("01.02.03.04.05"));
        EXPECT_EQ(f.Prenom->text(), QStringLiteral("Marie"));
        // On the record as it now is, A's change goes in and B's telephone stays.
        f.Prenom->setText(QStringLiteral("Marie-Anne"));
        // Goes in without a box, because the refusal has refreshed what the window compares with.
        // This save must renew it in turn, or the one that follows would take A's own change for
        // somebody else's.
        f.MModifier->action()->trigger();
        EXPECT_EQ(champPatient(marie, QStringLiteral("Prenom")), QStringLiteral("Marie-Anne"));
        EXPECT_EQ(champPatient(marie, QStringLiteral("telephone")), QStringLiteral("01.02.03.04.05"));
        // A's second save of an unchanged record needs no refresh.
        f.MModifier->action()->trigger();
        f.btn_sortie->setValue(true);
    });
    // B reads afresh each time: his change now goes in.
    EXPECT_EQ(autrePosteModifie(marie, QStringLiteral("prenom"), QStringLiteral("Anne")), 0);
    EXPECT_EQ(champPatient(marie, QStringLiteral("Prenom")), QStringLiteral("Anne"));
}
