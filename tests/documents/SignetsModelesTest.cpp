// Every command that writes into a type document, on a new practice's own documents (and on documents of
// the earlier shapes a practice may still have): once as shipped, made; then once for each bookmark and
// cell it writes through, that one taken out of its type document or master, and once with one held twice:
// refused with the bookmark named, nothing filed, printed or shown.
#include "DocumentsFixture.h"

#include "acts/GestActes.h"
#include "acts/honoraires/NotesHonoraires.h"
#include "acts/reglements/Reglements.h"
#include "appointments/Absents.h"
#include "appointments/ImpressionJour.h"
#include "appointments/ModelesCarnet.h"
#include "chart/ImpressionPlanBouche.h"
#include "claims/historique/ListingFSE.h"
#include "claims/historique/RecuFSE.h"
#include "claims/transmission/ReglementsAuto.h"
#include "common/documents/FichePatientTextes.h"
#include "common/documents/ImpressionHistorique.h"
#include "common/documents/LettresEnTete.h"
#include "common/documents/ListeTableau.h"
#include "common/donnees/Bases.h"
#include "documents/Lettres.h"
#include "followup/FrmJournee.h"
#include "followup/ImpressionStats.h"
#include "followup/LettresRelance.h"
#include "followup/RelancePatientEnCours.h"
#include "ortho/CourriersOrtho.h"
#include "ortho/ImpressionDemande.h"
#include "patient/FichePatient.h"
#include "platform/ui/Controls.h"
#include "platform/word/DocxPackage.h"
#include "prescriptions/ImpressionOrdonnance.h"
#include "prescriptions/Medic.h"
#include "quotes/DocumentsDevis.h"
#include "schema/DeliveredFiles.h"
#include "tests/support/Scenario.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <functional>
#include <tuple>

namespace documentstest {
namespace {

using mainwindow::HistoBase;

// The first of the two boxes shown when a document command is refused; the second holds the
// reason. The order matters where both are expected.
const QString ErreurWord = QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!");
// Shown by some listings once their document is made. It is expected on a successful run and not
// on a refused one.
const QString Succes = QStringLiteral("Opération effectuée avec succés !");

// One command and its type document.
struct Commande {
    // Shown in the trace of a failure, and also the key by which commandesModelesEtFormes finds a
    // row to derive another from. Changing a name here means changing it there too.
    QString nom;
    QString modele;        // the type document or master, Windows path
    // Must not be empty. Each entry is taken out in turn, and the first one is also the one
    // duplicated, so the list has to match what the type document really holds.
    QStringList signets;   // what the command writes through there
    // Expected in this order, and only on the run where the document is made.
    QStringList rappels;   // the boxes a document made shows (a letter's reminders, a success)
    // Runs the command as its window or menu does; returns what it tells in its result, empty for a
    // command that tells a failure in a box.
    std::function<QString()> lance;
    // How a refusal is told: 2, the two boxes of the documents; 1, the command's own box, which holds the
    // refusal; 0, in its result.
    int boites = 2;
    // Printed and shown documents are added together, so a row doesn't say which of the two its
    // command does. The prescription counts 2, for itself and its duplicate.
    int sorties = 1;       // documents printed or shown once made
    // Left empty, the delivered file is used as it stands. Otherwise these bytes replace it while
    // the row is tested, and the delivered ones are put back afterwards.
    QByteArray forme{};    // a document of an earlier shape, in the type document's place for this row
    // A bookmark taken out, and the one the refusal names then (the current shape's, when the document is
    // left nearer to it).
    std::pair<QString, QString> nomme{};
};

// Fixture holding a table of the commands that fill type documents. Three methods build its rows:
// commandes() for the letters, quotes and receipts, commandesListes() for the program's lists and
// forms, and commandesModelesEtFormes(), which derives rows from the first to aim at a master or
// an earlier shape. A row runs its command through `lance`, and the first test damages the row's
// document before each run. The rows use the main window, patient and parent made in SetUp, so
// they are valid within one test.
class SignetsModeles : public DocumentsMolvex {
protected:
    HistoBase* h = nullptr;
    // `p` is the current patient, for whom most commands write. `parent` is linked to him for the
    // children's letters, and also serves as the patient of the unpaid reminders.
    long long p = 0, parent = 0;

