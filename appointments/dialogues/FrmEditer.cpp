/*
 * Edits one stored appointment. ouvre() reads its row by key and keeps it in `ouvert`, montre()
 * copies it into the controls, and the handlers change those controls together with `debut` and
 * `fin`. The update button gathers everything into a ModifRDV and hands it to ModifieRDV along
 * with the row as opened, so that a change made elsewhere meanwhile is noticed. What the caller
 * must know comes back through the shared `resultat_`, which ouvre() creates and the handlers
 * fill, so ouvre() has to run before them.
 */
#include "appointments/dialogues/FrmEditer.h"

#include "appointments/Creneaux.h"
#include "appointments/RecherchePatient.h"
#include "appointments/dialogues/HeuresRDV.h"
#include "appointments/dialogues/StyleBoite.h"
#include "common/ErreurBase.h"
#include "platform/ui/Services.h"

namespace appointments {

using common::ExecuteSansArret;

using namespace platform::ui;

FrmEditer::FrmEditer() : Form(QStringLiteral("FrmEditer"), QStringLiteral(" Édition d'un rendez-vous"), 11160, 4980) {
    build({{Frame2, "Frame2", QStringLiteral("Horaire"), 120, 60, 5415, 1695},
           {LblHeureDebut, "LblHeureDebut", QStringLiteral("Heure Début :"), 180, 360, 1215, 255, "Frame2"},
           {TextHeureDebut, "TextHeureDebut", QString(), 1440, 330, 795, 315, "Frame2"},
           {UpDown1, "UpDown1", QString(), 2250, 300, 255, 375, "Frame2"},
           {LblHeureFin, "LblHeureFin", QStringLiteral("Heure Fin :"), 180, 780, 1215, 255, "Frame2"},
           {TextHeureFin, "TextHeureFin", QString(), 1440, 750, 795, 315, "Frame2"},
           {UpDown2, "UpDown2", QString(), 2250, 720, 255, 375, "Frame2"},
           {Line1, "Line1", QString(), 2580, 487, 240, 15, "Frame2"},
           {Line2, "Line2", QString(), 2820, 487, 15, 420, "Frame2"},
           {Line3, "Line3", QString(), 2580, 907, 240, 15, "Frame2"},
           {UpDown3, "UpDown3", QString(), 2880, 510, 255, 375, "Frame2"},
           {LblDate, "LblDate", QStringLiteral("Date :  "), 180, 1260, 1215, 255, "Frame2"},
           {DTPicker1, "DTPicker1", QString(), 1440, 1230, 3795, 315, "Frame2"},
           {Frame1, "Frame1", QStringLiteral("Information"), 120, 1860, 5415, 2235},
           {LblNom, "LblNom", QStringLiteral("Nom :"), 180, 360, 1215, 255, "Frame1"},
           {Text1, "Text1", QString(), 1440, 330, 3000, 315, "Frame1"},
           {BtnInit, "BtnInit", QStringLiteral("blanc"), 4560, 330, 675, 315, "Frame1"},
           {LblPrenom, "LblPrenom", QStringLiteral("Prénom :"), 180, 780, 1215, 255, "Frame1"},
           {Text2, "Text2", QString(), 1440, 750, 3000, 315, "Frame1"},
           {LblTelephone, "LblTelephone", QStringLiteral("Téléphone : "), 180, 1200, 1215, 255, "Frame1"},
           {Text3, "Text3", QString(), 1440, 1170, 3000, 315, "Frame1"},
           {LblDescription, "LblDescription", QStringLiteral("Description : "), 180, 1620, 1215, 255, "Frame1"},
           {Text4, "Text4", QString(), 1440, 1590, 3000, 315, "Frame1"},
           {txtNumPatient, "txtNumPatient", QString(), 4560, 1590, 675, 315, "Frame1"},
           {LblNomPatient, "LblNomPatient", QStringLiteral("Nom du patient"), 5760, 180, 1455, 255},
           {TxtPatient1, "TxtPatient1", QString(), 7260, 120, 3675, 315},
           {TxtPatient, "TxtPatient", QString(), 7260, 120, 100, 100},
           {Grille1, "Grille1", QString(), 5760, 540, 5175, 3135},
           {BtnMettreAJour, "BtnMettreAJour", QStringLiteral("Mettre à jour"), 5760, 4380, 1695, 435},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 9240, 4380, 1695, 435}});
    Line1->setPoints(2580, 487, 2820, 487);
    Line2->setPoints(2820, 487, 2820, 907);
    Line3->setPoints(2580, 907, 2820, 907);
    // The boxes are locked: the times change through the spinners, which keep the texts and
    // `debut`/`fin` in step.
    TextHeureDebut->setLocked(true);
    TextHeureFin->setLocked(true);
    TextHeureDebut->setToolTipText(QStringLiteral("Heure de début du rendez-vous"));
    TextHeureFin->setToolTipText(QStringLiteral("Heure de fin du rendez-vous"));
    DTPicker1->setCustomFormat(QStringLiteral("dddd dd MMM yyyy"));
    DTPicker1->setToolTipText(QStringLiteral("Date du rendez-vous"));
    BtnInit->setToolTipText(QStringLiteral("Remise à zéro des différents champs"));
    // Hidden storage: this box carries, as text, the number of the patient linked to the
    // appointment, beside the name that is shown.
    txtNumPatient->setVisible(false);
    BtnAnnuler->setCancel(true);
    for (Control* c : {static_cast<Control*>(LblNomPatient), static_cast<Control*>(TxtPatient1)}) {
        c->setFontName(QStringLiteral("Times New Roman"));
        c->setFontSize(9.75);
    }
    carnet::ConnecteRecherchePatient(TxtPatient1, TxtPatient, Grille1);
    carnet::StyleBoite(*this);

