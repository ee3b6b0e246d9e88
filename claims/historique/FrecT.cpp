/*
 * Lays out the identification block of the paper forms and fills it for the session's patient. The
 * constructor creates the controls with empty boxes; RemplitEnteteFeuilleSoins then takes the
 * form, adapts it to its caption, reads one EnteteFeuilleSoins and copies its fields into the
 * boxes of the same names. The caption has to be set before the fill, since the layout depends on
 * it. Nothing typed into the form is written back from here.
 */
#include "claims/historique/FrecT.h"

#include "claims/feuilles/EnteteFeuilleSoins.h"
#include "claims/feuilles/FssN.h"
#include "common/ErreurBase.h"
#include "common/FenetrePrincipale.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace claims {

using platform::db::DbError;

FrecT::FrecT() : Form(QStringLiteral("FrecT"), QString(), 9600, 6600) {
    // Each entry gives the member to set, the control's name, its caption, then left, top, width
    // and height. The members are null until build has run, so no control may be touched before
    // it.
    build({{lblAssure, "lblAssure", QStringLiteral("Assuré(e)"), 120, 120, 3000, 255},
           {FSNImmat, "FSNImmat", QString(), 120, 420, 2400, 315},
           {FSNcle, "FSNcle", QString(), 2580, 420, 480, 315},
           {FSNnomprenom1, "FSNnomprenom1", QString(), 3180, 420, 3000, 315},
           {FSNnomprenom2, "FSNnomprenom2", QString(), 6240, 420, 2400, 315},
           {FssNDatenaisAss, "FssNDatenaisAss", QString(), 120, 840, 1400, 315},
           {FssNProfession, "FssNProfession", QString(), 1620, 840, 3000, 315},
           {FSNAdr1, "FSNAdr1", QString(), 120, 1260, 4200, 315},
           {FSNAdr2, "FSNAdr2", QString(), 120, 1620, 4200, 315},
           {FSNCpVille, "FSNCpVille", QString(), 120, 1980, 4200, 315},
           {CodeP, "CodeP", QString(), 4440, 1980, 1000, 315},
           {Ville, "Ville", QString(), 5520, 1980, 3000, 315},
           {lblPatient, "lblPatient", QStringLiteral("Malade (si ce n'est pas l'assuré)"), 120, 2460, 4000, 255},
           {FSNnom2, "FSNnom2", QString(), 120, 2760, 3000, 315},
           {FSNPrenom2, "FSNPrenom2", QString(), 3240, 2760, 2400, 315},
           {FSNDateNais2, "FSNDateNais2", QString(), 5760, 2760, 1400, 315},
           {FSNAdr3, "FSNAdr3", QString(), 120, 3180, 4200, 315},
           {FSNAdr4, "FSNAdr4", QString(), 120, 3540, 4200, 315},
           {Label5, "Label5", QString(), 4440, 3180, 4800, 1200},
           {Etiquette13, "Etiquette13", QString(), 120, 4020, 200, 255},
           {Etiquette11, "Etiquette11", QStringLiteral("Mode de remboursement"), 360, 4020, 3000, 255},
           {XVirement, "XVirement", QStringLiteral("Virement à un compte Postal, Bancaire ou de Caisse d'Epargne"), 360,
            4320, 6000, 255},
           {XmodeP, "XmodeP", QStringLiteral("Autre mode de paiement"), 360, 4620, 4000, 255},
           {Label6, "Label6", QString(), 120, 4920, 200, 255},
           {cmdImprimer, "cmdImprimer", QStringLiteral("Imprimer"), 5880, 5640, 1440, 495},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 7560, 5640, 1440, 495}});
    cmdImprimer->setEnabled(false);
    cmdAnnuler->setCancel(true);
    // Passing this as the context ties the connection to the form's lifetime, so the lambda cannot
    // run on a destroyed form.
    connect(cmdAnnuler, &Control::click, this, [this] { unload(); });
}

void RemplitEnteteFeuilleSoins() {
    FrecT& f = form<FrecT>();
    // The caption is compared as an exact text; with any other one the payment controls and the
    // height of Label5 stay as they are.
    if (f.caption() == QLatin1String("Feuille de traitements Bucco-Dentaires")) {
        for (Control* c :
             std::initializer_list<Control*>{f.Etiquette13, f.Etiquette11, f.Label6, f.XVirement, f.XmodeP})
            c->setVisible(false);
        f.Label5->setHeight(4875);
    }
    // Without a current patient the read still takes place, with the number 0.
    const long long patient = common::session().patient.numero.value_or(0);
    // isLoaded comes first so that form<FssN>() is evaluated only when that form is already
    // loaded; otherwise the Monaco layout is not asked for.
    const bool monaco = forms().isLoaded<FssN>() && form<FssN>().Monaco->value() == 1;
    EnteteFeuilleSoins e;
    try {
        // If this throws, the assignment does not happen and e keeps its default fields. The loop
        // at the end still runs, so after the message the boxes hold those defaults and not the
        // texts of a patient shown earlier.
        e = LitEnteteFeuilleSoins(patient, monaco);
    } catch (const DbError& err) {
        services().msgBox(
            QStringLiteral("L'assuré et le patient n'ont pas pu être lus.\n") + common::TexteErreurBase(err),
            vbOKOnly | vbExclamation, QStringLiteral("Erreur"));
    }
    // A box missing from this table would keep its previous text from one fill to the next.
    const std::pair<TextBox*, QString> boites[] = {{f.FSNImmat, e.FSNImmat},
                                                   {f.FSNcle, e.FSNcle},
                                                   {f.FssNDatenaisAss, e.FssNDatenaisAss},
                                                   {f.FSNAdr1, e.FSNAdr1},
                                                   {f.FSNAdr2, e.FSNAdr2},
                                                   {f.FSNCpVille, e.FSNCpVille},
                                                   {f.CodeP, e.CodeP},
                                                   {f.Ville, e.Ville},
                                                   {f.FSNnomprenom1, e.FSNnomprenom1},
                                                   {f.FSNnomprenom2, e.FSNnomprenom2},
                                                   {f.FssNProfession, e.FssNProfession},
                                                   {f.FSNnom2, e.FSNnom2},
                                                   {f.FSNPrenom2, e.FSNPrenom2},
                                                   {f.FSNDateNais2, e.FSNDateNais2},
                                                   {f.FSNAdr3, e.FSNAdr3},
                                                   {f.FSNAdr4, e.FSNAdr4}};
    for (const auto& [b, t] : boites) b->setText(t);
}

}  // namespace claims
