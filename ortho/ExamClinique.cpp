/*
 * Shows a patient's clinical examination sheet and writes it back as one whole record. One table
 * of findings drives the building of the controls, the filling from the stored columns and the
 * collecting for the save, so the three stay in step. Loading fixes the patient number first, then
 * reads the row and keeps what was read in lue_; the save hands lue_ back so that a row changed
 * elsewhere can be recognised. A refused save goes through the same reading path as the opening,
 * which is why the boxes are cleared before they are filled.
 */
#include "ortho/ExamClinique.h"

#include "common/donnees/ErreurBase.h"
#include "common/donnees/LigneLue.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "ortho/FichesOrtho.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <QSignalBlocker>

namespace ortho {

using namespace platform::ui;
using platform::db::DbError;

namespace {

const QString TitreExamen = QStringLiteral("Message");

// The code of a pair: the first code when its first box is ticked, else the second when the second is,
// else empty.
QString codePaire(const CheckBox* premiere, const CheckBox* seconde, const char* codePremiere, const char* codeSeconde) {
    // If both boxes were ticked the first would win. With neither ticked the empty result is still
    // written by the save, so the column is emptied rather than left as it was.
    if (premiere->value() == 1) return QString::fromUtf8(codePremiere);
    if (seconde->value() == 1) return QString::fromUtf8(codeSeconde);
    return QString();
}

}  // namespace

// Adding a finding takes two boxes and a note in the class plus one row here; the constructor,
// Affiche and the save then pick it up. The fields are positional and must follow the order of
// Item. The members are named by pointers to members, so this single static table holds no control
// and serves whichever window walks it.
const std::vector<ExamClinique::Item>& ExamClinique::Items() {
    // The same letter does not mean the same box everywhere: "N" is the first code of ATM and
    // ticks ATMNormal, but the second code of Succion, where it ticks SuccionNon. Codes must
    // therefore be compared through the row they belong to.
    static const std::vector<Item> items{
        {"ATM", &ExamClinique::ATMNormal, "ATMNormal", "normale", 1080, &ExamClinique::ATMPatho, "ATMPatho", "pathologique", 3240, "ATM", "N", "P", &ExamClinique::InfoATM, "InfoATM", "InfoATM", 120, 1920, 2160, 2400, 3375},
        {"Trajet de fermeture", &ExamClinique::TrajetNormal, "TrajetNormal", "normal", 5280, &ExamClinique::TrajetPatho, "TrajetPatho", "pathologique", 7440, "Trajet", "N", "P", &ExamClinique::InfoTrajet, "InfoTrajet", "InfoTrajet", 4320, 1920, 2160, 2400, 3375},
        {"Tonus musculaire", &ExamClinique::TonusNormal, "TonusNormal", "normal", 9360, &ExamClinique::TonusPatho, "TonusPatho", "pathologique", 11520, "Tonus", "N", "P", &ExamClinique::InfoTonus, "InfoTonus", "InfoTonus", 8400, 1920, 2160, 2400, 3375},
        {"Etat dentaire ", &ExamClinique::DentNormal, "DentNormal", "normal", 720, &ExamClinique::DentPatho, "DentPatho", "pathologique", 2040, "EtatDent", "N", "P", &ExamClinique::InfoDent, "InfoDent", "InfoEtatDent", 120, 3120, 3360, 3600, 2175},
        {"Etat parodontal", &ExamClinique::ParoNormal, "ParoNormal", "normal", 3120, &ExamClinique::ParoPatho, "ParoPatho", "pathologique", 4440, "EtatParo", "N", "P", &ExamClinique::InfoParo, "InfoParo", "InfoEtatParo", 2520, 3120, 3360, 3600, 2175},
        {"Freins : volume", &ExamClinique::FreinVolNormal, "FreinVolNormal", "normal", 5520, &ExamClinique::FreinVolPatho, "FreinVolPatho", "pathologique", 6840, "FreinVol", "N", "P", &ExamClinique::InfoFreinVol, "InfoFreinVol", "InfoFreinVol", 4920, 3120, 3360, 3600, 2175},
        {"Freins : insertion", &ExamClinique::FreinInsNormal, "FreinInsNormal", "normale", 7920, &ExamClinique::FreinInsPatho, "FreinInsPatho", "pathologique", 9240, "FreinIns", "N", "P", &ExamClinique::InfoFreinIns, "InfoFreinIns", "InfoFreinIns", 7320, 3120, 3360, 3600, 2175},
        {"Langue : volume", &ExamClinique::LangVolNormal, "LangVolNormal", "normal", 10320, &ExamClinique::LangVolPatho, "LangVolPatho", "pathologique", 11520, "LangVol", "N", "P", &ExamClinique::InfoLangVol, "InfoLangVol", "InfoLangVol", 9720, 3120, 3360, 3600, 2055},
        {"Langue : position", &ExamClinique::LangPosNormal, "LangPosNormal", "normale", 720, &ExamClinique::LangPosPatho, "LangPosPatho", "pathologique", 2040, "LangPos", "N", "P", &ExamClinique::InfoLangPos, "InfoLangPos", "InfoLangPos", 120, 3960, 4200, 4440, 2175},
        {"Langue : mobilité", &ExamClinique::LangMobNormal, "LangMobNormal", "normale", 3120, &ExamClinique::LangMobPatho, "LangMobPatho", "pathologique", 4440, "LangMob", "N", "P", &ExamClinique::InfoLangMob, "InfoLangMob", "InfoLangMob", 2520, 3960, 4200, 4440, 2175},
        {"Amygdales palatines", &ExamClinique::AmygdalNormal, "AmygdalNormal", "normales", 5565, &ExamClinique::AmygdalPatho, "AmygdalPatho", "pathologiques", 6840, "Amygdal", "N", "P", &ExamClinique::InfoAmygdal, "InfoAmygdal", "InfoAmygdal", 4920, 3960, 4200, 4440, 2175},
        {"Végétations adénoïdes", &ExamClinique::VegetationNormal, "VegetationNormal", "normales", 7965, &ExamClinique::VegetationPatho, "VegetationPatho", "pathologiques", 9240, "Vegetation", "N", "P", &ExamClinique::InfoVegetation, "InfoVegetation", "InfoVegetation", 7320, 3960, 4200, 4440, 2175},
        {"Ventilation", &ExamClinique::VentilNormal, "VentilNormal", "normale", 720, &ExamClinique::VentilPatho, "VentilPatho", "pathologique", 2040, "Ventilation", "N", "P", &ExamClinique::InfoVentil, "InfoVentil", "InfoVentilation", 120, 5160, 5400, 5640, 2175},
        {"Déglutition", &ExamClinique::DeglutNormal, "DeglutNormal", "normale", 3120, &ExamClinique::DeglutPatho, "DeglutPatho", "pathologique", 4440, "Deglution", "N", "P", &ExamClinique::InfoDeglut, "InfoDeglut", "InfoDeglution", 2520, 5160, 5400, 5640, 2175},
        {"Mastication", &ExamClinique::MasticNormal, "MasticNormal", "normale", 5520, &ExamClinique::MasticPatho, "MasticPatho", "pathologique", 6840, "Mastication", "N", "P", &ExamClinique::InfoMastic, "InfoMastic", "InfoMastication", 4920, 5160, 5400, 5640, 2175},
        {"Phonation", &ExamClinique::PhonaNormal, "PhonaNormal", "normale", 7920, &ExamClinique::PhonaPatho, "PhonaPatho", "pathologique", 9240, "Phonation", "N", "P", &ExamClinique::InfoPhona, "InfoPhona", "InfoPhonation", 7320, 5160, 5400, 5640, 2175},
        {"Succion digitale", &ExamClinique::SuccionOui, "SuccionOui", "oui", 480, &ExamClinique::SuccionNon, "SuccionNon", "non", 2040, "Succion", "O", "N", &ExamClinique::InfoSuccion, "InfoSuccion", "InfoSuccion", 120, 6360, 6600, 6840, 2175},
        {"Interposition de la langue", &ExamClinique::InterLangOui, "InterLangOui", "oui", 2880, &ExamClinique::InterLangNon, "InterLangNon", "non", 4440, "InterposLang", "O", "N", &ExamClinique::InfoInterLang, "InfoInterLang", "InfoInterposLang", 2520, 6360, 6600, 6840, 2175},
        {"Interposition des lèvres", &ExamClinique::InterLevreOui, "InterLevreOui", "oui", 5280, &ExamClinique::InterLevreNon, "InterLevreNon", "non", 6840, "InterposLevre", "O", "N", &ExamClinique::InfoInterLevre, "InfoInterLevre", "InfoInterposLevre", 4920, 6360, 6600, 6840, 2175},
        {"Onychophagie", &ExamClinique::OnychoOui, "OnychoOui", "oui", 7680, &ExamClinique::OnychoNon, "OnychoNon", "non", 9240, "Onychophagie", "O", "N", &ExamClinique::InfoOnycho, "InfoOnycho", "InfoOnychophagie", 7320, 6360, 6600, 6840, 2175},
        {"Bruxisme", &ExamClinique::BruxOui, "BruxOui", "oui", 10080, &ExamClinique::BruxNon, "BruxNon", "non", 11520, "Bruxisme", "O", "N", &ExamClinique::InfoBrux, "InfoBrux", "InfoBruxisme", 9720, 6360, 6600, 6840, 2055},
    };
    return items;
}

ExamClinique::ExamClinique() : Form(QStringLiteral("ExamClinique"), QStringLiteral("Examen Clinique"), 11880, 8490) {
    // The control pointers are null until this call, so each setting made on them has to come
    // after it. Labels 0 to 9 are taken here; the findings number theirs from 10.
    build({
        {Libelle, "Libelle", 0, QStringLiteral("Interrogatoire"), 120, 0, 3000, 330},
        {Libelle, "Libelle", 1, QStringLiteral("Antécédent"), 120, 360, 900, 255},
        {Antecedent, "Antecedent", QString(), 1080, 360, 4335, 285},
        {Libelle, "Libelle", 2, QStringLiteral("Motif de la consultation"), 5640, 360, 1800, 255},
        {EtatActu, "EtatActu", QString(), 7440, 360, 4335, 285},
        {Libelle, "Libelle", 3, QStringLiteral("Examen Exobuccal"), 120, 720, 3000, 330},
        {Libelle, "Libelle", 4, QStringLiteral("Sagittal :"), 1320, 1080, 1500, 255},
        {Libelle, "Libelle", 5, QStringLiteral("Transversal :"), 5520, 1080, 1500, 255},
        {Libelle, "Libelle", 6, QStringLiteral("Vertical :"), 9600, 1080, 1500, 255},
        {Sagittal, "Sagittal", QString(), 120, 1320, 3375, 495},
        {Transversal, "Transversal", QString(), 4320, 1320, 3375, 495},
        {Vertical, "Vertical", QString(), 8400, 1320, 3375, 495},
        {Libelle, "Libelle", 7, QStringLiteral("Examen Endobuccal"), 120, 2760, 3000, 330},
        {Libelle, "Libelle", 8, QStringLiteral("Fonctions"), 120, 4800, 3000, 330},
        {Libelle, "Libelle", 9, QStringLiteral("Parafonctions"), 120, 6000, 3000, 330},
        {btn_enregistrer, "btn_enregistrer", QStringLiteral("Enregistrer"), 4200, 7200, 1095, 975},
        {btn_annuler, "btn_annuler", QStringLiteral("Annuler"), 6600, 7200, 1095, 975},
    });
    // These five labels are the section headings; the other fixed labels keep the default font.
    for (int i : {0, 3, 7, 8, 9}) {
        Libelle(i)->setFontName(QStringLiteral("MS Sans Serif"));
        Libelle(i)->setFontSize(12);
        Libelle(i)->setFontBold(true);
    }
    for (TextBox* t : {Antecedent, EtatActu, Sagittal, Transversal, Vertical}) t->setMaxLength(255);
    for (TextBox* t : {Sagittal, Transversal, Vertical}) t->setMultiLine(true);
    // The items: title, first caption and box, second caption and box, note.
    int libelle = 10;
    // Each finding uses three consecutive labels: ATM takes 10 for its title, 11 and 12 for its
    // captions, the next one starts at 13. With 21 findings libelle ends at 10 + 63 = 73.
    for (const Item& it : Items()) {
        // A title may run to the next item's left.
        build({{Libelle, "Libelle", libelle, QString::fromUtf8(it.titre), it.gauche, it.hautTitre, it.largeurNote + 165, 255}});
        Libelle(libelle++)->setFontSize(9);
        // Left edge of the second caption: the first box's left, its width of 195 and a gap of 60.
        // For ATM this is 1080 + 195 + 60 = 1335, and the caption is 3240 - 60 - 1335 = 1845 wide,
        // ending 60 short of the second box.
        const int finPremiere = it.gauchePremiere + 195 + 60;
        // Both libelle++ stand in braced lists, which C++ evaluates from left to right, so the
        // first caption gets the lower number.
        build({{Libelle, "Libelle", libelle++, QString::fromUtf8(it.legendePremiere), it.gauche, it.hautCases - 30,
                it.gauchePremiere - 60 - it.gauche, 255},
               {this->*it.premiere, it.nomPremiere, QString(), it.gauchePremiere, it.hautCases, 195, 195},
               {Libelle, "Libelle", libelle++, QString::fromUtf8(it.legendeSeconde), finPremiere, it.hautCases - 30,
                it.gaucheSeconde - 60 - finPremiere, 255},
               {this->*it.seconde, it.nomSeconde, QString(), it.gaucheSeconde, it.hautCases, 195, 195},
               {this->*it.note, it.nomNote, QString(), it.gauche, it.hautNote, it.largeurNote, 285}});
        // The captions lean on their boxes, in a size that keeps them whole where the boxes stand close.
        for (int l : {libelle - 2, libelle - 1}) {
            // libelle has already moved past the two captions: after ATM it is 13, so 13 - 2 and
            // 13 - 1 are labels 11 and 12.
            Libelle(l)->setAlignment(vbRightJustify);
            Libelle(l)->setFontSize(7);
        }
        (this->*it.note)->setMaxLength(80);
        // Plain pointers are taken out of the table row so that the handlers can capture them by
        // value and still hold them once the loop has moved on.
        CheckBox* a = this->*it.premiere;
        CheckBox* b = this->*it.seconde;
        // The pair rule: the partner takes the opposite state; its own click then finds the first box
        // as it is, and the exchange stops.
        connect(a, &Control::click, this, [a, b] { b->setValue(a->value() == 1 ? 0 : 1); });
        // Example: with b ticked, the user ticks a. The handler of a sets b to 0, the click of b
        // sets a to 1, which it already is, and nothing more changes. Unticking a instead sets b
        // to 1, whose click sets a to 0, again no change.
        connect(b, &Control::click, this, [a, b] { a->setValue(b->value() == 1 ? 0 : 1); });
    }
    // Placed after the loop because libelle is then the total number of labels, fixed ones and
    // those of the findings together.
    for (int i = 0; i < libelle; ++i) Libelle(i)->setBackStyle(0);
    btn_enregistrer->setToolTipText(QStringLiteral("Enregistrer"));
    btn_annuler->setToolTipText(QStringLiteral("Annuler"));
    connect(btn_enregistrer, &Control::click, this, [this] { btn_enregistrer_Click(); });
    connect(btn_annuler, &Control::click, this, [this] { unload(); });
}

// The patient is stored before ChargeFiche, which looks up the row by numPatient(); with no
// current patient that number is 0. charge_ is put back to true first so that an earlier failed
// load does not linger, and turns false when the reading throws.
void ExamClinique::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\examclinique.jpg"));
    numPatient_ = common::session().patient.numero();
    charge_ = true;
    try {
        ChargeFiche();
    } catch (const DbError& e) {
        charge_ = false;
        services().msgBox(QStringLiteral("La fiche d'examen clinique n'a pas pu être lue : ") + e.description(),
                          vbOKOnly | vbExclamation, TitreExamen);
    }
}

