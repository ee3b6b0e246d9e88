// The current patient deleted on another workstation while this one shows his history: the history
// grid's clicks and keys, the act window opened from it, the hand-over to the appointment book and the
// book's own add for the patient handed over are each refused, and nothing is written anywhere (every
// table's row count and every file's bytes as they were). So are the writes that another workstation
// overtakes: the patient still there when the action checked him, deleted before it writes (while its
// question is on screen, while its window is open), the write reads him again inside its unit.
#include "DemarrageFixture.h"

#include "acts/LgActe.h"
#include "acts/LgCom.h"
#include "acts/reglements/LGREG.h"
#include "appointments/RendezVous.h"
#include "appointments/Selection.h"
#include "appointments/dialogues/FrmAjouter.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/Session.h"

#include <functional>

using mainwindow::HistoBase;

namespace supprimeailleurstest {
namespace {

using namespace demarragetest;
using namespace platform::ui;

constexpr long long kPatient = 5;
constexpr long long kActe = 40;

class PatientSupprimeAilleurs : public DemarrageMolvex {};

TEST_F(PatientSupprimeAilleurs, EveryActionOnHimIsRefusedAndNothingIsWritten) {
    // A patient with a planned act, current in Molvex (and so handed to the appointment book).
    const auto creePatient = [] {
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
    ASSERT_TRUE(selectionneActe());
    const QString totalAffiche = h->txtTotActes->text();

    // Another workstation deletes him.
    const auto supprimePatient = [] {
        execute(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat where Cptid = ?"),
                {Variant(kPatient)});
    };
    supprimePatient();

    // What the disk held before the action; a case that deletes him meanwhile takes it again once he is
    // gone (the deletion is the other workstation's, not the action's).
    EtatDisque avant;
    const auto supprimeMaintenant = [&] {
        supprimePatient();
        avant = etatDisque(root);
    };

    struct Cas {
        const char* nom;
        QString message;
        std::function<void()> lance;
        // He is still there when the action starts: its check passes, and `lance` deletes him before the
        // write (supprimeMaintenant), expecting its boxes itself.
        bool supprimeEnCours = false;
        int boites = 1;  // the boxes shown, the last one titled `titre`
        QString titre = QStringLiteral("Action Impossible");
        int fenetres = 0;  // the windows shown (and closed) on the way
    };
    const QString aucunPatient = QStringLiteral("Il n'y a de patient sélectionné !");
    const QString supprimeAilleurs =
        QStringLiteral("Le patient n° %1 n'existe plus : il a été supprimé sur un autre poste.").arg(kPatient);
    // A line window opened by `ouvre` and filled by `remplit`, which gives its recording button: he is
    // deleted while it is open, the recording is refused, the window stays with what was typed.
    const auto enregistreApresSuppression = [&](const QString& fenetre, std::function<Control*(Form&)> remplit,
                                                std::function<void()> ouvre) {
        return [&, fenetre, remplit, ouvre] {
            services.expectModal(fenetre, [&, remplit](Form& f) {
                Control* enregistre = remplit(f);
                supprimeMaintenant();
                services.expectMsgBox(supprimeAilleurs);
                emit enregistre->click();
                EXPECT_TRUE(f.isLoaded());
                f.unload();
            });
            ouvre();
        };
    };
    // A button whose question is answered "Oui" once he is deleted: then refused.
    const auto confirmeApresSuppression = [&](const QString& question, auto* bouton) {
        return [&, question, bouton] {
            services.expectMsgBox(question, [&] {
                supprimeMaintenant();
                return vbYes;
            });
            services.expectMsgBox(aucunPatient);
            bouton->click();
        };
    };
    const Cas cas[] = {
        {"right click on the planned act (marks it done)", aucunPatient,
         [h] { emit h->HistoGrid->mouseUp(vbRightButton, 0, 0, 0); }},
        {"double click on the act (its window)", aucunPatient, [h] { emit h->HistoGrid->dblClick(); }},
        {"Return (the partial totals)", aucunPatient,
         [h] {
             int entree = 13;
             emit h->HistoGrid->keyPress(entree);
         }},
        {"RDV (the hand-over to the book)", aucunPatient, [h] { h->Btn_RDV->click(); }},
        // The book, opened before, offers him from the hand-over rows; its add reads him in TabPat.
        {"the book's Ajouter for the patient handed over",
         QStringLiteral("Ce patient n'existe plus : il a été supprimé sur un autre poste."),
         [] {
             const auto passation = appointments::carnet::LitPassation();
             ASSERT_EQ(passation.NumPatient, kPatient);
             appointments::FrmRendezVous::Ouverture o;
             o.selection = appointments::carnet::SelectionLibre(QDate(2026, 3, 12), QTime(9, 0), QTime(9, 30),
                                                                QStringLiteral("01"), 0, 1, passation.NumPatient);
             o.transmis = {passation.NumPatient, passation.NomPatient, passation.PrenomPatient};
             o.transmisCourant = true;
             auto& ajout = form<appointments::FrmAjouter>();
             ajout.ouvre(o, nullptr);
             ASSERT_EQ(ajout.Text1->text(), QStringLiteral("DURAND"));
             ajout.BtnAjouter->click();
             EXPECT_TRUE(ajout.isLoaded()) << "the dialog stays";
             ajout.unload();
         }},

        // Deleted after the check that opened the action, before its write.
        {"Sup, deleted while the confirmation is on screen", aucunPatient,
         confirmeApresSuppression(QStringLiteral("Confirmer la suppression ?"), h->Btn_Sup), true, 2},
        {"Dévalider, deleted while the confirmation is on screen", aucunPatient,
         confirmeApresSuppression(QStringLiteral("Confirmer l'opération ?"), h->Btn_Devalide), true, 2},
        {"the right click's marking, deleted after its check", QString(),
         [&] {
             supprimeMaintenant();
             EXPECT_THROW(common::MarqueActeFait(kActe, testsupport::NumeroPatientTest(kPatient), true,
                                                 QStringLiteral("20260310")),
                          common::PatientDisparu);
         },
         true, 0},
        {"the act window's recording, deleted while it is open", supprimeAilleurs,
         enregistreApresSuppression(
             QStringLiteral("LgActe"), [](Form& f) -> Control* { return static_cast<acts::LgActe&>(f).cmdValiderActe; },
             [h] { emit h->HistoGrid->dblClick(); }),
         true, 1, QStringLiteral("Erreur"), 1},
        {"a payment, deleted while its window is open", supprimeAilleurs,
         enregistreApresSuppression(
             QStringLiteral("LGREG"),
             [](Form& f) -> Control* {
                 auto& g = static_cast<acts::LGREG&>(f);
                 g.Label16->click();  // cash
                 g.TxtMontantEuro->setText(QStringLiteral("20"));
                 return g.BTN_OK;
             },
             [h] { h->Btn_Reglement->click(); }),
         true, 1, QStringLiteral("Erreur"), 1},
        {"a comment, deleted while its window is open", supprimeAilleurs,
         enregistreApresSuppression(
             QStringLiteral("LgCom"),
             [](Form& f) -> Control* {
                 auto& c = static_cast<acts::LgCom&>(f);
                 c.txtCommentaire->setText(QStringLiteral("Contrôle dans six mois"));
                 return c.BTN_ok;
             },
             [h] { h->Btn_Commentaire->click(); }),
         true, 1, QStringLiteral("Erreur"), 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.supprimeEnCours) creePatient();
        ASSERT_TRUE(selectionneActe());
        avant = etatDisque(root);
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
            EXPECT_EQ(services.shownBoxes().back().title, c.titre);
            EXPECT_TRUE(services.shownBoxes().back().text.contains(c.message));
        }
        const EtatDisque apres = etatDisque(root);
        EXPECT_TRUE(apres == avant) << "written: " << avant.ecarts(apres);
        EXPECT_EQ(registre->forms(), fenetres) << "a window stayed open";
        EXPECT_EQ(services.starts().size(), demarrages) << "a program was started";
        EXPECT_EQ(services.modalsShown().size(), modales + c.fenetres) << "a window was shown";
        EXPECT_EQ(h->txtTotActes->text().toStdString(), totalAffiche.toStdString());
    }
}

}  // namespace
}  // namespace supprimeailleurstest
