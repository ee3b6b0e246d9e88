/*
 * Edits one stored appointment chosen in the open book window. Opening reads the row by its key
 * and keeps that copy in ouvert; the controls, debut and fin then hold the changes until the
 * update button sends them together with the copy, which lets the write detect a row changed
 * meanwhile. Picking a patient or blanking the fields changes the dialog and the book's current
 * values but stores nothing. The handlers depend on the book window and do nothing to the
 * appointment when it is absent.
 */
#include "appointments/FrmEditer.h"

#include "appointments/Creneaux.h"
#include "appointments/FrmEntree.h"
#include "appointments/RecherchePatient.h"
#include "appointments/StyleBoite.h"
#include "common/ErreurBase.h"
#include "platform/ui/Services.h"

namespace appointments {

using common::ExecuteSansArret;

using namespace platform::ui;

FrmEditer::FrmEditer() : Form(QStringLiteral("FrmEditer"), QStringLiteral(" Édition d'un rendez-vous"), 11160, 4980) {
    // Each entry gives the control, its name, its text, then left, top, width and height. A last
    // name places it inside that frame, with coordinates counted from the frame, so the frame is
    // listed before its contents.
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
    // The three segments form a bracket that ties the start and end rows to UpDown3, which sits
    // just right of it.
    Line1->setPoints(2580, 487, 2820, 487);
    Line2->setPoints(2820, 487, 2820, 907);
    Line3->setPoints(2580, 907, 2820, 907);
    // Both times are locked against typing, so they change through the up-downs, which keep debut
    // and fin in step with the text.
    TextHeureDebut->setLocked(true);
    TextHeureFin->setLocked(true);
    TextHeureDebut->setToolTipText(QStringLiteral("Heure de début du rendez-vous"));
    TextHeureFin->setToolTipText(QStringLiteral("Heure de fin du rendez-vous"));
    DTPicker1->setCustomFormat(QStringLiteral("dddd dd MMM yyyy"));
    DTPicker1->setToolTipText(QStringLiteral("Date du rendez-vous"));
    BtnInit->setToolTipText(QStringLiteral("Remise à zéro des différents champs"));
    // This hidden box carries the linked patient's number; the update takes the number from here.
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

// Position of the first apostrophe counted from 1, or 0 when there is none: "d'Arc" gives 2, "Arc"
// gives 0.
int FrmEditer::WithCote(const QString& texte) { return int(texte.indexOf(QLatin1Char('\''))) + 1; }

void FrmEditer::onLoad() {
    FrmEntree* e = FrmEntreeCourante();
    if (!e) return;
    // The appointment under the selection, by its key: never a namesake or another chair's row. The
    // dialog shows what the row holds (its own day and times, whatever day the book shows), and the
    // update checks that the row still holds it.
    refRDV = e->RefRDVEnCours;
    // Emptied before the read, so that a read that yields no row cannot leave an earlier
    // appointment's copy to be compared with.
    ouvert.reset();
    ExecuteSansArret([this] { ouvert = carnet::LitRDV(refRDV); });
    carnet::RDVLu d;
    // Without a stored row the dialog still shows what the book holds for the selection. ouvert
    // stays empty, though, so an update from this state ends as Disparu and writes nothing.
    if (!ouvert) {
        d.RefRDV = refRDV;
        d.Nom = e->NomRDV;
        d.Prenom = e->PrenomRDV;
        d.Telephone = e->TelephoneRDV;
        d.Description = e->DescriptionRDV;
        d.NumPatient = e->NumPatientRDV;
        d.Date1 = e->jourEnCours();
        d.HeureDebut = e->HeureDebutRDV;
        d.HeureFin = e->HeureFinRDV;
        d.NumPraticien = e->NumPraticienRDV;
        d.Fauteuil = e->FauteuilEnCours().toInt();
    }
    montre(ouvert ? *ouvert : d);
    carnet::CentreSur(*this, e);
}

void FrmEditer::montre(const carnet::RDVLu& r) {
    // Seconds are dropped, so the range shown, moved and saved is exact to the minute: 09:15:30
    // becomes 09:15.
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
    // The practitioner and chair come from the appointment shown and not from the view at the time
    // of saving; the update passes them on with the new range.
    praticien = r.NumPraticien;
    fauteuil = r.Fauteuil;
}

void FrmEditer::UpDown(int quel, bool haut) {
    FrmEntree* e = FrmEntreeCourante();
    // The step is the interval of the book's current configuration. The call changes debut and fin
    // in place, and false means that nothing moved, so the texts are already right.
    if (!e || !carnet::CalculeUpDown(quel, haut, e->config.IntervalleMinutes, debut, fin)) return;
    TextHeureDebut->setText(debut.toString(QStringLiteral("hh:mm")));
    TextHeureFin->setText(fin.toString(QStringLiteral("hh:mm")));
}

void FrmEditer::BtnInit_Click() {
    // The day and the times are left as they are.
    for (TextBox* t : {Text1, Text2, Text3, Text4}) t->setText(QString());
    // "0" stands for no patient. The book's value and the hidden box are set together, because the
    // update reads the box and writes it back over the book's value.
    if (FrmEntree* e = FrmEntreeCourante()) e->NumPatientRDV = QStringLiteral("0");
    txtNumPatient->setText(QStringLiteral("0"));
}

// Copies the times and texts to the book, not the patient number, which the grid click sets
// beforehand. Returns false, with those fields untouched, when there is no book or the name is
// blank.
bool FrmEditer::CopieSaisieRDV() {
    FrmEntree* e = FrmEntreeCourante();
    if (!e) return false;
    // Cleared ahead of the name test, so it is emptied even when the entry is refused.
    e->txtUnPatientMolvex->setText(QString());
    if (Text1->text().trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez obligatoirement entrer un Nom."), vbOKOnly,
                          QStringLiteral("Erreur de case vide"));
        // A name made of spaces is reduced to an empty box before the focus returns to it.
        Text1->setText(Text1->text().trimmed());
        Text1->setFocus();
        return false;
    }
    e->HeureDebutRDV = debut;
    e->HeureFinRDV = fin;
    e->NomRDV = Text1->text();
    e->PrenomRDV = Text2->text();
    e->TelephoneRDV = Text3->text();
    e->DescriptionRDV = Text4->text();
    return true;
}

void FrmEditer::Grille1_Click() {
    FrmEntree* e = FrmEntreeCourante();
    const std::optional<carnet::PatientTrouve> p = carnet::PatientClique(Grille1);
    if (!e || !p) return;  // the header or a blank row
    // The name, first name and number change together so that the row does not name one patient
    // and point to another. The telephone and description already entered stay.
    Text1->setText(p->Nom);
    Text2->setText(p->Prenom);
    e->NumPatientRDV = p->Cptid;
    txtNumPatient->setText(p->Cptid);
    // Drops the patient number handed over to the book, now that another one has been picked.
    e->NumPatientTransmis = 0;
    CopieSaisieRDV();
}

void FrmEditer::BtnMettreAJour_Click() {
    FrmEntree* e = FrmEntreeCourante();
    if (!e) return;
    if (Text1->text().trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez obligatoirement entrer un Nom."), vbOKOnly,
                          QStringLiteral("Erreur de case vide"));
        Text1->setText(Text1->text().trimmed());
        Text1->setFocus();
        return;
    }
    // Equal times are refused too: 10:00 to 10:00 would be an appointment with no length.
    if (fin <= debut) {
        services().msgBox(QStringLiteral("L'heure de fin du rendez-vous doit suivre son heure de début."), vbOKOnly,
                          QStringLiteral("Erreur de saisie"));
        return;
    }
    // The book's current values are set before the write, and m is filled from them, so they hold
    // the new entry even when the range turns out to be taken.
    e->HeureDebutRDV = debut;
    e->HeureFinRDV = fin;
    e->NomRDV = Text1->text();
    e->PrenomRDV = Text2->text();
    e->TelephoneRDV = Text3->text();
    e->DescriptionRDV = Text4->text();
    // A blank number becomes "0", so the appointment is then linked to nobody.
    e->NumPatientRDV = txtNumPatient->text().trimmed().isEmpty() ? QStringLiteral("0") : txtNumPatient->text();
    carnet::ModifRDV m;
    m.RefRDV = refRDV;
    m.Nom = e->NomRDV;
    m.Prenom = e->PrenomRDV;
    m.Telephone = e->TelephoneRDV;
    m.Description = e->DescriptionRDV;
    m.NumPatient = e->NumPatientRDV;
    // The day comes from the picker, so the appointment can move to a day other than the one the
    // book shows.
    m.Date1 = DTPicker1->value();
    m.HeureDebut = debut;
    m.HeureFin = fin;
    // ouvert goes along as the expected content of the row; without it there is nothing to
    // compare, and the write is not attempted. A database error raised here leaves the method at
    // once, so the redraw and the closing below do not run.
    const carnet::ResultatModif resultat =
        ouvert ? carnet::ModifieRDV(m, {praticien, fauteuil}, *ouvert) : carnet::ResultatModif::Disparu;
    switch (resultat) {
        case carnet::ResultatModif::Occupe:
            services().msgBox(QStringLiteral("Le créneau choisit n'est pas libre!"), vbOKOnly,
                              QStringLiteral("Message"));
            // A taken range keeps the dialog open with its entries, so another time can be tried.
            // The other results handled here go on to the redraw and close it.
            return;
        case carnet::ResultatModif::ChangeAilleurs:
            services().msgBox(QStringLiteral("Ce rendez-vous a été modifié sur un autre poste depuis l'ouverture de "
                                             "cette fenêtre : rien n'a été enregistré.\nLe carnet est mis à jour."),
                              vbOKOnly | vbExclamation, QStringLiteral("Rendez-vous modifié"));
            // The entries are given up on purpose: saving them would overwrite the other
            // workstation's change. The redraw below then shows the row as it now stands.
            break;
        case carnet::ResultatModif::Disparu:
            services().msgBox(QStringLiteral("Ce rendez-vous n'existe pas !!!!!"), vbOKOnly,
                              QStringLiteral("Erreur !"));
            break;
        case carnet::ResultatModif::Modifie: break;
    }
    {
        // The inner block ends the guard's life before unload, so the hourglass covers the redraw
        // alone.
        HourglassGuard sablier;
        e->RedessineVue();
    }
    unload();
}

}  // namespace appointments
