/*
 * Lays out a column of questions with check boxes and three quote-model buttons, and moves the
 * answers between these controls and a PreferencesNommees. onLoad fixes the practitioner in code_,
 * ChargePreferences reads his answers into lues_ and shows them, and btn_enreg_Click hands lues_
 * back with the new answers so that the store can tell whether the row has changed since. The link
 * between a question, its box and its stored option is position alone, so the lists in this code
 * must keep the same order.
 */
#include "settings/NouvellesPreferences.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "platform/ui/Services.h"
#include "settings/PreferencesNommees.h"

using namespace platform::ui;

namespace settings {

namespace {

// Entry i is the text drawn beside cases[i] in the constructor; adding or moving a question means
// changing both lists, and caseOption() too.
const char* const kQuestions[] = {
    "Voulez-vous que lorsque vous cliquez sur Autre Acte, le nouvel acte soit vide ?",
    "Voulez-vous que lorsque vous sélectionnez un compte au niveau des Règlements le Libellé soit Vide ?",
    "Voulez-vous que lorsque vous modifiez un Acte les Actions de calcul soient supprimées ?",
    "Voulez-vous que soit créée une ligne de commentaire lorsque vous imprimez une ordonnance ?",
    "Voulez-vous que soit créée une ligne de commentaire lorsque vous imprimez une relance ?",
    "Voulez-vous que soit créée une ligne de commentaire lorsque vous imprimez un devis ?",
    "Voulez-vous que soit créée une ligne de commentaire lorsque vous imprimez une note d'honoraires ?",
    "Voulez-vous que la colonne Solde dans l'Historique ne soit pas affichée?",
    "Voulez-vous Imprimez les Ordonnances en deux exemplaires ?",
    "Voulez-vous Imprimez les Devis en deux exemplaires ?",
    "Voulez-vous avoir la possibilité d'imprimer un reçu pour les réglements en espèces ?",
    "Voulez-vous avoir un message de confirmation lorsque vous enregistrez des modifications sur une fiche Patient",
    "Voulez-vous que les réglements CMU soir automatiquement créés ? ",
};

constexpr int kHautQuestions = 840;
// Row i starts at 840 + i * 480: the first question is at 840, the thirteenth (i = 12) at 6600.
constexpr int kPasQuestions = 480;

}  // namespace

NouvellesPreferences::NouvellesPreferences()
    : Form(QStringLiteral("NouvellesPreferences"), QStringLiteral("Choix des préferences"), 7305, 7905) {
    build({{Label1, "Label1", QStringLiteral("Si la réponse à une question est Oui, cochez la case correspondante"), 120,
            120, 7065, 255},
           {lblPraticien, "lblPraticien", QString(), 120, 420, 7065, 255}});
    Label1->setAlignment(vbCenter);
    Label1->setFontName(QStringLiteral("Arial"));
    Label1->setFontSize(9.75);
    Label1->setFontBold(true);
    Label1->setForeColor(0x00800000);
    lblPraticien->setAlignment(vbCenter);
    lblPraticien->setFontBold(true);
    lblPraticien->setForeColor(0x00FF0000);
    // membre is a reference to the window's own pointer, so build() can set the member itself from
    // inside the loop.
    struct Case {
        CheckBox*& membre;
        const char* nom;
    };
    const Case cases[] = {{AutreActeVIde, "AutreActeVIde"},
                          {CompteReglementVide, "CompteReglementVide"},
                          {chkModifActe, "chkModifActe"},
                          {ImpressionLigneCommentaire, "ImpressionLigneCommentaire"},
                          {ImpressionLigneCommentaire2, "ImpressionLigneCommentaire2"},
                          {ImpressionLigneCommentaire3, "ImpressionLigneCommentaire3"},
                          {CommNoteHono, "CommNoteHono"},
                          {AfficheSolde, "AfficheSolde"},
                          {ImprimeDouble, "ImprimeDouble"},
                          {DevisDouble, "DevisDouble"},
                          {Recu, "Recu"},
                          {ModifPat, "ModifPat"},
                          {CmuAuto, "CmuAuto"}};
    int i = 0;
    for (const Case& c : cases) {
        const int y = kHautQuestions + i * kPasQuestions;
        // Question labels are numbered from 1 while i starts at 0, so the label of cases[0] is
        // lblQuestion(1). The label and its box exist only after this call, hence the styling
        // below it.
        build({{lblQuestion, "lblQuestion", i + 1, QString::fromUtf8(kQuestions[i]), 240, y, 6240, 450},
               {c.membre, c.nom, QString(), 6600, y + 60, 255, 255}});
        lblQuestion(i + 1)->setForeColor(0x00400000);
        lblQuestion(i + 1)->setBackStyle(0);
        c.membre->setBackColor(0x00C0C000);
        ++i;
    }
    // The last row is built like the others, then its box and its label are both hidden, which
    // leaves its place free for the quote buttons.
    CmuAuto->setVisible(false);
    lblQuestion(13)->setVisible(false);
    // 840 + 12 * 480 + 60 = 6660, the height of the hidden CmuAuto box; the two command buttons
    // come 540 lower.
    const int y = kHautQuestions + 12 * kPasQuestions + 60;
    build({{Devis1, "Devis1", QStringLiteral("Ancien Devis"), 240, y, 2000, 315},
           {Devis2, "Devis2", QStringLiteral("Devis CNSD"), 2400, y, 1800, 315},
           {Devis3, "Devis3", QStringLiteral("Bilan et Plan de Traitement"), 4320, y, 2865, 315},
           {btn_enreg, "btn_enreg", QStringLiteral("Enregistrer"), 1920, y + 540, 1500, 495},
           {btn_quiite, "btn_quiite", QStringLiteral("Quitter"), 3720, y + 540, 1500, 495}});
    btn_quiite->setCancel(true);
    setFixedSize(size());
    connect(btn_enreg, &Control::click, this, [this] { btn_enreg_Click(); });
    connect(btn_quiite, &Control::click, this, [this] { btn_quiite_Click(); });
}

// Gives the box of stored option i, in the order of OptionsNommees. CmuAuto is left out, so i must
// stay below 12; nothing checks it here.
CheckBox* NouvellesPreferences::caseOption(std::size_t i) const {
    CheckBox* const cases[] = {AutreActeVIde, CompteReglementVide, chkModifActe, ImpressionLigneCommentaire,
                               ImpressionLigneCommentaire2, ImpressionLigneCommentaire3, CommNoteHono, AfficheSolde,
                               ImprimeDouble, DevisDouble, Recu, ModifPat};
    return cases[i];
}

void NouvellesPreferences::onLoad() {
    // Taken once and kept: reading the current practitioner again at save time could give another
    // one than the answers shown.
    code_ = common::CodePratEnCours();
    lblPraticien->setCaption(QStringLiteral("Praticien n° ") + code_);
    try {
        ChargePreferences();
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les préférences ne peuvent pas être lues :\n") + e.description(),
                          vbCritical, QStringLiteral("Erreur Bases de données"));
    }
}

