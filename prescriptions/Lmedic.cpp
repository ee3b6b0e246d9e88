/*
 * Fills seven prescription lines from today's prescriptions or from a practitioner's template,
 * then prints or previews them. OuvreOrdonnance loads the day's drugs and the patient's
 * contra-indications into the controls before showing the window, and the handlers read them back
 * from there. Picking a template also keeps a snapshot of it, against which saving and deleting
 * detect a change made elsewhere. Print and preview share imprime, whose order matters: patient
 * check, contra-indication check, printing, and last the recording of the lines.
 */
#include "prescriptions/Lmedic.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "prescriptions/ImpressionOrdonnance.h"
#include "prescriptions/LignesPrescription.h"
#include "prescriptions/OuvreOrdonnance.h"

using namespace platform::ui;
namespace prescriptions {

using common::EtatChemins;
using common::FenetrePrincipale;

using platform::db::DbError;

namespace {

const QString TitreAlerte = QStringLiteral("Erreur MOLVEX");

// The longest template name the box takes: the name goes whole into the print's history comment.
constexpr int LongueurNomOrdoType = 100;

long long praticien() { return NumeroPraticienOrdo(common::CodePratEnCours()); }
long long patient() { return common::NumeroOu(common::NumeroPatientEnCours(), 0); }

}  // namespace

QString AideLigneOrdonnance() {
    return QStringLiteral("Les lignes ne se tapent pas : prenez les médicaments prescrits aujourd'hui (bouton « Médic. ») "
                          "par la liste ci-dessous ou « Tout », ou choisissez une ordonnance type.");
}

QString TexteOrdonnanceVide() {
    return QStringLiteral("L'ordonnance n'a aucune ligne : rien n'a été imprimé.\nAjoutez les médicaments prescrits "
                          "aujourd'hui (« Tout » ou la liste « Médicaments prescrits aujourd'hui ») ou choisissez une "
                          "ordonnance type.");
}

Lmedic::Lmedic() : Form(QStringLiteral("Lmedic"), QStringLiteral("Ordonnance"), 9840, 6300) {
    build(
        {{lblLignes, "lblLignes", AideLigneOrdonnance(), 240, 60, 5400, 690},
         {Ligne, "Ligne", 0, QString(), 240, 780, 5400, 360},
         {Ligne, "Ligne", 1, QString(), 240, 1200, 5400, 360},
         {Ligne, "Ligne", 2, QString(), 240, 1620, 5400, 360},
         {Ligne, "Ligne", 3, QString(), 240, 2040, 5400, 360},
         {Ligne, "Ligne", 4, QString(), 240, 2460, 5400, 360},
         {Ligne, "Ligne", 5, QString(), 240, 2880, 5400, 360},
         {Ligne, "Ligne", 6, QString(), 240, 3300, 5400, 360},
         {txtQuantite, "txtQuantite", 0, QString(), 0, 0, 600, 285},
         {txtQuantite, "txtQuantite", 1, QString(), 0, 0, 600, 285},
         {txtQuantite, "txtQuantite", 2, QString(), 0, 0, 600, 285},
         {txtQuantite, "txtQuantite", 3, QString(), 0, 0, 600, 285},
         {txtQuantite, "txtQuantite", 4, QString(), 0, 0, 600, 285},
         {txtQuantite, "txtQuantite", 5, QString(), 0, 0, 600, 285},
         {txtQuantite, "txtQuantite", 6, QString(), 0, 0, 600, 285},
         {POSOLOGIE, "POSOLOGIE", 0, QString(), 0, 0, 600, 285},
         {POSOLOGIE, "POSOLOGIE", 1, QString(), 0, 0, 600, 285},
         {POSOLOGIE, "POSOLOGIE", 2, QString(), 0, 0, 600, 285},
         {POSOLOGIE, "POSOLOGIE", 3, QString(), 0, 0, 600, 285},
         {POSOLOGIE, "POSOLOGIE", 4, QString(), 0, 0, 600, 285},
         {POSOLOGIE, "POSOLOGIE", 5, QString(), 0, 0, 600, 285},
         {POSOLOGIE, "POSOLOGIE", 6, QString(), 0, 0, 600, 285},
         {lblMedicaimpr, "lblMedicaimpr", QStringLiteral("Médicaments prescrits aujourd'hui :"), 240, 3900, 3600, 255},
         {medicaimpr, "medicaimpr", QString(), 240, 4200, 4200, 315},
         {btn_tout, "btn_tout", QStringLiteral("Tout"), 4560, 4170, 1080, 375},
         {Label1, "Label1", QStringLiteral("Ordonnances Types"), 6000, 240, 3600, 285},
         {messageordo, "messageordo",
          QStringLiteral("Entrez le nom de l'ordonnance type (8 caractères maximum) à créer ou à consulter."), 6000,
          540, 3600, 660},
         {NomOrdoType, "NomOrdoType", QString(), 6000, 1260, 3600, 315},
         {ListNomOrdoType, "ListNomOrdoType", QString(), 6000, 1680, 3600, 315},
         {btn_ordotype, "btn_ordotype", QStringLiteral("Liste"), 6000, 2100, 1140, 375},
         {btn_creer, "btn_creer", QStringLiteral("Créer"), 7230, 2100, 1140, 375},
         {btn_Supprimer, "btn_Supprimer", QStringLiteral("Supprimer"), 8460, 2100, 1140, 375},
         {Label2, "Label2", QStringLiteral("Contre Indication"), 6000, 2760, 3600, 285},
         {LabelNomPatient, "LabelNomPatient", QString(), 6000, 3030, 3600, 480},
         {LabelContreIndic, "LabelContreIndic", QString(), 6000, 3540, 3600, 255},
         {LabelContreIndic2, "LabelContreIndic2", QString(), 6000, 3810, 3600, 255},
         {LabelContreIndic3, "LabelContreIndic3", QString(), 6000, 4080, 3600, 255},
         {LabelContreIndic4, "LabelContreIndic4", QString(), 6000, 4350, 3600, 255},
         {ImpressionEnDouble, "ImpressionEnDouble", QString(), 240, 4920, 300, 285},
         {Label3, "Label3", QStringLiteral("Impression en Double"), 600, 4950, 2400, 255},
         {btn_visua, "btn_visua", QStringLiteral("Aperçu"), 4560, 5460, 1500, 495},
         {btn_imprim, "btn_imprim", QStringLiteral("Imprimer"), 6180, 5460, 1500, 495},
         {btn_sortie, "btn_sortie", QStringLiteral("Sortie"), 7800, 5460, 1500, 495}});
    for (int i = 0; i < NbLignesOrdonnance; ++i) {
        Ligne(i)->setBackColor(0xFFFFFF);
        Ligne(i)->setBackStyle(1);
        Ligne(i)->setBorderStyle(1);
        // Hidden but in use: poseLigne writes these boxes and lignes() reads them back, so they
        // hold the quantity and posology that go with the caption.
        txtQuantite(i)->setVisible(false);
        POSOLOGIE(i)->setVisible(false);
        Ligne(i)->setToolTipText(AideLigneOrdonnance());
    }
    medicaimpr->setStyle(2);
    ListNomOrdoType->setStyle(2);
    ListNomOrdoType->setSorted(true);
    NomOrdoType->setMaxLength(LongueurNomOrdoType);
    Label1->setFontBold(true);
    Label2->setFontBold(true);
    LabelNomPatient->setAlignment(vbCenter);
    for (Label* l : {LabelContreIndic, LabelContreIndic2, LabelContreIndic3, LabelContreIndic4})
        l->setForeColor(0x000080);

    // The outer lambda copies the member pointer because it outlives this constructor. Passing
    // `this` as context ends the connection when the window is destroyed.
    auto branche = [this](Control* c, void (Lmedic::*action)()) {
        connect(c, &Control::click, this, [this, action] { common::ExecuteSansArret([&] { (this->*action)(); }); });
    };
    branche(btn_tout, &Lmedic::btn_tout_Click);
    branche(medicaimpr, &Lmedic::medicaimpr_Click);
    branche(ListNomOrdoType, &Lmedic::ListNomOrdoType_Click);
    branche(btn_creer, &Lmedic::btn_creer_Click);
    branche(btn_Supprimer, &Lmedic::btn_Supprimer_Click);
    branche(btn_ordotype, &Lmedic::btn_ordotype_Click);
    branche(btn_imprim, &Lmedic::btn_imprim_Click);
    branche(btn_visua, &Lmedic::btn_visua_Click);
    branche(btn_sortie, &Lmedic::btn_sortie_Click);
}

void Lmedic::onLoad() {
    // Without its picture the window keeps its plain background.
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\04_ordonnance.jpg"));
    common::ExecuteSansArret([this] {
        remplitListeOrdoType();
        ImpressionEnDouble->setValue(
            LitPreferenceOrdonnance(QStringLiteral("ImprimeDouble"), common::CodePratEnCours()) ? 1 : 0);
    });
}

void Lmedic::remplitListeOrdoType() {
    ListNomOrdoType->clear();
    nomsLus_ = LitNomsOrdoType(praticien());
    for (const QString& nom : nomsLus_) ListNomOrdoType->addItem(nom);
}

// Tests the names of the last fill, plus those btn_creer_Click added since, and not the database:
// a template created on another workstation counts as unknown until the list is refilled.
bool Lmedic::nomLu(const QString& nom) const { return NomOrdoTypeParmi(nomsLus_, nom); }

// Gives the state that a save or deletion is checked against. If "A" was picked in the list,
// asking for "A" gives the snapshot taken then; asking for "B", also in the list, reads it now;
// asking for "C", unknown to the list, gives an absent template.
common::LigneSuivie Lmedic::modeleTelQueLu(const QString& nom) const {
    // The template shown; else the list's word: the template now, read before the question, for a
    // name it holds, none for another (one created elsewhere since was never shown here).
    if (lignesModeleLues_ && modeleLu_ == nom) return *lignesModeleLues_;
    return nomLu(nom) ? LitLignesOrdoType(praticien(), nom) : OrdoTypeAbsent(praticien(), nom);
}

// Returns one entry per line of the window, blank ones included, so that entry i is line i;
// enregistreModele depends on this to index enregistrees_.
std::vector<LigneOrdonnance> Lmedic::lignes() const {
    std::vector<LigneOrdonnance> l;
    for (int i = 0; i < NbLignesOrdonnance; ++i)
        l.push_back({Ligne(i)->caption(), txtQuantite(i)->text(), POSOLOGIE(i)->text()});
    return l;
}

// Writes the three parts together, so the line does not keep the quantity of the drug it showed
// before. An empty LigneOrdonnance blanks it entirely.
void Lmedic::poseLigne(int i, const LigneOrdonnance& l) {
    Ligne(i)->setCaption(l.libelle);
    txtQuantite(i)->setText(l.quantite);
    POSOLOGIE(i)->setText(l.posologie);
}

// Read back from the labels that OuvreOrdonnance filled, hence the contra-indications as of the
// opening, not of the click.
std::array<QString, 4> Lmedic::contreIndicationsPatient() const {
    return {LabelContreIndic->caption(), LabelContreIndic2->caption(), LabelContreIndic3->caption(),
            LabelContreIndic4->caption()};
}

void Lmedic::btn_tout_Click() {
    for (int i = 0; i < NbLignesOrdonnance; ++i) Ligne(i)->setCaption(QString());
    const auto jour = LitLignesDuJour(patient(), praticien());
    for (int i = 0; i < NbLignesOrdonnance && i < int(jour.size()); ++i) poseLigne(i, jour[i]);
}

// Puts the chosen drug on the first line without text and stops there. When all seven are filled,
// nothing changes. The drug is not looked for among the filled lines, so it can appear twice.
void Lmedic::medicaimpr_Click() {
    const QString libelle = medicaimpr->text();
    for (int i = 0; i < NbLignesOrdonnance; ++i) {
        if (!Ligne(i)->caption().trimmed().isEmpty()) continue;
        // The quantity and posology of the patient's own prescription of the day, empty when unknown.
        const auto p = LitLigneDuJourPatient(patient(), libelle);
        poseLigne(i, {libelle, p ? p->quantite : QString(), p ? p->posologie : QString()});
        return;
    }
}

void Lmedic::ListNomOrdoType_Click() {
    const QString nom = ListNomOrdoType->text();
    NomOrdoType->setText(nom);
    for (int i = 0; i < NbLignesOrdonnance; ++i) Ligne(i)->setCaption(QString());
    modeleLu_ = nom;
    // The snapshot is read before the lines shown: if the template changes between the two reads,
    // the snapshot is the older one, and a later save is refused instead of overwriting that
    // change.
    lignesModeleLues_ = LitLignesOrdoType(praticien(), nom);
    const auto modele = LitOrdoType(praticien(), nom);
    for (int i = 0; i < int(modele.size()); ++i) poseLigne(i, modele[i]);
}

void Lmedic::btn_creer_Click() {
    const QString nom = NomOrdoType->text();
    if (nom.trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez saisir un nom pour l'ordonnance type !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action Impossible"));
        return;
    }
    // A template that exists under that name is replaced only as the window read it.
    const common::LigneSuivie lue = modeleTelQueLu(nom);
    // A name with no template is saved without a question. The state was taken before asking, so a
    // change made while the question waits for its answer still makes the save fail.
    if (lue.lue && services().msgBox(QStringLiteral("Voulez-vous modifier cette ordonnance type ?"), vbYesNo,
                                     QStringLiteral("Molvex")) != vbYes)
        return;
    if (!EnregistreOrdoType(common::CodePratEnCours(), nom, lignes(), &lue)) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Cette ordonnance type a été modifiée"));
        remplitListeOrdoType();
        if (ListNomOrdoType->setText(nom))
            ListNomOrdoType_Click();  // the template as now stored
        else
            lignesModeleLues_ = LitLignesOrdoType(praticien(), nom);  // deleted: the lines shown stay
        return;
    }
    // The snapshot predates the save just made. Without it, modeleTelQueLu reads the template
    // afresh next time, provided the name is in nomsLus_, hence the addition below.
    lignesModeleLues_.reset();
    // The list changes only by its button, but the window knows the template it wrote.
    if (!nomLu(nom)) nomsLus_ << nom;
    for (int i = 0; i < NbLignesOrdonnance; ++i) poseLigne(i, {});
    NomOrdoType->setText(QString());
}

