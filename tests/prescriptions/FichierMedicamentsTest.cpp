// The drug file on a new practice: the family editor, the drug editor, the drug file window (filter,
// choose for a prescription line, change, delete, list print), the stored values, and two
// workstations on one data folder.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/WordDocument.h"
#include "prescriptions/EcritMed.h"
#include "prescriptions/FichierMedicaments.h"
#include "prescriptions/Medic.h"
#include "prescriptions/majfam.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace Bases = common::Bases;
using common::EtatChemins;
using prescriptions::AjouteFamilleMedicament;
using prescriptions::DonneesMedicament;
using prescriptions::EcritMed;
using prescriptions::EcritureMedicament;
using prescriptions::EnregistreMedicament;
using prescriptions::kToutesFamillesMedicaments;
using prescriptions::LitMedicamentChoisi;
using prescriptions::majfam;
using prescriptions::Medic;
using prescriptions::SaisieMedicament;

namespace {

using namespace platform::ui;
using platform::Variant;
using platform::db::Database;

// Each call builds its own Database on the drug base, so a test compares what the tables hold with
// what a window shows, rather than reading the window's own copy.
Variant valeur(const QString& sql, const platform::db::Params& p = {}) {
    Database db(Bases::Medicaments());
    return db.scalar(sql, p);
}
// Serves for counts and also for a single number read from a column, such as NumFamille or
// max(numpoint); the query must yield one value that converts to an integer.
long long compte(const QString& sql, const platform::db::Params& p = {}) { return valeur(sql, p).toLong(); }
// Writes straight to the tables, past the editor and its refusals. The tests use it for states the
// editor does not produce, such as two drugs of one name or a drug without dosage row, and to play
// another workstation.
void executeSql(const QString& sql, const platform::db::Params& p = {}) {
    Database db(Bases::Medicaments());
    testsupport::enScenario([&] { db.execute(sql, p); });
}

// Screenshots of the windows when MOLVEX_SCREENS names a folder.
void ecran(QWidget& w, const char* nom) {
    // An unset or empty variable ends the function here, so an ordinary run writes no picture.
    const QString dossier = qEnvironmentVariable("MOLVEX_SCREENS");
    if (dossier.isEmpty()) return;
    // The folder is created when missing. The picture takes its name from nom, so two calls with
    // the same nom aim at the same file.
    QDir().mkpath(dossier);
    w.grab().save(dossier + QLatin1Char('/') + QString::fromLatin1(nom) + QStringLiteral(".png"));
}

// A drug written as the editor writes it.
long long ajoute(const QString& nom, std::array<QString, 4> familles = {}, std::array<QString, 4> contre = {},
                 const QString& posologie = QStringLiteral("1 cp matin et soir")) {
    // Goes through EnregistreMedicament, so the usual checks apply: a name already filed is
    // refused and recorded as a test failure. A test that needs two drugs of one name therefore
    // adds them under different names and renames one by SQL.
    SaisieMedicament s;
    s.nom = nom;
    s.familles = familles;
    s.contreIndications = contre;
    s.posologie = posologie;
    s.indication = QStringLiteral("Douleur");
    s.conditionnement = QStringLiteral("Boîte");
    s.contenance = QStringLiteral("20");
    // No number means a new drug; the number it was given comes back in numpoint. A change passes
    // the existing number instead.
    const prescriptions::ResultatMedicament r = EnregistreMedicament(s, std::nullopt);
    EXPECT_EQ(r.etat, EcritureMedicament::Enregistre) << nom.toStdString();
    // EXPECT_EQ does not stop the caller, so after a failed save the test goes on with whatever
    // number the result holds.
    return r.numpoint;
}

// A deletion as the drug file makes it: the drug as its list reads it now.
common::EtatLigneLue supprimeCommeLaListe(long long n) {
    // The whole list is read afresh at each call, so LigneChangeeAilleurs can come back here only
    // if somebody writes between this read and the deletion just after it.
    for (const prescriptions::LigneMedicament& l : prescriptions::LitMedicaments())
        if (l.numpoint == n) return prescriptions::SupprimeMedicament(l.lu);
    // The drug was not in the list just read: the answer is given without attempting a deletion.
    return common::EtatLigneLue::LigneAbsente;
}

// A stand-in of the prescription line that opens the drug file for a pick.
struct Ligne : prescriptions::CibleMedicament {
    // Empty until the window hands over a drug, which lets a test tell a refused choice from a
    // made one. A second choice replaces the first.
    std::optional<DonneesMedicament> recu;
    void recoitMedicament(const DonneesMedicament& m) override { recu = m; }
};

// The helpers queue what must happen; the click that follows makes it happen. So editeur() and
// familles() are called before the button that opens their window, and an expected message box
// before the button that raises it.
class DrugFile : public testsupport::WindowPracticeTest<> {
protected:
    // The drug file as the menu opens it; `script` plays the user and must close or hide it.
    void fichier(const std::function<void(Medic&)>& script, prescriptions::CibleMedicament* cible = nullptr) {
        // Must come before the window is opened, because the script runs while the modal window is
        // up. The cast is unchecked and relies on the form name matching the class.
        services->expectModal(QStringLiteral("Medic"), [script](Form& f) { script(static_cast<Medic&>(f)); });
        // The two entries differ for the tests: with a target the choose button is enabled, from
        // the menu it is disabled.
        if (cible)
            prescriptions::ChoisitMedicamentPour(*cible);
        else
            prescriptions::OuvreFichierMedicaments();
    }
    // The editor, scripted: `remplit` fills it, then GO; `messages` the boxes it must show first
    // (each keeps the editor open), then btn_stop closes it.
    void editeur(const std::function<void(EcritMed&)>& remplit, QStringList messages = {}) {
        // The script runs at a later click, when editeur() has already returned, so remplit and
        // messages are captured by value. What remplit itself captures by reference must still be
        // alive at that click.
        services->expectModal(QStringLiteral("EcritMed"), [=, this](Form& f) {
            auto& e = static_cast<EcritMed&>(f);
            remplit(e);
            // GO is pressed once per message on the same unsaved input. With one message, for
            // example, there is one refused GO, then btn_stop; the fields are not filled again in
            // between.
            for (const QString& m : messages) {
                services->expectMsgBox(m);
                emit e.btn_go->click();
                // Inside a lambda, ASSERT leaves the lambda and not the test: if the editor has
                // closed too early, the remaining steps of the script are skipped.
                ASSERT_TRUE(e.isVisible()) << m.toStdString();
            }
            // Without messages GO is expected to save and close the editor. After refusals the
            // editor is still open and must be closed by btn_stop, or the modal window would not
            // end.
            emit(messages.isEmpty() ? e.btn_go : e.btn_stop)->click();
        });
    }
    // Unlike fichier(), the script must not close the window: the helper presses btn_stop once the
    // script has run.
    void familles(const std::function<void(majfam&)>& script) {
        services->expectModal(QStringLiteral("majfam"), [script](Form& f) {
            auto& m = static_cast<majfam&>(f);
            script(m);
            emit m.btn_stop->click();
        });
    }
    // Texts of the first column from row 1 on, row 0 being left out. An empty list still keeps one
    // blank row, so it comes back as one empty string and not as an empty QStringList.
    static QStringList colonne(FlexGrid* g) {
        QStringList l;
        for (int r = 1; r < g->rows(); ++r) l << g->textMatrix(r, 0);
        return l;
    }
    // Picks a row by its text; occurrence counts from 0 among rows of the same text. It goes down
    // only on a matching row, since && stops at a different text: with 1, the first match sees 1
    // and leaves 0, the second match is taken.
    static void selectionne(FlexGrid* g, const QString& texte, int occurrence = 0) {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 0) == texte && occurrence-- == 0) {
                // This only moves the current row. A test that wants the double click emits it
                // itself afterwards.
                g->setRow(r);
                return;
            }
        // Not fatal: the test continues with the row that was current before, so later failures
        // may merely follow from this one.
        ADD_FAILURE() << "no row " << texte.toStdString();
    }
    // The text must be accepted by the combo, so an entry missing from its list fails here. The
    // tests read the grid right after the call, which requires the filter to act during setText.
    static void filtre(Medic& m, const QString& famille) { ASSERT_TRUE(m.ListeFamilles->setText(famille)); }
    // Title of the latest box shown. Call it right after the action under test, and only once a
    // box has been shown, as back() needs a non-empty list.
    QString titreDernierMessage() const { return services->shownBoxes().back().title; }
};

