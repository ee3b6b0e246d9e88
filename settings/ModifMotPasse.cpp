/*
 * Changes up to three passwords at once: the practitioner's, his statistics one and the software
 * one. Each is a Colonne with a box for the old password, a box for the new one and a result
 * label, reached through ancienne, nouvelle and resultat. Entering a new-password box makes
 * verifie check the old one and write its verdict in the label. btn_go_Click then saves the
 * columns whose label says accepted, in one call to EnregistreMotsDePasse. Choosing another
 * practitioner empties all three columns, so no verdict carries over.
 */
#include "settings/ModifMotPasse.h"

#include "common/textes/Dates.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/donnees/MotDePasse.h"
#include "platform/ui/Services.h"
#include "settings/MotsDePasse.h"

using namespace platform::ui;

namespace settings {

using common::EtatChemins;
using common::EtatFenetre;

namespace {
// Not only a text for the user: btn_go_Click compares the label with kAccepte to decide what is
// saved, so the label must be set from this same constant.
const QString kAccepte = QStringLiteral("Mot de passe accepté");
const QString kRefuse = QStringLiteral("Mot de passe refusé");
constexpr ColorNumber kBleuMarineModif = 0x00800000;
}  // namespace

ModifMotPasse::ModifMotPasse()
    : Form(QStringLiteral("ModifMotPasse"), QStringLiteral("Changement des mots de passe"), 6015, 5310) {
    build({{lblCode, "lblCode", QStringLiteral("Sélectionnez votre code Praticien :"), 240, 300, 3000, 255},
           {MotPasseCP, "MotPasseCP", QString(), 3360, 270, 1000, 315},
           {lblPrat, "lblPrat", QStringLiteral("Mot de passe praticien"), 2040, 960, 1260, 480},
           {lblStat, "lblStat", QStringLiteral("Mot de passe Statistiques"), 3360, 960, 1260, 480},
           {lblLog, "lblLog", QStringLiteral("Mot de passe logiciel"), 4680, 960, 1260, 480},
           {lblDernier, "lblDernier", QStringLiteral("Dernier mot de passe : "), 120, 1620, 1900, 255},
           {DMotPassePrat, "DMotPassePrat", QString(), 2040, 1590, 1260, 315},
           {DMotPassePratStat, "DMotPassePratStat", QString(), 3360, 1590, 1260, 315},
           {DMotPasseLog, "DMotPasseLog", QString(), 4680, 1590, 1260, 315},
           {lblNouveau, "lblNouveau", QStringLiteral("Nouveau mot de passe : "), 120, 2220, 1900, 255},
           {NMotPassePrat, "NMotPassePrat", QString(), 2040, 2190, 1260, 315},
           {NMotPassePratStat, "NMotPassePratStat", QString(), 3360, 2190, 1260, 315},
           {NMotPasseLog, "NMotPasseLog", QString(), 4680, 2190, 1260, 315},
           {ResultatPrat, "ResultatPrat", QString(), 2040, 2760, 1260, 480},
           {ResultatPratStat, "ResultatPratStat", QString(), 3360, 2760, 1260, 480},
           {Resultatlog, "Resultatlog", QString(), 4680, 2760, 1260, 480},
           {btn_go, "btn_go", QStringLiteral("Enregistrer"), 1320, 4080, 1500, 555},
           {btn_stop, "btn_stop", QStringLiteral("Annuler"), 3240, 4080, 1500, 555}});
    setBackColor(0x000000FF);
    for (Label* l :
         {lblCode, lblPrat, lblStat, lblLog, lblDernier, lblNouveau, ResultatPrat, ResultatPratStat, Resultatlog}) {
        l->setBackStyle(0);
        l->setForeColor(kBleuMarineModif);
    }
    for (Label* l : {lblPrat, lblStat, lblLog, ResultatPrat, ResultatPratStat, Resultatlog}) l->setAlignment(vbCenter);
    for (TextBox* b : {DMotPassePrat, NMotPassePrat, DMotPassePratStat, NMotPassePratStat, DMotPasseLog, NMotPasseLog})
        b->setPasswordChar(QStringLiteral("*"));
    MotPasseCP->setStyle(0);
    btn_go->setMousePointer(vbCustom);
    btn_stop->setMousePointer(vbCustom);
    setFixedSize(size());

    connect(MotPasseCP, &ComboBox::change, this, [this] { MotPasseCP_Change(); });
    // Picking a code from the list and typing one both end in the same reset.
    connect(MotPasseCP, &Control::click, this, [this] { MotPasseCP_Change(); });
    for (Colonne c : {Prat, Stat, Log}) {
        // Entering an old-password box empties it, which also clears the stars put there by
        // marque, so that the user types into an empty box.
        connect(ancienne(c), &Control::gotFocus, this, [this, c] { ancienne(c)->setText(QString()); });
        // The check hangs on the focus, so the old password has to be typed before the
        // new-password box is entered.
        connect(nouvelle(c), &Control::gotFocus, this, [this, c] { verifie(c); });
    }
    connect(btn_go, &Control::click, this, [this] { btn_go_Click(); });
    connect(btn_stop, &Control::click, this, [this] { btn_stop_Click(); });
}

// These three selectors are the one place that ties a Colonne to its controls; a new column needs
// a branch in each, or it falls through to the software password.
TextBox* ModifMotPasse::ancienne(Colonne c) const {
    return c == Prat ? DMotPassePrat : c == Stat ? DMotPassePratStat : DMotPasseLog;
}
TextBox* ModifMotPasse::nouvelle(Colonne c) const {
    return c == Prat ? NMotPassePrat : c == Stat ? NMotPassePratStat : NMotPasseLog;
}
Label* ModifMotPasse::resultat(Colonne c) const {
    return c == Prat ? ResultatPrat : c == Stat ? ResultatPratStat : Resultatlog;
}

void ModifMotPasse::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\stat_1.jpg"));
    // Keeps MotPasseCP_Change from acting while the box and its list are being filled; marque is
    // called once at the end instead.
    chargement_ = true;
    MotPasseCP->setText(common::CodePratEnCours());
    try {
        for (const QString& code : LitCodesMotsDePasse()) MotPasseCP->addItem(code);
    } catch (const platform::db::DbError& e) {
        // The window still opens after this message, but codes missing from the list are then
        // refused by verifie.
        services().msgBox(QStringLiteral("La liste des praticiens ne peut pas être lue :\n%1").arg(e.description()),
                          vbCritical, QStringLiteral("Erreur Bases de données"));
    }
    chargement_ = false;
    marque();
}

