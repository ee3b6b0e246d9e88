// The request windows as a user works them: a new request, its phase boxes, its save with the history
// comment and the reminder, its reopening, its deletion and the closing of the requests.
#include "tests/ortho/DemandeFixture.h"
#include "platform/db/Faults.h"

#include "common/passerelles/ActionsHisto.h"
#include "common/programme/Globals.h"
#include "tests/support/Scenario.h"

#include <QProcess>

namespace orthotest {
namespace {

using common::Bases::Alarmes;
using common::Bases::Commentaires;
using common::Bases::DepOrtho;
using common::Bases::LienAssurSocial;

// With no row in Feuille the request takes number 1 and can only be a start of treatment: that
// phase is ticked and the four others are disabled.
TEST_F(DemandeOrtho, APatientWithoutRequestsGetsRequestOneFilledFromTheHeader) {
    nouvelle([](FeuilleOrtho& f) {
        EXPECT_EQ(f.DebTraite->value(), 1);
        for (auto* p : {f.Surveillance, f.Suite, f.Contention, f.Autres}) EXPECT_FALSE(p->enabled());
        EXPECT_FALSE(f.NumSemestre->enabled());
        EXPECT_EQ(f.CotaAct->text(), "TO 90");
        EXPECT_EQ(f.DateDoc->text(), "15/03/2024");
        EXPECT_EQ(f.DatePropo->text(), "15/03/2024");
        EXPECT_EQ(f.DevisOUI->value(), 1);
        EXPECT_EQ(f.DevisNON->value(), 0);
        // The comparison is exact, so the two spaces on either side of the first name count.
        EXPECT_EQ(f.NomChirurgien->text(), "DR  Jean  Martin");
        EXPECT_EQ(f.IdChirurgien->text(), "691234567");
        EXPECT_EQ(f.NomPatient->text(), "Lebrun");
        EXPECT_EQ(f.DateNaissPatient->text(), "02/05/2012");
        EXPECT_EQ(f.NumSSAssure->text(), "2120569123456");
        // The back page can be read while it is still hidden. Its insured block is empty because
        // this patient is insured under her own number.
        const FeuilleOrthoVerso& v = platform::ui::form<FeuilleOrthoVerso>();
        EXPECT_FALSE(v.isVisible());
        EXPECT_TRUE(v.NomPrenomAssure->text().isEmpty());
        EXPECT_FALSE(v.DateAccident->enabled());
        // Quitting has to unload the hidden back page too; both are checked once the opening call
        // has returned.
        f.btn_Quitter->click();
    });
    EXPECT_EQ(ortho::EtatDesDemandes.NumDemandeEntente, 1);
    EXPECT_FALSE(registre().isLoaded<FeuilleOrtho>());
    EXPECT_FALSE(registre().isLoaded<FeuilleOrthoVerso>());
}

// When the patient is linked to an insured person, the front page shows that person's
// social-security number instead of hers, while the back page holds the insured's name and address
// beside the patient's own identity.
TEST_F(DemandeOrtho, AnInsuredParentFillsBothBlocksOfTheBackPage) {
    testsupport::LignePatient pere;
    pere.nom = QStringLiteral("Lebrun");
    pere.prenom = QStringLiteral("Marc");
    pere.numeroSS = QStringLiteral("1750569000001");
    pere.adresse = QStringLiteral("3 rue d'Ulm");
    pere.codePostal = QStringLiteral("69001");
    pere.ville = QStringLiteral("Lyon");
    const long long assure = testsupport::ajoutePatient(pere);
    // The parent is an ordinary patient row. The link runs from the child in NumPatient to the
    // parent in NumAssurSocial; reversing the two would make the child the insured.
    testsupport::ecritLignes(LienAssurSocial(), QStringLiteral("insert into LiensAssSocial (NumPatient, NumAssurSocial) values (?, ?)"),
                             {{Variant(patient), Variant(assure)}});
    nouvelle([](FeuilleOrtho& f) {
        const FeuilleOrthoVerso& v = platform::ui::form<FeuilleOrthoVerso>();
        EXPECT_EQ(f.NumSSAssure->text(), "1750569000001");
        EXPECT_EQ(v.NomPrenomAssure->text(), "Lebrun  Marc");
        EXPECT_EQ(v.AdresseAssure1->text(), "3 rue d'Ulm");
        EXPECT_EQ(v.AdresseAssure3->text(), "69001  Lyon");
        EXPECT_EQ(v.NomPat->text(), "Lebrun");
        EXPECT_EQ(v.PrenomPat->text(), "Anne");
        EXPECT_EQ(v.DateNaissPat->text(), "02/05/2012");
        f.unload();
    });
}

// The first save creates and the second modifies, without leaving a second row, comment or
// reminder behind.
TEST_F(DemandeOrtho, FirstAndSecondSaveWriteOneRowOneCommentAndOneReminder) {
    QString plan;
    nouvelle([&](FeuilleOrtho& f) {
        // The end of a long month exercises the reminder's date calculation: from 31/08/2024 it
        // falls on 15/02/2025, 168 days later, as checked below.
        f.DateDoc->setText(QStringLiteral("31/08/2024"));
        enregistre(f, QStringLiteral("Demande d'entente créée avec succès.\nVoulez-vous fermer cette fenêtre ?"));
        // The flag drops after the first save. That is what makes the next click a modification of
        // request 1 and not the creation of request 2.
        EXPECT_FALSE(ortho::EtatDesDemandes.NouvelleDemandeEntente);
        f.PlanTrait->setText(QStringLiteral("Disjonction d'abord,\npuis multi-attaches"));
        // The expected text is read back from the control, which may store line ends in its own
        // way. The check below only makes sure that the apostrophe, the comma and the line break
        // survived.
        plan = f.PlanTrait->text();
        EXPECT_TRUE(plan.contains(QStringLiteral("d'abord,")) && plan.contains(QStringLiteral("\npuis")));
        enregistre(f, QStringLiteral("Demande d'entente modifiée avec succès."), vbYes);
    });
    EXPECT_FALSE(registre().isLoaded<FeuilleOrtho>());
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille")), 1);
    EXPECT_EQ(colonne(1, QStringLiteral("EstModifiable")), "O");
    EXPECT_EQ(colonne(1, QStringLiteral("NumPrat")), "01");
    EXPECT_EQ(colonne(1, QStringLiteral("TraitOrtho")), "DEBUT");
    EXPECT_EQ(colonne(1, QStringLiteral("DateDoc")), "20240831");
    EXPECT_EQ(colonne(1, QStringLiteral("PlanTraitement")), plan);
    EXPECT_EQ(compte(Commentaires(), QStringLiteral("select count(*) from Commentaires")), 1);
    EXPECT_EQ(valeur(Commentaires(), QStringLiteral("select Libellé from Commentaires")).toText(),
              "Demande d'Entente (1) : Début");
    EXPECT_EQ(valeur(Commentaires(), QStringLiteral("select NumDent from Commentaires")).toText(), "1");
    // The shared state must hold the number of the comment actually stored, since later saves
    // refer to the comment through it.
    EXPECT_EQ(valeur(Commentaires(), QStringLiteral("select NumCommentaire from Commentaires")).toLong(),
              ortho::EtatDesDemandes.NumCommentaireDemande);
    EXPECT_EQ(compte(Alarmes(), QStringLiteral("select count(*) from Alarme")), 1);
    // The reminder after request 1 is about the next one, hence n°2. The two spaces before the
    // name are part of the stored text.
    EXPECT_EQ(valeur(Alarmes(), QStringLiteral("select Description from Alarme")).toText(),
              "Avez-vous créé la demande d'entente n°2 pour  Lebrun Anne");
    EXPECT_EQ(valeur(Alarmes(), QStringLiteral("select DateAlarme from Alarme")).toText(), "15/02/2025");
    // The same day is stored a second time as year, month, day, a form whose text order is also
    // date order.
    EXPECT_EQ(valeur(Alarmes(), QStringLiteral("select DateAlarmeInver from Alarme")).toText(), "20250215");
    // Outside the lambda, f is the fixture's own member and no longer the request window. It has
    // counted two refreshes after the two saves.
    EXPECT_EQ(f->rafraichissements, 2);
}

// Another workstation saves the open request meanwhile: this save writes nothing, tells so, and both
// pages open again on the request as now stored.
TEST_F(DemandeOrtho, ARequestSavedOnAnotherWorkstationSinceItWasShownIsNotOverwritten) {
    nouvelle([&](FeuilleOrtho& f) {
        f.DateDoc->setText(QStringLiteral("31/08/2024"));
        enregistre(f, QStringLiteral("Demande d'entente créée avec succès."));
        // The other workstation, from its own reading of the request.
        const auto lue = ortho::LitDemandeAModifier(patient, 1, 1);
        // A missing request would leave nothing to dereference below. The assertion leaves only
        // the lambda, not the whole test.
        ASSERT_TRUE(lue);
        ortho::DemandeAEnregistrer d;
        d.numPatient = testsupport::NumeroPatientTest(patient);
        d.codePraticien = QStringLiteral("02");
        d.numero = 1;
        d.nouvelle = false;
        d.commentaire = ortho::EtatDesDemandes.NumCommentaireDemande;
        // The state that was read travels with the save. It is current at this moment, so this
        // save is accepted, whereas the open window still carries an older reading.
        d.lue = lue->lue;
        d.valeurs = {{QStringLiteral("PlanTraitement"), QStringLiteral("plan de B")}};
        d.phase = QStringLiteral("Début");
        d.dateDocument = QStringLiteral("31/08/2024");
        d.nomPatient = QStringLiteral("Lebrun Anne");
        d.maintenant = QDateTime(QDate(2024, 9, 1), QTime(10, 0));
        ASSERT_EQ(ortho::EnregistreDemande(d).issue, ortho::IssueEnregistrement::Enregistree);

        // A differing date on screen makes an overwrite visible: had this save gone through,
        // DateDoc would read 20240830 at the end.
        f.DateDoc->setText(QStringLiteral("30/08/2024"));
        services->expectMsgBox(QStringLiteral("Cette demande d'entente a été modifiée sur un autre poste depuis son "
                                              "affichage : rien n'a été enregistré."));
        // This second expectation is for the reopening that the refused save triggers. It is
        // registered inside the first window's script because the click below runs the whole
        // sequence: message, closing, new window.
        services->expectModal(QStringLiteral("FeuilleOrtho"), [](Form& g) {
            auto& h = static_cast<FeuilleOrtho&>(g);
            EXPECT_EQ(h.PlanTrait->text(), "plan de B");
            EXPECT_EQ(h.DateDoc->text(), "31/08/2024");
            h.unload();
        });
        f.btn_enregistrer->click();
    });
    EXPECT_FALSE(registre().isLoaded<FeuilleOrtho>());
    EXPECT_EQ(colonne(1, QStringLiteral("PlanTraitement")), "plan de B");
    EXPECT_EQ(colonne(1, QStringLiteral("DateDoc")), "20240831");
    // The practitioner is still the one sent by the other save, so the refused one did not change
    // that column either.
    EXPECT_EQ(colonne(1, QStringLiteral("NumPrat")), "02");
}

// Each click reports one fault and stops there. The order is document, proposal, end of activity,
// accident, and a later box is reached only when the earlier ones hold real dates.
TEST_F(DemandeOrtho, DatesAreCheckedInOrderAndNothingIsWritten) {
    nouvelle([&](FeuilleOrtho& f) {
        FeuilleOrthoVerso& v = platform::ui::form<FeuilleOrthoVerso>();
        // Both boxes are empty, yet only the document's message is expected: the proposal is not
        // reached.
        f.DateDoc->setText(QString());
        f.DatePropo->setText(QString());
        services->expectMsgBox(QStringLiteral("La date du document n'est pas valide"));
        f.btn_enregistrer->click();
        // Well formed but not in the calendar, as February 2024 has 29 days. It is refused just
        // like an empty box.
        f.DateDoc->setText(QStringLiteral("31/02/2024"));
        services->expectMsgBox(QStringLiteral("La date du document n'est pas valide"));
        f.btn_enregistrer->click();
        f.DateDoc->setText(QStringLiteral("01/03/2024"));
        services->expectMsgBox(QStringLiteral("La date de la proposition n'est pas valide"));
        f.btn_enregistrer->click();
        f.DatePropo->setText(QStringLiteral("01/03/2024"));
        // These two ticks bring their dates into the check: the end of activity goes with
        // SansEmploi, the accident's date with AccidentOUI. Both dates are still missing, so they
        // are reported one after the other.
        v.SansEmploi->setValue(1);
        v.AccidentOUI->setValue(1);
        services->expectMsgBox(QStringLiteral("La date de cessation d'activité n'est pas valide"));
        f.btn_enregistrer->click();
        v.DateCessActivite->setText(QStringLiteral("01/01/2024"));
        services->expectMsgBox(QStringLiteral("La date de l'accident n'est pas valide"));
        f.btn_enregistrer->click();
        f.unload();
    });
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille")), 0);
    EXPECT_EQ(compte(Commentaires(), QStringLiteral("select count(*) from Commentaires")), 0);
    EXPECT_EQ(compte(Alarmes(), QStringLiteral("select count(*) from Alarme")), 0);
}

// A date box typed wrong is told and takes the focus, whether it must be filled (the document's) or
// may stay empty (the treatment's start); a document date whose reminder would fall past 9999 is no
// date a request can hold. Nothing is written until they are dates.
TEST_F(DemandeOrtho, GarbledOrOutOfRangeDatesAreToldWithTheFocusOnTheirBox) {
    const struct {
        // Boxes are named through pointers to members because the table is built before any window
        // exists; the pointer is applied to the open form inside the loop.
        platform::ui::MaskEdit* FeuilleOrtho::*boite;
        const char* texte;
        const char* message;
    } cas[] = {
        {&FeuilleOrtho::DateDebTrait, "__/__/_120", "La date de début du traitement n'est pas valide"},
        {&FeuilleOrtho::DateDebTrait, "31/04/2024", "La date de début du traitement n'est pas valide"},
        {&FeuilleOrtho::DateDebTrait, "01/01/0120", "La date de début du traitement n'est pas valide"},
        {&FeuilleOrtho::DateDoc, "31/12/9999", "La date du document n'est pas valide"},
        {&FeuilleOrtho::DateDoc, "17/07/9999", "La date du document n'est pas valide"},
        {&FeuilleOrtho::DatePropo, "01/01/1899", "La date de la proposition n'est pas valide"},
    };
    nouvelle([&](FeuilleOrtho& f) {
        f.show();
        // Both required dates start valid, so the box under test is the only possible cause of
        // each message.
        f.DatePropo->setText(QStringLiteral("01/03/2024"));
        f.DateDoc->setText(QStringLiteral("01/03/2024"));
        for (const auto& c : cas) {
            SCOPED_TRACE(c.texte);
            platform::ui::MaskEdit* boite = f.*c.boite;
            // The previous text is put back at the end of the round; otherwise one bad date would
            // still be there when the next case is tried.
            const QString avant = boite->text();
            boite->setText(QString::fromUtf8(c.texte));
            services->expectMsgBox(QString::fromUtf8(c.message));
            f.btn_enregistrer->click();
            // Checking the expected message at once ties a missing one to the current case, which
            // SCOPED_TRACE names by its text.
            ASSERT_TRUE(services->verify());
            EXPECT_EQ(f.focusWidget(), boite->widget());
            // Printing goes through the same check as saving and gives the same message, so a bad
            // date blocks both.
            services->expectMsgBox(QString::fromUtf8(c.message));
            f.btn_Imprimer->click();
            ASSERT_TRUE(services->verify());
            boite->setText(avant);
        }
        // The last day whose reminder still falls in 9999 is taken.
        f.DateDoc->setText(QStringLiteral("16/07/9999"));
        services->expectMsgBox(QStringLiteral("Demande d'entente créée avec succès."), platform::ui::vbNo);
        f.btn_enregistrer->click();
        f.unload();
    });
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille")), 1);
    // From 16/07/9999 the reminder falls on 31/12/9999, 168 days later. Starting on 17/07 would
    // give the first day of year 10000, which is why that date is in the refused cases.
    EXPECT_EQ(valeur(Alarmes(), QStringLiteral("select DateAlarmeInver from Alarme")).toText(), "99991231");
}

// Semester 999 stored: the numbering is full. Ticking "Suite" says so and leaves the phase as it was;
// the request that holds 999 still opens on its own semester, without a word.
TEST_F(DemandeOrtho, WithSemester999StoredTheNumberingIsFullAndItsRequestStillOpens) {
    // Semesters 998 and 999 are both stored, so the next number would be 1000. Request 3 holds the
    // last one and is reopened further down.
    ecritDemande(1, QStringLiteral("N"));
    ecritDemande(2, QStringLiteral("N"), QStringLiteral("SUITE"), QStringLiteral("998"));
    ecritDemande(3, QStringLiteral("O"), QStringLiteral("SUITE"), QStringLiteral("999"));
    nouvelle([&](FeuilleOrtho& f) {
        // Another phase is ticked first so that there is something to keep. The refused tick must
        // come back to 0 without clearing this one or its quotation.
        f.Surveillance->setValue(1);
        services->expectMsgBox(ortho::TexteSemestresPleins());
        f.Suite->setValue(1);
        // Verified here, before the windows change again, so the message is known to come from
        // ticking Suite.
        EXPECT_TRUE(services->verify());
        EXPECT_EQ(f.Suite->value(), 0);
        EXPECT_EQ(f.Surveillance->value(), 1);
        EXPECT_EQ(f.CotaAct->text(), "TO 5x2");
        EXPECT_EQ(f.NumSemestre->text(), "");
        EXPECT_FALSE(f.NumSemestre->enabled());
        f.unload();
    });
    // Reopening shows the stored semester and does not ask for a new one, so the full numbering
    // gives no message; none is expected here.
    rouvre(3, [&](FeuilleOrtho& f) {
        EXPECT_EQ(f.Suite->value(), 1);
        EXPECT_EQ(f.NumSemestre->text(), "999");
        f.unload();
    }, 99);
}

// Three stored requests make this one number 4. It can no longer be a start of treatment, and its
// diagnosis boxes arrive filled from what is stored.
TEST_F(DemandeOrtho, AFollowUpCopiesTheDiagnosisAndItsPhaseBoxesActAsOneTable) {
    ecritDemande(1, QStringLiteral("N"));
    // Stored as text, "9" sorts after "10". The pair shows that the highest semester is found by
    // number: comparing text would yield 9 and propose 10 again.
    ecritDemande(2, QStringLiteral("O"), QStringLiteral("SUITE"), QStringLiteral("9"));
    ecritDemande(3, QStringLiteral("O"), QStringLiteral("SUITE"), QStringLiteral("10"));
    nouvelle([](FeuilleOrtho& f) {
        EXPECT_EQ(ortho::EtatDesDemandes.NumDemandeEntente, 4);
        EXPECT_FALSE(f.DebTraite->enabled());
        EXPECT_EQ(f.DebTraite->value(), 0);
        EXPECT_TRUE(f.Suite->enabled());
        EXPECT_EQ(f.DateDebTrait->text(), "01/09/2023");
        EXPECT_EQ(f.AnomBasMaxPro->value(), 1);
        // A stored 'GD' ticks the class and leaves its side box enabled but blank, while 'G' for
        // the canine class shows the letter. Class I, which has no stored side, stays disabled.
        EXPECT_EQ(f.ClassDentMolII->value(), 1);
        EXPECT_TRUE(f.CoteClassMolaireII->enabled());
        EXPECT_EQ(f.CoteClassMolaireII->text(), "");
        EXPECT_EQ(f.CoteClassCanineI->text(), "G");
        EXPECT_FALSE(f.CoteClassMolaireI->enabled());
        EXPECT_EQ(f.Agnesie->text(), "18 28");
        // No phase is ticked yet, so there is no quotation to show.
        EXPECT_EQ(f.CotaAct->text(), "");

        // Semesters as whole numbers: after 9 and 10 comes 11.
        f.Suite->setValue(1);
        EXPECT_EQ(f.CotaAct->text(), "TO 90");
        EXPECT_EQ(f.NumSemestre->text(), "11");
        // Enabled and locked together: the box looks active, but its computed number cannot be
        // typed over.
        EXPECT_TRUE(f.NumSemestre->enabled());
        EXPECT_TRUE(f.NumSemestre->locked());
        // Ticking a phase clears the other and moves the enabled detail box from semester to year.
        // The quotation keeps its former value until a year is entered.
        f.Contention->setValue(1);
        EXPECT_EQ(f.Suite->value(), 0);
        EXPECT_EQ(f.CotaAct->text(), "TO 90");
        EXPECT_TRUE(f.NumAnnee->enabled());
        EXPECT_FALSE(f.NumSemestre->enabled());
        // Only year 1 gives TO 75; years 2 and 3 give TO 55. The entry " 1" shows that a leading
        // space does not change the year.
        const struct {
            const char* annee;
            const char* cotation;
        } annees[] = {{"1", "TO 75"}, {" 1", "TO 75"}, {"2", "TO 55"}, {"3", "TO 55"}};
        for (const auto& a : annees) {
            f.NumAnnee->setText(QString::fromUtf8(a.annee));
            EXPECT_EQ(f.CotaAct->text(), QString::fromUtf8(a.cotation)) << a.annee;
        }
        // Unticking changes nothing.
        f.Contention->setValue(0);
        EXPECT_EQ(f.CotaAct->text(), "TO 55");
        EXPECT_TRUE(f.NumAnnee->enabled());
        f.Surveillance->setValue(1);
        EXPECT_EQ(f.CotaAct->text(), "TO 5x2");
        EXPECT_FALSE(f.NumAnnee->enabled());
        f.Autres->setValue(1);
        // The phases exclude one another, so ticking Autres clears Surveillance as well as opening
        // its own text box.
        EXPECT_EQ(f.Surveillance->value(), 0);
        EXPECT_TRUE(f.InfoAutres->enabled());

        // Class boxes and exclusive pairs.
        f.ClassDentMolII->setValue(0);
        EXPECT_FALSE(f.CoteClassMolaireII->enabled());
        // Unticking a class erases its side: the "G" copied from the earlier request is gone, and
        // ticking again brings back an enabled but empty box.
        f.ClassDentCanI->setValue(0);
        EXPECT_EQ(f.CoteClassCanineI->text(), "");
        f.ClassDentCanI->setValue(1);
        EXPECT_TRUE(f.CoteClassCanineI->enabled());
        EXPECT_EQ(f.CoteClassCanineI->text(), "");
        // In these pairs one box stays ticked. Clearing OUI ticks NON, and clearing HR ticks R, so
        // the user cannot leave both empty by unticking.
        f.DevisNON->setValue(0);
        EXPECT_EQ(f.DevisOUI->value(), 1);
        f.DevisOUI->setValue(0);
        EXPECT_EQ(f.DevisNON->value(), 1);
        f.RefNatOppHR->setValue(1);
        EXPECT_EQ(f.RefNatOppR->value(), 0);
        f.RefNatOppHR->setValue(0);
        EXPECT_EQ(f.RefNatOppR->value(), 1);

        // The back page: the situation family and the two pairs.
        FeuilleOrthoVerso& v = platform::ui::form<FeuilleOrthoVerso>();
        v.SansEmploi->setValue(1);
        EXPECT_TRUE(v.DateCessActivite->enabled());
        v.DateCessActivite->setText(QStringLiteral("01/01/2024"));
        // Switching situation disables the date of the former one but leaves its text in place.
        // Unticking the new situation then leaves its text box enabled, as with the phases on the
        // front page.
        v.AutreCas->setValue(1);
        EXPECT_EQ(v.SansEmploi->value(), 0);
        EXPECT_FALSE(v.DateCessActivite->enabled());
        EXPECT_EQ(v.DateCessActivite->text(), "01/01/2024");
        EXPECT_TRUE(v.InfoAutreCas->enabled());
        v.AutreCas->setValue(0);
        EXPECT_TRUE(v.InfoAutreCas->enabled());
        // The accident's date follows the pair: it is enabled while OUI is ticked, and clearing
        // OUI ticks NON and disables it.
        v.AccidentOUI->setValue(1);
        EXPECT_EQ(v.AccidentNON->value(), 0);
        EXPECT_TRUE(v.DateAccident->enabled());
        v.AccidentOUI->setValue(0);
        EXPECT_EQ(v.AccidentNON->value(), 1);
        EXPECT_FALSE(v.DateAccident->enabled());
        v.PensionNON->setValue(1);
        EXPECT_EQ(v.PensionOUI->value(), 0);
        v.PensionNON->setValue(0);
        EXPECT_EQ(v.PensionOUI->value(), 1);
        f.unload();
    });
}

// The argument tells the menu (true) from the care sheet (false). On a closed latest request the
// first gets a message and no window, while the second still opens one.
TEST_F(DemandeOrtho, AClosedLatestRequestRefusesTheMenuButNotTheCareSheet) {
    ecritDemande(1, QStringLiteral("C"));
    services->expectMsgBox(
        QStringLiteral("Les demandes sont clôturées. Vous ne pouvez pas créer une nouvelle demande d'entente."));
    ortho::OuvreNouvelleDemandeEntente(true);
    EXPECT_FALSE(registre().isLoaded<FeuilleOrtho>());
    services->expectModal(QStringLiteral("FeuilleOrtho"), [](Form& f) { f.unload(); });
    ortho::OuvreNouvelleDemandeEntente(false);
}

// Values entered on both pages are compared first with the stored columns, then with the windows
// reopened from them, and last with the row after a second save.
TEST_F(DemandeOrtho, TheMappingRoundTripsThroughSaveAndReopen) {
    QString commentaire;
    nouvelle([&](FeuilleOrtho& f) {
        FeuilleOrthoVerso& v = platform::ui::form<FeuilleOrthoVerso>();
        f.RefNatOppHR->setValue(1);
        // The start of treatment may stay empty. It is stored as an empty text and comes back as
        // the blank mask "__/__/____".
        f.DateDebTrait->setText(QString());
        f.ClassDentMolI->setValue(1);
        // The side is typed in lower case and stored as "G". A blank side under a ticked class is
        // stored as "GD", and reopening turns "GD" back into a ticked class with a blank side.
        f.CoteClassMolaireI->setText(QStringLiteral("g"));
        f.ClassDentMolII->setValue(1);
        f.CoteClassMolaireII->setText(QStringLiteral(" "));
        f.ClassDentCanIII->setValue(1);
        f.CoteClassCanineIII->setText(QStringLiteral("d"));
        f.AnomAlveoMandInfra->setValue(1);
        f.OcclAnt->setValue(1);
        // The apostrophes here and in the comment below would end a quoted SQL text early if the
        // values were pasted into the statement.
        f.Agnesie->setText(QStringLiteral("l'incisive"));
        f.Commentaire->setText(QStringLiteral("ligne 1\nl'autre ligne"));
        commentaire = f.Commentaire->text();
        v.Pensionne->setValue(1);
        // With NON ticked the date typed below is not kept: the stored DateAccident is empty.
        v.AccidentNON->setValue(1);
        v.DateAccident->setText(QStringLiteral("01/01/2024"));
        v.PensionneGuerre->setValue(1);
        enregistre(f, QStringLiteral("créée"), vbYes);
    });
    EXPECT_EQ(colonne(1, QStringLiteral("RefNatOpposable")), "HR");
    EXPECT_EQ(colonne(1, QStringLiteral("DateDebutTraitement")), "");
    EXPECT_EQ(colonne(1, QStringLiteral("ClassDentaireMolaireI")), "G");
    EXPECT_EQ(colonne(1, QStringLiteral("ClassDentaireMolaireII")), "GD");
    EXPECT_EQ(colonne(1, QStringLiteral("ClassDentaireMolaireIII")), "");
    EXPECT_EQ(colonne(1, QStringLiteral("ClassDentaireCanineIII")), "D");
    EXPECT_EQ(colonne(1, QStringLiteral("AAMandInfra")), "O");
    // An unticked anomaly is stored as "N", whereas an unticked class leaves an empty text. Code
    // reading these columns has to handle both forms.
    EXPECT_EQ(colonne(1, QStringLiteral("AAMaxPro")), "N");
    EXPECT_EQ(colonne(1, QStringLiteral("Situation")), "PENSIONNE");
    EXPECT_EQ(colonne(1, QStringLiteral("DateAccident")), "");
    EXPECT_EQ(colonne(1, QStringLiteral("Pension")), "");
    EXPECT_EQ(colonne(1, QStringLiteral("RemiseDevis")), "O");
    // No comment number is passed, so rouvre finds the one written by the save above; the history
    // label must therefore carry the right request number.
    rouvre(1, [&](FeuilleOrtho& f) {
        FeuilleOrthoVerso& v = platform::ui::form<FeuilleOrthoVerso>();
        EXPECT_EQ(f.RefNatOppHR->value(), 1);
        EXPECT_EQ(f.DateDebTrait->text(), "__/__/____");
        EXPECT_EQ(f.CoteClassMolaireI->text(), "G");
        EXPECT_EQ(f.ClassDentMolII->value(), 1);
        EXPECT_EQ(f.CoteClassMolaireII->text(), "");
        EXPECT_EQ(f.ClassDentMolIII->value(), 0);
        EXPECT_FALSE(f.CoteClassMolaireIII->enabled());
        EXPECT_EQ(f.Agnesie->text(), "l'incisive");
        EXPECT_EQ(f.Commentaire->text(), commentaire);
        EXPECT_EQ(f.DebTraite->value(), 1);
        EXPECT_EQ(v.Pensionne->value(), 1);
        EXPECT_EQ(v.AccidentNON->value(), 1);
        EXPECT_EQ(v.PensionneGuerre->value(), 1);
        // Changing the situation and saving again keeps one row and one comment.
        v.Pensionne->setValue(0);
        f.Agnesie->setText(QStringLiteral("aucune"));
        enregistre(f, QStringLiteral("Demande d'entente modifiée avec succès."), vbYes);
    });
    EXPECT_EQ(colonne(1, QStringLiteral("Situation")), "PENSIONNE");  // no situation ticked: kept
    EXPECT_EQ(colonne(1, QStringLiteral("Agnesie")), "aucune");
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille")), 1);
    EXPECT_EQ(compte(Commentaires(), QStringLiteral("select count(*) from Commentaires")), 1);
}

// Every row stores the quotation 'à la main' to show which phases recompute it on reopening.
// Semester 3, year 2 and surveillance replace it; year 4 and AUTRES keep the stored text.
TEST_F(DemandeOrtho, HistoryReopensEveryPhaseWithItsQuotation) {
    const struct {
        const char* phase;
        const char* detail;
        const char* colonne;
        const char* cotation;
    } cas[] = {{"SUITE", "3", "SuiteNumSemestre", "TO 90"},
               {"CONTENTION", "2", "ContentionNumAnnee", "TO 55"},
               {"CONTENTION", "4", "ContentionNumAnnee", "à la main"},
               {"SURVEILLANCE", "", "Autres", "TO 5x2"},
               {"AUTRES", "contrôle", "Autres", "à la main"}};
    int n = 0;
    for (const auto& c : cas) {
        ++n;
        // Each case gets its own group, numbered like the request, so earlier rows of the loop are
        // not part of the group being opened.
        ecritDemande(n, QStringLiteral("O"), QString::fromUtf8(c.phase), QString(), n);
        testsupport::enScenario([&] {
            // The column differs by case and has to be concatenated, while the detail and the
            // group are bound as values.
            Database(DepOrtho())
                .execute(QStringLiteral("update Feuille set ") + QString::fromUtf8(c.colonne) +
                             QStringLiteral(" = ?, CotationActes = 'à la main' where NumGroupe = ?"),
                         {Variant(QString::fromUtf8(c.detail)), Variant(static_cast<long long>(n))});
        });
        rouvre(n, [&](FeuilleOrtho& f) {
            EXPECT_EQ(f.CotaAct->text(), QString::fromUtf8(c.cotation)) << c.phase << c.detail;
            EXPECT_FALSE(f.DebTraite->enabled());
            if (QByteArray(c.phase) == "SUITE") {
                EXPECT_EQ(f.NumSemestre->text(), "3");
                EXPECT_TRUE(f.NumSemestre->locked());
            }
            if (QByteArray(c.phase) == "AUTRES") {
                EXPECT_EQ(f.InfoAutres->text(), "contrôle");
            }
            f.unload();
        }, 99, n);
    }
}

// States "N" (a later request exists) and "C" (closed) behave alike: a message on opening, greyed
// boxes on both pages, and save buttons that neither write nor speak.
TEST_F(DemandeOrtho, ARequestFollowedOrClosedOpensGreyedAndItsSavesAreSilent) {
    for (const char* etat : {"N", "C"}) {
        // Clearing the table lets the second round store request 1 again without a duplicate.
        testsupport::enScenario([&] { Database(DepOrtho()).execute(QStringLiteral("delete from Feuille")); });
        ecritDemande(1, QString::fromUtf8(etat));
        // One message is expected for the opening alone. The saves further down register none, so
        // a box shown by them would be unexpected.
        services->expectMsgBox(QStringLiteral("Vous ne pouvez pas modifier cette demande."));
        rouvre(1, [&](FeuilleOrtho& f) {
            FeuilleOrthoVerso& v = platform::ui::form<FeuilleOrthoVerso>();
            EXPECT_FALSE(ortho::EtatDesDemandes.DemandeModifiable);
            // A sample of boxes from both pages. The list type is spelled out because the elements
            // are pointers to different control classes, from which no common type could be
            // deduced.
            for (platform::ui::Control* c : std::initializer_list<platform::ui::Control*>{
                     f.DateDoc, f.CotaAct, f.PlanTrait, f.AnomBasMaxPro, f.CoteClassCanineI, f.DevisOUI, v.Pensionne,
                     v.DateAccident, v.PensionNON, v.InfoAutreCas})
                EXPECT_FALSE(c->enabled()) << etat << c->name().toStdString();
            EXPECT_TRUE(f.btn_enregistrer->enabled());
            f.btn_enregistrer->click();  // nothing, no message
            // The back page runs as a modal window inside the front page's script, so its own
            // script has to be registered before the click on btn_verso.
            services->expectModal(QStringLiteral("FeuilleOrthoVerso"), [](Form& verso) {
                auto& v = static_cast<FeuilleOrthoVerso&>(verso);
                v.btn_enregistre->click();  // nothing, no message
                v.unload();
            });
            f.btn_verso->click();
        }, 99);
        // The outer script never unloads the front page itself; closing the back page is what
        // closed it.
        EXPECT_FALSE(registre().isLoaded<FeuilleOrtho>()) << "the back page closed: the request's windows close";
    }
}

// Request 1 is already "N" and stays so, request 2 goes from "O" to "N", and the new request 3
// becomes the one that can be modified.
TEST_F(DemandeOrtho, SavingARequestMarksOnlyThePreviousOneAndTouchesOnlyItsOwnReminders) {
    ecritDemande(1, QStringLiteral("N"));
    ecritDemande(2, QStringLiteral("O"), QStringLiteral("SUITE"), QStringLiteral("2"));
    // The numbers 30 and 3 are chosen because one begins with the other: a match on "n°3" without
    // what follows would also delete the reminder about 30.
    testsupport::ecritLignes(Alarmes(),
                             QStringLiteral("insert into Alarme (NumPatient, Description) values (?, ?)"),
                             {{Variant(patient), Variant(QStringLiteral("Avez-vous créé la demande d'entente n°30 pour  X"))},
                              {Variant(patient), Variant(QStringLiteral("Avez-vous créé la demande d'entente n°3 pour  X"))}});
    nouvelle([&](FeuilleOrtho& f) {
        f.Surveillance->setValue(1);
        enregistre(f, QStringLiteral("créée"), vbYes);
    });
    EXPECT_EQ(colonne(1, QStringLiteral("EstModifiable")), "N");
    EXPECT_EQ(colonne(2, QStringLiteral("EstModifiable")), "N");
    EXPECT_EQ(colonne(3, QStringLiteral("EstModifiable")), "O");
    EXPECT_EQ(colonne(3, QStringLiteral("TraitOrtho")), "SURVEILLANCE");
    // The reminder about request 3 went; the one about 30 stays; one about 4 came.
    EXPECT_EQ(rappels(), QStringList({QStringLiteral("Avez-vous créé la demande d'entente n°30 pour  X"),
                                      QStringLiteral("Avez-vous créé la demande d'entente n°4 pour  Lebrun Anne")}));
}

// Deletion goes through three stages: nothing happens before the first save, a refused
// confirmation keeps everything, and an accepted one removes the data and closes the window.
TEST_F(DemandeOrtho, DeletingFromTheWindowTakesRowCommentAndNextReminder) {
    nouvelle([&](FeuilleOrtho& f) {
        f.btn_sup->click();  // a request never saved: nothing
        EXPECT_TRUE(registre().isLoaded<FeuilleOrtho>());
        // The default answer vbNo keeps the window open, which the two deletion attempts below
        // need.
        enregistre(f, QStringLiteral("créée"));
        services->expectMsgBox(QStringLiteral("Voulez-vous vraiment supprimer cette demande?"), vbNo);
        f.btn_sup->click();
        services->expectMsgBox(QStringLiteral("Voulez-vous vraiment supprimer cette demande?"), vbYes);
        f.btn_sup->click();
    });
    EXPECT_FALSE(registre().isLoaded<FeuilleOrtho>());
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille")), 0);
    EXPECT_EQ(compte(Commentaires(), QStringLiteral("select count(*) from Commentaires")), 0);
    // The reminder that goes is the one about request 2, written when request 1 was saved.
    EXPECT_EQ(compte(Alarmes(), QStringLiteral("select count(*) from Alarme")), 0);
}

TEST_F(DemandeOrtho, ARequestGoneMeanwhileIsToldAndNoWindowIsShown) {
    services->expectMsgBox(QStringLiteral("Cette demande d'entente n'existe plus"));
    // The label names request 4, which has no row. The result is still true, because the comment
    // was recognised as a request's and dealt with by the message; false is kept for labels
    // without a number.
    ASSERT_TRUE(ortho::OuvreDemandeEntenteDuCommentaire(QStringLiteral("Demande d'Entente (4) : Début"),
                                                        QStringLiteral("1"), 12));
    EXPECT_FALSE(registre().isLoaded<FeuilleOrtho>());
    // A comment naming no request is an ordinary comment.
    EXPECT_FALSE(ortho::OuvreDemandeEntenteDuCommentaire(QStringLiteral("Demande d'Entente à faire"), QString(), 12));
}

// The comment and the reminder are there but the request row is not. The deletion returns false
// and must leave both, even though they carry the right numbers for request 2.
TEST_F(DemandeOrtho, DeletingARequestGoneMeanwhileIsToldAndDeletesNothing) {
    const long long c = testsupport::ajouteCommentaire(patient, QStringLiteral("20240110"), QStringLiteral("090000"),
                                                       QStringLiteral("Demande d'Entente (2) : Surveillance"),
                                                       QStringLiteral("1"));
    // Request 3 is the one after the request being deleted, so this is the reminder a successful
    // deletion would have taken.
    testsupport::ecritLignes(Alarmes(), QStringLiteral("insert into Alarme (NumPatient, Description) values (?, ?)"),
                             {{Variant(patient), Variant(QStringLiteral("Avez-vous créé la demande d'entente n°3 pour  X"))}});
    services->expectMsgBox(QStringLiteral("Cette demande d'entente n'existe plus"));
    // Reading and deleting are separate calls, the second working on what the first found. Here
    // the first finds no row for request 2.
    EXPECT_FALSE(common::SupprimeDemandeEntente(
        common::LitDemandeEntenteASupprimer(testsupport::NumeroPatientTest(patient), 1, 2, c)));
    EXPECT_EQ(compte(Commentaires(), QStringLiteral("select count(*) from Commentaires")), 1);
    EXPECT_EQ(compte(Alarmes(), QStringLiteral("select count(*) from Alarme")), 1);
}

// Closing and reopening act on the latest request alone: request 2 goes from "O" to "C" and back,
// while request 1 keeps its "N".
TEST_F(DemandeOrtho, ClosingThenReopeningTheLatestRequest) {
    // No message is registered, so this call on an empty table has to stay silent.
    ortho::ClotureDemandes(true);  // no request: nothing
    ecritDemande(1, QStringLiteral("N"));
    ecritDemande(2, QStringLiteral("O"));
    services->expectMsgBox(QStringLiteral("Attention! Les demandes d'entente ont été clôturées!"));
    ortho::ClotureDemandes(true);
    EXPECT_EQ(colonne(2, QStringLiteral("EstModifiable")), "C");
    EXPECT_EQ(colonne(1, QStringLiteral("EstModifiable")), "N");
    services->expectMsgBox(QStringLiteral("Vous venez de déclôturer les demandes d'entente."));
    ortho::ClotureDemandes(false);
    EXPECT_EQ(colonne(2, QStringLiteral("EstModifiable")), "O");
}

// The menu offers what it last showed; another workstation did it meanwhile: told, and its state kept.
TEST_F(DemandeOrtho, ClosingOrReopeningWhatIsAlreadySoWritesNothing) {
    // The latest request is already closed when the closing is asked for, as if another
    // workstation had just done it.
    ecritDemande(1, QStringLiteral("C"));
    services->expectMsgBox(QStringLiteral("Les demandes d'entente ont été clôturées sur un autre poste"));
    ortho::ClotureDemandes(true);
    EXPECT_EQ(colonne(1, QStringLiteral("EstModifiable")), "C");
    // The state is set back to "O" directly, without ClotureDemandes, so that the reopening below
    // also finds its work already done.
    testsupport::enScenario(
        [&] { Database(DepOrtho()).execute(QStringLiteral("update Feuille set EstModifiable = 'O'")); });
    services->expectMsgBox(QStringLiteral("Les demandes d'entente ont été déclôturées sur un autre poste"));
    ortho::ClotureDemandes(false);
    EXPECT_EQ(colonne(1, QStringLiteral("EstModifiable")), "O");
}

// The patient is fixed when the window opens. A change of current patient before the save must not
// move the row, the comment or the reminder to the other person.
TEST_F(DemandeOrtho, TheWindowsKeepThePatientOfTheirOpening) {
    const long long autre = testsupport::ajoutePatient(QStringLiteral("Autre"));
    nouvelle([&](FeuilleOrtho& f) {
        // The appointment book hands another patient back while the request is open.
        testsupport::RendPatientCourant(autre);
        enregistre(f, QStringLiteral("créée"), vbYes);
    });
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille where NumPatient = ?"), {Variant(patient)}), 1);
    EXPECT_EQ(compte(Commentaires(), QStringLiteral("select count(*) from Commentaires where NumPatient = ?"),
                     {Variant(patient)}),
              1);
    EXPECT_EQ(compte(Alarmes(), QStringLiteral("select count(*) from Alarme where NumPatient = ?"), {Variant(patient)}), 1);
    // Checked separately because the counts above would not reveal an extra row written for the
    // other patient.
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille where NumPatient = ?"), {Variant(autre)}), 0);
}

TEST_F(DemandeOrtho, TheClosingMessageComesOnceTheRowIsWritten) {
    ecritDemande(1, QStringLiteral("O"));
    QString pendantLeMessage;
    // The answer is given by a function that reads the stored state while the box is showing.
    // Finding "C" at that moment proves that the row is written before the user is told.
    services->expectMsgBox(QStringLiteral("Attention! Les demandes d'entente ont été clôturées!"), [&] {
        pendantLeMessage = colonne(1, QStringLiteral("EstModifiable"));
        return int(platform::ui::vbOK);
    });
    ortho::ClotureDemandes(true);
    EXPECT_EQ(pendantLeMessage, "C");
}

// One save writes to three files. When the reminder cannot be inserted, the request row and the
// history comment must not remain either.
TEST_F(DemandeOrtho, ASaveThatFailsHalfWayLeavesEveryFileAsItWas) {
    nouvelle([&](FeuilleOrtho& f) {
        // The reminders' file refuses every write after the window opened, as a file made read-only.
        {
            // The fault is planted from inside the script, once the window is open, so it strikes
            // the save and not the opening. The inner block ends the connection before the click.
            Database db(Alarmes());
            platform::db::faults::plant(db, {QStringLiteral("Alarme"), platform::db::faults::Write::Insert});
        }
        services->expectMsgBox(QStringLiteral("La demande d'entente n'a pas été enregistrée"));
        f.btn_enregistrer->click();
        // The request still counts as new and the window stays visible, so the user keeps what was
        // typed after the failure.
        EXPECT_TRUE(ortho::EtatDesDemandes.NouvelleDemandeEntente);
        EXPECT_TRUE(f.isVisible());
        f.unload();
    });
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille")), 0);
    EXPECT_EQ(compte(Commentaires(), QStringLiteral("select count(*) from Commentaires")), 0);
    EXPECT_EQ(compte(Alarmes(), QStringLiteral("select count(*) from Alarme")), 0);
}

// A second process saves twenty requests for the same patient while this one saves twenty more.
// Both draw numbers from the same group, so a number picked outside the protection of the write
// would show up twice.
TEST_F(DemandeOrtho, TwoWorkstationsSavingNewRequestsOfOneGroupNeverShareANumber) {
    QProcess poste;
    // The worker gets the data folder, the patient and the number of saves. It is started before
    // the loop so that both sides run at the same time.
    poste.start(testsupport::programme(DEMANDE_WORKER),
                {common::EtatChemins.CheminFichiers, QString::number(patient), QStringLiteral("20")});
    for (int i = 0; i < 20; ++i) {
        // The request number is not set here: the save has to allot it, and that is the step the
        // two processes compete for.
        ortho::DemandeAEnregistrer d;
        d.numPatient = testsupport::NumeroPatientTest(patient);
        d.codePraticien = QStringLiteral("01");
        d.valeurs = {{QStringLiteral("DateDoc"), QStringLiteral("20240315")}};
        d.phase = QStringLiteral("Début");
        d.dateDocument = QStringLiteral("15/03/2024");
        d.nomPatient = QStringLiteral("Lebrun Anne");
        d.maintenant = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        // The result is not looked at in the loop; a save that failed shows up afterwards as a
        // total below 40.
        ortho::EnregistreDemande(d);
    }
    // Waiting for the worker before counting is essential, since its rows would otherwise still be
    // arriving. The limit is two minutes.
    ASSERT_TRUE(poste.waitForFinished(120000));
    EXPECT_EQ(poste.exitCode(), 0) << poste.readAllStandardError().toStdString();
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille")), 40);
    // Forty rows and forty distinct numbers together rule out any duplicate.
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from (select distinct NumDemande from Feuille)")), 40);
    // Each new request takes the "O" away from the one before it, so a single modifiable row shows
    // that the saves followed one another without overlapping.
    EXPECT_EQ(compte(DepOrtho(), QStringLiteral("select count(*) from Feuille where EstModifiable = 'O'")), 1);
    EXPECT_EQ(compte(Commentaires(), QStringLiteral("select count(*) from Commentaires")), 40);
    // Each save replaced the reminder about its own request: one is left, about request 41.
    EXPECT_EQ(compte(Alarmes(), QStringLiteral("select count(*) from Alarme")), 1);
    EXPECT_EQ(valeur(Alarmes(), QStringLiteral("select Description from Alarme")).toText(),
              "Avez-vous créé la demande d'entente n°41 pour  Lebrun Anne");
}

}  // namespace
}  // namespace orthotest