    connect(BtnMettreAJour, &Control::click, this, [this] { ExecuteSansArret([this] { BtnMettreAJour_Click(); }); });
    connect(BtnAnnuler, &Control::click, this, [this] { unload(); });
    connect(BtnInit, &Control::click, this, [this] { BtnInit_Click(); });
    connect(Grille1, &Control::click, this, [this] { ExecuteSansArret([this] { Grille1_Click(); }); });
    connect(UpDown1, &UpDown::upClick, this, [this] { UpDown(1, true); });
    connect(UpDown1, &UpDown::downClick, this, [this] { UpDown(1, false); });
    connect(UpDown2, &UpDown::upClick, this, [this] { UpDown(2, true); });
    connect(UpDown2, &UpDown::downClick, this, [this] { UpDown(2, false); });
    connect(UpDown3, &UpDown::upClick, this, [this] { UpDown(3, true); });
    connect(UpDown3, &UpDown::downClick, this, [this] { UpDown(3, false); });
}

// Position of the first apostrophe counted from 1, and 0 when there is none, as indexOf then gives
// -1: "l'ami" gives 2.
int FrmEditer::WithCote(const QString& texte) { return int(texte.indexOf(QLatin1Char('\''))) + 1; }

std::shared_ptr<const FrmEditer::Resultat> FrmEditer::ouvre(const carnet::RDVSelectionne& s, int intervalle,
                                                            const QWidget* proprietaire) {
    // A new result for each opening, held in common with the caller: marks set by later clicks
    // show through the pointer returned here, which stays valid once the form is gone.
    resultat_ = std::make_shared<Resultat>();
    intervalle_ = intervalle;
    // The appointment under the selection, by its key: never a namesake or another chair's row. The
    // dialog shows what the row holds (its own day and times, whatever day the book shows), and the
    // update checks that the row still holds it.
    refRDV = s.RefRDV;
    // Emptied first, so that a failed reading cannot leave the row of an earlier opening in place.
    ouvert.reset();
    ExecuteSansArret([this] { ouvert = carnet::LitRDV(refRDV); });
    carnet::RDVLu d;
    // With no row to show, the dialog falls back on the book's own copy of the appointment.
    // `ouvert` stays empty, and the update will then answer Disparu without trying to write.
    if (!ouvert) {
        d.RefRDV = refRDV;
        d.Nom = s.Nom;
        d.Prenom = s.Prenom;
        d.Telephone = s.Telephone;
        d.Description = s.Description;
        d.NumPatient = s.NumPatient;
        d.Date1 = s.Date1;
        d.HeureDebut = s.HeureDebut;
        d.HeureFin = s.HeureFin;
        d.NumPraticien = s.NumPraticien;
        d.Fauteuil = s.Fauteuil;
    }
    montre(ouvert ? *ouvert : d);
    carnet::CentreSur(*this, proprietaire);
    return resultat_;
}

void FrmEditer::montre(const carnet::RDVLu& r) {
    // Seconds are dropped, so 09:15:30 becomes 09:15 and the times kept match the hh:mm texts.
    debut = QTime(r.HeureDebut.hour(), r.HeureDebut.minute());
    fin = QTime(r.HeureFin.hour(), r.HeureFin.minute());
    TextHeureDebut->setText(debut.toString(QStringLiteral("hh:mm")));
    TextHeureFin->setText(fin.toString(QStringLiteral("hh:mm")));
    DTPicker1->setValue(r.Date1);
    Text1->setText(r.Nom);
    Text2->setText(r.Prenom);
    Text3->setText(r.Telephone);
    Text4->setText(r.Description);
    txtNumPatient->setText(r.NumPatient);
    // No control shows these two; they are kept for the update, which passes them to ModifieRDV
    // unchanged.
    praticien = r.NumPraticien;
    fauteuil = r.Fauteuil;
}

