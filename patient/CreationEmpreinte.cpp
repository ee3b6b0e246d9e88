/*
 * Shows the entry form for a degraded-mode card image and hands what was entered to
 * EnregistreEmpreinteDegradee. The opener sets numPatient before the user saves. Loading fills the
 * lists and puts a default in each; saving asks before replacing an existing image, copies the
 * controls into a SaisieEmpreinte and closes the window only when the image was written. After a
 * refusal or an error the window stays open with the entries intact.
 */
#include "patient/CreationEmpreinte.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/passerelles/LectureCartes.h"
#include "common/programme/Session.h"
#include "patient/CarteVitale.h"
#include "platform/core/Variant.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace patient {

using common::EtatChemins;

using platform::Variant;
using platform::db::DbError;

CreationEmpreinte::CreationEmpreinte()
    : Form(QStringLiteral("CreationEmpreinte"), QStringLiteral("Création Empreinte carte vitale pour mode dégradé"),
           7200, 5400) {
    constexpr int xl = 360, xc = 2640, wl = 2160, wc = 4200, h = 315;
    auto y = [](int ligne) { return 360 + ligne * 450; };
    build({{lblTypePatient, "lblTypePatient", QStringLiteral("Type Patient"), xl, y(0), wl, h},
           {TypePatient, "TypePatient", QString(), xc, y(0), wc, h},
           {lblCodeRegime, "lblCodeRegime", QStringLiteral("Code Regime"), xl, y(1), wl, h},
           {CodeRegime, "CodeRegime", QString(), xc, y(1), wc, h},
           {lblCaisseGest, "lblCaisseGest", QStringLiteral("Caisse Gestion"), xl, y(2), wl, h},
           {CaisseGest, "CaisseGest", QString(), xc, y(2), wc, h},
           {lblCentreGest, "lblCentreGest", QStringLiteral("Centre Gestion"), xl, y(3), wl, h},
           {CentreGest, "CentreGest", QString(), xc, y(3), wc, h},
           {lblCodeGest, "lblCodeGest", QStringLiteral("Code Gestion"), xl, y(4), wl, h},
           {CodeGest, "CodeGest", QString(), xc, y(4), wc, h},
           {lblRang, "lblRang", QStringLiteral("Rang"), xl, y(5), wl, h},
           {Rang, "Rang", QString(), xc, y(5), wc, h},
           {lblQualite, "lblQualite", QStringLiteral("Qualité"), xl, y(6), wl, h},
           {Qualite, "Qualite", QString(), xc, y(6), wc, h},
           {lblald, "lblald", QStringLiteral("ALD"), xl, y(7), wl, h},
           {ald, "ald", QString(), xc, y(7), wc, h},
           {lblCodeSituation, "lblCodeSituation", QStringLiteral("Code Situation"), xl, y(8), wl, h},
           {CodeSituation, "CodeSituation", QString(), xc, y(8), wc, h},
           {btn_enregistrer, "btn_enregistrer", QStringLiteral("&Enregistrer"), 1800, y(9) + 120, 1500, 480},
           {btn_sortie, "btn_sortie", QStringLiteral("&Sortie"), 3900, y(9) + 120, 1500, 480}});
    for (ComboBox* c : {TypePatient, CodeRegime, CodeGest, Rang, Qualite, ald}) c->setStyle(2);
    for (TextBox* t : {CaisseGest, CentreGest, CodeSituation}) {
        t->setAlignment(vbCenter);
        t->setMaxLength(100);
    }
    for (CommandButton* b : {btn_enregistrer, btn_sortie}) b->setMousePointer(vbCustom);
    btn_sortie->setCancel(true);
    // Fixes the size the form has at this point, so it must stay after the controls are built.
    setFixedSize(size());
    // With CustomizeWindowHint Qt adds no default title bar buttons, so only the title and the
    // close button asked for here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(btn_enregistrer, &Control::click, this, [this] { btn_enregistrer_Click(); });
    connect(btn_sortie, &Control::click, this, [this] { btn_sortie_Click(); });
}