void ExamClinique::ChargeFiche() {
    // Used by the opening and again after a save refused because the row had changed. lue_ is
    // replaced together with what is on screen, so the next save is compared with the row the user
    // is now looking at.
    lue_ = LitFicheClinique(numPatient());
    NouvelleFiche = !lue_.fiche();
    // Shown again after a refused save: every pair is cleared first, without the pair rule.
    for (const Item& it : Items()) {
        for (CheckBox* c : {this->*it.premiere, this->*it.seconde}) {
            // Without the blocker, clearing a ticked second box would fire its click and tick the
            // first one, which this loop has already passed, and the pair would keep a false tick.
            // The blocker lasts for one box and ends with the loop's scope.
            const QSignalBlocker silence(c);
            c->setValue(0);
        }
    }
    // A patient without a row goes through the same display with a default record, so texts and
    // notes left from an earlier display are overwritten too.
    Affiche(lue_.fiche() ? *lue_.fiche() : clsFicheClinique());
}

// Expects the boxes to be cleared beforehand: a pair whose code is empty or unknown is not touched
// here and would keep an old tick.
void ExamClinique::Affiche(const clsFicheClinique& f) {
    Antecedent->setText(f.Antecedent());
    EtatActu->setText(f.EtatActuel());
    Sagittal->setText(f.ExamSagittal());
    Transversal->setText(f.ExamTransversal());
    Vertical->setText(f.ExamVertical());
    const auto& e = f.enregistrement();
    for (const Item& it : Items()) {
        // The code is looked up by column name, so the names in the table must be those of the
        // record. For "P" in column ATM the second comparison matches and ATMPatho is ticked.
        const QString code = ColonneFiche(e, it.colonne);
        // Boxes are only ticked here; the pair rule leaves the partner unticked.
        if (code == QString::fromUtf8(it.codePremiere))
            (this->*it.premiere)->setValue(1);
        else if (code == QString::fromUtf8(it.codeSeconde))
            (this->*it.seconde)->setValue(1);
        (this->*it.note)->setText(ColonneFiche(e, it.colonneNote));
    }
}