void ModifMotPasse::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

// The verdicts and typed texts belong to the practitioner chosen before. Without this reset, an
// old password accepted for "01" would still count when saving for "02".
void ModifMotPasse::MotPasseCP_Change() {
    if (chargement_) return;
    for (Colonne c : {Prat, Stat, Log}) {
        ancienne(c)->setText(QString());
        nouvelle(c)->setText(QString());
        resultat(c)->setCaption(QString());
    }
    marque();
}

// Shows which passwords exist, without showing them: a column whose stored value is not blank gets
// stars, the others are left as they are.
void ModifMotPasse::marque() {
    const QString code = MotPasseCP->text();
    try {
        for (Colonne c : {Prat, Stat, Log}) {
            const auto v = LitMotDePasse(c == Prat   ? ColonneMotDePasse::Praticien
                                         : c == Stat ? ColonneMotDePasse::Statistiques
                                                     : ColonneMotDePasse::Logiciel,
                                         code);
            // Always six stars, whatever the length of the password. They are ordinary text in the
            // box: if the user goes straight to the new-password box, verifie compares them as if
            // they had been typed.
            if (v && !common::EstVide(*v)) ancienne(c)->setText(QStringLiteral("******"));
        }
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les mots de passe ne peuvent pas être lus :\n%1").arg(e.description()),
                          vbCritical, QStringLiteral("Erreur Bases de données"));
    }
}