// One long session inside a single opening of the drug file. Later steps lean on earlier ones:
// families take numbers 1 to 3 in the order filed, then the drugs take 1 and 2, so moving a block
// changes the numbers expected further down.
TEST_F(DrugFile, ANewUserFilesFamiliesThenAddsAndChangesDrugs) {
    fichier([&](Medic& m) {
        EXPECT_EQ(m.caption(), "Fichier Médicaments");
        EXPECT_FALSE(m.btn_go->enabled()) << "the menu only manages the file";
        EXPECT_EQ(colonne(m.ListeMedicament), QStringList{""});
        // A new practice already has its contra-indications, whereas drugs and families start
        // empty.
        EXPECT_EQ(colonne(m.ListeContreIndic).size(), 17);
        EXPECT_EQ(colonne(m.ListeContreIndic).first(), "Allergie à la penicilline");
        // Families: trimmed, numbered from 1; a name differing in case, or blank, refused and kept.
        familles([&](majfam& f) {
            EXPECT_EQ(f.caption(), "Mise à jour des Familles de Médicaments");
            EXPECT_EQ(colonne(f.ListeFamilles), QStringList{""});
            // The surrounding spaces are there to be removed: the grid below must show the bare
            // name.
            f.txtNomFamille->setText(QStringLiteral("  Antalgiques "));
            emit f.btn_go->click();
            f.txtNomFamille->setText(QStringLiteral("Anti-inflammatoires d'usage courant"));
            emit f.btn_go->click();
            EXPECT_EQ(colonne(f.ListeFamilles), (QStringList{"Antalgiques", "Anti-inflammatoires d'usage courant"}));
            // One name differs in case alone, the other also has spaces around it, so the
            // comparison must both trim and ignore case. The field nevertheless keeps the text
            // exactly as typed, spaces included.
            for (const char* nom : {"ANTALGIQUES", " antalgiques  "}) {
                f.txtNomFamille->setText(QString::fromUtf8(nom));
                services->expectMsgBox(QStringLiteral("Cette famille existe déjà !"));
                emit f.btn_go->click();
                EXPECT_EQ(f.txtNomFamille->text(), QString::fromUtf8(nom)) << "stays typed";
            }
            // Spaces alone trim down to nothing and so count as a missing name, not as a family
            // called by spaces.
            f.txtNomFamille->setText(QStringLiteral("   "));
            services->expectMsgBox(QStringLiteral("Vous devez saisir un nom de famille !"));
            emit f.btn_go->click();
            f.txtNomFamille->setText(QStringLiteral("Antibiotiques"));
            emit f.btn_go->click();
            // Rename: a double click gives the mode; a name another family bears is refused.
            selectionne(f.ListeFamilles, QStringLiteral("Antibiotiques"));
            emit f.ListeFamilles->dblClick();
            EXPECT_EQ(f.cmdOKMedic->caption(), "Modif.");
            EXPECT_EQ(f.lblNomF->caption(), "Modifier le nom de la Famille de médicaments, puis cliquer sur 'GO'");
            EXPECT_EQ(f.txtNomFamille->text(), "Antibiotiques");
            ecran(f, "majfam");
            // The family being renamed is number 3, and this name belongs to number 1 in another
            // case, so the rename must be refused just as an addition would be.
            f.txtNomFamille->setText(QStringLiteral("antalgiques"));
            services->expectMsgBox(QStringLiteral("Cette famille existe déjà !"));
            emit f.btn_go->click();
            // The change mode has to survive the refusal. Had it fallen back to adding, the next
            // GO would file a fourth family instead of renaming number 3.
            EXPECT_EQ(f.cmdOKMedic->caption(), "Modif.");
            EXPECT_EQ(f.txtNomFamille->text(), "antalgiques");
            f.txtNomFamille->setText(QStringLiteral(" Anti-infectieux "));
            emit f.btn_go->click();
            // Its own name in another case is no other family's.
            selectionne(f.ListeFamilles, QStringLiteral("Anti-infectieux"));
            emit f.ListeFamilles->dblClick();
            // Compared without case, this equals the name already stored for the same family, so
            // the duplicate check has to leave out the family being changed.
            f.txtNomFamille->setText(QStringLiteral("ANTI-INFECTIEUX"));
            emit f.btn_go->click();
            selectionne(f.ListeFamilles, QStringLiteral("ANTI-INFECTIEUX"));
            emit f.ListeFamilles->dblClick();
            // Puts the first spelling back, which the query on NumFamille and the drug editor
            // below look for.
            f.txtNomFamille->setText(QStringLiteral("Anti-infectieux"));
            emit f.btn_go->click();
            // A successful change returns the window to adding, with an empty field, so the next
            // GO cannot rename the same family again by accident.
            EXPECT_EQ(f.cmdOKMedic->caption(), "Enreg.");
            EXPECT_EQ(f.lblNomF->caption(), "Saisir la nouvelle Famille, puis cliquer sur 'GO'");
            EXPECT_EQ(f.txtNomFamille->text(), "");
        });
        emit m.btn_ajoutmodif1->click();
        EXPECT_EQ(compte(QStringLiteral("select NumFamille from FamillesMedicament where NomFamille = 'Antalgiques'")),
                  1);
        // Antibiotiques was the third family filed, and the two refused names used up no number.
        // Drugs refer to a family by its number, so a rename that gave a new one would detach
        // them.
        EXPECT_EQ(compte(QStringLiteral("select NumFamille from FamillesMedicament where NomFamille = "
                                        "'Anti-infectieux'")),
                  3)
            << "a rename keeps the number";

        // The editor lists the families just added (read at each opening).
        const QString long25 = QStringLiteral("Amoxicilline Acide Clavu.");
        // The length matters: it goes beyond the 20 characters kept in nommedic, so the two name
        // columns can be told apart below.
        ASSERT_EQ(long25.size(), 25);
        editeur([&](EcritMed& e) {
            EXPECT_EQ(e.caption(), "ECRITURE");
            EXPECT_EQ(e.Famille1->list(0), "");
            // The blank entry at index 0, meaning no family, plus the three families filed above.
            EXPECT_EQ(e.Famille1->listCount(), 4);
            // The 17 contra-indications seen in the drug file window, plus a blank entry for none.
            EXPECT_EQ(e.EMcontre_indic->listCount(), 18);
            e.EMnom->setText(long25);
            ASSERT_TRUE(e.Famille1->setText(QStringLiteral("Anti-infectieux")));
            // The first contra-indication is left blank on purpose. When the drug is opened again,
            // this one must still be in the second place and not moved up to the first.
            ASSERT_TRUE(e.EMcontre_indic2->setText(QStringLiteral("Allergie à la penicilline")));
            // The outer spaces must be gone when the drug is opened again for a change.
            e.EMposologie->setText(QStringLiteral("  1 sachet 3 fois par jour  "));
            // The field itself cuts the text while it is filled, before any save: "Boîte de 12
            // sachets" keeps its first ten characters, "Boîte de 1", spaces counted.
            e.EmConditionnement->setText(QStringLiteral("Boîte de 12 sachets"));
            e.EmContenance->setText(QStringLiteral("12345"));
            EXPECT_EQ(e.EmConditionnement->text(), "Boîte de 1") << "at most 10 characters";
            EXPECT_EQ(e.EmContenance->text(), "1234") << "at most 4 characters";
            ecran(e, "EcritMed");
        });
        emit m.btn_ajout->click();
        EXPECT_EQ(colonne(m.ListeMedicament), QStringList{long25}) << "the grid reloads after a save";
        editeur([&](EcritMed& e) {
            EXPECT_EQ(e.EMnom->text(), "") << "emptied after the save";
            // An apostrophe and accents in the name pass through the save, the later search for
            // duplicates and the list.
            e.EMnom->setText(QStringLiteral("Doliprane d'été"));
            ASSERT_TRUE(e.Famille1->setText(QStringLiteral("Antalgiques")));
            ASSERT_TRUE(e.Famille2->setText(QStringLiteral("Anti-inflammatoires d'usage courant")));
        });
        emit m.btn_ajout->click();
        EXPECT_EQ(valeur(QStringLiteral("select numpoint from Medicament where NomMedicLong = ?"), {long25}).toLong(),
                  1);
        // The short column holds the first 20 characters, "Amoxicilline Acide C", while
        // NomMedicLong keeps all 25.
        EXPECT_EQ(valeur(QStringLiteral("select nommedic from Medicament where numpoint = 1")).toText(),
                  long25.left(20));
        EXPECT_EQ(valeur(QStringLiteral("select NomMedicLong from Medicament where numpoint = 2")).toText(),
                  "Doliprane d'été");
        // A family added while the editor is loaded is listed at its next opening.
        ASSERT_TRUE(registre().isLoaded<EcritMed>());
        // The editor is hidden but still loaded here, so its family lists date from before this
        // addition.
        familles([&](majfam& f) {
            f.txtNomFamille->setText(QStringLiteral("Vitamines"));
            emit f.btn_go->click();
        });
        emit m.btn_ajoutmodif1->click();
        // Refusals: another case of a name, an empty or blank name; nothing written.
        editeur(
            [](EcritMed& e) {
                // Succeeds only if the loaded editor has read its families again on opening, and
                // in the fourth combo too.
                EXPECT_TRUE(e.Famille4->setText(QStringLiteral("Vitamines")));
                // Drug 2 in capitals. The comparison must ignore case for the accented É as well
                // as for plain letters.
                e.EMnom->setText(QStringLiteral("DOLIPRANE D'ÉTÉ"));
            },
            {QStringLiteral("Le médicament existe déjà !")});
        emit m.btn_ajout->click();
        EXPECT_EQ(titreDernierMessage(), "Action Impossible");
        editeur([](EcritMed& e) { e.EMnom->setText(QStringLiteral("  ")); },
                {QStringLiteral("Vous devez saisir un nom pour le médicaments")});
        emit m.btn_ajout->click();
        EXPECT_EQ(titreDernierMessage(), "Erreur");
        // Both tables are counted, since a refusal that came after one of the two writes would
        // leave a drug or a dosage row behind.
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament")), 2);
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies")), 2);

        // Change: the editor opens on the drug clicked; the number stays; another drug's name is refused.
        selectionne(m.ListeMedicament, long25);
        // Btn_Modif works on the row selected just before. The editor must show drug 1 as stored,
        // then refuse the name of drug 2.
        editeur(
            [&](EcritMed& e) {
                EXPECT_EQ(e.EMnom->text(), long25);
                EXPECT_EQ(e.Famille1->text(), "Anti-infectieux");
                EXPECT_EQ(e.EMcontre_indic->text(), "");
                EXPECT_EQ(e.EMcontre_indic2->text(), "Allergie à la penicilline");
                EXPECT_EQ(e.EMposologie->text(), "1 sachet 3 fois par jour");
                EXPECT_EQ(e.EmConditionnement->text(), "Boîte de 1");
                e.EMnom->setText(QStringLiteral("doliprane d'été"));
            },
            {QStringLiteral("Le médicament existe déjà !")});
        emit m.Btn_Modif->click();
        // A prescription written before the rename keeps the old name.
        testsupport::ajoutePrescription(7, QStringLiteral("20240315"), QStringLiteral("100000"), long25);
        selectionne(m.ListeMedicament, long25);
        // Same drug again, this time opened by a double click in the list, which must lead to the
        // same change as Btn_Modif.
        editeur([](EcritMed& e) { e.EMnom->setText(QStringLiteral("Augmentin")); });
        emit m.ListeMedicament->dblClick();
        EXPECT_EQ(valeur(QStringLiteral("select NomMedicLong from Medicament where numpoint = 1")).toText(),
                  "Augmentin");
        EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Augmentin", "Doliprane d'été"}));
        {
            // Prescriptions are in a base of their own and hold the drug's name as text, so
            // renaming the drug must not reach what was already prescribed.
            Database p(Bases::Prescriptions());
            EXPECT_EQ(p.scalar(QStringLiteral("select Libellé from Prescriptions")).toText(), long25);
        }
        // Cancel writes nothing and empties the editor.
        selectionne(m.ListeMedicament, QStringLiteral("Augmentin"));
        // Registered directly and not through editeur(), because the fields are read after
        // btn_stop: the editor is then closed but still loaded.
        services->expectModal(QStringLiteral("EcritMed"), [](Form& f) {
            auto& e = static_cast<EcritMed&>(f);
            e.EMnom->setText(QStringLiteral("Autre"));
            emit e.btn_stop->click();
            EXPECT_EQ(e.EMnom->text(), "");
            // Index 0 is the blank entry. Emptying the family matters because the same editor
            // serves the next drug, which would otherwise start with this one's family.
            EXPECT_EQ(e.Famille1->listIndex(), 0);
        });
        emit m.Btn_Modif->click();
        EXPECT_EQ(valeur(QStringLiteral("select NomMedicLong from Medicament where numpoint = 1")).toText(),
                  "Augmentin");
        ecran(m, "Medic");
        emit m.btn_sort->click();
    });
    // The changes and the cancelled edit came after two additions, so a change must rewrite the
    // existing dosage row and not add another.
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies")), 2) << "one dosage row per drug";
}

