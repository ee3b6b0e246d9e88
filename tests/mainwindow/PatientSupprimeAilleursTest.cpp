// The current patient deleted on another workstation while this one shows his history: the history
// grid's clicks and keys, the act window opened from it, the hand-over to the appointment book and the
// book's own add for the patient handed over are each refused, and nothing is written anywhere (every
// table's row count and every file's bytes as they were). So are the writes that another workstation
// overtakes: the patient still there when the action checked him, deleted before it writes (while its
// question is on screen, while its window is open), the write reads him again inside its unit. So are
// the prints and saves of the windows opened while he existed (the fee note, the prescription, the quote,
// the alarm, the medical file, the care sheet and its back page, the history from a date, the payments
// listing, the chart, a cash payment's receipt, the orthodontic request's pages, the patient record's
// sheet, save, family link, card image, hand-back and hand-over to the book): each reads him at its click, nothing is staged,
// filed nor printed. Every refusal is the one sentence
// "Le patient n° 5 n'existe plus : il a été supprimé sur un autre poste.", and the main window then shows
// no patient and hands nobody to the appointment book.
#include "DemarrageFixture.h"

#include "acts/LgActe.h"
#include "acts/LgCom.h"
#include "acts/honoraires/NoHono2.h"
#include "acts/reglements/LGREG.h"
#include "appointments/RendezVous.h"
#include "appointments/Selection.h"
#include "appointments/dialogues/FrmAjouter.h"
#include "common/donnees/Bases.h"
#include "common/passerelles/ActionsHisto.h"
#include "chart/PlanBouche.h"
#include "claims/feuilles/FrecT.h"
#include "claims/feuilles/FssN.h"
#include "common/programme/Session.h"
#include "followup/ListingOstrel.h"
#include "mainwindow/DateEditionHisto.h"
#include "ortho/FeuilleOrtho.h"
#include "ortho/FeuilleOrthoVerso.h"
#include "patient/AjouterAlarme.h"
#include "patient/CreationEmpreinte.h"
#include "patient/FrmListing.h"
#include "patient/Ident_Pat.h"
#include "patient/fdossier.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "prescriptions/Lmedic.h"
#include "quotes/Fdevis.h"
#include "tests/support/Cabinet.h"

#include <functional>
#include <type_traits>

using mainwindow::HistoBase;