// Runs when the new-password box of the column gets the focus. It finds the stored value, compares
// the old password typed with it, and leaves either an accepted label or a refused one with the
// focus back on the old box. When the stored value is missing or cannot be read, it returns
// without giving a verdict.
void ModifMotPasse::verifie(Colonne c) {
    std::optional<platform::Variant> stocke;
    try {
        if (c == Log) {
            // The software password belongs to no practitioner, so no code is passed and the list
            // is not consulted.
            stocke = LitMotDePasse(ColonneMotDePasse::Logiciel, QString());
            if (!stocke) return;
        } else {
            // Brought to exactly two characters: "7" becomes "7 ". The search in the list below
            // still uses the whole text of the box.
            const QString code = MotPasseCP->text().left(2).leftJustified(2, QLatin1Char(' '));
            bool dansLaListe = false;
            for (int i = 0; i < MotPasseCP->listCount() && !dansLaListe; ++i)
                dansLaListe = MotPasseCP->list(i) == MotPasseCP->text();
            // A code that is not in the list is not looked up; stocke then stays empty and leads
            // to the same message as a practitioner without a row.
            if (dansLaListe)
                stocke =
                    LitMotDePasse(c == Prat ? ColonneMotDePasse::Praticien : ColonneMotDePasse::Statistiques, code);
            if (!stocke) {
                services().msgBox(QStringLiteral("Le praticien N° ") + code +
                                      QStringLiteral(" n'existe pas! Sélectionnez un autre numéro de praticien."),
                                  vbExclamation);
                MotPasseCP->setFocus();
                return;
            }
        }
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Le mot de passe ne peut pas être lu :\n%1").arg(e.description()), vbCritical,
                          QStringLiteral("Erreur Bases de données"));
        return;
    }
    if (!common::VerifieMotDePasse(ancienne(c)->text(), *stocke)) {
        resultat(c)->setCaption(kRefuse);
        // Empties the new password, then moves to the old box, whose focus handler empties it in
        // turn: after a refusal both have to be typed again.
        nouvelle(c)->setText(QString());
        ancienne(c)->setFocus();
        return;
    }
    resultat(c)->setCaption(kAccepte);
    // Asked only for the statistics password, once the old one is accepted: yes puts 0 in portee_
    // (statistics only), no puts 1 (statistics and deletion of history lines). btn_go_Click hands
    // the value on.
    if (c == Stat)
        portee_ = services().msgBox(QStringLiteral("Utilisation du Mot de Passe : Statistiques (OUI), Statistiques "
                                                   "et Suppression des lignes d'historique (NON) ? "),
                                    vbYesNo | vbQuestion, QStringLiteral("MOLVEX")) == vbYes
                      ? 0
                      : 1;
}

// Gathers the accepted columns into one change and saves them together. An error or a refusal
// leaves the window open with what was typed; only a successful save closes it.
void ModifMotPasse::btn_go_Click() {
    ChangementMotsDePasse ch;
    ch.codePraticien = MotPasseCP->text();
    ch.portee = portee_;
    auto accepte = [this](Colonne c) -> std::optional<NouveauMotDePasse> {
        // A column never checked, or refused, gives nothing and is left out of the change, even if
        // its new-password box holds text.
        if (resultat(c)->caption() != kAccepte) return std::nullopt;
        // The old password goes along with the new one, so the save can answer AncienRefuse
        // although verifie had accepted it earlier.
        return NouveauMotDePasse{ancienne(c)->text(), nouvelle(c)->text()};
    };
    ch.praticien = accepte(Prat);
    ch.statistiques = accepte(Stat);
    ch.logiciel = accepte(Log);
    // Stays empty only when the save succeeded; each other result, and a database error, fills it,
    // and the test below relies on that.
    QString echec;
    try {
        switch (EnregistreMotsDePasse(ch)) {
            case ResultatMotsDePasse::Enregistre: break;
            case ResultatMotsDePasse::AncienRefuse:
                echec = QStringLiteral(
                    "Un mot de passe a été changé sur un autre poste entre-temps : rien n'a été "
                    "enregistré.");
                break;
            case ResultatMotsDePasse::PraticienAbsent:
                echec =
                    QStringLiteral("Le praticien N° %1 n'existe plus : rien n'a été enregistré.").arg(ch.codePraticien);
                break;
            case ResultatMotsDePasse::FichierNonEcrit:
                echec = QStringLiteral("Le fichier %1 ne peut pas être écrit : rien n'a été enregistré.")
                            .arg(FichierPorteeStatistiques(ch.codePraticien));
                break;
        }
    } catch (const platform::db::DbError& e) {
        echec = QStringLiteral("Les mots de passe n'ont pas été enregistrés : rien n'a été modifié.\n%1")
                    .arg(e.description());
    }
    if (!echec.isEmpty()) {
        services().msgBox(echec, vbCritical, QStringLiteral("Erreur"));
        return;
    }
    unload();
}

// Closes without saving: up to that point the typed passwords exist only in the boxes.
void ModifMotPasse::btn_stop_Click() { unload(); }

}  // namespace settings