// Follows one drug through its storage: the raw columns first, then what the prescription line
// receives, then the case where the dosage row is missing.
TEST_F(DrugFile, StoredValuesAndWhatALineShowsOfThem) {
    AjouteFamilleMedicament(QStringLiteral("Antalgiques"));
    // The contra-indication stands in the second place with spaces around it, which separates the
    // rules for trimming, for an empty first place and for empty later places.
    const long long n = ajoute(QStringLiteral("Efferalgan"), {QStringLiteral("Antalgiques")},
                               {QString(), QStringLiteral("  Grossesse "), QString(), QString()});
    EXPECT_EQ(n, 1);
    // The drug stores the number of its family and not the name; Antalgiques, the first one filed,
    // has number 1.
    EXPECT_EQ(valeur(QStringLiteral("select fam1 from Medicament where numpoint = 1")).toLong(), 1);
    EXPECT_EQ(valeur(QStringLiteral("select fam2 from Medicament where numpoint = 1")).toLong(), 0) << "none is 0";
    // The blanks are not stored alike: an empty first contra-indication is an empty text, the
    // empty third and fourth are a single space. Code that reads these columns directly must
    // accept both as none.
    const struct {
        const char* colonne;
        const char* attendu;
    } cas[] = {{"ContreIndication", ""},   {"ContreIndication2", "Grossesse"}, {"ContreIndication3", " "},
               {"ContreIndication4", " "}, {"conditionnement", "Boîte"},       {"contenance", "20"}};
    for (const auto& c : cas)
        EXPECT_EQ(
            valeur(QStringLiteral("select %1 from Posologies where numpoint = 1").arg(QString::fromUtf8(c.colonne)))
                .toText(),
            QString::fromUtf8(c.attendu))
            << c.colonne;
    // The line shows the blanks as empty.
    const DonneesMedicament l = *LitMedicamentChoisi(n);
    EXPECT_EQ(l.numpoint, 1);
    EXPECT_EQ(l.contreIndications, (std::array<QString, 4>{"", "Grossesse", "", ""}));
    EXPECT_EQ(l.posologie, "1 cp matin et soir");
    // A drug without dosage row (older files) empties every dosage field of the line.
    executeSql(QStringLiteral("delete from Posologies"));
    // The drug's own row is enough for a result: a missing dosage row must give empty fields and
    // not an absent drug.
    const DonneesMedicament vide = *LitMedicamentChoisi(n);
    EXPECT_EQ(vide.nom, "Efferalgan");
    // Here the missing row stays visible as an empty optional, whereas the line's version above
    // turns it into empty texts.
    EXPECT_FALSE(prescriptions::LitMedicament(n)->posologie);
    for (const QString& t :
         {vide.posologie, vide.contreIndications[1], vide.indication, vide.conditionnement, vide.contenance})
        EXPECT_EQ(t, "");
    // Its change adds the dosage row, with the drug's row, in one save.
    SaisieMedicament s;
    s.nom = QStringLiteral("Efferalgan 1 g");
    s.posologie = QStringLiteral("1 cp");
    // A change hands over the rows as they were last read, so that the save can notice a later
    // write. The pointer aims into a temporary that lives to the end of this expression, so it
    // must not be kept.
    EXPECT_EQ(EnregistreMedicament(s, n, &prescriptions::LitMedicament(n)->lues).etat, EcritureMedicament::Enregistre);
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies where numpoint = 1")), 1);
    EXPECT_EQ(valeur(QStringLiteral("select POSOLOGIE from Posologies where numpoint = 1")).toText(), "1 cp");
    // Apostrophes and accents are stored and found.
    AjouteFamilleMedicament(QStringLiteral("Bains de bouche d'été"));
    EXPECT_EQ(prescriptions::ChercheNumeroFamille(QStringLiteral("Bains de bouche d'été")), 2);
    // Two answers for an unknown name: 0 here, the value also stored for no family, and an empty
    // optional from ChercheNumeroFamille, which cannot be mistaken for a number.
    EXPECT_EQ(prescriptions::LitNumeroFamille(QStringLiteral("Inconnue")), 0);
    EXPECT_FALSE(prescriptions::ChercheNumeroFamille(QStringLiteral("Inconnue")));
}