// Deletes the template picked in the list, whatever name is typed in NomOrdoType. Its state is
// taken before the question, so that SupprimeOrdoType can notice a change made while the question
// is open.
void Lmedic::btn_Supprimer_Click() {
    const QString nom = ListNomOrdoType->text();
    const common::LigneSuivie lue = modeleTelQueLu(nom);
    if (services().msgBox(QStringLiteral("Confirmer la suppression ?"), vbYesNo, QStringLiteral("Molvex")) != vbYes)
        return;
    if (SupprimeOrdoType(lue) == common::EtatLigneLue::LigneChangeeAilleurs) {
        // Another workstation's template under that name, or this one changed: shown, not deleted.
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Cette ordonnance type a été modifiée"));
        remplitListeOrdoType();
        if (ListNomOrdoType->setText(nom)) ListNomOrdoType_Click();
        return;
    }
    // The name stays in the list and in nomsLus_ until the next refill; with the snapshot gone,
    // modeleTelQueLu reads the database for it.
    lignesModeleLues_.reset();
    NomOrdoType->setText(QString());
    for (int i = 0; i < NbLignesOrdonnance; ++i) Ligne(i)->setCaption(QString());
}

void Lmedic::btn_ordotype_Click() {
    remplitListeOrdoType();
    NomOrdoType->setFocus();
}