// The record is built anew from the screen instead of from the row that was read. Each finding
// writes its code and its note even when empty, so erasing a note on screen erases it in the
// record.
void ExamClinique::btn_enregistrer_Click() {
    clsFicheClinique f;
    f.Antecedent(Antecedent->text().trimmed());
    f.EtatActuel(EtatActu->text().trimmed());
    f.ExamSagittal(Sagittal->text().trimmed());
    f.ExamTransversal(Transversal->text().trimmed());
    f.ExamVertical(Vertical->text().trimmed());
    // A reference into f: the columns set through it in the loop belong to the record that is
    // saved below.
    auto& e = f.enregistrement();
    for (const Item& it : Items()) {
        PoseColonneFiche(e, it.colonne, codePaire(this->*it.premiere, this->*it.seconde, it.codePremiere, it.codeSeconde));
        PoseColonneFiche(e, it.colonneNote, (this->*it.note)->text().trimmed());
    }
    try {
        // The guard belongs to the try block, so it is gone before the error messages of the catch
        // and the success message are shown.
        HourglassGuard sablier;
        // The number fixed at the opening is used, not the session's current one. lue_ lets the
        // save tell whether the row is still the one that was displayed.
        if (EnregistreFicheClinique(f, common::NumeroPatientPourEcrire(numPatient_), lue_) ==
            IssueFiche::FicheModifieeAilleurs) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("La fiche d'examen clinique de ce patient a été modifiée"));
            // What was typed is replaced by the stored row, and the window stays open for another
            // try. Should this reading throw a DbError, the catch below reports it as a sheet that
            // was not saved, which holds in that case as well.
            ChargeFiche();
            return;
        }
        // From here on the patient has a row, whether it was inserted or updated.
        NouvelleFiche = false;
    } catch (const DbError& e) {
        // When this call returns true the method ends without the general message, so the user is
        // not told twice. In both cases the window stays open with the values typed.
        if (common::SignaleSiPatientDisparu(e)) return;
        services().msgBox(QStringLiteral("La fiche d'examen clinique n'a pas été enregistrée : ") + e.description(),
                          vbOKOnly | vbExclamation, TitreExamen);
        return;
    }
    services().msgBox(QStringLiteral("Enregistrement réalisé avec succès."), vbOKOnly, TitreExamen);
    unload();
}

}  // namespace ortho