// A drug has four family places, and the filter must look at them all without listing a drug once
// per matching place.
TEST_F(DrugFile, TheFamilyFilterShowsADrugOnceUnderEachOfItsFamilies) {
    for (const char* f : {"Antalgiques", "Bains de bouche d'été", "Vide"})
        AjouteFamilleMedicament(QString::fromUtf8(f));
    // The same family in two places: a filter that took one row per matching place would list
    // Paracétamol twice.
    ajoute(QStringLiteral("Paracétamol"), {QStringLiteral("Antalgiques"), QStringLiteral("Antalgiques")});
    // Its families are in the second and fourth places only, so a filter limited to the first
    // place would miss it.
    ajoute(QStringLiteral("Eludril"),
           {QString(), QStringLiteral("Bains de bouche d'été"), QString(), QStringLiteral("Antalgiques")});
    // Has no family, so it appears in the unfiltered list and under no filter.
    ajoute(QStringLiteral("Zovirax"));
    fichier([&](Medic& m) {
        EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Eludril", "Paracétamol", "Zovirax"}));
        // The three families plus the entry that stands for all of them.
        EXPECT_EQ(m.ListeFamilles->listCount(), 4);
        EXPECT_EQ(m.ListeFamilles->listIndex(), -1) << "no choice shown";
        filtre(m, QStringLiteral("Antalgiques"));
        EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Eludril", "Paracétamol"}));
        filtre(m, QStringLiteral("Bains de bouche d'été"));
        EXPECT_EQ(colonne(m.ListeMedicament), QStringList{"Eludril"});
        filtre(m, QStringLiteral("Vide"));
        EXPECT_EQ(colonne(m.ListeMedicament), QStringList{""});
        // A family gone since the list was read is told; the grid stays.
        filtre(m, QStringLiteral("Antalgiques"));
        // Deleted behind the window's back: the combo still offers the name, but its number can no
        // longer be found.
        executeSql(QStringLiteral("delete from FamillesMedicament where NomFamille = 'Vide'"));
        services->expectMsgBox(QStringLiteral("Erreur lors de la récupération du numéro de Famille !"));
        filtre(m, QStringLiteral("Vide"));
        EXPECT_EQ(titreDernierMessage(), "Veuillez contacter KORSA!");
        // The grid still shows the drugs of Antalgiques, the last filter that worked, and not an
        // empty list that would suggest a family without drugs.
        EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Eludril", "Paracétamol"}));
        filtre(m, kToutesFamillesMedicaments);
        EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Eludril", "Paracétamol", "Zovirax"}));
        // Choosing all families has also read the family lists again, so the one deleted above is
        // gone from them.
        EXPECT_EQ(colonne(m.ListeFamilles1), (QStringList{"Antalgiques", "Bains de bouche d'été"}));
        // The entry for all families does not stay displayed; the combo returns to no choice, as
        // on the first opening.
        EXPECT_EQ(m.ListeFamilles->listIndex(), -1);
        // A renamed family keeps its drugs (the window's lists show it after their next load).
        familles([&](majfam& f) {
            selectionne(f.ListeFamilles, QStringLiteral("Antalgiques"));
            emit f.ListeFamilles->dblClick();
            f.txtNomFamille->setText(QStringLiteral("Antidouleurs"));
            emit f.btn_go->click();
        });
        emit m.btn_ajoutmodif1->click();
        // This choice reloads the family lists. Without it the combo would still hold the old
        // name, and the next filter would fail on an unknown entry.
        filtre(m, kToutesFamillesMedicaments);
        filtre(m, QStringLiteral("Antidouleurs"));
        // The same two drugs, although nobody edited them: they carry the family's number, which
        // the rename left alone.
        EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Eludril", "Paracétamol"}));
        emit m.btn_sort->click();
    });
}