// Without a picked template the answer is true at once. Otherwise the search ends at the first
// flagged drug, so one question is asked even when several lines match.
bool Lmedic::verifieModele() {
    if (!modeleChoisi()) return true;
    const auto ci = contreIndicationsPatient();
    std::optional<QString> deconseillee;
    QString medicament;
    {
        // The inner block ends the hourglass before the question appears.
        HourglassGuard sablier;
        for (const LigneOrdonnance& ligne : lignes()) {
            if (ligne.libelle.trimmed().isEmpty()) continue;
            deconseillee = MedicamentDeconseilleOrdo(ligne.libelle, ci);
            if (deconseillee) {
                medicament = ligne.libelle;
                break;
            }
        }
    }
    return !deconseillee || ConfirmeMedicamentDeconseille(*deconseillee, medicament, TitreAlerte);
}

bool Lmedic::enregistreModele() {
    if (!modeleChoisi()) return false;
    const auto l = lignes();
    std::vector<LigneOrdonnance> aEnregistrer;
    std::vector<int> indices;
    for (int i = 0; i < NbLignesOrdonnance; ++i) {
        if (l[i].libelle.trimmed().isEmpty() || enregistrees_[i] == l[i]) continue;
        aEnregistrer.push_back(l[i]);
        indices.push_back(i);
    }
    if (aEnregistrer.empty()) return false;
    HourglassGuard sablier;
    EnregistreLignesOrdonnance(common::NumeroPatientPourEcrire(), praticien(), aEnregistrer);
    // Marked after the write: if that throws, the lines still count as unrecorded and a later
    // print takes them again.
    for (size_t k = 0; k < indices.size(); ++k) enregistrees_[indices[k]] = aEnregistrer[k];
    return true;
}