namespace supprimeailleurstest {
namespace {

using namespace demarragetest;
using namespace platform::ui;

constexpr long long kPatient = 5;
constexpr long long kActe = 40;

class PatientSupprimeAilleurs : public DemarrageMolvex {};

TEST_F(PatientSupprimeAilleurs, EveryActionOnHimIsRefusedAndNothingIsWritten) {
    // What would be printed: the printer object's pages, the documents handed to the print system.
    platform::print::RecordingSink imprimees;
    platform::print::printer().setSink(&imprimees);
    int documentsImprimes = 0;
    platform::print::setPdfFilePrinter([&](const QString&, int, QString*) { return ++documentsImprimes, true; });

    // A patient with a planned act, current in Molvex (and so handed to the appointment book).
    const auto present = [] {
        return !Database(fichiers(QStringLiteral("Patient.mdb")))
                    .scalar(QStringLiteral("select Cptid from TabPat where Cptid = ?"), {Variant(kPatient)})
                    .isNull();
    };
    const auto creePatient = [&] {
        if (present()) return;
        execute(QStringLiteral("Patient.mdb"),
                QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, MontantHis) values "
                               "(?, 'DURAND', 'Paul', '15/06/1980', '-20,00')"),
                {Variant(kPatient)});
    };
    creePatient();
    execute(QStringLiteral("Actes.mdb"),
            QStringLiteral("insert into Actes (NumActe, DateActe, Heure, Libellé, CodeSecu, Coefficient, "
                           "MontantEuros, NumPatient, NumPraticien, Validé, AFaire) values (?, '20260301', "
                           "'100000', 'Détartrage', 'SC', '1', '20,00', ?, '01', False, True)"),
            {Variant(kActe), Variant(kPatient)});
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpatient = ?"),
            {QString::number(kPatient)});
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(common::session().patient.numero(), kPatient);
    const auto selectionneActe = [h] {
        for (int r = 1; r < h->HistoGrid->rows(); ++r)
            if (h->HistoGrid->textMatrix(r, 7) == QString::number(kActe)) {
                h->HistoGrid->setRow(r);
                return true;
            }
        return false;
    };
    // He is current again, as the cases before let him go.
    const auto rendCourant = [&] {
        creePatient();
        if (!common::session().patient.present())
            h->RendPatientEnCours(testsupport::NumeroPatientTest(kPatient), common::VarianteIndicateurs::Complete);
    };

    // Another workstation deletes him.
    const auto supprimePatient = [] {
        execute(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat where Cptid = ?"),
                {Variant(kPatient)});
    };

    // What the disk held before the action, but for what the main window writes as it lets go of him; a
    // case that deletes him meanwhile takes it again once he is gone (the deletion is the other
    // workstation's, not the action's).
    EtatDisque avant;
    const auto supprimeMaintenant = [&] {
        supprimePatient();
        avant = horsOubliPatient(etatDisque(root));
    };

    struct Cas {
        const char* nom;
        QString message;
        std::function<void()> lance;
        // He is still there when the action starts: its check passes, and `lance` deletes him before the
        // write or the print (supprimeMaintenant), expecting its boxes itself.
        bool supprimeEnCours = false;
        int boites = 1;  // the boxes shown, the last one titled "Action Impossible"
        int fenetres = 0;  // the windows shown (and closed) on the way
        // The main window lets go of him (not when the book refuses him, nor for a bare write).
        bool lache = true;
    };
    const QString supprimeAilleurs =
        QStringLiteral("Le patient n° %1 n'existe plus : il a été supprimé sur un autre poste.").arg(kPatient);
    // A window opened by `ouvre` (modal: `fenetre` names it; modeless: `ouvre` gives it) and filled by
    // `remplit`, which gives its button: he is deleted while it is open, the click is refused, the window
    // stays with what was typed.
    const auto cliqueApresSuppression = [&](const QString& fenetre, std::function<Control*(Form&)> remplit,
                                            std::function<void()> ouvre) {
        return [&, fenetre, remplit, ouvre] {
            services.expectModal(fenetre, [&, remplit](Form& f) {
                Control* bouton = remplit(f);
                supprimeMaintenant();
                services.expectMsgBox(supprimeAilleurs);
                emit bouton->click();
                EXPECT_TRUE(f.isLoaded());
                f.unload();
            });
            ouvre();
        };
    };
    const auto cliqueSansModale = [&](std::function<Form&()> ouvre, std::function<Control*(Form&)> remplit) {
        return [&, ouvre, remplit] {
            Form& f = ouvre();
            Control* bouton = remplit(f);
            supprimeMaintenant();
            services.expectMsgBox(supprimeAilleurs);
            emit bouton->click();
            EXPECT_TRUE(f.isLoaded());
            f.unload();
        };
    };
    // The modeless window of class T that a button of the main window opens.
    const auto ouvertePar = [](Control* bouton, auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return std::function<Form&()>([bouton]() -> Form& {
            bouton->click();
            return form<T>();
        });
    };
    // A button of a window whose click asks `question` first, answered "Oui".
    const auto apresOui = [&](const QString& question, std::function<Control*(Form&)> bouton) {
        return std::function<Control*(Form&)>([&, question, bouton](Form& f) {
            services.expectMsgBox(question, vbYes);
            return bouton(f);
        });
    };
    // A button whose question is answered "Oui" once he is deleted: then refused.
    const auto confirmeApresSuppression = [&](const QString& question, auto* bouton) {
        return [&, question, bouton] {
            services.expectMsgBox(question, [&] {
                supprimeMaintenant();
                return vbYes;
            });
            services.expectMsgBox(supprimeAilleurs);
            bouton->click();
        };
    };
    const auto ordonnance = [](std::optional<QString> medicament) {
        return [medicament](Form& f) -> Control* {
            auto& o = static_cast<prescriptions::Lmedic&>(f);
            if (medicament) o.poseLigne(0, {*medicament, QStringLiteral("1"), QStringLiteral("3 par jour")});
            return o.btn_imprim;
        };
    };
    const auto noteHonoraires = [&, h] {
        services.expectMsgBox(QStringLiteral("Uniquement les actes validés ?"), vbYes);
        h->Btn_nOTEhONO->click();
    };
    const Cas cas[] = {
        {"right click on the planned act (marks it done)", supprimeAilleurs,
         [h] { emit h->HistoGrid->mouseUp(vbRightButton, 0, 0, 0); }},
        {"double click on the act (its window)", supprimeAilleurs, [h] { emit h->HistoGrid->dblClick(); }},
        {"Return (the partial totals)", supprimeAilleurs,
         [h] {
             int entree = 13;
             emit h->HistoGrid->keyPress(entree);
         }},
        {"RDV (the hand-over to the book)", supprimeAilleurs, [h] { h->Btn_RDV->click(); }},
        // The book, opened before, offers him from the hand-over rows; its add reads him in TabPat.
        {"the book's Ajouter for the patient handed over",
         QStringLiteral("Ce patient n'existe plus : il a été supprimé sur un autre poste."),
         [] {
             const auto passation = appointments::carnet::LitPassation();
             ASSERT_EQ(passation.NumPatient, kPatient);
             appointments::FrmRendezVous::Ouverture o;
             o.selection = appointments::carnet::SelectionLibre(QDate(2026, 3, 12), QTime(9, 0), QTime(9, 30),
                                                                QStringLiteral("01"), 0, passation.NumPatient);
             o.transmis = {passation.NumPatient, passation.NomPatient, passation.PrenomPatient};
             o.transmisCourant = true;
             auto& ajout = form<appointments::FrmAjouter>();
             ajout.ouvre(o, nullptr);
             ASSERT_EQ(ajout.Text1->text(), QStringLiteral("DURAND"));
             ajout.BtnAjouter->click();
             EXPECT_TRUE(ajout.isLoaded()) << "the dialog stays";
             ajout.unload();
         },
         false, 1, 0, false},

        // Deleted after the check that opened the action, before its write.
        {"Sup, deleted while the confirmation is on screen", supprimeAilleurs,
         confirmeApresSuppression(QStringLiteral("Confirmer la suppression ?"), h->Btn_Sup), true, 2},
        {"Dévalider, deleted while the confirmation is on screen", supprimeAilleurs,
         confirmeApresSuppression(QStringLiteral("Confirmer l'opération ?"), h->Btn_Devalide), true, 2},
        {"the right click's marking, deleted after its check", QString(),
         [&] {
             supprimeMaintenant();
             EXPECT_THROW(common::MarqueActeFait(kActe, testsupport::NumeroPatientTest(kPatient), true,
                                                 QStringLiteral("20260310")),
                          common::PatientDisparu);
         },
         true, 0, 0, false},
        {"the act window's recording, deleted while it is open", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("LgActe"), [](Form& f) -> Control* { return static_cast<acts::LgActe&>(f).cmdValiderActe; },
             [h] { emit h->HistoGrid->dblClick(); }),
         true, 1, 1},
        {"a payment, deleted while its window is open", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("LGREG"),
             [](Form& f) -> Control* {
                 auto& g = static_cast<acts::LGREG&>(f);
                 g.Label16->click();  // cash
                 g.TxtMontantEuro->setText(QStringLiteral("20"));
                 return g.BTN_OK;
             },
             [h] { h->Btn_Reglement->click(); }),
         true, 1, 1},
        {"a comment, deleted while its window is open", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("LgCom"),
             [](Form& f) -> Control* {
                 auto& c = static_cast<acts::LgCom&>(f);
                 c.txtCommentaire->setText(QStringLiteral("Contrôle dans six mois"));
                 return c.BTN_ok;
             },
             [h] { h->Btn_Commentaire->click(); }),
         true, 1, 1},

        // The prints and saves of a window opened while he existed.
        {"the fee note's Imprimer", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("NoHono2"), [](Form& f) -> Control* { return static_cast<acts::NoHono2&>(f).btn_imp; },
             noteHonoraires),
         true, 2, 1},
        {"the fee note's Visualiser", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("NoHono2"), [](Form& f) -> Control* { return static_cast<acts::NoHono2&>(f).BTN_VISU; },
             noteHonoraires),
         true, 2, 1},
        {"the prescription's Imprimer with a line", supprimeAilleurs,
         cliqueApresSuppression(QStringLiteral("Lmedic"), ordonnance(QStringLiteral("Amoxicilline 1 g")),
                                [h] { h->Btn_Ordo->click(); }),
         true, 1, 1},
        {"the prescription's Imprimer with no line", supprimeAilleurs,
         cliqueApresSuppression(QStringLiteral("Lmedic"), ordonnance(std::nullopt), [h] { h->Btn_Ordo->click(); }),
         true, 1, 1},
        {"the quote's Imprimer", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("Fdevis"), [](Form& f) -> Control* { return static_cast<quotes::Fdevis&>(f).cmdImprimerDevis; },
             [] { quotes::Fdevis::OuvreDevis(QStringLiteral("01")); }),
         true, 1, 1},
        {"the alarm linked to him", supprimeAilleurs,
         cliqueSansModale([]() -> Form& { return form<patient::AjouterAlarme>(); },
                          [](Form& f) -> Control* {
                              auto& a = static_cast<patient::AjouterAlarme&>(f);
                              a.DateAlarme->setText(QStringLiteral("20/03/2026"));
                              a.DescriptionAlarme->setText(QStringLiteral("Rappeler"));
                              a.LieePatient->setValue(1);
                              return a.btn_enregistrer;
                          }),
         true},
        {"the medical file's save", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("fdossier"),
             [](Form& f) -> Control* {
                 auto& d = static_cast<patient::fdossier&>(f);
                 d.Zantm->setText(QStringLiteral("Asthme"));
                 return d.Image2;
             },
             [h] { h->Btn_dOSSIER->click(); }),
         true, 1, 1},
        {"the care sheet's Imprime", supprimeAilleurs,
         cliqueSansModale(ouvertePar(h->Btn_FeuSS, static_cast<claims::FssN*>(nullptr)),
                          apresOui(QStringLiteral("Ok pour valider"),
                                   [](Form& f) -> Control* { return static_cast<claims::FssN&>(f).cmdImprimer; })),
         true, 2},
        {"the care sheet's back page", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("FrecT"), [](Form& f) -> Control* { return static_cast<claims::FrecT&>(f).cmdImprimer; },
             [h] {
                 h->Btn_FeuSS->click();
                 auto& feuille = form<claims::FssN>();
                 feuille.cmdImpRecto->click();
                 feuille.unload();
             }),
         true, 1, 1},
        {"a cash payment's receipt, deleted while its question is on screen", supprimeAilleurs,
         [&, h] {
             execute(QStringLiteral("PreferencesKORSA.mdb"),
                     QStringLiteral("insert into Recu (CodePraticien, ValeurBoolean) values ('01', 1)"));
             const bool word = common::EtatPraticien.PratWord;
             common::EtatPraticien.PratWord = true;
             services.expectModal(QStringLiteral("LGREG"), [&](Form& f) {
                 auto& g = static_cast<acts::LGREG&>(f);
                 g.Label16->click();  // cash
                 g.TxtMontantEuro->setText(QStringLiteral("20"));
                 services.expectMsgBox(QStringLiteral("Voulez vous editer un reçu?"), [&] {
                     supprimeMaintenant();
                     return vbYes;
                 });
                 services.expectMsgBox(supprimeAilleurs);
                 g.BTN_OK->click();
             });
             h->Btn_Reglement->click();
             common::EtatPraticien.PratWord = word;
         },
         true, 2, 1},
        // A request stored greyed (it may no longer change), opened from its history comment: its print
        // saves nothing, it only prints.
        {"the orthodontic request's front page, one that may no longer change", supprimeAilleurs,
         [&, h] {
             Database(common::Bases::DepOrtho())
                 .execute(QStringLiteral("insert into Feuille (NumPatient, NumGroupe, NumDemande, EstModifiable, "
                                         "TraitOrtho, DateDoc) values (?, 1, 1, 'N', 'DEBUT', '20260110')"),
                          {Variant(kPatient)});
             const long long commentaire =
                 testsupport::ajouteCommentaire(kPatient, QStringLiteral("20260110"), QStringLiteral("090000"),
                                                QStringLiteral("Demande d'Entente (1) : Début"), QStringLiteral("1"));
             h->RafraichitHisto();
             for (int r = 1; r < h->HistoGrid->rows(); ++r)
                 if (h->HistoGrid->textMatrix(r, 8).trimmed() == QStringLiteral("2") &&
                     h->HistoGrid->textMatrix(r, 7) == QString::number(commentaire))
                     h->HistoGrid->setRow(r);
             services.expectMsgBox(QStringLiteral("Vous ne pouvez pas modifier cette demande."));
             services.expectModal(QStringLiteral("FeuilleOrtho"), [&](Form& f) {
                 supprimeMaintenant();
                 services.expectMsgBox(supprimeAilleurs);
                 static_cast<ortho::FeuilleOrtho&>(f).btn_Imprimer->click();
                 EXPECT_TRUE(f.isLoaded());
                 f.unload();
             });
             emit h->HistoGrid->dblClick();
         },
         true, 2, 1},
        {"the orthodontic request's back page", supprimeAilleurs,
         [&, h] {
             services.expectModal(QStringLiteral("FeuilleOrtho"), [&](Form& f) {
                 services.expectModal(QStringLiteral("FeuilleOrthoVerso"), [&](Form& v) {
                     supprimeMaintenant();
                     services.expectMsgBox(supprimeAilleurs);
                     static_cast<ortho::FeuilleOrthoVerso&>(v).btn_imprime->click();
                     EXPECT_TRUE(v.isLoaded());
                     v.unload();
                 });
                 static_cast<ortho::FeuilleOrtho&>(f).btn_verso->click();
             });
             h->MCreerDemEntente->click();
         },
         true, 1, 2},
        {"the patient record's sheet", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("Ident_Pat"),
             [](Form& f) -> Control* { return static_cast<patient::Ident_Pat&>(f).btn_imprime; },
             [h] { emit h->Btn_Patient->mouseDown(vbLeftButton, 0, 0, 0); }),
         true, 1, 1},
        {"the patient record's save", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("Ident_Pat"),
             [](Form& f) -> Control* {
                 auto& p = static_cast<patient::Ident_Pat&>(f);
                 p.PROFESSION->setText(QStringLiteral("Boulanger"));
                 return p.btn_valid;
             },
             [h] { emit h->Btn_Patient->mouseDown(vbLeftButton, 0, 0, 0); }),
         true, 1, 1},
        {"the patient record's RDV (the hand-over to the book)", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("Ident_Pat"),
             [](Form& f) -> Control* { return static_cast<patient::Ident_Pat&>(f).Btn_RDV; },
             [h] { emit h->Btn_Patient->mouseDown(vbLeftButton, 0, 0, 0); }),
         true, 1, 1},
        {"the patient record's Sortie (the hand-back to the main window)", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("Ident_Pat"),
             [](Form& f) -> Control* { return static_cast<patient::Ident_Pat&>(f).btn_sortie; },
             [h] { emit h->Btn_Patient->mouseDown(vbLeftButton, 0, 0, 0); }),
         true, 1, 1},
        {"the patient record's family link", supprimeAilleurs,
         [&, h] {
             ajoutePatient(QStringLiteral("LEBRUN"), QStringLiteral("Anne"), QStringLiteral("01/02/1960"));
             services.expectModal(QStringLiteral("Ident_Pat"), [&](Form& f) {
                 services.expectModal(QStringLiteral("FrmListing"), [&](Form& l) {
                     auto& liste = static_cast<patient::FrmListing&>(l);
                     liste.TxtPatient1->setText(QStringLiteral("LEBRUN\n"));
                     ASSERT_EQ(liste.Grille1->textMatrix(1, 0).trimmed(), QStringLiteral("LEBRUN"));
                     supprimeMaintenant();
                     services.expectMsgBox(supprimeAilleurs);
                     liste.Grille1->setRow(1);
                     liste.Grille1_Click();
                 });
                 emit static_cast<patient::Ident_Pat&>(f).NLienFam->dblClick();
                 f.unload();
             });
             emit h->Btn_Patient->mouseDown(vbLeftButton, 0, 0, 0);
         },
         true, 1, 2},
        {"the patient record's card image for the degraded mode", supprimeAilleurs,
         [&, h] {
             services.expectModal(QStringLiteral("Ident_Pat"), [&](Form& f) {
                 services.expectModal(QStringLiteral("CreationEmpreinte"), [&](Form& e) {
                     supprimeMaintenant();
                     services.expectMsgBox(supprimeAilleurs);
                     static_cast<patient::CreationEmpreinte&>(e).btn_enregistrer->click();
                     EXPECT_TRUE(e.isLoaded());
                     e.unload();
                 });
                 static_cast<patient::Ident_Pat&>(f).MenuCreationEmpreinte->click();
                 f.unload();
             });
             emit h->Btn_Patient->mouseDown(vbLeftButton, 0, 0, 0);
         },
         true, 1, 2},
        {"the history printed from a date", supprimeAilleurs,
         [&] {
             services.expectModal(QStringLiteral("DateEditionHisto"), [&](Form& f) {
                 auto& d = static_cast<mainwindow::DateEditionHisto&>(f);
                 d.DDebutPer->setText(QStringLiteral("01/01/2026"));
                 supprimeMaintenant();
                 services.expectMsgBox(QStringLiteral("Voulez vous imprimer les montants ?"), vbNo);
                 services.expectMsgBox(supprimeAilleurs);
                 d.btn_ok->click();
                 if (d.isLoaded()) d.unload();
             });
             h->menuEditionDate->click();
         },
         true, 2, 1},
        {"the payments listing's print", supprimeAilleurs,
         cliqueApresSuppression(
             QStringLiteral("ListingOstrel"),
             [](Form& f) -> Control* { return static_cast<followup::ListingOstrel&>(f).btn_imprime; },
             [h] { h->menuListingReglements->click(); }),
         true, 1, 1},
        {"the chart's print", supprimeAilleurs,
         cliqueSansModale(ouvertePar(h->Btn_PlanBouche, static_cast<chart::PlanBouche*>(nullptr)),
                          apresOui(QStringLiteral("Avez vous appuyez sur la touche Imprime Ecran ?"),
                                   [](Form& f) -> Control* { return static_cast<chart::PlanBouche&>(f).menuImprimer; })),
         true, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        rendCourant();
        if (!c.supprimeEnCours) supprimePatient();
        ASSERT_TRUE(selectionneActe());
        avant = horsOubliPatient(etatDisque(root));
        const QList<Form*> fenetres = registre->forms();
        const size_t demarrages = services.starts().size();
        const qsizetype modales = services.modalsShown().size();
        const size_t avantBoites = services.shownBoxes().size();
        if (!c.supprimeEnCours) services.expectMsgBox(c.message);
        c.lance();
        EXPECT_TRUE(services.verify());
        const size_t boites = services.shownBoxes().size();
        EXPECT_EQ(boites, avantBoites + c.boites);
        if (c.boites > 0 && boites > avantBoites) {
            EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Action Impossible"));
            // Molvex's refusal is the one sentence alone, with no error number; the book's has its own words.
            const QString texte = services.shownBoxes().back().text;
            if (c.lache)
                EXPECT_EQ(texte.toStdString(), c.message.toStdString());
            else
                EXPECT_TRUE(texte.startsWith(c.message)) << texte.toStdString();
        }
        const EtatDisque apres = horsOubliPatient(etatDisque(root));
        EXPECT_TRUE(apres == avant) << "written: " << avant.ecarts(apres);
        EXPECT_EQ(registre->forms(), fenetres) << "a window stayed open";
        EXPECT_EQ(services.starts().size(), demarrages) << "a program was started";
        EXPECT_EQ(services.modalsShown().size(), modales + c.fenetres) << "a window was shown";
        EXPECT_TRUE(imprimees.documents.empty()) << "printed";
        EXPECT_EQ(documentsImprimes, 0) << "a document was printed";
        EXPECT_FALSE(platform::print::printer().hasDocument());
        // Let go of: the window shows nobody, and the book is handed nobody.
        EXPECT_EQ(common::session().patient.present(), !c.lache);
        if (c.lache) {
            EXPECT_EQ(h->lblPatient->caption(), QString());
            EXPECT_EQ(h->txtTotActes->text(), QString());
            EXPECT_FALSE(appointments::carnet::LitPassation().NumPatient);
        }
    }
    platform::print::setPdfFilePrinter({});
    platform::print::printer().setSink(nullptr);
}

}  // namespace
}  // namespace supprimeailleurstest