TEST_F(DrugFile, ChooseHandsTheRowClickedToTheLineAndTheNextOpeningShowsTheSameList) {
    AjouteFamilleMedicament(QStringLiteral("Antibiotiques"));
    ajoute(QStringLiteral("Amoxicilline"), {QStringLiteral("Antibiotiques")},
           {QStringLiteral("Allergie à la penicilline"), QStringLiteral("Grossesse")});
    // Added under another name because a second Amoxicilline would be refused; it becomes one by
    // SQL below.
    const long long second =
        ajoute(QStringLiteral("Amoxi"), {QStringLiteral("Antibiotiques")}, {}, QStringLiteral("2 g par jour"));
    ajoute(QStringLiteral("Zovirax"));
    // Two drugs of one name (older files): the one clicked is taken.
    executeSql(QStringLiteral("update Medicament set NomMedicLong = 'Amoxicilline' where numpoint = ?"), {second});
    Ligne ligne;
    fichier(
        [&](Medic& m) {
            EXPECT_TRUE(m.btn_go->enabled());
            filtre(m, QStringLiteral("Antibiotiques"));
            // Occurrence 1, the second of the two rows of that name, which must be the second
            // drug.
            selectionne(m.ListeMedicament, QStringLiteral("Amoxicilline"), 1);
            emit m.btn_go->click();
            // A successful choice closes the window by itself, so this script needs no btn_sort.
            EXPECT_FALSE(m.isVisible());
        },
        &ligne);
    ASSERT_TRUE(ligne.recu);
    // Number, dosage and contra-indication are all checked because the name cannot tell the two
    // drugs apart: the first has number 1, another dosage and an allergy in first place.
    EXPECT_EQ(ligne.recu->numpoint, second);
    EXPECT_EQ(ligne.recu->posologie, "2 g par jour");
    EXPECT_EQ(ligne.recu->contreIndications[0], "");
    ASSERT_TRUE(registre().isLoaded<Medic>()) << "hidden, not unloaded";
    // The next opening: the same filtered list and selection, with no reload.
    fichier(
        [&](Medic& m) {
            EXPECT_EQ(m.ListeFamilles->text(), "Antibiotiques");
            EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Amoxicilline", "Amoxicilline"}));
            // The selection is restored by drug and not by name; going back to the first row of
            // that name would give drug 1.
            EXPECT_EQ(m.numeroSelectionne(), second);
            selectionne(m.ListeMedicament, QStringLiteral("Amoxicilline"), 0);
            emit m.btn_go->click();
        },
        &ligne);
    // The same target received the other drug this time, so its first content was replaced as a
    // whole, contra-indication included.
    EXPECT_EQ(ligne.recu->numpoint, 1);
    EXPECT_EQ(ligne.recu->contreIndications[0], "Allergie à la penicilline");
    // From the menu: choose disabled again.
    fichier([&](Medic& m) {
        EXPECT_FALSE(m.btn_go->enabled());
        emit m.btn_sort->click();
    });
}

// Deletion must take the dosage rows along, because numbers are used again: a row left behind
// would attach itself to whichever drug is later given that number.
TEST_F(DrugFile, DeleteTakesTheDosageRowsAndTheNextDrugInheritsNothing) {
    ajoute(QStringLiteral("Aspirine"), {}, {QStringLiteral("Ulcère"), QStringLiteral("Anticoagulant")});
    ajoute(QStringLiteral("Bétadine"));
    ajoute(QStringLiteral("Bétadine 2"), {}, {}, QStringLiteral("x"));
    // Produces two rows of one name, numbers 2 and 3, so that a deletion by name would take both.
    executeSql(QStringLiteral("update Medicament set NomMedicLong = 'Bétadine' where numpoint = 3"));
    // Aspirine with the largest number: the next drug added takes that number again.
    executeSql(QStringLiteral("update Medicament set numpoint = 9 where numpoint = 1"));
    // The dosage row has to follow the drug's new number, as the number is the only link between
    // the two tables.
    executeSql(QStringLiteral("update Posologies set numpoint = 9 where numpoint = 1"));
    fichier([&](Medic& m) {
        EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Aspirine", "Bétadine", "Bétadine"}));
        selectionne(m.ListeMedicament, QStringLiteral("Aspirine"));
        // The question is first answered no: the count must stay at three before the same deletion
        // is confirmed.
        services->expectMsgBox(QStringLiteral("Confirmer la suppression de Aspirine?"), vbNo);
        emit m.btn_supp->click();
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament")), 3);
        services->expectMsgBox(QStringLiteral("Confirmer la suppression de Aspirine?"), vbYes);
        emit m.btn_supp->click();
        EXPECT_EQ(titreDernierMessage(), "Attention");
        EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Bétadine", "Bétadine"})) << "row removed, no reload";
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament where numpoint = 9")), 0);
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies where numpoint = 9")), 0);
        // Of two drugs of one name, the one clicked goes.
        selectionne(m.ListeMedicament, QStringLiteral("Bétadine"), 0);
        // Read before the deletion, since afterwards the row is gone and the selection no longer
        // points to that drug.
        const long long clique = m.numeroSelectionne();
        services->expectMsgBox(QStringLiteral("Confirmer la suppression de Bétadine?"), vbYes);
        emit m.btn_supp->click();
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament where numpoint = ?"), {clique}), 0);
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament")), 1);
        emit m.btn_sort->click();
    });
    // An older file left dosage rows without drug under the next number: the new drug shows none.
    const long long prochain = valeur(QStringLiteral("select max(numpoint) from Medicament")).toLong() + 1;
    // Were this row kept, the new drug would show a pregnancy contra-indication and an old dosage
    // that nobody entered for it.
    executeSql(QStringLiteral("insert into Posologies (numpoint, POSOLOGIE, ContreIndication) values (?, 'vieux', "
                              "'Grossesse')"),
               {prochain});
    const long long n = ajoute(QStringLiteral("Nouveau"));
    // Confirms that the save chose the number where the leftover row was waiting; with another
    // number the checks below would prove nothing.
    EXPECT_EQ(n, prochain);
    EXPECT_EQ(ajoute(QStringLiteral("Suivant")), prochain + 1);
    // One row and not two: the leftover was removed and not merely joined by the new one.
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies where numpoint = ?"), {n}), 1);
    EXPECT_EQ(LitMedicamentChoisi(n)->contreIndications[0], "");
}

