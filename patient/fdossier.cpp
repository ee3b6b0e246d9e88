/*
 * Builds the medical file form, fills it from a dossier and writes the edits back. The opener
 * hands the data to affiche, which keeps the lines as read in lues_; Image2_Click passes them to
 * EnregistreDossierMedical with the edited texts, so a file changed elsewhere in the meantime is
 * reread instead of overwritten. The patient number travels through the hidden NumPatient box, so
 * affiche has to run before a save can find its patient.
 */
#include "patient/fdossier.h"
#include "common/donnees/ErreurBase.h"

#include "common/programme/Globals.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace patient {

using common::EtatChemins;

using platform::db::DbError;

// ---- The window ----

fdossier::fdossier() : Form(QStringLiteral("fdossier"), QStringLiteral("Dossier"), 9000, 6300) {
    build({{lblAntecedents, "lblAntecedents", QStringLiteral("Antécédents médicaux"), 240, 240, 4000, 255},
           {Zantm, "Zantm", QString(), 240, 540, 8520, 1800},
           {lblDivers, "lblDivers", QStringLiteral("Divers"), 240, 2460, 4000, 255},
           {Zdivers, "Zdivers", QString(), 240, 2760, 8520, 1200},
           {lblContreIndic, "lblContreIndic", QStringLiteral("Contre-indications"), 240, 4080, 4000, 255},
           {listecontreindic, "listecontreindic", QString(), 240, 4380, 4140, 315},
           {listecontreindic2, "listecontreindic2", QString(), 4620, 4380, 4140, 315},
           {listecontreindic3, "listecontreindic3", QString(), 240, 4800, 4140, 315},
           {listecontreindic4, "listecontreindic4", QString(), 4620, 4800, 4140, 315},
           {Image1, "Image1", QStringLiteral("&Imprimer"), 240, 5520, 1575, 495},
           {Image2, "Image2", QStringLiteral("&Enregistrer"), 5280, 5520, 1575, 495},
           {Image3, "Image3", QStringLiteral("&Fermer"), 7185, 5520, 1575, 495},
           {NumPatient, "NumPatient", QString(), 0, 0, 600, 285}});
    Zantm->setMultiLine(true);
    Zdivers->setMultiLine(true);
    // The lists are numbered from 1, as liste() expects. Sorting is switched on here, before
    // affiche adds any entry, because affiche counts on the empty entry coming first.
    for (int k = 1; k <= 4; ++k) {
        liste(k)->setStyle(2);
        liste(k)->setSorted(true);
    }
    NumPatient->setVisible(false);
    Image3->setCancel(true);
    connect(Image1, &Control::click, this, &fdossier::Image1_Click);
    connect(Image2, &Control::click, this, &fdossier::Image2_Click);
    connect(Image3, &Control::click, this, &fdossier::Image3_Click);
}

// A k outside 1 to 3 gives the fourth list, so a wrong number is not reported; the loops in this
// class keep to 1 to 4.
ComboBox* fdossier::liste(int k) const {
    switch (k) {
        case 1: return listecontreindic;
        case 2: return listecontreindic2;
        case 3: return listecontreindic3;
        default: return listecontreindic4;
    }
}

void fdossier::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\dossier.jpg"));
}

void fdossier::Image1_Click() { SignaleImpressionIndisponible(); }

// Printing the medical file is not delivered: the window stays open with its edits.
void fdossier::SignaleImpressionIndisponible() {
    services().msgBox(QStringLiteral("Impression non utilisable !\nCette partie sera développée ultèrieurement...\n"
                                     "Veuillez nous en excuser."),
                      vbOKOnly, QStringLiteral("Message KORSA"));
}

void fdossier::affiche(const DossierMedical& dossier, std::optional<common::NumeroPatient> numPatient) {
    // With no patient in hand (a new practice) the file opens empty and cannot be saved.
    NumPatient->setText(dossier.patientExiste && numPatient ? numPatient->texte() : QString());
    // Must be the lines that came with the texts shown below: the save compares against them. An
    // empty vector is sent as nullptr by Image2_Click.
    lues_ = dossier.lues;
    Zantm->setText(dossier.antecedent);
    Zdivers->setText(dossier.divers);
    for (int k = 1; k <= 4; ++k) {
        ComboBox* l = liste(k);
        l->clear();
        for (const QString& texte : dossier.listePratique) l->addItem(texte);
        l->addItem(QString());  // sorted: it comes first
        // Without recorded contra-indications the list still gets its entries, but no entry is
        // selected here.
        if (!dossier.aContreIndications) continue;
        // The positions are looked up after the last addItem, because sorting moves entries as
        // they are added. With the entries "", "Aspirine", "Latex", a stored "Latex" gives choisi
        // 2; a stored "Iode" leaves choisi at -1 and selects vide, 0.
        int choisi = -1, vide = -1;
        for (int i = 0; i < l->listCount(); ++i) {
            if (l->list(i) == dossier.contreIndications[k - 1] && !dossier.contreIndications[k - 1].isEmpty())
                choisi = i;
            if (l->list(i).isEmpty() && vide < 0) vide = i;
        }
        // A blank, an empty field or a text no longer in the practice list shows the empty entry.
        l->setListIndex(choisi >= 0 ? choisi : vide);
    }
}

void fdossier::Image2_Click() {
    std::array<QString, 4> ci;
    // The lists count from 1 and the array from 0: list 1 goes to ci[0], list 4 to ci[3].
    for (int k = 1; k <= 4; ++k) ci[k - 1] = liste(k)->text();
    try {
        // A false result means the stored lines no longer match lues_. The reread below then
        // replaces what the user typed and renews lues_, so a second save is checked against the
        // new state.
        if (!EnregistreDossierMedical(common::LitNumeroPatient(*NumPatient), Zantm->text(), Zdivers->text(), ci,
                                      lues_.empty() ? nullptr : &lues_)) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("Le dossier médical de ce patient a été modifié"));
            // The number is taken out of the box first, since affiche rewrites that box.
            const auto n = common::LitNumeroPatient(*NumPatient);
            affiche(LitDossierMedical(n), n);
            return;
        }
    } catch (const DbError& e) {
        // Nothing was written: the window stays open with what the user typed.
        if (common::SignaleSiPatientDisparu(e)) return;
        services().msgBox(QStringLiteral("Le dossier médical n'a pas pu être enregistré :\n") + e.description(),
                          vbCritical, QStringLiteral("Erreur"));
        return;
    }
    unload();
}

void fdossier::Image3_Click() { unload(); }

}  // namespace patient