void NouvellesPreferences::ChargePreferences() {
    // Comes first: if the read throws, neither lues_ nor the boxes have been touched.
    lues_ = LitPreferencesAModifier(code_);
    const PreferencesNommees& p = lues_.preferences();
    for (std::size_t i = 0; i < OptionsNommees.size(); ++i) caseOption(i)->setValue(p.options[i] ? 1 : 0);
    // Cleared before the choice because this also runs on a window already filled, and a row
    // without a quote model must end with no button set.
    for (OptionButton* b : {Devis1, Devis2, Devis3}) b->setValue(false);
    // 1 selects Devis1, 2 selects Devis2, and any other stored number selects Devis3.
    if (p.devis) (*p.devis == 1 ? Devis1 : *p.devis == 2 ? Devis2 : Devis3)->setValue(true);
}

void NouvellesPreferences::onActivate() {
    if (common::EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

void NouvellesPreferences::btn_enreg_Click() {
    PreferencesNommees p;
    for (std::size_t i = 0; i < OptionsNommees.size(); ++i) p.options[i] = caseOption(i)->value() == 1;
    // With no button chosen the model stays empty rather than becoming a default number.
    p.devis = Devis1->value() ? std::optional<int>(1)
              : Devis2->value() ? std::optional<int>(2)
              : Devis3->value() ? std::optional<int>(3)
                                : std::nullopt;
    try {
        if (EnregistrePreferencesNommees(lues_, p) == common::EtatLigneLue::LigneChangeeAilleurs) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("Les préférences de ce praticien ont été modifiées"));
            // Replaces what the user had ticked by the stored answers and renews lues_, so the
            // next save is compared with what is now on screen. The window stays open. A DbError
            // from this reading is caught below as well.
            ChargePreferences();
            return;
        }
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les préférences n'ont pas été enregistrées :\n") + e.description(),
                          vbCritical, QStringLiteral("Erreur Bases de données"));
        return;
    }
    // Reached only when the save went through; a refusal and an error both return earlier and keep
    // the window open.
    unload();
}

void NouvellesPreferences::btn_quiite_Click() { unload(); }

}  // namespace settings