// The deletion compares what the list read, whichever list: the whole file or one family, a drug without
// dosage row, one of an older file with two dosage rows (the first is its dosage: a change of the second,
// which no window shows, deletes it still; a dosage row added to a drug shown without one refuses).
TEST_F(DrugFile, ADrugIsDeletedAsAnyListReadItAndOnlySo) {
    AjouteFamilleMedicament(QStringLiteral("Antalgiques"));
    const long long famille = *prescriptions::ChercheNumeroFamille(QStringLiteral("Antalgiques"));
    // The steps run in a fixed order: avant shapes the drug before it is read, ailleurs writes
    // between the read and the deletion, and attendu is what the deletion must then answer.
    struct Cas {
        const char* quoi;
        bool parFamille;
        std::function<void(long long n)> avant, ailleurs;
        common::EtatLigneLue attendu;
    };
    const auto sansPosologie = [](long long n) {
        executeSql(QStringLiteral("delete from Posologies where numpoint = ?"), {n});
    };
    const auto deuxPosologies = [](long long n) {
        executeSql(QStringLiteral("insert into Posologies (numpoint, POSOLOGIE) values (?, 'seconde')"), {n});
    };
    // A function that does nothing, where an empty std::function would throw when called.
    const auto rien = [](long long) {};
    const Cas cas[] = {
        {"the whole file", false, rien, rien, common::EtatLigneLue::LigneInchangee},
        {"one family", true, rien, rien, common::EtatLigneLue::LigneInchangee},
        {"no dosage row", false, sansPosologie, rien, common::EtatLigneLue::LigneInchangee},
        {"no dosage row, in one family", true, sansPosologie, rien, common::EtatLigneLue::LigneInchangee},
        {"a second dosage row changed", true, deuxPosologies,
         [](long long n) {
             // Aims at the added row by its text, so the first row, the one that counts as the
             // dosage, stays as it was read.
             executeSql(QStringLiteral("update Posologies set POSOLOGIE = 'autre' where POSOLOGIE = 'seconde' and "
                                       "numpoint = ?"),
                        {n});
         },
         common::EtatLigneLue::LigneInchangee},
        {"a dosage row added since", false, sansPosologie,
         [](long long n) {
             executeSql(QStringLiteral("insert into Posologies (numpoint, POSOLOGIE) values (?, 'nouvelle')"), {n});
         },
         common::EtatLigneLue::LigneChangeeAilleurs},
        {"a contra-indication changed", true, rien,
         [](long long n) {
             executeSql(QStringLiteral("update Posologies set ContreIndication = 'Ulcère' where numpoint = ?"), {n});
         },
         common::EtatLigneLue::LigneChangeeAilleurs},
        {"renamed", false, rien,
         [](long long n) {
             executeSql(QStringLiteral("update Medicament set NomMedicLong = 'Autre' where numpoint = ?"), {n});
         },
         common::EtatLigneLue::LigneChangeeAilleurs},
        {"deleted", false, rien, [](long long n) { ASSERT_EQ(supprimeCommeLaListe(n), common::EtatLigneLue::LigneInchangee); },
         common::EtatLigneLue::LigneAbsente},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Both tables are emptied so that the cases do not depend on one another: Aspirine is
        // number 1 again and Doliprane number 2. The family stays, so its number read above
        // remains valid.
        executeSql(QStringLiteral("delete from Medicament"));
        executeSql(QStringLiteral("delete from Posologies"));
        // Aspirine shares the family and has its own dosage row; it shows whether a deletion
        // reaches beyond the drug asked for.
        ajoute(QStringLiteral("Aspirine"), {QStringLiteral("Antalgiques")});
        const long long n = ajoute(QStringLiteral("Doliprane"), {QStringLiteral("Antalgiques")});
        c.avant(n);
        // Copied out of the list, which no longer exists once the loop ends; the deletion must
        // work from this copy alone.
        std::optional<prescriptions::MedicamentLu> lu;
        for (const prescriptions::LigneMedicament& l :
             c.parFamille ? prescriptions::LitMedicamentsFamille(famille) : prescriptions::LitMedicaments())
            if (l.numpoint == n) lu = l.lu;
        ASSERT_TRUE(lu);
        c.ailleurs(n);
        EXPECT_EQ(prescriptions::SupprimeMedicament(*lu), c.attendu);
        // Deleted (here or before) with its dosage rows, or kept whole; Aspirine always kept.
        const bool reste = c.attendu == common::EtatLigneLue::LigneChangeeAilleurs;
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament where numpoint = ?"), {n}), reste ? 1 : 0);
        // In the case with a second dosage row, both rows must have gone, although only the first
        // was compared.
        if (!reste) EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies where numpoint = ?"), {n}), 0);
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament where NomMedicLong = 'Aspirine'")), 1);
    }
    // A token never read deletes nothing.
    EXPECT_NE(prescriptions::SupprimeMedicament(prescriptions::MedicamentLu()), common::EtatLigneLue::LigneInchangee);
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament")), 1);
}

