/*
 * Opens the two pages of an agreement request and closes or reopens a patient's requests. Three
 * entry points lead to the pages: a new request in group 1, the next request of a given group, and
 * an existing one found from its history comment. Each records its choice in the shared
 * EtatDesDemandes and then calls montreDemande, which takes no argument, so the state must be
 * complete before that call. The pages answer through flags on the window objects, which are read
 * once a modal display has ended.
 */
#include "ortho/OuvreDemande.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/PatientOuvert.h"
#include "common/programme/Session.h"
#include "common/passerelles/ActionsHisto.h"
#include "ortho/DemandesEntente.h"
#include "ortho/Etat.h"
#include "ortho/FeuilleOrtho.h"
#include "ortho/FeuilleOrthoVerso.h"
#include "platform/core/Variant.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

namespace ortho {

using namespace platform::ui;

namespace {

// Both pages, loaded afresh; the front page first, then whichever page the user asks for, until the
// windows close. A front page that could not be filled is not shown. A save refused because the request
// changed on another workstation loads both pages again from the row as now stored.
void montreDemande() {
    for (bool recharge = true; recharge;) {
        recharge = false;
        // Windows left from an earlier display go first, so that both pages start from the current
        // state.
        forms().unload<FeuilleOrtho>();
        forms().unload<FeuilleOrthoVerso>();
        FeuilleOrthoVerso& verso = form<FeuilleOrthoVerso>();
        FeuilleOrtho& recto = form<FeuilleOrtho>();
        if (!recto.charge()) {
            recto.unload();
            return;
        }
        // Each turn shows the front page, then the back page if it was asked for. Leaving this
        // loop with `recharge` set starts the outer one again; otherwise the display is over.
        for (;;) {
            // Cleared before each display, so that a true value found afterwards comes from this
            // display and not from an earlier turn.
            recto.versoDemande = false;
            recto.show(vbModal);
            // The loaded test must come first: once its window is unloaded, `recto` must not be
            // read. The same order holds for `verso` below.
            if (forms().isLoaded<FeuilleOrtho>() && recto.rechargeDemande) {
                recharge = true;
                break;
            }
            if (!forms().isLoaded<FeuilleOrtho>() || !recto.versoDemande) break;
            if (!forms().isLoaded<FeuilleOrthoVerso>()) break;
            verso.rectoDemande = false;
            verso.show(vbModal);
            // The reload request is read from the front page even after the back page was shown,
            // and before the back page's own flag, so a reload wins over a plain return or close.
            if (forms().isLoaded<FeuilleOrtho>() && recto.rechargeDemande) {
                recharge = true;
                break;
            }
            // The back page closed itself (its save, its close box): the request's windows close with it.
            if (!forms().isLoaded<FeuilleOrthoVerso>() || !verso.rectoDemande) break;
            if (!forms().isLoaded<FeuilleOrtho>()) break;
        }
        forms().unload<FeuilleOrtho>();
        forms().unload<FeuilleOrthoVerso>();
    }
}

}  // namespace

// Numbers the request in group 1 of the open patient. With `refuseCloturees`, a closed previous
// request stops the action with a message before any page is shown.
void OuvreNouvelleDemandeEntente(bool refuseCloturees) {
    std::optional<common::NumeroPatient> patient;
    common::ExecuteSansArret([&] { patient = common::PatientOuvertOuMessage(); });
    if (!patient) return;
    bool refusee = false;
    // Becomes true as the last step of the guarded block, so a failure anywhere in it keeps the
    // pages from opening on a half-filled state.
    bool lue = false;
    common::ExecuteSansArret([&] {
        const NumeroDemande n = NumeroteDemandeEntente(patient->valeur(), 1);
        // Looks at the request just before the new one: for number 4 it tests number 3. Number 1
        // has no predecessor and is not tested.
        refusee = refuseCloturees && n.numero > 1 && DemandeEstCloturee(patient->valeur(), n.numero - 1);
        EtatDemandes& s = EtatDesDemandes;
        s.NouvelleDemandeEntente = true;
        s.DemandeModifiable = true;
        s.NumGroupeEntente = 1;
        s.NumDemandeEntente = n.numero;
        s.PremiereDemandeEntente = n.premiere;
        s.NumCommentaireDemande = 0;
        s.NumPatientDemande = *patient;
        lue = true;
    });
    if (!lue) return;
    if (refusee) {
        services().msgBox(
            QStringLiteral("Les demandes sont clôturées. Vous ne pouvez pas créer une nouvelle demande d'entente."),
            vbOKOnly, QStringLiteral("Message"));
        return;
    }
    montreDemande();
}

// Takes the patient and the group from the caller and makes no test for closed requests.
// PremiereDemandeEntente is set to false here, and only the number is kept from the numbering.
void OuvreDemandeSuivante(common::NumeroPatient numPatient, int groupe) {
    bool lue = false;
    common::ExecuteSansArret([&] {
        EtatDemandes& s = EtatDesDemandes;
        s.NumGroupeEntente = groupe;
        s.NouvelleDemandeEntente = true;
        s.DemandeModifiable = true;
        s.PremiereDemandeEntente = false;
        s.NumCommentaireDemande = 0;
        s.NumPatientDemande = numPatient;
        s.NumDemandeEntente = NumeroteDemandeEntente(numPatient.valeur(), groupe).numero;
        lue = true;
    });
    if (lue) montreDemande();
}

// False means the comment could not be taken as a request, and then neither the shared state nor
// the windows have been touched. True means it was recognised and handed to montreDemande, not
// that the user saved anything.
bool OuvreDemandeEntenteDuCommentaire(const QString& libelle, const QString& dent, long long numCommentaire) {
    if (!libelle.contains(common::DemandeEntente)) return false;
    const auto numero = common::NumeroDemandeEntente(libelle);
    // For such a comment, `dent` carries the group number: " 2 " gives group 2.
    const auto groupe = platform::Variant(dent.trimmed()).tryLong();
    const auto patient = common::session().patient.numero();
    // All three values are checked before the first write to the shared state, so a refusal leaves
    // the previous choice whole.
    if (!numero || !groupe || !patient) return false;
    EtatDemandes& s = EtatDesDemandes;
    s.NumCommentaireDemande = numCommentaire;
    s.NumDemandeEntente = static_cast<int>(*numero);
    s.NumGroupeEntente = static_cast<int>(*groupe);
    s.NouvelleDemandeEntente = false;
    s.PremiereDemandeEntente = false;
    s.NumPatientDemande = *patient;
    montreDemande();
    return true;
}

// `cloturer` false reopens the requests. The messages sit in the same guarded block as the write
// and follow its outcome, so a failed write announces no success.
void ClotureDemandes(bool cloturer) {
    std::optional<common::NumeroPatient> patient;
    common::ExecuteSansArret([&] { patient = common::PatientOuvertOuMessage(); });
    if (!patient) return;
    common::ExecuteSansArret([&] {
        const IssueCloture r = ClotureDemandesEntente(*patient, cloturer);
        // The requests were already in the state asked for, so the user is told of a change made
        // elsewhere, worded for the direction he chose.
        if (r == IssueCloture::DejaAinsi)
            common::AnnonceLigneChangeeAilleurs(cloturer ? QStringLiteral("Les demandes d'entente ont été clôturées")
                                                         : QStringLiteral("Les demandes d'entente ont été déclôturées"));
        if (r == IssueCloture::Cloturee)
            services().msgBox(QStringLiteral("Attention! Les demandes d'entente ont été clôturées!"), vbOKOnly,
                              QStringLiteral("Message"));
        if (r == IssueCloture::Decloturee)
            services().msgBox(QStringLiteral("Vous venez de déclôturer les demandes d'entente."), vbOKOnly,
                              QStringLiteral("Message"));
    });
}

}  // namespace ortho
