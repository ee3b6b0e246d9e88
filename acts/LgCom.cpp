/*
 * Opens a modal window on a history comment, new or recorded, checks what was typed and passes it
 * to the recording functions. Both openers set the shared flag LigneEnModification before showing
 * the window, and cmdValiderActe_Click reads it to choose between adding and changing. For a
 * change, afficheCommentaire fills the fields and keeps the comment as read in lue_, which the
 * save receives for its check. A refused field or a database error leaves the window open with its
 * text; a successful write unloads it.
 */
#include "acts/LgCom.h"

#include "acts/reglements/Reglements.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/textes/BoiteDent.h"
#include "common/programme/ModesLignes.h"
#include "common/programme/PatientOuvert.h"
#include "platform/core/Variant.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace acts {

using common::EtatChemins;
using common::EtatFenetre;
using common::EtatModesLignes;
using common::ExecuteSansArret;
using common::FenetrePrincipale;

using platform::Variant;
using platform::db::DbError;

// Three controls stay hidden: txtNumLigne carries the number of the comment being changed from the
// opener to the save, and cmdValiderActe and cmdEnregRetHisto repeat the handlers of the two
// visible buttons. Both validation buttons and the Enter key go through ExecuteSansArret to the
// same cmdValiderActe_Click, so a rule added there covers all three ways in.
LgCom::LgCom() : Form(QStringLiteral("LgCom"), QStringLiteral("Ligne de commentaire"), 8400, 4200) {
    build({{lblDate, "lblDate", QStringLiteral("Date :"), 240, 270, 1500, 255},
           {LcDateCom, "LcDateCom", QString(), 1800, 240, 1400, 315},
           {lblDent, "lblDent", QStringLiteral("N° Dent : "), 3500, 270, 1000, 255},
           {txtNumDent, "txtNumDent", QString(), 4560, 240, 500, 315},
           {lblCp, "lblCp", QStringLiteral("Code Praticien :"), 5400, 270, 1500, 255},
           {LcCp, "LcCp", QString(), 6960, 240, 500, 315},
           {lblCommentaire, "lblCommentaire", QStringLiteral("Commentaire :"), 240, 720, 1500, 255},
           {txtCommentaire, "txtCommentaire", QString(), 240, 1020, 7920, 1900},
           {txtNumLigne, "txtNumLigne", QString(), 0, 0, 600, 285},
           {BTN_ok, "BTN_ok", QStringLiteral("OK"), 4980, 3180, 1500, 615},
           {btn_annul, "btn_annul", QStringLiteral("Retour"), 6660, 3180, 1500, 615},
           {cmdValiderActe, "cmdValiderActe", QString(), 0, 0, 600, 285},
           {cmdEnregRetHisto, "cmdEnregRetHisto", QString(), 0, 0, 600, 285}});
    LcDateCom->setMask(QStringLiteral("##/##/####"));
    txtNumDent->setMaxLength(2);
    txtNumDent->setAlignment(vbCenter);
    LcCp->setMaxLength(2);
    LcCp->setAlignment(vbCenter);
    txtCommentaire->setMultiLine(true);
    txtCommentaire->setToolTipText(
        QStringLiteral("Saisissez votre commentaire dans la totalité, les lignes seront "
                       "découpées pour ne pas dépasser 40 caractères !"));
    for (Control* c : std::initializer_list<Control*>{txtNumLigne, cmdValiderActe, cmdEnregRetHisto})
        c->setVisible(false);
    cmdValiderActe->setToolTipText(QStringLiteral("Valider Commentaire"));
    cmdEnregRetHisto->setToolTipText(QStringLiteral("Retour Histo"));
    BTN_ok->setDefault(true);
    btn_annul->setCancel(true);
    connect(BTN_ok, &Control::click, this, [this] { ExecuteSansArret([this] { cmdValiderActe_Click(); }); });
    connect(cmdValiderActe, &Control::click, this, [this] { ExecuteSansArret([this] { cmdValiderActe_Click(); }); });
    connect(btn_annul, &Control::click, this, &LgCom::cmdEnregRetHisto_Click);
    connect(cmdEnregRetHisto, &Control::click, this, &LgCom::cmdEnregRetHisto_Click);
    connect(LcDateCom, &Control::lostFocus, this, [this] { LcDateCom_LostFocus(); });
    // Enter validates from the comment box too; the comment is typed in one piece.
    connect(txtCommentaire, &Control::keyPress, this, [this](int& key) {
        if (key != 13) return;
        // The key is set to 0 so that Enter does not also put a line break into this multi-line
        // box.
        key = 0;
        ExecuteSansArret([this] { cmdValiderActe_Click(); });
    });
}

void LgCom::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\ligne_commentaire.jpg"));
}

void LgCom::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
}

// Nothing is opened without a current patient. The window starts with today's date and the current
// practitioner, or "01" when that code is blank.
void LgCom::OuvreNouveauCommentaire() {
    if (!common::PatientOuvertOuMessage()) return;
    LgCom& f = form<LgCom>();
    const QString prat = common::CodePratEnCours();
    f.LcCp->setText(prat.trimmed().isEmpty() ? QStringLiteral("01") : prat);
    EtatModesLignes.LigneEnModification = false;
    f.LcDateCom->setText(services().now().toString(QStringLiteral("dd/MM/yyyy")));
    // A length of 0 lifts the limit, because a new comment is typed whole and cut into lines when
    // it is recorded. Without this, a limit set by an earlier afficheCommentaire could remain if
    // the window object is reused.
    f.txtCommentaire->setMaxLength(0);
    f.setCaption(QStringLiteral("Ligne de Commentaire pour : ") + common::session().patient.libelle());
    f.show(vbModal);
}