// Another workstation changes the drug shown, or deletes it and adds another, who takes its number (the
// largest + 1), under another name or under the same name with another dosage: the deletion is refused,
// told, the other's drug kept with its dosage, and the list shows the drugs as they now are.
TEST_F(DrugFile, ADeletionSparesTheDrugGivenTheNumberOfTheOneShownOrChangedSince) {
    // nom and posologie describe the drug that must survive the refusal, read back by number from
    // the two tables.
    struct Cas {
        const char* quoi;
        std::function<void(long long n)> ailleurs;
        QString nom, posologie;  // the drug of that number afterwards
    };
    const Cas cas[] = {
        {"another drug under its number",
         [](long long n) {
             ASSERT_EQ(supprimeCommeLaListe(n), common::EtatLigneLue::LigneInchangee);
             // The reuse of the number is asserted, since the case has no meaning without it. With
             // Aspirine as 1 and the deleted drug as 2, the largest is 1 again and the new drug
             // gets 2.
             ASSERT_EQ(ajoute(QStringLiteral("Zyrtec")), n);
         },
         QStringLiteral("Zyrtec"), QStringLiteral("1 cp matin et soir")},
        {"the same name with another dosage under its number",
         [](long long n) {
             ASSERT_EQ(supprimeCommeLaListe(n), common::EtatLigneLue::LigneInchangee);
             // Number and name are both the same as before, so a comparison of those two would let
             // the wrong drug be deleted; the dosage is what differs.
             ASSERT_EQ(ajoute(QStringLiteral("Bétadine"), {}, {}, QStringLiteral("2 applications par jour")), n);
         },
         QStringLiteral("Bétadine"), QStringLiteral("2 applications par jour")},
        {"its dosage changed",
         [](long long n) {
             executeSql(QStringLiteral("update Posologies set POSOLOGIE = '3 par jour' where numpoint = ?"), {n});
         },
         QStringLiteral("Bétadine"), QStringLiteral("3 par jour")},
        {"its family changed",
         [](long long n) { executeSql(QStringLiteral("update Medicament set fam2 = 7 where numpoint = ?"), {n}); },
         QStringLiteral("Bétadine"), QStringLiteral("1 cp matin et soir")},
    };
    ajoute(QStringLiteral("Aspirine"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The drugs go first, then the dosage rows left without drug. In the other order the
        // subquery would still find the drugs, and their rows would remain.
        executeSql(QStringLiteral("delete from Medicament where NomMedicLong <> 'Aspirine'"));
        executeSql(QStringLiteral("delete from Posologies where numpoint not in (select numpoint from Medicament)"));
        const long long n = ajoute(QStringLiteral("Bétadine"));
        fichier([&](Medic& m) {
            // Selected before the other workstation acts, so the window holds the old reading when
            // the deletion is asked for.
            selectionne(m.ListeMedicament, QStringLiteral("Bétadine"));
            c.ailleurs(n);
            // The question comes first and still names the drug as shown; the refusal can only
            // follow the yes, when the deletion compares the rows.
            services->expectMsgBox(QStringLiteral("Confirmer la suppression de Bétadine?"), vbYes);
            services->expectMsgBox(QStringLiteral("Ce médicament a été modifié sur un autre poste"));
            emit m.btn_supp->click();
            EXPECT_EQ(valeur(QStringLiteral("select NomMedicLong from Medicament where numpoint = ?"), {n}).toText(),
                      c.nom);
            EXPECT_EQ(valeur(QStringLiteral("select POSOLOGIE from Posologies where numpoint = ?"), {n}).toText(),
                      c.posologie);
            EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies where numpoint = ?"), {n}), 1);
            // The grid was read again after the refusal. This is what lets the second attempt
            // below work on current data.
            EXPECT_EQ(colonne(m.ListeMedicament), (QStringList{"Aspirine", c.nom}));
            // Shown again, it is deleted as it now is.
            selectionne(m.ListeMedicament, c.nom);
            services->expectMsgBox(QStringLiteral("Confirmer la suppression de ") + c.nom + QStringLiteral("?"), vbYes);
            emit m.btn_supp->click();
            EXPECT_EQ(colonne(m.ListeMedicament), QStringList{"Aspirine"});
            emit m.btn_sort->click();
        });
        // Checked inside the loop so that an expected box that did not come is reported under the
        // case in progress.
        EXPECT_TRUE(services->verify());
        EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies where numpoint = ?"), {n}), 0);
    }
}

TEST_F(DrugFile, AnEmptyFileAndTheDeletionOfTheLastDrugShown) {
    Ligne ligne;
    // Run twice, on a file that was empty from the start and on one emptied by a deletion, because
    // both must leave the same single blank row and the same answers.
    const auto messagesDuFichierVide = [&](Medic& m) {
        EXPECT_EQ(colonne(m.ListeMedicament), QStringList{""});
        services->expectMsgBox(QStringLiteral("Vous devez sélectionner un médicament !"));
        emit m.Btn_Modif->click();
        EXPECT_EQ(titreDernierMessage(), "Action impossible");
        services->expectMsgBox(QStringLiteral("erreur de récupération des données !"));
        // The refused choice must leave the window open: the deletion just below is asked for in
        // the same window.
        emit m.btn_go->click();
        EXPECT_EQ(titreDernierMessage(), "Action Impossible");
        // The question is asked even with a blank row, hence the empty place before the question
        // mark; the failure is told only after the yes.
        services->expectMsgBox(QStringLiteral("Confirmer la suppression de ?"), vbYes);
        services->expectMsgBox(QStringLiteral("Impossible de supprimer le Médicament !"));
        emit m.btn_supp->click();
        EXPECT_EQ(titreDernierMessage(), "Veuillez contacter KORSA");
    };
    fichier(
        [&](Medic& m) {
            messagesDuFichierVide(m);
            // The only drug deleted: the grid keeps its one empty row, and the same three answers.
            editeur([](EcritMed& e) { e.EMnom->setText(QStringLiteral("Seul")); });
            emit m.btn_ajout->click();
            EXPECT_EQ(colonne(m.ListeMedicament), QStringList{"Seul"});
            services->expectMsgBox(QStringLiteral("Confirmer la suppression de Seul?"), vbYes);
            emit m.btn_supp->click();
            messagesDuFichierVide(m);
            emit m.btn_sort->click();
        },
        &ligne);
    // The window was opened for a line so that the choose button is enabled, but a choice on the
    // blank row must hand nothing over.
    EXPECT_FALSE(ligne.recu);
}

TEST_F(DrugFile, AChangeOfADrugDeletedMeanwhileWritesNothing) {
    const long long n = ajoute(QStringLiteral("Aspirine"));
    fichier([&](Medic& m) {
        // No row is selected before Btn_Modif: with a single drug, the window already stands on
        // it.
        editeur(
            [&](EcritMed& e) {
                e.EMnom->setText(QStringLiteral("Aspirine 500"));
                // Another workstation deletes it while the editor is open.
                ASSERT_EQ(supprimeCommeLaListe(n), common::EtatLigneLue::LigneInchangee);
            },
            {QStringLiteral("Erreur de modification !")});
        emit m.Btn_Modif->click();
        emit m.btn_sort->click();
    });
    // The save must neither bring the drug back under its new name nor leave a dosage row for a
    // drug that is gone.
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament")), 0);
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies")), 0);
}

// A has a drug open in the editor; another workstation changes its dosage; A renames it and saves:
// the other's dosage is kept and A's name not written; A is told and shown the drug as now stored;
// saved again, A's name goes in beside the other's dosage.
TEST_F(DrugFile, AChangeOfADrugChangedMeanwhileOnAnotherWorkstationWritesNothing) {
    const long long n = ajoute(QStringLiteral("Aspirine"));
    fichier([&](Medic& m) {
        // Registered directly because editeur() would close the window after the refusal, whereas
        // here the same editor must save a second time.
        services->expectModal(QStringLiteral("EcritMed"), [&](Form& f) {
            auto& e = static_cast<EcritMed&>(f);
            executeSql(QStringLiteral("update Posologies set POSOLOGIE = '2 par jour' where numpoint = ?"), {n});
            e.EMnom->setText(QStringLiteral("Aspirine 500"));
            services->expectMsgBox(
                QStringLiteral("Ce médicament a été modifié sur un autre poste depuis son "
                               "affichage : rien n'a été enregistré"));
            emit e.btn_go->click();
            // Makes sure the refusal was really shown before the script goes on to the second GO.
            ASSERT_TRUE(services->verify());
            ASSERT_TRUE(e.isVisible());
            EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament where NomMedicLong = 'Aspirine'")), 1);
            // The name typed is given up and the drug is read again, so it has to be typed anew
            // before the second GO.
            EXPECT_EQ(e.EMnom->text(), QStringLiteral("Aspirine"));
            EXPECT_EQ(e.EMposologie->text(), QStringLiteral("2 par jour"));
            // This time the save compares with the rows shown since the refusal, so it is
            // accepted.
            e.EMnom->setText(QStringLiteral("Aspirine 500"));
            emit e.btn_go->click();
        });
        emit m.Btn_Modif->click();
        emit m.btn_sort->click();
    });
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament where NomMedicLong = 'Aspirine 500'")), 1);
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies where POSOLOGIE = '2 par jour'")), 1);
}

// The drugs are added out of name order, so the printed rows show that the list sorts them.
TEST_F(DrugFile, TheListHasOneRowPerDrugInNameOrderAndIsSavedThenPrinted) {
    ajoute(QStringLiteral("Zovirax"), {}, {QStringLiteral("Grossesse")}, QStringLiteral("5 fois par jour"));
    ajoute(QStringLiteral("Aspirine d'été"), {}, {QStringLiteral("Ulcère")}, QStringLiteral("1 cp"));
    const long long sans = ajoute(QStringLiteral("Mercryl"));
    executeSql(QStringLiteral("delete from Posologies where numpoint = ?"), {sans});
    int copies = 0;
    // Takes the place of the PDF conversion: it writes a tiny file at the path asked for, so the
    // printing step gets an existing file, and it reports failure if that cannot be written.
    platform::word::WordDocument::setPdfConverter([&](const QString&, const QString& p, QString*) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    // Nothing reaches a printer: the call only notes the number of copies asked for and reports
    // success.
    platform::print::setPdfFilePrinter([&](const QString&, int n, QString*) {
        copies = n;
        return true;
    });
    QString fichierListe;
    fichier([&](Medic& m) {
        filtre(m, kToutesFamillesMedicaments);
        // Called directly rather than by the button's signal, because the path of the saved
        // document comes back through the argument.
        EXPECT_TRUE(m.btn_impr_Click(&fichierListe));
        emit m.btn_sort->click();
    });
    // Both replacements are set for the whole program, and the second writes to a local variable
    // of this test. They must be taken off before the test ends, or a later print would write to a
    // variable that no longer exists.
    platform::word::WordDocument::setPdfConverter({});
    platform::print::setPdfFilePrinter({});
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(fichierListe, "C:\\Molvex\\Word\\ImprimeMedicaments15032024100000.docx");
    // The program speaks of a Windows path; the package has to be read at the place that path
    // stands for on this machine.
    const QString natif = platform::fs::nativePath(fichierListe);
    platform::word::DocxPackage paquet;
    ASSERT_TRUE(paquet.read(natif, nullptr));
    const QString xml = QString::fromUtf8(paquet.part(QStringLiteral("word/document.xml")));
    // The space or bracket after the tag name keeps longer tags such as w:trPr from being counted
    // as rows.
    EXPECT_EQ(xml.count(QRegularExpression(QStringLiteral("<w:tr[ >]"))), 4) << "a header and one row per drug";
    // The cells in order: drug, posology, first contra-indication; two empty cells without dosage row.
    QStringList cellules;
    // The short match stops at the first closing tag, so each cell is captured alone, and the dot
    // also crosses line ends. This holds as long as no cell contains a table of its own.
    const QRegularExpression tc(QStringLiteral("<w:tc>(.*?)</w:tc>"), QRegularExpression::DotMatchesEverythingOption);
    // The opening part alone would also fit other tags that begin the same way; requiring plain
    // text followed at once by the closing w:t leaves the text pieces.
    const QRegularExpression t(QStringLiteral("<w:t[^>]*>([^<]*)</w:t>"));
    for (auto it = tc.globalMatch(xml); it.hasNext();) {
        QString texte;
        const QString cell = it.next().captured(1);
        // A cell's text may be split over several pieces, so they are joined before comparing.
        for (auto jt = t.globalMatch(cell); jt.hasNext();) texte += jt.next().captured(1);
        texte.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        cellules << texte;
    }
    // The first three cells are the header. The nine after them are three drugs of three cells
    // each, the empty ones kept, so a missing cell would shift the rest and show at once.
    EXPECT_EQ(cellules.mid(3), (QStringList{"Aspirine d'été", "1 cp", "Ulcère", "Mercryl", "", "", "Zovirax",
                                            "5 fois par jour", "Grossesse"}))
        << cellules.join(QLatin1Char('|')).toStdString();
    const QString sortie = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!sortie.isEmpty()) {
        // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
        QFile::remove(sortie + QStringLiteral("/ImprimeMedicaments.docx"));
        QFile::copy(natif, sortie + QStringLiteral("/ImprimeMedicaments.docx"));
    }
}

// ---- Two workstations on one data folder ----

// The second workstation: this test program started again by a two-process test, with the work to do
// in MOLVEX_POSTE_MEDIC, on the practice under the inherited MOLVEX_ROOT. Started otherwise, it has
// nothing to do.
TEST(SecondWorkstation, RunsWhenStartedByATwoProcessTest) {
    const QString ordre = qEnvironmentVariable("MOLVEX_POSTE_MEDIC");
    // In an ordinary run of the whole program this test ends here and passes.
    if (ordre.isEmpty()) return;
    // A plain TEST has no practice fixture, so this process sets the data paths itself, before it
    // opens a base.
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    // The order is a word and a number: "ajoute 25" gives the number of additions, "modifie 1" the
    // drug to change.
    const QStringList a = ordre.split(QLatin1Char(' '));
    if (a.at(0) == QLatin1String("ajoute")) {
        for (int i = 0; i < a.at(1).toInt(); ++i) {
            // Names in B and this contra-indication mark the rows as this process's own; the first
            // workstation uses names in A and another contra-indication, so mixed-up rows can be
            // recognised.
            ajoute(QStringLiteral("B%1").arg(i), {}, {QStringLiteral("Grossesse")});
            EXPECT_EQ(AjouteFamilleMedicament(QStringLiteral("FB%1").arg(i)),
                      prescriptions::EcritureFamille::Enregistree);
        }
    } else if (a.at(0) == QLatin1String("modifie")) {
        // Changes the drug until it is gone; each change before rewrites its one dosage row.
        SaisieMedicament s;
        s.posologie = QStringLiteral("changée");
        QElapsedTimer t;
        t.start();
        // Limited to 20 seconds, so a deletion that does not come ends in a failure and not in an
        // endless run.
        for (int i = 0; t.elapsed() < 20000; ++i) {
            s.nom = QStringLiteral("Changé %1").arg(i);
            // Each save as the drug window makes it: the drug read, then written back over what it read.
            const long long n = a.at(1).toLongLong();
            const std::optional<prescriptions::FicheMedicament> lu = prescriptions::LitMedicament(n);
            // The drug may vanish between two turns; the reading is then empty, a null pointer is
            // passed and the save must answer that the drug is gone. Other answers, a refusal
            // included, simply lead to the next turn.
            if (EnregistreMedicament(s, n, lu ? &lu->lues : nullptr).etat == EcritureMedicament::Disparu) return;
            QThread::msleep(10);  // a breath between two saves, as a user leaves
        }
        ADD_FAILURE() << "the drug was never deleted";
    }
}

// Adds a real second process to the fixture, so both sides write through separate connections to
// the same files and the numbering and the deletions meet true concurrent writes.
class TwoWorkstations : public DrugFile {
protected:
    void lance(QProcess& p, const QString& ordre) {
        // Starts from the current environment and adds the order, so the child also gets the
        // variable that leads to this test's practice.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MOLVEX_POSTE_MEDIC"), ordre);
        p.setProcessEnvironment(env);
        // The filter limits the child to the one test that obeys the order; without it, the child
        // would run the two-process tests too and start further processes.
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SecondWorkstation.RunsWhenStartedByATwoProcessTest")});
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    static void attend(QProcess& p) {
        // Longer than the 20 seconds the child may spend changing a drug, so its own failure is
        // reported before this limit is reached.
        ASSERT_TRUE(p.waitForFinished(60000));
        // A gtest program returns 0 when its tests passed, so the child's failed checks fail this
        // test too, with its output as the message.
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }
};

TEST_F(TwoWorkstations, AddingDrugsAndFamiliesAtOnceGivesDistinctNumbers) {
    QProcess autre;
    // Started before the loop, so that the two series of additions can overlap; 25 from each side
    // make the 50 expected below.
    lance(autre, QStringLiteral("ajoute 25"));
    for (int i = 0; i < 25; ++i) {
        ajoute(QStringLiteral("A%1").arg(i), {}, {QStringLiteral("Ulcère")});
        EXPECT_EQ(AjouteFamilleMedicament(QStringLiteral("FA%1").arg(i)), prescriptions::EcritureFamille::Enregistree);
    }
    attend(autre);
    EXPECT_EQ(compte(QStringLiteral("select count(distinct numpoint) from Medicament")), 50);
    // Together with the 50 distinct numbers this proves the series 1 to 50: a number given twice
    // would lower the first count, a skipped one would raise the largest.
    EXPECT_EQ(compte(QStringLiteral("select max(numpoint) from Medicament")), 50);
    EXPECT_EQ(compte(QStringLiteral("select count(distinct NumFamille) from FamillesMedicament")), 50);
    EXPECT_EQ(compte(QStringLiteral("select max(NumFamille) from FamillesMedicament")), 50);
    // Each drug has its own dosage row, with its own workstation's contra-indication.
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies")), 50);
    // The rows are paired by number, and the contra-indication must be that of the process that
    // chose the name. If two additions had shared or swapped a number, some pairs would not match
    // and the total would differ from 50. The wildcard in this SQL is the star.
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament m join Posologies p on p.numpoint = m.numpoint "
                                    "where (m.NomMedicLong like 'A*' and p.ContreIndication = 'Ulcère') or "
                                    "(m.NomMedicLong like 'B*' and p.ContreIndication = 'Grossesse')")),
              50);
}