void FrmEditer::UpDown(int quel, bool haut) {
    // `quel` is the number of the spinner clicked. A refused step leaves the texts alone; an
    // accepted one may move either time, so both texts are rewritten.
    if (!carnet::CalculeUpDown(quel, haut, intervalle_, debut, fin)) return;
    TextHeureDebut->setText(debut.toString(QStringLiteral("hh:mm")));
    TextHeureFin->setText(fin.toString(QStringLiteral("hh:mm")));
}

void FrmEditer::BtnInit_Click() {
    for (TextBox* t : {Text1, Text2, Text3, Text4}) t->setText(QString());
    // "0" stands for no patient. Without it, a name typed after the reset would be saved with the
    // previous patient's number.
    txtNumPatient->setText(QStringLiteral("0"));
}

bool FrmEditer::CopieSaisieRDV() {
    // Marked before the name is checked, so the mark stands even when the name is refused.
    resultat_->passationUtilisee = true;
    if (Text1->text().trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez obligatoirement entrer un Nom."), vbOKOnly,
                          QStringLiteral("Erreur de case vide"));
        Text1->setText(Text1->text().trimmed());
        Text1->setFocus();
        return false;
    }
    return true;
}

// Takes the patient of the clicked grid row. Name, first name and number change together so that
// the link matches the text; telephone and description keep what they held.
void FrmEditer::Grille1_Click() {
    const std::optional<carnet::PatientTrouve> p = carnet::PatientClique(Grille1);
    if (!p) return;  // the header or a blank row
    Text1->setText(p->Nom);
    Text2->setText(p->Prenom);
    txtNumPatient->setText(p->Cptid);
    resultat_->transmisOublie = true;
    CopieSaisieRDV();
}

// Checks the name, then the times, then writes; a failure at either check returns with the dialog
// open and nothing written.
void FrmEditer::BtnMettreAJour_Click() {
    if (Text1->text().trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez obligatoirement entrer un Nom."), vbOKOnly,
                          QStringLiteral("Erreur de case vide"));
        Text1->setText(Text1->text().trimmed());
        Text1->setFocus();
        return;
    }
    if (!carnet::LitHeuresRDV(*TextHeureDebut, *TextHeureFin, debut, fin)) return;
    carnet::ModifRDV m;
    m.RefRDV = refRDV;
    m.Nom = Text1->text();
    m.Prenom = Text2->text();
    m.Telephone = Text3->text();
    m.Description = Text4->text();
    // An empty number box counts as no patient, stored as 0.
    m.NumPatient = txtNumPatient->text().trimmed().isEmpty() ? QStringLiteral("0") : txtNumPatient->text();
    m.Date1 = DTPicker1->value();
    m.HeureDebut = debut;
    m.HeureFin = fin;
    // The third argument is the row as it was opened, the reference for spotting a change made on
    // another workstation. When no row was read there is nothing to compare with, so ModifieRDV is
    // not called.
    const carnet::ResultatModif resultat =
        ouvert ? carnet::ModifieRDV(m, {praticien, fauteuil}, *ouvert) : carnet::ResultatModif::Disparu;
    switch (resultat) {
        case carnet::ResultatModif::Occupe:
            services().msgBox(QStringLiteral("Le créneau choisit n'est pas libre!"), vbOKOnly,
                              QStringLiteral("Message"));
            // The one outcome that keeps the dialog open, entries intact, so that another time can
            // be chosen.
            return;
        case carnet::ResultatModif::ChangeAilleurs:
            services().msgBox(QStringLiteral("Ce rendez-vous a été modifié sur un autre poste depuis l'ouverture de "
                                             "cette fenêtre : rien n'a été enregistré.\nLe carnet est mis à jour."),
                              vbOKOnly | vbExclamation, QStringLiteral("Rendez-vous modifié"));
            break;
        case carnet::ResultatModif::Disparu:
            services().msgBox(QStringLiteral("Ce rendez-vous n'existe pas !!!!!"), vbOKOnly,
                              QStringLiteral("Erreur !"));
            break;
        case carnet::ResultatModif::Modifie: break;
    }
    // Reached after a success, but also when the row was changed elsewhere or is gone, since the
    // book's view is out of date in each case. Set before unload(), so it is in place when the
    // window closes.
    resultat_->redessine = true;
    unload();
}

}  // namespace appointments