// The quote test comes before the flag and the window are touched, so a false return leaves both
// as they were for the caller. True means that the modal window was shown and closed, not that
// something was saved.
bool LgCom::OuvreCommentaireModifie(long long n) {
    const auto c = LitCommentaireAModifier(n);
    if (c && c->texte.startsWith(QStringLiteral("Création DEVIS"))) return false;
    EtatModesLignes.LigneEnModification = true;
    LgCom& f = form<LgCom>();
    // What an earlier opening read is dropped first. If comment n can't be found, lue_ stays empty
    // and the save gets a null pointer instead of another comment's values.
    f.lue_.reset();
    if (c) {
        f.afficheCommentaire(*c);
    } else {
        f.txtNumLigne->setText(QString::number(n));
    }
    f.show(vbModal);
    return true;
}

void LgCom::afficheCommentaire(const CommentaireAModifier& c) {
    LcDateCom->setText(c.date);
    txtCommentaire->setText(c.texte);
    LcCp->setText(c.praticien);
    txtNumLigne->setText(QString::number(c.numero));
    // A stored text longer than a line stays whole but cannot grow.
    txtCommentaire->setMaxLength(std::max<int>(39, int(c.texte.size())));
    txtNumDent->setText(c.dent);
    lue_ = c.lue;
}

// Returns true for a valid date; otherwise it tells the user and puts the focus back. Validation
// calls it as well as the focus change, since Enter can validate while the pointer is still in the
// date box.
bool LgCom::LcDateCom_LostFocus() {
    if (EstDateValide(LcDateCom->text())) return true;
    services().msgBox(QStringLiteral("La date de commentaire n'est pas valide !"), vbOKOnly | vbCritical,
                      QStringLiteral("Erreur de saisie"));
    LcDateCom->setFocus();
    return false;
}

// The fields are checked in the order practitioner, date, tooth, and the first refusal stops
// before any write. The three ways out differ: unload after success, unload when there is nothing
// left to save, and a plain return when the user can still correct or retry.
void LgCom::cmdValiderActe_Click() {
    if (!Variant(LcCp->text().trimmed()).tryDouble()) {
        services().msgBox(QStringLiteral("Vous devez saisir un numéro de Praticien !"), vbOKOnly, QString());
        LcCp->setFocus();
        return;
    }
    if (!LcDateCom_LostFocus()) return;
    if (!common::DentsEnChiffres({txtNumDent})) return;
    SaisieCommentaire s{LcDateCom->text(), LcCp->text(), txtNumDent->text(), txtCommentaire->text()};
    try {
        // The patient is fetched inside the try block so that a DbError raised here gets the same
        // handling as one from the write itself.
        const common::NumeroPatient patient = common::NumeroPatientPourEcrire();
        if (EtatModesLignes.LigneEnModification) {
            // A number that can't be read becomes 0 rather than stopping the save here.
            const long long n = Variant(txtNumLigne->text()).tryLong().value_or(0);
            bool changeeAilleurs = false;
            // A false result has two meanings, told apart by changeeAilleurs: true means the
            // comment was changed elsewhere and is shown again, false means it no longer exists
            // and the window closes.
            if (!EnregistreCommentaireModifie(n, s, patient, lue_ ? &*lue_ : nullptr, &changeeAilleurs)) {
                if (changeeAilleurs) {
                    // Saved on another workstation since it was shown: nothing written, the comment
                    // shown as now stored.
                    services().msgBox(QStringLiteral("Ce commentaire a été modifié sur un autre poste depuis "
                                                     "l'ouverture de la fenêtre : rien n'a été enregistré.\nIl est "
                                                     "affiché tel qu'il est maintenant enregistré."),
                                      vbOKOnly | vbExclamation, QString());
                    // Showing the comment again also replaces lue_, so the next validation is
                    // checked against the newly read state. The text typed before is overwritten.
                    if (const auto c = LitCommentaireAModifier(n)) afficheCommentaire(*c);
                    return;
                }
                services().msgBox(QStringLiteral("Ce commentaire a été supprimé depuis l'ouverture de la fenêtre : "
                                                 "rien n'a été enregistré."),
                                  vbOKOnly | vbExclamation, QString());
                unload();
                return;
            }
        } else {
            // An empty new comment, or one made only of blanks, closes the window without a write
            // or a message. This test is for additions only: a change passes its text on even when
            // it is empty.
            if (s.texte.trimmed().isEmpty()) {
                unload();
                return;
            }
            EnregistreNouveauCommentaire(s, patient);
        }
    } catch (const DbError& e) {
        // The case of a vanished patient is tried first because it has its own message; the
        // general message would otherwise follow it. Both returns skip the unload below.
        if (common::SignaleSiPatientDisparu(e)) return;
        services().msgBox(QStringLiteral("Le commentaire n'a pas été enregistré :\n") + e.description(),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
        return;
    }
    unload();
}

void LgCom::cmdEnregRetHisto_Click() { unload(); }

}  // namespace acts