TEST_F(TwoWorkstations, ADeleteWhileAnotherChangesLeavesNoOrphanDosageRow) {
    const long long n = ajoute(QStringLiteral("Aspirine"));
    QProcess autre;
    lance(autre, QStringLiteral("modifie %1").arg(n));
    // Once the other workstation is changing it, delete it here.
    QElapsedTimer t;
    t.start();
    // Waits until a name written by the other process is seen, proof that its changes have begun,
    // so the deletion below really competes with them. After 20 seconds the test goes on
    // regardless.
    while (!valeur(QStringLiteral("select NomMedicLong from Medicament where numpoint = ?"), {n})
                .toText()
                .startsWith(QStringLiteral("Changé")) &&
           t.elapsed() < 20000)
        QThread::msleep(20);
    // Each deletion refused while the other changes it shows the list again, from which it is tried anew.
    common::EtatLigneLue e = common::EtatLigneLue::LigneChangeeAilleurs;
    // The starting value only lets the loop begin, and the clock starts again from zero. The loop
    // ends with the first answer other than a refusal, or after 20 seconds.
    for (t.restart(); e == common::EtatLigneLue::LigneChangeeAilleurs && t.elapsed() < 20000;) e = supprimeCommeLaListe(n);
    EXPECT_EQ(e, common::EtatLigneLue::LigneInchangee);
    // The other process passes only once a save tells it that the drug is gone, so its exit code
    // also confirms that it saw this deletion.
    attend(autre);
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Medicament")), 0);
    // A save that wrote the dosage without checking that the drug still exists would leave a row
    // here.
    EXPECT_EQ(compte(QStringLiteral("select count(*) from Posologies")), 0) << "no orphan dosage row";
}

}  // namespace