// Depends on the list's choice, not on NomOrdoType: typing a template's name without picking it
// triggers neither the contra-indication check nor the recording.
bool Lmedic::modeleChoisi() const { return !ListNomOrdoType->text().isEmpty() && Label1->visible(); }

bool Lmedic::imprime(bool apercu) {
    // The current patient as stored at the click: one deleted on another workstation is refused, nothing
    // recorded, staged nor printed.
    if (!common::PatientOuvertLuOuMessage()) return false;
    const std::vector<LigneOrdonnance> l = lignes();
    if (!apercu && (l.empty() || l.front().libelle.trimmed().isEmpty())) {
        services().msgBox(TexteOrdonnanceVide(), vbOKOnly | vbExclamation, QStringLiteral("Action Impossible"));
        return false;
    }
    if (!verifieModele()) return false;
    DemandeImpressionOrdonnance d;
    d.lignes = l;
    d.apercu = apercu;
    d.dossierPatient = true;
    d.regle = ImpressionEnDouble->value() == 1 ? RegleDouble::Automatique : RegleDouble::Aucune;
    d.commentaire = QStringLiteral("Impression Ordonnance ") + NomOrdoType->text();
    if (!LanceImpressionOrdonnance(d)) return false;
    // A template's lines become the patient's prescriptions once printed; a preview records nothing.
    if (!apercu) enregistreModele();
    return true;
}

