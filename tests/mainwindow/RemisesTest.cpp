// Each area's state: a value that one test leaves is back at its program-start value after the
// program's reset, every area with a state registers its reset, and the check catches one that does not.
#include "acts/Etat.h"
#include "acts/ReglesActes.h"
#include "appointments/Etat.h"
#include "chart/Etat.h"
#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/socle/Etat.h"
#include "claims/transmission/MiseAJour.h"
#include "common/passerelles/Imagerie.h"
#include "common/passerelles/LectureCartes.h"
#include "common/passerelles/ServicesDevis.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/EtatProgramme.h"
#include "common/programme/Remises.h"
#include "common/textes/Texte.h"
#include "contacts/Etat.h"
#include "followup/Etat.h"
#include "imaging/Etat.h"
#include "ortho/Etat.h"
#include "patient/Etat.h"
#include "patient/FrmListing.h"
#include "prescriptions/Etat.h"
#include "prescriptions/Medic.h"
#include "quotes/Etat.h"
#include "quotes/Fnumdev.h"
#include "quotes/ldevis.h"
#include "tests/support/NumeroPatient.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Checks the program's reset by table: each row pairs an area's name with one function that
// disturbs its state and one that tells whether the start values are back. The helper runs every
// disturbance, resets once, then collects the names whose check fails, so an empty list means
// success. The names are also compared with the registered resets, which ties the table to the
// registry in both directions. The last test adds a row with no reset to show that the helper
// reports it. The states are program-wide, so the rows act on shared objects, not copies.
struct EtatZone {
    const char* zone;
    std::function<void()> change;    // what a test or a window leaves behind
    std::function<bool()> auDepart;  // every value changed above is as at program start
};

// An area's name must be spelled exactly as in its registration, since the first test compares the
// two lists. A field added to a change needs its start value in the matching check, or its reset
// goes untested.
std::vector<EtatZone> etatsZones() {
    return {
        {"common",
         [] {
             common::EtatDuCommun.TexteChampPrecedent = QStringLiteral("DURAND");
             // The first piece is empty on purpose of the check: the list itself must be empty
             // afterwards, and a list holding one empty string would still fail.
             common::EtatDuCommun.MorceauxTexte = QStringList{QString(), QStringLiteral("A.")};
             common::EtatDuCommun.CodeRetourServiceFSE = QStringLiteral("12");
             common::EtatDuCommun.delaiTemporise = std::chrono::milliseconds(1);
             // Going through the journal gives the reset something to drop: the check wants no
             // journal to exist, not merely a restored level.
             common::EtatDuCommun.JournalAppli->LogLevel(3);
         },
         [] {
             // The start value of the delay is 6048 ms, not zero, so a reset that merely zeroed
             // the fields would fail here.
             return common::EtatDuCommun.TexteChampPrecedent.isEmpty() &&
                    common::EtatDuCommun.MorceauxTexte.isEmpty() &&
                    common::EtatDuCommun.CodeRetourServiceFSE.isEmpty() &&
                    common::EtatDuCommun.delaiTemporise == std::chrono::milliseconds(6048) &&
                    !common::EtatDuCommun.JournalAppli.exists() && common::EtatDuCommun.ActesPourDevis == nullptr;
         }},
        {"acts",
         [] {
             acts::EtatDesActes.CodeFamilleActe = QStringLiteral("HBQK002");
             acts::EtatDesActes.AgePatientActe = 9;
             acts::EtatDesActes.CibleDentDevis = true;
             acts::EtatDesActes.FamilleActeChoisie = 4;
         },
         [] {
             return acts::EtatDesActes.CodeFamilleActe.isEmpty() && acts::EtatDesActes.AgePatientActe == 0 &&
                    !acts::EtatDesActes.CibleDentDevis && acts::EtatDesActes.FamilleActeChoisie == 0;
         }},
        {"claims",
         [] {
             claims::EtatDesFeuillesSoins.LettreFeuilleSoins = QStringLiteral("C");
             claims::EtatDesFeuillesSoins.BrouillonEntente = {QStringLiteral("11 21")};
             // Three copies are left behind because the start value is 1; leaving 1 would make the
             // check pass without any reset.
             claims::EtatDesFeuillesSoins.CopiesDialogueImpression = 3;
             claims::EtatDesFeuillesSoins.Impression.LigneCourante = 12;
             // The two delays are changed through their function and read back from the state,
             // where 2 and 2 must return to 300 and 20.
             claims::ChangeDelaisMiseAJour({2, 2});
         },
         [] {
             // Bound by reference, so the values read are those of the live state after the reset.
             const auto& e = claims::EtatDesFeuillesSoins;
             return e.LettreFeuilleSoins.isEmpty() && e.BrouillonEntente.isEmpty() && e.CopiesDialogueImpression == 1 &&
                    e.Impression.LigneCourante == 0 && e.Delais.installeur == 300 && e.Delais.fichierVersion == 20;
         }},
        {"quotes",
         [] {
             quotes::EtatDesDevis.ModeLigneDevis = 1;
             quotes::EtatDesDevis.LigneDevisEnModification = true;
         },
         [] { return quotes::EtatDesDevis.ModeLigneDevis == 0 && !quotes::EtatDesDevis.LigneDevisEnModification; }},
        {"prescriptions", [] { prescriptions::EtatDesOrdonnances.NouveauMedicament = true; },
         [] { return !prescriptions::EtatDesOrdonnances.NouveauMedicament; }},
        {"patient", [] { patient::EtatDesDossiers.TypeLienListing = 1; },
         [] { return patient::EtatDesDossiers.TypeLienListing == 0; }},
        {"contacts",
         [] {
             contacts::EtatDesContacts.NomContactChoisi = QStringLiteral("MARTIN");
             contacts::EtatDesContacts.PrenomContactChoisi = QStringLiteral("Paul");
             // The choice is tested for absence, apart from the two names: clearing the names
             // alone would not satisfy the check.
             contacts::EtatDesContacts.ContactChoisi = 3;
         },
         [] {
             return contacts::EtatDesContacts.NomContactChoisi.isEmpty() &&
                    contacts::EtatDesContacts.PrenomContactChoisi.isEmpty() && !contacts::EtatDesContacts.ContactChoisi;
         }},
        {"ortho",
         [] {
             ortho::EtatDesDemandes.NouvelleDemandeEntente = true;
             ortho::EtatDesDemandes.NumPatientDemande = testsupport::NumeroPatientTest(58);
         },
         [] { return !ortho::EtatDesDemandes.NouvelleDemandeEntente && !ortho::EtatDesDemandes.NumPatientDemande; }},
        {"chart",
         [] {
             // The path is only an entry in the set; the check asks that the set be empty again.
             chart::EtatDuPlanBouche.ImagesSignalees.insert(QStringLiteral("C:\\Molvex\\PlanBouche\\D11.bmp"));
             chart::EtatDuPlanBouche.PeintresLivresInstalles = true;  // as a test that emptied the painters
         },
         [] {
             return chart::EtatDuPlanBouche.ImagesSignalees.empty() && !chart::EtatDuPlanBouche.PeintresLivresInstalles;
         }},
        {"followup",
         [] { followup::DefinitImpressionLettres([](platform::word::WordDocument&, QString*) { return true; }); },
         [] { return !followup::EtatDuSuivi.ImpressionLettres; }},
        {"imaging", [] { imaging::EtatDeLImagerie.lancementEnCours = true; },
         [] { return !imaging::EtatDeLImagerie.lancementEnCours; }},
        {"appointments",
         [] { appointments::EtatDuCarnet.PiecesSignalees.insert(QStringLiteral("C:\\Rdv\\Matin1.bmp")); },
         [] { return appointments::EtatDuCarnet.PiecesSignalees.isEmpty(); }},
    };
}

