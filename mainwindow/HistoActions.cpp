// The main window's history line actions: the openers of new lines, the line change, the deletion and
// the devalidation of the selected line, the partial totals and the planned act marked as done.
//
// The selected line is the current row of HistoGrid: column 7 holds the number of its source row,
// column 8 its kind (1 act, 2 comment, 3 prescription, 4 payment). A line of AffichageHisto is keyed
// by that number together with its kind, since the four source tables number their rows apart.
//
// A deletion or a devalidation changes rows of several files: the questions are asked here, first,
// then the data functions of common/passerelles/ActionsHisto.h write every file concerned in one unit of work.
// When another workstation keeps one of the files busy, the user is told in one sentence that nothing
// was written; when it deleted the patient meanwhile (after the check that opened the action, while a
// question was on screen), the action is refused as the buttons refuse it, nothing written.
#include "mainwindow/HistoBase.h"

#include "acts/honoraires/DatNotHo.h"
#include "acts/honoraires/NoHono2.h"
#include "acts/reglements/LGREG.h"
#include "acts/LgActe.h"
#include "acts/LgCom.h"

#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "common/programme/PatientOuvert.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "common/textes/Dates.h"
#include "mainwindow/HistoDisplay.h"
#include "ortho/OuvreDemande.h"
#include "platform/ui/Services.h"
#include "prescriptions/LgMedic.h"
#include "prescriptions/OuvreOrdonnance.h"
#include "quotes/OuvertureDevis.h"

#include <optional>