void CreationEmpreinte::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\creation_contact.jpg"));
    TypePatient->clear();
    TypePatient->addItem(QStringLiteral("Assuré"));
    TypePatient->addItem(QStringLiteral("Bénéficiaire"));
    TypePatient->setListIndex(0);
    // Stays empty when the read fails: the error is shown, and the loop below still runs with five
    // empty lists and sets the default texts.
    ListesEmpreinte l;
    try {
        l = LitListesEmpreinte();
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("Les listes de codes n'ont pas pu être lues.\n") + common::TexteErreurBase(e),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
    }
    // listes and defauts are matched by position, so a list added or moved in one must be added or
    // moved in the other, and the loop bound of 5 must follow. The pointers refer to l, which has
    // to outlive the loop.
    const std::pair<ComboBox*, const QStringList*> listes[] = {
        {CodeRegime, &l.regimes}, {CodeGest, &l.gestions}, {Rang, &l.rangs}, {Qualite, &l.qualites}, {ald, &l.alds}};
    const QString defauts[] = {QStringLiteral("Régime général"), QStringLiteral("Régime général"),
                               QStringLiteral("enfant sans jumeau ou bien 1er jumeau ou triplé"),
                               QStringLiteral("Assurés"), QStringLiteral("Pas d'Affection Longue Durée")};
    for (int i = 0; i < 5; ++i) {
        listes[i].first->clear();
        for (const QString& t : *listes[i].second) listes[i].first->addItem(t);
        // Set after the items are added, because clear() and the filling come first and the
        // default is one of the labels expected in the list.
        listes[i].first->setText(defauts[i]);
    }
    CodeSituation->setText(QStringLiteral("100"));
}

void CreationEmpreinte::btn_sortie_Click() { unload(); }

void CreationEmpreinte::btn_enregistrer_Click() {
    // Without a stored patient there is no image to replace, so the question is skipped and the
    // refusal is left to EnregistreEmpreinteDegradee, whose message is shown below.
    if (numPatient && numPatient->valeur() > 0) {
        const QString chemin = common::CheminImageCarte(numPatient->texte());
        if (!chemin.isEmpty() && platform::fs::fileExists(chemin) &&
            services().msgBox(
                QStringLiteral(
                    "Une empreinte de la Carte Vitale existe déjà pour ce patient.\nVoulez-vous la remplacer ?"),
                vbYesNo | vbQuestion, QStringLiteral("Message")) != vbYes)
            return;
    }
    SaisieEmpreinte s;
    // The choice is recognised by its label, so this text must stay identical to the item added in
    // onLoad; any other text counts as a beneficiary.
    s.assure = TypePatient->text() == QStringLiteral("Assuré");
    s.regime = CodeRegime->text();
    s.gestion = CodeGest->text();
    s.rang = Rang->text();
    s.qualite = Qualite->text();
    s.ald = ald->text();
    s.caisseGest = CaisseGest->text();
    s.centreGest = CentreGest->text();
    s.codeSituation = CodeSituation->text();
    QString erreur;
    // Stays false when the save throws, so a database error and a plain refusal both end in the
    // same message box, with erreur holding the text.
    bool ecrite = false;
    try {
        ecrite = EnregistreEmpreinteDegradee(numPatient, s, &erreur);
    } catch (const DbError& e) {
        // When this reports the error as a vanished patient, the click ends here without the
        // general message, and the window stays open.
        if (common::SignaleSiPatientDisparu(e)) return;
        erreur = QStringLiteral("L'empreinte n'a pas été créée.\n") + common::TexteErreurBase(e);
    }
    if (!ecrite) {
        services().msgBox(erreur, vbOKOnly | vbExclamation, QStringLiteral("Action Impossible"));
        return;
    }
    unload();
}

}  // namespace patient