// Changes every state of the table, runs the program's reset, and names the areas left changed.
QStringList zonesNonRemises(const std::vector<EtatZone>& etats) {
    // All areas are disturbed before the single reset, and checked only after it. Resetting row by
    // row would hide an area whose reset works only while the others are untouched.
    for (const EtatZone& e : etats) e.change();
    common::ReinitialiseEtatProgramme();
    QStringList restees;
    // Names come out in table order, which lets a caller compare the result with a literal list.
    for (const EtatZone& e : etats)
        if (!e.auDepart()) restees << QString::fromLatin1(e.zone);
    return restees;
}

}  // namespace

TEST(Remises, EveryAreaStateIsBackAtProgramStartAfterTheReset) {
    const std::vector<EtatZone> etats = etatsZones();
    EXPECT_EQ(zonesNonRemises(etats), QStringList{});
    // Each area registers its reset once, and the table covers every area that registers one.
    QStringList zones;
    for (const EtatZone& e : etats) zones << QString::fromLatin1(e.zone);
    QStringList enregistrees = common::RemisesEnregistrees();
    // Both lists are sorted because registration order need not follow the table. Duplicates are
    // kept, so an area registered twice makes the lists differ, as does a registered area without
    // a row or a row without a registration.
    zones.sort();
    enregistrees.sort();
    EXPECT_EQ(enregistrees, zones);
}

// The extra row imitates a forgotten registration, proving that an empty result in the test above
// is not just a helper that reports nothing.
TEST(Remises, AStateWhoseResetIsNotRegisteredIsCaught) {
    // A state kept as an area that forgot to register its reset would keep it.
    static QString oublie;
    // The genuine rows stay in the table, so the expected result also requires that none of them
    // is reported beside the extra one.
    std::vector<EtatZone> etats = etatsZones();
    etats.push_back({"oubliee", [] { oublie = QStringLiteral("X"); }, [] { return oublie.isEmpty(); }});
    EXPECT_EQ(zonesNonRemises(etats), QStringList{QStringLiteral("oubliee")});
    // The variable is static and no reset reaches it, so it is emptied by hand; otherwise its
    // value would outlive the test in this process.
    oublie.clear();
}