// imprime returns false for a refusal as well as for a failed print, and the window then stays
// open with its lines.
void Lmedic::btn_imprim_Click() {
    if (imprime(false)) unload();
}

void Lmedic::btn_visua_Click() { imprime(true); }

void Lmedic::btn_sortie_Click() { unload(); }

// The controls are filled before show, because a modal show returns only once the window is
// closed. The reads are not wrapped in ExecuteSansArret here, so an exception from one goes to the
// caller and the window is not shown.
void OuvreOrdonnance() {
    if (!common::PatientOuvertOuMessage()) return;
    Lmedic& f = form<Lmedic>();
    for (const QString& libelle : LitMedicamentsDuJourHisto()) f.medicaimpr->addItem(libelle);
    f.LabelNomPatient->setCaption(QStringLiteral("Contre Indication de ") + common::session().patient.libelle());
    const auto ci = LitContreIndicationsOrdo(common::NumeroOu(common::NumeroPatientEnCours(), 0));
    f.LabelContreIndic->setCaption(ci[0]);
    f.LabelContreIndic2->setCaption(ci[1]);
    f.LabelContreIndic3->setCaption(ci[2]);
    f.LabelContreIndic4->setCaption(ci[3]);
    f.show(vbModal);
}

}  // namespace prescriptions