    void SetUp() override {
        DocumentsMolvex::SetUp();
        h = demarre();
        ASSERT_NE(h, nullptr);
        // The practice's own quote documents, which the fixture replaced; the appointment book's letters.
        QString erreur;
        // Must come after the base SetUp, which puts its own quote documents in place: in the
        // other order these would be overwritten and the quote rows would be tested on the wrong
        // bookmarks.
        ASSERT_TRUE(schema::writeQuoteOlderTemplate(document(QStringLiteral("DevisType.docx")), &erreur));
        ASSERT_TRUE(schema::writeQuoteTreatmentPlanTemplate(document(QStringLiteral("NouveauDevis.docx")), &erreur));
        appointments::carnet::EcritModelesCarnet(kProgramme, kDonnees + QStringLiteral("\\Fichiers"));
        p = patient(*h, QStringLiteral("DURAND"), 120);
        // A parent for the child letters.
        Database db(kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb"));
        db.execute(QStringLiteral("insert into TabPat (Titre, Nom, Prenom, MontantHis) values ('Mme', 'DURAND', "
                                  "'Anne', -40)"));
        // Read from the connection that made the insert and before any other insert, since it
        // gives the key of the last row added there.
        parent = db.lastInsertRowId();
        Database(kDonnees + QStringLiteral("\\Fichiers\\Lienfam.mdb"))
            .execute(QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"), {p, parent});
    }

    // Every file filed or saved by a command: the patients' folders and the program's Word folder.
    QStringList classes() const {
        // Sorted, because the directory iterator promises no order and two lists are compared as
        // they are. Equality shows that no file was added, removed or renamed; it says nothing of
        // a change inside a file.
        QStringList l;
        for (const QString& dossier : {kDonnees + QStringLiteral("\\Word"), kProgramme + QStringLiteral("\\Word")}) {
            QDirIterator it(natif(dossier), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) l << it.next();
        }
        l.sort();
        return l;
    }

    // A document of an earlier shape, as the practice may still have it, made by `fait`.
    static QByteArray docx(const std::function<bool(const QString&)>& fait) {
        // One fixed path, overwritten by each call, which is enough because the bytes are read
        // back at once. It lies outside the Word folders, so classes() doesn't count it.
        const QString chemin = kDonnees + QStringLiteral("\\forme.docx");
        EXPECT_TRUE(fait(chemin));
        QFile f(platform::fs::nativePath(chemin));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Same result from a callback that fills a builder. The compiler picks between the two by the
    // lambda's parameter, a path or a builder, so the lambda must declare its type; the inner one
    // takes a path and thus reaches the first.
    static QByteArray docx(const std::function<void(platform::word::DocxBuilder&)>& fait) {
        return docx([&](const QString& chemin) {
            platform::word::DocxBuilder b;
            fait(b);
            return b.save(chemin);
        });
    }
    // The reminders sent are forgotten, so that each run sends level 1 again.
    static void oublieRelances() {
        // A successful run records level 1 for its patient. Without this delete the next run would
        // ask for level 2, and the bookmark taken out of the level 1 letter would not be met.
        testsupport::enScenario(
            [&] { Database(common::Bases::RelancesKorsa()).execute(QStringLiteral("delete from Relances")); });
    }

    // The commands that fill a document of the program's own from data they are given, and the lists
    // and listings of the windows.
    std::vector<Commande> commandesListes() {
        // Three folders hold type documents: the program's Documents and Fichiers, and the
        // practice's own Fichiers. A row pointed at the wrong one would damage a file its command
        // doesn't read, and the refusal would never come.
        const QString programme = kProgramme + QStringLiteral("\\Documents\\");
        const QString fichiers = kProgramme + QStringLiteral("\\Fichiers\\");
        const QString donnees = kDonnees + QStringLiteral("\\Fichiers\\");
        std::vector<Commande> c;
        prescriptions::DemandeImpressionOrdonnance o;
        o.lignes = {{QStringLiteral("Amoxicilline 1 g"), QStringLiteral("1"), QStringLiteral("1 gélule matin et soir")}};
        o.regle = prescriptions::RegleDouble::Automatique;
        // Captures the request by value, as the other rows do with their data: the rows are run
        // after this function has returned, when its local variables are gone.
        const auto ordonnance = [o] {
            prescriptions::LanceImpressionOrdonnance(o);
            return QString();
        };
        // The last two values are the number of boxes and the number of documents. The automatic
        // rule gives a duplicate, hence two documents from one call.
        c.push_back({QStringLiteral("ordonnance et son duplicata"), programme + QStringLiteral("OrdonnanceType.doc"),
                     prescriptions::SignetsMiseEnPageOrdonnance(), {}, ordonnance, 2, 2});
        // The same command as the row above, with the damage moved to the second file it reads.
        // Losing "Début" there must refuse the prescription as surely as a fault in its layout
        // document.
        c.push_back({QStringLiteral("valeurs de l'ordonnance"), fichiers + QStringLiteral("ModèleOrdonnance.doc"),
                     {QStringLiteral("Début")}, {}, ordonnance, 2, 2});
        c.push_back({QStringLiteral("demande d'entente (recto)"), fichiers + QStringLiteral("FeuilleOrtho.doc"),
                     ortho::SignetsDemandeRecto(), {}, [] {
                         // Empty values are enough: the row tests the bookmarks written through,
                         // and these must be found even when there is nothing to put in them.
                         ortho::ImprimeDemandeRecto({}, {});
                         return QString();
                     }});
        c.push_back({QStringLiteral("demande d'entente (verso)"), fichiers + QStringLiteral("FeuilleOrthoVerso.doc"),
                     ortho::SignetsDemandeVerso(), {}, [] {
                         ortho::ImprimeDemandeVerso({});
                         return QString();
                     }});
        c.push_back({QStringLiteral("statistiques d'orthodontie"), donnees + QStringLiteral("StatOrtho.doc"),
                     ortho::SignetsStatOrtho(), {}, [] {
                         ortho::ImprimeStatOrtho(QStringList(40, QStringLiteral("1")), QStringLiteral("10/03/2026"));
                         return QString();
                     }});
        std::vector<std::pair<QString, QString>> textes;
        // Each bookmark receives its own name as text, so that every one in the list is written to
        // and none is skipped for want of a value.
        for (const QString& s : common::SignetsFichePatient()) textes.emplace_back(s, s);
        c.push_back({QStringLiteral("fiche patient"), fichiers + QStringLiteral("FichePatient.doc"),
                     common::SignetsFichePatient(), {}, [textes] {
                         QString erreur;
                         patient::ImprimeFichePatient(textes, &erreur);
                         return erreur;
                     }, 0});
        // Another command on the same type document as the patient's sheet, with a small white
        // image added. Both rows are needed, since each command has its own path to the refusal.
        c.push_back({QStringLiteral("fiche du plan bouche"), fichiers + QStringLiteral("FichePatient.doc"),
                     common::SignetsFichePatient(), {}, [textes] {
                         QImage image(40, 30, QImage::Format_RGB32);
                         image.fill(Qt::white);
                         QString erreur;
                         chart::ImprimeFichePlanBouche(textes, image, &erreur);
                         return erreur;
                     }, 0});
        c.push_back({QStringLiteral("listing des absents"), donnees + QStringLiteral("LISTINGABSENT.doc"),
                     appointments::carnet::SignetsListingAbsents(), {}, [] {
                         QString erreur;
                         appointments::carnet::ImprimeListingAbsents(
                             {{QStringLiteral("1"), QStringLiteral("DURAND"), QStringLiteral("Luc"), QStringLiteral("1"),
                               QStringLiteral("09:00"), QStringLiteral("09:30"), QStringLiteral("0478000000")}},
                             QStringLiteral("mardi 10 mars 2026"), &erreur);
                         return erreur;
                     }, 0});
        c.push_back({QStringLiteral("journée du carnet"), programme + QStringLiteral("ImpCarnetRDV.doc"),
                     appointments::carnet::SignetsImpressionJour(), {}, [] {
                         QString erreur;
                         appointments::carnet::ImprimeJourWord({{QStringLiteral("09:00"), QStringLiteral("DURAND"),
                                                                 QStringLiteral("Luc"), QString(), QString(), QString()}},
                                                               QStringLiteral("Dr MARTIN"), QDate(2026, 3, 10), &erreur);
                         return erreur;
                     }, 0});
        c.push_back({QStringLiteral("liste des actes"), fichiers + QStringLiteral("ListeActe.doc"),
                     acts::SignetsListeActes(), {}, [this] {
                         // The window is modal, so what happens inside it is registered before it
                         // is opened. The callback prints, then presses the button that leaves the
                         // window; without that press the call that opens it would not return.
                         services.expectModal(QStringLiteral("GestActes"), [](platform::ui::Form& f) {
                             auto& g = static_cast<acts::GestActes&>(f);
                             g.ImprimeListeActes();
                             emit g.btn_annuler->click();
                         });
                         acts::OuvreCatalogueActes();
                         return QString();
                     }, 1});
        c.push_back({QStringLiteral("liste des médicaments"), programme + QStringLiteral("ImprimeMedicaments.doc"),
                     {QStringLiteral("Début")}, {}, [this] {
                         // Same arrangement as for the list of acts: print from inside the window,
                         // then leave it, so that the opening call returns and the boxes can be
                         // checked.
                         services.expectModal(QStringLiteral("Medic"), [](platform::ui::Form& f) {
                             auto& m = static_cast<prescriptions::Medic&>(f);
                             m.btn_impr_Click();
                             emit m.btn_sort->click();
                         });
                         prescriptions::OuvreFichierMedicaments();
                         return QString();
                     }, 1});
        // The lists printed through a template of the data folder.
        const auto liste = [](common::ListeTableau l) {
            // Takes the list by value and keeps its own copy, because `l` is changed for the next
            // row below. An error thrown by the printing is caught and told in boxes, so these
            // rows keep the default of two.
            return [l] {
                try {
                    common::ImprimeListeTableau(l);
                } catch (const platform::db::DbError& e) {
                    common::SignaleErreurDocument(e.description());
                }
                return QString();
            };
        };
        // One description reused for three listings. What isn't assigned again carries over: the
        // contacts keep the "Début" and "nbre" of the patients, and the day's patients keep the
        // prefix. The bookmark list is computed from `l` at each push, so it must follow the
        // changes.
        common::ListeTableau l;
        l.modele = donnees + QStringLiteral("ListingClient.doc");
        l.signetDebut = QStringLiteral("Début");
        l.lignes = {QStringList(8, QStringLiteral("1"))};
        l.signets = {{QStringLiteral("nbre"), QStringLiteral("1")}};
        l.prefixe = QStringLiteral("Listing");
        c.push_back({QStringLiteral("listing des patients"), l.modele, common::SignetsListeTableau(l), {}, liste(l)});
        l.modele = donnees + QStringLiteral("ListingContact.doc");
        l.lignes = {QStringList(10, QStringLiteral("1"))};
        c.push_back({QStringLiteral("listing des contacts"), l.modele, common::SignetsListeTableau(l), {}, liste(l)});
        l.modele = fichiers + QStringLiteral("ListingPatientsRDV.doc");
        l.signetDebut = QStringLiteral("SignetDeb");
        l.lignes = {QStringList(6, QStringLiteral("1"))};
        l.signets = {{QStringLiteral("LeJour"), QStringLiteral("mardi 10 mars 2026")}};
        c.push_back({QStringLiteral("patients du jour"), l.modele, common::SignetsListeTableau(l), {}, liste(l)});
        using followup::ListingJournee;
        // Pairs each listing with its type document; the lambda below must call the menu entry of
        // that same listing, or the damage would be in a file it doesn't open.
        const std::pair<ListingJournee, const char*> journee[] = {{ListingJournee::Actes, "LISTINGACTEETRECETTE.doc"},
                                                                  {ListingJournee::Recettes, "LISTINGRECETTE.doc"},
                                                                  {ListingJournee::Quantites, "LISTINGQteActe.doc"}};
        for (const auto& [listing, modele] : journee)
            c.push_back({QString::fromUtf8(modele), fichiers + QString::fromUtf8(modele),
                         followup::SignetsListingJournee(listing), {Succes}, [listing] {
                             auto& f = platform::ui::form<followup::FrmJournee>();
                             if (listing == ListingJournee::Quantites)
                                 f.menuquantite_Click();
                             else if (listing == ListingJournee::Actes)
                                 f.menuImpRecActe_Click();
                             else
                                 f.menuImprimerecette_Click();
                             return QString();
                         }, 1});
        // Same order as the check boxes in the lambda below: the index chooses the file and the
        // box together, so the two arrays must be changed together.
        const char* stats[] = {"STATSLETTRESCLEFS.doc", "STATSFAMILLES.doc", "STATSCODESACTES.doc",
                               "STATSTYPESACTES.doc"};
        // The type documents delivered have the last shape listed for statistics, hence back().
        // The argument is true for index 1 alone, the families' document.
        for (int i = 0; i < 4; ++i)
            c.push_back({QString::fromUtf8(stats[i]), fichiers + QString::fromUtf8(stats[i]),
                         followup::FormesStatistique(i == 1).back(), {}, [i] {
                             auto& f = platform::ui::form<followup::ImpressionStats>();
                             // "Tout" is cleared and all four boxes are set on each run, ticked
                             // for k equal to i, so that a choice left by an earlier run can't
                             // print a second statistic.
                             f.Tout->setValue(false);
                             platform::ui::CheckBox* cases[] = {f.LettresClefs, f.FamillesActes, f.CodesActes,
                                                                f.TypesActes};
                             for (int k = 0; k < 4; ++k) cases[k]->setValue(k == i ? 1 : 0);
                             f.btn_imprim_Click();
                             return QString();
                         }, 1});
        c.push_back({QStringLiteral("listing des FSE"), fichiers + QStringLiteral("LISTINGFSE.doc"),
                     claims::SignetsListingFSE(), {Succes}, [] {
                         claims::ImprimeLignesListingFSE({QStringList(9, QStringLiteral("1"))}, QStringLiteral("Dr MARTIN"));
                         return QString();
                     }, 1});
        c.push_back({QStringLiteral("règlements automatiques"), donnees + QStringLiteral("LISTINGREGLEMENTS.doc"),
                     claims::SignetsListingReglementsAuto(), {Succes}, [] {
                         claims::ImprimeListingReglementsAuto({QStringList(7, QStringLiteral("1"))},
                                                              QStringLiteral("01/03/2026"), QStringLiteral("10/03/2026"));
                         return QString();
                     }, 1});
        // The receipt's bookmarks are also filled with their own names, and it has one line of six
        // cells. Unlike the two listings above, no success box is expected from it.
        claims::RecuFSE recu;
        for (const QString& s : claims::SignetsRecuFSE()) recu.signets.emplace_back(s, s);
        recu.lignes = {QStringList(6, QStringLiteral("1"))};
        c.push_back({QStringLiteral("reçu de FSE"), fichiers + QStringLiteral("recufse.doc"), claims::SignetsRecuFSE(),
                     {}, [recu] {
                         claims::EditeRecuFSE(recu);
                         return QString();
                     }, 1});
        return c;
    }

    std::vector<Commande> commandes() {
        // Read once from the test's clock and captured by value, so the runs of a row share the
        // same moment.
        const QDateTime maintenant = services.now();
        const QString programme = kProgramme + QStringLiteral("\\Documents\\");
        std::vector<Commande> c;
        acts::NoteHonoraires note;
        // One line in the first group is enough to send the note through its table as well as its
        // heading.
        note.marques[0] = {{QStringLiteral("05/01/2026"), QStringLiteral("Bridge"), QStringLiteral("SPR1"), QString(),
                            QString(), QStringLiteral("120"), QStringLiteral("1"), QStringLiteral("2")}};
        c.push_back({QStringLiteral("note d'honoraires"), programme + QStringLiteral("HonnoraireType.doc"),
                     acts::SignetsNoteHonoraires(), {}, [note] {
                         acts::ImprimeNoteHonoraires(note, false);
                         return QString();
                     }});
        c.push_back({QStringLiteral("historique"), programme + QStringLiteral("ImprimeHistorique.doc"),
                     common::SignetsImpressionHistorique(), {}, [] {
                         common::ImprimeHistorique(true);
                         return QString();
                     }});
        // This row ends with false, which fills `boites` with 0: the command shows no box and its
        // refusal is read from `erreur`. The first shape listed is the one delivered; the last is
        // used for the receipt of an earlier shape.
        c.push_back({QStringLiteral("reçu"), programme + QStringLiteral("RecuMolvex.doc"),
                     acts::FormesRecuEspeces().front(), {}, [this, maintenant] {
                         QString erreur;
                         acts::EditeRecuEspeces(
                             acts::LitEnteteRecu(QStringLiteral("01"), testsupport::NumeroPatientTest(p),
                                                 QStringLiteral("10/03/2026")),
                             QStringLiteral("20"), maintenant, &erreur);
                         return erreur;
                     }, false});
        // The same request is printed on the three quote models. The model decides both the type
        // document and its bookmarks, so the two are asked for with the same `m`.
        for (const auto m : {quotes::ModeleDevis::CNSD, quotes::ModeleDevis::Ancien,
                             quotes::ModeleDevis::PlanTraitement}) {
            quotes::DemandeImpressionDevis d;
            d.numPatient = testsupport::NumeroPatientTest(p);
            d.codePraticien = QStringLiteral("01");
            d.numDevis = QStringLiteral("1");
            d.grille = {{QString(), QStringLiteral("Couronne"), QStringLiteral("SPR"), QStringLiteral("50"),
                         QStringLiteral("1"), QStringLiteral("600"), QStringLiteral("107,50")}};
            // The name is built from the file name after the last backslash, which gives for
            // instance "devis DevisType1.doc". The table of masters looks a row up under exactly
            // that name.
            c.push_back({QStringLiteral("devis ") + quotes::TypeDocumentDevis(m).section(QLatin1Char('\\'), -1),
                         quotes::TypeDocumentDevis(m), quotes::SignetsDevis(m), {}, [d, m] {
                             quotes::FaitDocumentDevis(d, m, quotes::SortieDevis::Imprime);
                             return QString();
                         }});
        }
        c.push_back({QStringLiteral("lettre à entête"), programme + QStringLiteral("ModeleDocument.doc"),
                     documents::SignetsLettre(), {}, [] {
                         documents::LettreEnTete();
                         return QString();
                     }});
        // Same type document as the letter above, but filled by the command for several patients,
        // which reports its failures as text. Each command has its own list of bookmarks and its
        // own way of telling.
        c.push_back({QStringLiteral("lettres aux patients marqués"),
                     programme + QStringLiteral("ModeleDocument.doc"),
                     common::SignetsLettresEnTete(),
                     {},
                     [this] {
                         return common::EditeLettresEnTete(
                                    {{QStringLiteral("DURAND Luc"), testsupport::NumeroPatientTest(p), std::nullopt}},
                                    document(QStringLiteral("ModeleDocument.doc")), true, QStringLiteral("01"))
                             .TexteEchecs();
                     },
                     false});
        // The name does three jobs: with ".doc" added it is the file, it selects the bookmarks,
        // and it decides which reminder is expected. The command beside it must produce that very
        // letter.
        const std::pair<const char*, std::function<void()>> orthodontie[] = {
            {"ConsentementEnfant", [] { ortho::EditeConsentement(true); }},
            {"ConsentementAdulte", [] { ortho::EditeConsentement(false); }},
            {"RenouvEnfant", [] { ortho::EditeRenouvellement(true); }},
            {"RenouvAdulte", [] { ortho::EditeRenouvellement(false); }},
            {"RecontactEnfant", [] { ortho::EditeRecontact(true); }},
            {"RecontactAdulte", [] { ortho::EditeRecontact(false); }},
            {"HonoraireEnfant", [] { ortho::EditeHonoraires(true); }},
            {"HonoraireAdulte", [] { ortho::EditeHonoraires(false); }},
            {"Remerciement1", [] { ortho::EditeRemerciement(true); }},
            {"Remerciement2", [] { ortho::EditeRemerciement(false); }},
            {"ExcuseAbsence", [] { ortho::EditeExcuseAbsence(); }}};
        for (const auto& [corps, edite] : orthodontie) {
            const QString nom = QString::fromUtf8(corps);
            QStringList rappels;
            // Both fee letters, for child and adult, start with "Honoraire" and remind the user of
            // the semester number. The absence letter has a reminder of its own, and the other
            // letters have none.
            if (nom.startsWith(QStringLiteral("Honoraire"))) rappels << QStringLiteral("numéro de semestre");
            if (nom == QStringLiteral("ExcuseAbsence")) rappels << QStringLiteral("date de l'absence");
            c.push_back({nom, programme + nom + QStringLiteral(".doc"), ortho::SignetsCourrierOrtho(nom), rappels,
                         [edite] {
                             edite();
                             return QString();
                         }});
        }
        // These are found in Fichiers rather than Documents, and their names already carry the
        // extension, which the bookmark function also expects.
        const std::pair<const char*, std::function<void()>> prets[] = {
            {"DevisOrtho.doc", &ortho::EditeDevisOrtho},
            {"ObligationsAdulte.doc", &ortho::EditeObligationsAdulte},
            {"ObligationsEnfant.doc", &ortho::EditeObligationsEnfant}};
        for (const auto& [modele, edite] : prets) {
            const QString nom = QString::fromUtf8(modele);
            c.push_back({nom, kProgramme + QStringLiteral("\\Fichiers\\") + nom, ortho::SignetsModeleOrtho(nom), {},
                         [edite] {
                             edite();
                             return QString();
                         }});
        }
        const QString niveau1 = kDonnees + QStringLiteral("\\Relances\\Relance1.doc");
        // The stored reminders are deleted inside the command rather than before the table runs,
        // because the command runs many times for this one row.
        c.push_back({QStringLiteral("relance du patient en cours"), niveau1, followup::FormesLettreRelance().front(), {},
                     [] {
                         oublieRelances();
                         followup::RelancePatientEnCours();
                         return QString();
                     }});
        // Another patient: the current one's level has moved on.
        c.push_back({QStringLiteral("relances des impayés"),
                     niveau1,
                     followup::FormesLettreRelance().front(),
                     {},
                     [this, maintenant] {
                         // The messages are joined into one text, so a refusal is found whichever
                         // message holds it, and an empty text means that everything went well.
                         oublieRelances();
                         return followup::ImprimeRelancesWord({{1, testsupport::NumeroPatientTest(parent), 1}}, 1,
                                                              QStringLiteral("01"), maintenant)
                             .messages.join(QLatin1Char('\n'));
                     },
                     false});
        // Both letters of the appointment book are written through the same bookmarks; the type
        // document and the argument given to the command are what differ.
        for (const auto lettre : {appointments::carnet::Lettre::Absence, appointments::carnet::Lettre::Annulation}) {
            const bool absence = lettre == appointments::carnet::Lettre::Absence;
            c.push_back({absence ? QStringLiteral("lettre d'absence") : QStringLiteral("lettre d'annulation"),
                         programme + (absence ? QStringLiteral("AbsenceType.doc") : QStringLiteral("AnnulRDV.doc")),
                         appointments::carnet::SignetsLettreRDV(), {}, [this, lettre] {
                             QString erreur;
                             appointments::carnet::EditeLettreRDV(
                                 lettre, common::LitCodePraticien(QStringLiteral("01")),
                                 testsupport::NumeroPatientTest(p), QStringLiteral("10/03/2026"), &erreur);
                             return erreur;
                         }, false});
        }
        return c;
    }

    // The letterhead masters, each through one command that fills it, and the type documents of the
    // earlier shapes a practice may still have.
    std::vector<Commande> commandesModelesEtFormes() {
        // Rows are copied from here and then altered, so a derived row keeps the command, boxes,
        // reminders and number of documents of its origin unless they are changed below.
        const std::vector<Commande> base = commandes();
        // An unknown name fails the test and is printed; the empty row returned merely lets the
        // table be finished.
        const auto trouve = [&](const QString& nom) {
            for (const Commande& x : base)
                if (x.nom == nom) return x;
            ADD_FAILURE() << nom.toStdString();
            return Commande{};
        };
        std::vector<Commande> c;
        const QStringList destinataire = common::FormesModeleEntete().front();
        // The command is kept and the damaged file replaced: its own type document stays whole,
        // and the refusal can come from the master alone. The first master is tried through two
        // commands, as each opens it in its own way.
        const std::tuple<const char*, const char*, QStringList> maitres[] = {
            {"lettre à entête", "ModèleWord.doc", destinataire},
            {"historique", "ModèleWord.doc", destinataire},
            {"RecontactAdulte", "ModèleOrtho.doc", {QStringLiteral("Début")}},
            {"relance du patient en cours", "ModèleRelance.doc", destinataire},
            {"reçu", "ModèleHonnoraire.doc", destinataire},
            {"devis DevisType1.doc", "ModèleDevis.doc", destinataire}};
        for (const auto& [nom, maitre, signets] : maitres) {
            Commande x = trouve(QString::fromUtf8(nom));
            x.nom = QString::fromUtf8(maitre) + QStringLiteral(" par ") + x.nom;
            // All the masters are in the program's Fichiers, whatever folder holds the type
            // document of the original row.
            x.modele = kProgramme + QStringLiteral("\\Fichiers\\") + QString::fromUtf8(maitre);
            x.signets = signets;
            c.push_back(x);
        }
        // A receipt with its own heading table; a level letter with the header's table; an orthodontic
        // letter that shows the whole heading at "Entete".
        Commande recu = trouve(QStringLiteral("reçu"));
        recu.nom += QStringLiteral(" d'avant");
        // The last shape listed, matching the document built below: a heading table that carries
        // "Début" itself, then a paragraph holding "Montant".
        recu.signets = acts::FormesRecuEspeces().back();
        recu.forme = docx([](platform::word::DocxBuilder& b) {
            b.table({9000}, {}, 27, QStringLiteral("Début"));
            b.paragraph({{QString(), QStringLiteral("Montant")}});
        });
        c.push_back(recu);
        for (const char* nom : {"relance du patient en cours", "relances des impayés"}) {
            Commande x = trouve(QString::fromUtf8(nom));
            x.nom += QStringLiteral(" d'avant");
            // In this shape the heading's table is inside the level letter, so the letter itself
            // must hold the addressee's bookmarks that the header otherwise provides.
            x.signets = destinataire;
            x.forme = docx([](const QString& chemin) { return schema::writeReminderHeadingTemplate(chemin); });
            // Without "Début" it holds neither shape's bookmark: the current one's is named.
            x.nomme = {QStringLiteral("Début"), QStringLiteral("Entete")};
            c.push_back(x);
        }
        // Built once and shared by the eleven letters below, whose earlier shape asks for no more
        // than "Entete".
        const QByteArray courrier = docx([](platform::word::DocxBuilder& b) {
            b.paragraph({{QString(), QStringLiteral("Entete")}});
            b.paragraph(QStringLiteral("Madame, Monsieur,"));
        });
        for (const char* nom : {"ConsentementEnfant", "ConsentementAdulte", "RenouvEnfant", "RenouvAdulte",
                                "RecontactEnfant", "RecontactAdulte", "HonoraireEnfant", "HonoraireAdulte",
                                "Remerciement1", "Remerciement2", "ExcuseAbsence"}) {
            Commande x = trouve(QString::fromUtf8(nom));
            // Checked before the name is changed, because the shapes are looked up by the letter's
            // name. It ties the document built above to the shape the program still accepts.
            EXPECT_EQ(ortho::FormesCourrierOrtho(x.nom).back(), QStringList{QStringLiteral("Entete")});
            x.nom += QStringLiteral(" d'avant");
            x.signets = {QStringLiteral("Entete")};
            x.forme = courrier;
            c.push_back(x);
        }
        return c;
    }
};

// For each row, damages the document, runs the command, and checks three things: the refusal names
// the bookmark, no file has appeared and nothing was printed or shown. The undamaged document is
// then run as well, which proves that the refusals came from the damage and not from a command
// that never works.
TEST_F(SignetsModeles, ATypeDocumentThatLostABookmarkOrCellOrHoldsOneTwiceIsRefusedNothingFiledPrintedOrShown) {
    std::vector<Commande> toutes = commandes();
    for (std::vector<Commande> autres : {commandesListes(), commandesModelesEtFormes()})
        toutes.insert(toutes.end(), autres.begin(), autres.end());
    // Counts the damaged runs. The total checked at the end keeps the test from passing on tables
    // or bookmark lists that have become nearly empty.
    int lignes = 0;
    // Opening for writing truncates the file, so a shorter document leaves no tail of the previous
    // one. The assertion inside leaves the lambda, not the test, but it marks the test as failed.
    const auto ecrit = [](QFile& f, const QByteArray& octets) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
    };
    for (const Commande& c : toutes) {
        SCOPED_TRACE(c.nom.toStdString());
        // The loop below runs once more than there are bookmarks, and that last turn reads the
        // first one. With an empty list it would read past the end.
        ASSERT_FALSE(c.signets.isEmpty());
        const QString fichier = natif(platform::word::docxName(c.modele));
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichier.toStdString();
        // Kept to be put back after the row: several rows share a file, and one left damaged or in
        // an earlier shape would make the next row fail for the wrong reason.
        const QByteArray livre = f.readAll();
        f.close();
        const QByteArray type = c.forme.isEmpty() ? livre : c.forme;
        // Each bookmark taken out in turn; then the first one held twice, as a paste from another letter
        // leaves it.
        for (qsizetype i = 0; i <= c.signets.size(); ++i) {
            // With three bookmarks, turns 0, 1 and 2 each take one out, and turn 3 duplicates the
            // first.
            const bool double_ = i == c.signets.size();
            const QString signet = c.signets[double_ ? 0 : i];
            SCOPED_TRACE(signet.toStdString() + (double_ ? " twice" : ""));
            ++lignes;
            // Starts again from whole bytes at each turn, so that the document has one fault at a
            // time and the refusal can name just one bookmark.
            ecrit(f, type);
            if (double_)
                ASSERT_TRUE(SavedDocx::addBookmarkAgain(fichier, signet));
            else
                ASSERT_TRUE(SavedDocx::removeBookmark(fichier, signet));
            // Taken after the document is damaged and just before the command, so the differences
            // measured below are the command's own.
            const QStringList avant = classes();
            const std::size_t imprimesAvant = imprimes.size();
            const qsizetype montresAvant = montres.size();
            // The duplicate's message names the bookmark and the file, without its folder and with
            // the docx extension. The missing one's names the bookmark, replaced by the second of
            // `nomme` when the one taken out is the first.
            const QString refus =
                double_ ? QStringLiteral("Le signet « %1 » figure plus d'une fois dans le document « %2 » : le document "
                                         "n'a pas été fait.")
                              .arg(signet, platform::word::docxName(c.modele).section(QLatin1Char('\\'), -1))
                        : QStringLiteral("Le signet « %1 » n'existe pas")
                              .arg(signet == c.nomme.first ? c.nomme.second : signet);
            // Two boxes mean the general error and then the reason; one box means the reason
            // alone. With 0 nothing is registered here, and the reason is looked for in the
            // returned text.
            if (c.boites == 2) services.expectMsgBox(ErreurWord);
            if (c.boites > 0) services.expectMsgBox(refus);
            const QString dit = c.lance();
            EXPECT_TRUE(services.verify());
            if (c.boites == 0) {
                EXPECT_TRUE(dit.contains(refus)) << dit.toStdString();
            }
            EXPECT_EQ(classes(), avant);
            EXPECT_EQ(imprimes.size(), imprimesAvant);
            EXPECT_EQ(montres.size(), montresAvant);
        }
        // As shipped (or of its earlier shape), the command makes its document: filed or saved, then
        // printed or shown.
        ecrit(f, type);
        // Registered for this run alone: on the damaged runs the refusal takes the place of the
        // reminders and success boxes.
        for (const QString& r : c.rappels) services.expectMsgBox(r);
        const QStringList avant = classes();
        const std::size_t imprimesAvant = imprimes.size();
        const qsizetype montresAvant = montres.size();
        const QString dit = c.lance();
        EXPECT_TRUE(dit.isEmpty()) << dit.toStdString();
        EXPECT_TRUE(services.verify());
        // At least one file more, without fixing how many, since a command may file several. The
        // number of documents printed or shown is what is checked exactly.
        EXPECT_GT(classes().size(), avant.size());
        // For the prescription the two differences must add up to 2. Adding them lets the same
        // check serve commands that print and commands that show.
        EXPECT_EQ(imprimes.size() - imprimesAvant + std::size_t(montres.size() - montresAvant), std::size_t(c.sorties));
        ecrit(f, livre);
    }
    EXPECT_GT(lignes, 600);
}

// Each listing given two rows ends its table with the second: no empty row after the last one written.
TEST_F(SignetsModeles, AListingEndsWithItsLastRow) {
    // Gives every cell its own text: ligne(3, 2) is L2C1, L2C2, L2C3. A cell out of place or a row
    // repeated is then seen in the comparison.
    const auto ligne = [](int n, int k) {
        QStringList l;
        for (int i = 1; i <= n; ++i) l << QStringLiteral("L%1C%2").arg(k).arg(i);
        return l;
    };
    struct Cas {
        const char* nom;
        // Cells per row of the listing. It sizes the rows given to the command and the part of the
        // printed table compared with them.
        int colonnes;
        std::function<void(const std::vector<QStringList>&)> imprime;
    };
    // Makes the printing function for the listings that go through ListeTableau. The lambda keeps
    // the two pointers, which is sound as long as string literals are passed.
    const auto liste = [](const char* modele, const char* debut) {
        return [=](const std::vector<QStringList>& lignes) {
            common::ListeTableau l;
            l.modele = kDonnees + QStringLiteral("\\Fichiers\\") + QString::fromUtf8(modele);
            l.signetDebut = QString::fromUtf8(debut);
            l.lignes = lignes;
            l.signets = {{QStringLiteral("nbre"), QStringLiteral("2")}};
            l.prefixe = QStringLiteral("Listing");
            EXPECT_TRUE(common::ImprimeListeTableau(l));
        };
    };
    const Cas cas[] = {
        {"absents", 7,
         [](const std::vector<QStringList>& l) {
             QString erreur;
             EXPECT_FALSE(appointments::carnet::ImprimeListingAbsents(l, QStringLiteral("mardi"), &erreur).isEmpty())
                 << erreur.toStdString();
         }},
        {"journée du carnet", 6,
         [](const std::vector<QStringList>& l) {
             // This command takes structures instead of lists, so the six texts are laid into the
             // fields in order; the case must therefore keep 6 columns.
             std::vector<appointments::carnet::LigneImpression> jour;
             for (const QStringList& c : l) jour.push_back({c[0], c[1], c[2], c[3], c[4], c[5]});
             QString erreur;
             EXPECT_FALSE(appointments::carnet::ImprimeJourWord(jour, QStringLiteral("Dr MARTIN"), QDate(2026, 3, 10),
                                                                &erreur)
                              .isEmpty())
                 << erreur.toStdString();
         }},
        {"patients", 8, liste("ListingClient.doc", "Début")},
        {"contacts", 10, liste("ListingContact.doc", "Début")},
        {"FSE", 9,
         [this](const std::vector<QStringList>& l) {
             // Registered inside the case, because only these listings show a success box;
             // verify() is called after every case.
             services.expectMsgBox(Succes);
             EXPECT_TRUE(claims::ImprimeLignesListingFSE(l, QStringLiteral("Dr MARTIN")));
         }},
        {"règlements automatiques", 7,
         [this](const std::vector<QStringList>& l) {
             services.expectMsgBox(Succes);
             EXPECT_TRUE(claims::ImprimeListingReglementsAuto(l, QStringLiteral("01/03/2026"),
                                                              QStringLiteral("10/03/2026")));
         }},
        {"reçu de FSE", 6,
         [](const std::vector<QStringList>& l) {
             claims::RecuFSE recu;
             for (const QString& s : claims::SignetsRecuFSE()) recu.signets.emplace_back(s, s);
             recu.lignes = l;
             EXPECT_TRUE(claims::EditeRecuFSE(recu));
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Two rows rather than one, because a listing that adds a row after each line written
        // would show its fault after the second.
        const std::vector<QStringList> lignes = {ligne(c.colonnes, 1), ligne(c.colonnes, 2)};
        const std::size_t avant = imprimes.size();
        c.imprime(lignes);
        EXPECT_TRUE(services.verify());
        // Exactly one more document, so that back() below is the one this case printed and not
        // that of an earlier case.
        ASSERT_EQ(imprimes.size(), avant + 1);
        const QStringList cellules = imprimes.back().cellules;
        ASSERT_GE(cellules.size(), 2 * c.colonnes);
        // The tail of the printed cells must be the two rows and nothing else: for seven columns,
        // the last 14 cells. An empty row at the end would fill the last 7 and push the first row
        // out of the part compared.
        EXPECT_EQ(cellules.mid(cellules.size() - 2 * c.colonnes), lignes[0] + lignes[1]);
    }
}

// Every delivered letterhead and letter that holds an addressee: no row of exact height holds a line of
// his address, so a long name or address makes its row grow and the rows below move down.
TEST_F(SignetsModeles, NoDeliveredAddressRowHasAnExactHeight) {
    // The address lines don't have the same bookmark names in every document, so three ways of
    // naming them are put in one list: the shared addressee names, numbered cells and the
    // patient's fields.
    QStringList adresse = common::SignetsDestinataire::Tous();
    for (int n : {11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22}) adresse << QStringLiteral("Cellule%1").arg(n);
    for (const char* b : {"PatientTitre", "PatientNom", "PatientPrenom", "PatientAdresse1", "PatientAdresse2",
                          "PatientCodePostal", "PatientVille"})
        adresse << QString::fromUtf8(b);
    QStringList documents;
    for (const char* m : {"ModèleWord", "ModèleHonnoraire", "ModèleRelance", "ModèleDevis", "ModèleOrtho"})
        documents << kProgramme + QStringLiteral("\\Fichiers\\") + QString::fromUtf8(m) + QStringLiteral(".doc");
    for (const char* d : {"AbsenceType", "AnnulRDV", "OrdonnanceType", "ConsentementEnfant", "ConsentementAdulte",
                          "RenouvEnfant", "RenouvAdulte", "RecontactEnfant", "RecontactAdulte", "HonoraireEnfant",
                          "HonoraireAdulte", "Remerciement1", "Remerciement2", "ExcuseAbsence"})
        documents << document(QString::fromUtf8(d) + QStringLiteral(".doc"));
    // The space or ">" after "w:tr" keeps the pattern from starting at row properties such as
    // "w:trPr". The shortest match stops at the first closing tag, and the dot must cross line
    // breaks because the XML may hold some.
    const QRegularExpression rangee(QStringLiteral("<w:tr[ >].*?</w:tr>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression signet(QStringLiteral("<w:bookmarkStart[^>]*w:name=\"([^\"]+)\""));
    // Counts the bookmarks found in rows of exact height, none of which may belong to an address.
    int vues = 0;
    for (const QString& d : documents) {
        SCOPED_TRACE(d.toStdString());
        platform::word::DocxPackage paquet;
        // A docx is a zip package; the rows are in its main part, word/document.xml, read as text
        // since two patterns are enough here.
        ASSERT_TRUE(paquet.read(natif(platform::word::docxName(d)), nullptr));
        const QString xml = QString::fromUtf8(paquet.part(QStringLiteral("word/document.xml")));
        for (auto r = rangee.globalMatch(xml); r.hasNext();) {
            const QString tr = r.next().captured(0);
            // A row without this rule can grow with its text, so it needs no look at its
            // bookmarks.
            if (!tr.contains(QStringLiteral("w:hRule=\"exact\""))) continue;
            // The heading master of the book's letters walks its cells without naming them: none is exact.
            EXPECT_FALSE(d.contains(QStringLiteral("ModèleOrtho"))) << tr.left(300).toStdString();
            for (auto b = signet.globalMatch(tr); b.hasNext();) {
                const QString nom = b.next().captured(1);
                EXPECT_FALSE(adresse.contains(nom)) << nom.toStdString();
                ++vues;
            }
        }
    }
    // If a pattern stopped matching, the loop would check nothing and still pass. Some rows of
    // exact height, with bookmarks that aren't address lines, must therefore be found.
    EXPECT_GT(vues, 0) << "the orthodontic letters' letterhead lines keep their exact rows";
}

}  // namespace
}  // namespace documentstest