using namespace platform::ui;
namespace mainwindow {

using acts::LgCom;
using acts::LGREG;
using common::DemandeEntente;
using common::EtatModesLignes;
using common::EtatTypeCabinet;
using common::FormateTotal;
using common::LigneChoisie;
using prescriptions::LgMedic;

using platform::Currency;
using platform::Variant;

namespace {

template <class F>
void execute(F&& f) {
    common::ExecuteSansArret([&] {
        try {
            f();
        } catch (const common::BaseOccupee& b) {
            setScreenMousePointer(vbDefault);
            services().msgBox(b.texte, vbOKOnly | vbExclamation, QStringLiteral("Attention"));
        } catch (const common::PatientDisparu& d) {
            common::SignalePatientDisparu(d.numero);
        }
    });
}

using Sablier = HourglassGuard;

LigneChoisie ligneChoisie(const FlexGrid& grille) {
    LigneChoisie l;
    const int r = grille.row();
    if (grille.rows() <= 1 || r < 1 || r >= grille.rows()) return l;
    const QString type = grille.textMatrix(r, 8).trimmed();
    const auto numero = Variant(grille.textMatrix(r, 7).trimmed()).tryLong();
    if (!numero) return l;
    if (type == QLatin1String("1") || type == QLatin1String("2") || type == QLatin1String("3") ||
        type == QLatin1String("4"))
        l.type = type.toInt();
    else
        return l;
    l.numero = *numero;
    l.libelle = grille.textMatrix(r, 1);
    l.dent = grille.textMatrix(r, 4);
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wiring

void HistoBase::connecteActionsHisto() {
    if (actionsHistoConnectees_) return;
    actionsHistoConnectees_ = true;
    // Every line action works on the current patient's history: with no patient it is refused first.
    auto branche = [this](Control* c, void (HistoBase::*action)()) {
        QObject::connect(c, &Control::click, this, [this, action] {
            execute([&] {
                if (common::PatientOuvertOuMessage()) (this->*action)();
            });
        });
    };

    branche(Btn_Sup, &HistoBase::DemandeSuppressionLigne);
    branche(Btn_Devalide, &HistoBase::cmdDevaliderClick);

    branche(Btn_Acte, &HistoBase::CmdActesClick);
    branche(Btn_Commentaire, &HistoBase::cmdCommentairesClick);
    branche(Btn_medic, &HistoBase::AjouteLigneMedicament);
    branche(Btn_Reglement, &HistoBase::AjouteLigneReglement);
    branche(Btn_Ordo, &HistoBase::OuvreOrdonnance);
    branche(Btn_Devis, &HistoBase::cmddevisClick);
    branche(Btn_nOTEhONO, &HistoBase::OuvreNoteHonoraires);
    branche(Btn_Modif, &HistoBase::ModifieLigneHisto);

    // The grid's clicks and keys act on the current patient too: each is refused as the buttons are
    // when he is gone (HistoGridKeyPress and HistoGridMouseUp ask once they know they would act).
    QObject::connect(HistoGrid, &Control::dblClick, this, [this] {
        // The double click changes a line in the same window as Btn_Modif, once that window exists.
        if (!Btn_Modif->enabled()) return;
        execute([this] {
            if (common::PatientOuvertOuMessage()) ModifieLigneHisto();
        });
    });
    QObject::connect(HistoGrid, &Control::keyPress, this,
                     [this](int& keyAscii) { execute([&] { HistoGridKeyPress(keyAscii); }); });
    QObject::connect(HistoGrid, &Control::mouseUp, this, [this](int button, int shift, double x, double y) {
        execute([&] { HistoGridMouseUp(button, shift, x, y); });
    });
}

void HistoBase::QuitteVueActesEnCours() {
    if (common::session().vueActes == common::VueActes::EnCours) cmdActesEncoursClick();
}

// The redraw after a line action: the complete history when it is shown, the last lines otherwise.
// The 800x600 window always returns to the last lines.
void HistoBase::redessineApresAction() {
    if (estEcran800())
        AfficheHisto();
    else
        AfficheHistoEnCours();
}

void HistoBase::RafraichitHisto() {
    common::RemplitAffichageHisto();
    // As a fresh opening shows it: every kind of line, so the open-acts view is left (its toggle
    // draws the last lines).
    if (common::session().vueActes == common::VueActes::EnCours)
        cmdActesEncoursClick();
    else
        redessineApresAction();
}

void HistoBase::RedessineHisto() { redessineApresAction(); }

void HistoBase::SuitChangement(common::Changement quoi) {
    if (common::FenetrePrincipale != this) return;
    using common::Changement;
    common::ExecuteSansArret([&] {
        switch (quoi) {
            case Changement::LignesHisto: RedessineHisto(); break;
            case Changement::Historique: RafraichitHisto(); break;
            case Changement::DossierMedical: MajIndicateursMedicaux(common::VarianteIndicateurs::Complete); break;
            case Changement::PatientSupprime: OubliePatientEnCours(); break;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// New lines and the line change

void HistoBase::CmdActesClick() {
    EtatModesLignes.SaisieActeActive = true;
    QuitteVueActesEnCours();
    acts::OuvreNouvelActe();
}

void HistoBase::ChListeDents() { acts::PoseCaptionsDents(false); }
void HistoBase::ChListeDentsLait() { acts::PoseCaptionsDents(true); }

void HistoBase::cmdCommentairesClick() {
    QuitteVueActesEnCours();
    LgCom::OuvreNouveauCommentaire();
}

void HistoBase::AjouteLigneMedicament() {
    QuitteVueActesEnCours();
    LgMedic::OuvreNouvelleLigne();
}

void HistoBase::AjouteLigneReglement() {
    QuitteVueActesEnCours();
    LGREG::OuvreNouveauReglement();
}

void HistoBase::OuvreOrdonnance() {
    QuitteVueActesEnCours();
    prescriptions::OuvreOrdonnance();
}

void HistoBase::cmddevisClick() {
    QuitteVueActesEnCours();
    quotes::OuvreDevisDepuisHisto();
}

// The fee note: the validated acts, or those of a period asked in DatNotHo (mirrored into the hidden
// boxes while the note is open); a cancelled period opens nothing.
void HistoBase::OuvreNoteHonoraires() {
    QuitteVueActesEnCours();
    if (!common::PatientOuvertOuMessage()) return;
    std::optional<acts::PeriodeHonoraires> periode;
    if (services().msgBox(QStringLiteral("Uniquement les actes validés ?"), vbYesNo, QStringLiteral("Molvex")) != vbYes) {
        periode = acts::DatNotHo::DemandePeriode();
        if (!periode) return;
        txtDateDebutHono->setText(periode->debut);
        txtDateFinHono->setText(periode->fin);
    }
    txtHonoraire->setText(QStringLiteral("VRAI"));
    acts::NoHono2::Ouvre(periode, lblPatient->caption());
    txtDateDebutHono->setText(QString());
    txtDateFinHono->setText(QString());
}

void HistoBase::ModifieLigneHisto() {
    if (HistoGrid->rows() <= 1) return;
    EtatModesLignes.ModificationLigneEnCours = true;
    try {
        // Each kind of line opens its own window: LgActe, LGREG, LgCom and LgMedic here; Fdevis and
        // FeuilleOrtho from their own areas of the program.
        const LigneChoisie l = ligneChoisie(*HistoGrid);
        bool vueRendue = true;
        if (l.type == 1) {
            acts::ModifieActeHisto(l.numero, HistoGrid->textMatrix(HistoGrid->row(), 9));
        } else if (l.type == 4) {
            // A family share or a payment that cannot be read back is refused: the view stays.
            vueRendue = LGREG::OuvreReglementModifie(l.numero);
        } else if (l.type == 2) {
            // A request's comment opens its request; a quote's creation comment opens its quote.
            if (!ortho::OuvreDemandeEntenteDuCommentaire(l.libelle, l.dent, l.numero) &&
                !quotes::OuvreDevisDuCommentaire(l.libelle))
                LgCom::OuvreCommentaireModifie(l.numero);
        } else if (l.type == 3) {
            // A line whose row is gone is refused with a message; the view returns all the same.
            LgMedic::OuvreLigneModifiee(l.numero);
        }
        if (vueRendue) QuitteVueActesEnCours();
    } catch (...) {
        EtatModesLignes.ModificationLigneEnCours = false;
        throw;
    }
    EtatModesLignes.ModificationLigneEnCours = false;
}

// ---------------------------------------------------------------------------------------------
// Deletion

void HistoBase::DemandeSuppressionLigne() {
    const LigneChoisie ligne = ligneChoisie(*HistoGrid);
    const std::optional<common::NumeroPatient> numPatient = common::session().patient.numero();
    if (!numPatient) return;
    // The request a request's comment names, as it stands when the user asks: deleted only as read.
    std::optional<common::DemandeEntenteLue> demande;
    if (ligne.type == 2 && ligne.libelle.contains(DemandeEntente)) {
        const auto numero = common::NumeroDemandeEntente(ligne.libelle);
        const auto groupe = Variant(ligne.dent.trimmed()).tryLong();
        if (numero && groupe) demande = common::LitDemandeEntenteASupprimer(*numPatient, *groupe, *numero, ligne.numero);
    }
    if (services().msgBox(QStringLiteral("Confirmer la suppression ?"), vbYesNo, QStringLiteral("Attention")) != vbYes)
        return;
    suppression(ligne, *numPatient, demande);
    QuitteVueActesEnCours();
}

// What each deletion changed it announces; the history follows (SuitChangement).
void HistoBase::suppression(const LigneChoisie& l, common::NumeroPatient numPatient,
                            const std::optional<common::DemandeEntenteLue>& demande) {
    Sablier sablier;
    switch (l.type) {
        case 2:
            if (demande) {
                common::SupprimeDemandeEntente(*demande);
                break;
            }
            // A comment that names no request is deleted as any other comment.
            [[fallthrough]];
        case 1:
        case 3: common::SupprimeLigneSimple(l, numPatient); break;
        case 4: common::SupprimeReglement(l.numero, numPatient); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Devalidation

void HistoBase::cmdDevaliderClick() {
    const LigneChoisie l = ligneChoisie(*HistoGrid);
    const std::optional<common::NumeroPatient> patient = common::session().patient.numero();
    if (!patient) return;
    if (services().msgBox(QStringLiteral("Confirmer l'opération ?"), vbYesNo, QStringLiteral("Attention")) != vbYes)
        return;
    common::Resultat<void> devalide;
    {
        Sablier sablier;
        if (l.type == 1) devalide = common::DevalideActe(l.numero, *patient);
        if (devalide) QuitteVueActesEnCours();
    }
    // An act of an electronic claim: nothing was changed.
    common::AfficheSiRefus(devalide);
}

// ---------------------------------------------------------------------------------------------
// Grid actions

void HistoBase::HistoGridKeyPress(int keyAscii) {
    if (EtatTypeCabinet.TypeCabinetEnCours == QLatin1String("2") ||
        EtatTypeCabinet.TypeCabinetEnCours == QLatin1String("3") || keyAscii != 13)
        return;
    // The totals of a patient who is no longer there (or of nobody) are no one's.
    if (!common::PatientOuvertOuMessage()) return;
    const FlexGrid& g = *HistoGrid;
    // The planned acts count nowhere, neither in the acts, their categories nor the balance, as the
    // display counts them.
    const QSet<QString> prevus = common::LitActesPrevusHisto();
    Currency actes, reglements, soins, protheses, odf;
    for (int r = g.row(); r >= 1 && r < g.rows(); ++r) {
        const QString type = g.textMatrix(r, 8).trimmed();
        // An amount that is no number counts nothing.
        const Currency montant = common::LitMontant(g.textMatrix(r, 6)).value_or(Currency());
        if (type == QLatin1String("1")) {
            const Currency part = common::PartActeDansSolde(montant, prevus.contains(g.textMatrix(r, 7)));
            const QString code = g.textMatrix(r, 2).toUpper();
            if (code == QLatin1String("SPR"))
                protheses += part;
            else if (code == QLatin1String("TO"))
                odf += part;
            else
                soins += part;
            actes += part;
        } else if (type == QLatin1String("4")) {
            reglements += montant;
        }
    }
    txtTotActes->setText(FormateTotal(actes));
    txtTotReglements->setText(FormateTotal(reglements));
    txtSolde->setText(FormateTotal(reglements - actes));
    Tsoins->setCaption(FormateTotal(soins));
    Tprotheses->setCaption(FormateTotal(protheses));
    Todf->setCaption(FormateTotal(odf));
    Tautres->setCaption(FormateTotal(Currency()));
}

void HistoBase::HistoGridMouseUp(int button, int /*shift*/, double /*x*/, double /*y*/) {
    if (button != vbRightButton) return;
    const LigneChoisie l = ligneChoisie(*HistoGrid);
    if (l.type != 1) return;
    // An act of a patient deleted on another workstation stays as it is (asked again inside the write).
    const std::optional<common::NumeroPatient> patient = common::PatientOuvertOuMessage();
    if (!patient) return;
    Sablier sablier;
    // The 800x600 window keeps the act's date.
    const bool dateDuJour = !estEcran800();
    const QString aujourdhui = common::DateVersInversee(services().now().date().toString(QStringLiteral("dd/MM/yyyy")));
    common::MarqueActeFait(l.numero, *patient, dateDuJour, aujourdhui);
}

}  // namespace mainwindow
