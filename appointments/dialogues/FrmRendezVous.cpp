/*
 * Runs the appointment dialog in its add and edit modes, from filling the boxes to writing the
 * row. ouvre must come first: it stores the context, creates the result shared with the caller and
 * fills the boxes through Prefill (add) or montre (edit). The handlers then change the boxes, the
 * range in debut and fin, and the patient link, which is spread over numPatient_,
 * resultat_->numTransmis and nomLie. Both save handlers pass through SaisieValide, build a row
 * from the boxes and let its outcome decide whether the dialog stays open or closes with a redraw
 * requested.
 */
#include "appointments/dialogues/FrmRendezVous.h"

#include "appointments/CodesRapidesDescription.h"
#include "appointments/RecherchePatient.h"
#include "appointments/dialogues/FrmNouveauPatient.h"
#include "appointments/dialogues/HeuresRDV.h"
#include "appointments/dialogues/StyleBoite.h"
#include "common/donnees/ErreurBase.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

using common::ExecuteSansArret;

namespace {
// Red sits in the low byte of these colour numbers.
constexpr ColorNumber kRougeAjouter = 0x0000FF;
}

// Controls belonging to the other mode are never built and their pointers stay null, so code
// common to both modes must test the mode or the pointer before using them.
FrmRendezVous::FrmRendezVous(const QString& nom, ModeRDV m)
    : Form(nom,
           m == ModeRDV::Ajout ? QStringLiteral(" Ajouter un rendez-vous") : QStringLiteral(" Édition d'un rendez-vous"),
           11160, 4980),
      mode(m) {
    const bool ajout = mode == ModeRDV::Ajout;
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
           {Frame1, "Frame1", QStringLiteral("Information"), 120, 1860, 5415, ajout ? 2955 : 2235},
           {LblNom, "LblNom", QStringLiteral("Nom :"), 180, 360, 1215, 255, "Frame1"},
           {Text1, "Text1", QString(), 1440, 330, 3000, 315, "Frame1"},
           {BtnInit, "BtnInit", QStringLiteral("blanc"), 4560, 330, 675, 315, "Frame1"},
           {LblPrenom, "LblPrenom", QStringLiteral("Prénom :"), 180, 780, 1215, 255, "Frame1"},
           {Text2, "Text2", QString(), 1440, 750, 3000, 315, "Frame1"},
           {LblTelephone, "LblTelephone", QStringLiteral("Téléphone : "), 180, 1200, 1215, 255, "Frame1"},
           {Text3, "Text3", QString(), 1440, 1170, 3000, 315, "Frame1"},
           {LblDescription, "LblDescription", QStringLiteral("Description : "), 180, 1620, 1215, 255, "Frame1"},
           {Text4, "Text4", QString(), 1440, 1590, 3000, 315, "Frame1"}});
    if (ajout)
        build({{PlusDeDesciption, "PlusDeDesciption", QStringLiteral("+"), 4560, 1590, 375, 315, "Frame1"},
               {Check1, "Check1", QStringLiteral("Nouveau patient"), 180, 2220, 1695, 255, "Frame1"},
               {NouveauPatient, "NouveauPatient", QStringLiteral("Créer un patient"), 1980, 2130, 1695, 435, "Frame1"},
               {BtnPatient, "BtnPatient", QStringLiteral("&Patient"), 3780, 2130, 1455, 435, "Frame1"}});
    else
        build({{txtNumPatient, "txtNumPatient", QString(), 4560, 1590, 675, 315, "Frame1"}});
    build({{LblNomPatient, "LblNomPatient", QStringLiteral("Nom du patient"), 5760, 180, 1455, 255},
           {TxtPatient1, "TxtPatient1", QString(), 7260, 120, 3675, 315},
           {TxtPatient, "TxtPatient", QString(), 7260, 120, 100, 100},
           {Grille1, "Grille1", QString(), 5760, 540, 5175, 3135}});
    if (ajout)
        build({{BtnAjouter, "BtnAjouter", QStringLiteral("&Ajouter"), 5760, 4380, 1695, 435}});
    else
        build({{BtnMettreAJour, "BtnMettreAJour", QStringLiteral("Mettre à jour"), 5760, 4380, 1695, 435}});
    build({{BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 9240, 4380, 1695, 435}});
    // The three lines form a bracket from the middles of UpDown1 (300 + 375/2, about 487) and
    // UpDown2 (720 + 375/2, about 907) to UpDown3, which is centred between them, to show that it
    // moves both times.
    Line1->setPoints(2580, 487, 2820, 487);
    Line2->setPoints(2820, 487, 2820, 907);
    Line3->setPoints(2580, 907, 2820, 907);
    // The times change through the up-downs, not by typing; the boxes are still what SaisieValide
    // reads back before a write.
    TextHeureDebut->setLocked(true);
    TextHeureFin->setLocked(true);
    TextHeureDebut->setToolTipText(QStringLiteral("Heure de début du rendez-vous"));
    TextHeureFin->setToolTipText(QStringLiteral("Heure de fin du rendez-vous"));
    DTPicker1->setCustomFormat(QStringLiteral("dddd dd MMM yyyy"));
    DTPicker1->setToolTipText(QStringLiteral("Date du rendez-vous"));
    if (ajout) NouveauPatient->setToolTipText(QStringLiteral("Création d'un nouveau Patient sous Molvex"));
    BtnInit->setToolTipText(QStringLiteral("Remise à zéro des différents champs"));
    if (ajout) {
        BtnPatient->setToolTipText(QStringLiteral("Identification patient sous Molvex"));
        BtnAjouter->setToolTipText(QStringLiteral("Ajouter le rendez-vous à la table"));
    } else {
        txtNumPatient->setVisible(false);
    }
    BtnAnnuler->setCancel(true);
    if (ajout) Check1->setEnabled(false);
    for (Control* c : {static_cast<Control*>(LblNomPatient), static_cast<Control*>(TxtPatient1)}) {
        c->setFontName(QStringLiteral("Times New Roman"));
        c->setFontSize(9.75);
    }
    carnet::ConnecteRecherchePatient(TxtPatient1, TxtPatient, Grille1);
    carnet::StyleBoite(*this);

    if (ajout) {
        connect(BtnAjouter, &Control::click, this, [this] { ExecuteSansArret([this] { BtnAjouter_Click(); }); });
        connect(PlusDeDesciption, &Control::click, this, [this] { PlusDeDesciption_Click(); });
        // The new patient is then found through the lookup; nothing comes back from the dialog.
        connect(NouveauPatient, &Control::click, this,
                [this] { carnet::BoiteDe<FrmNouveauPatient>(*this).show(vbModal); });
        // A key pressed in the name box withdraws the offered patient, but numPatient_ keeps his
        // number: if the name ends up unchanged, the row is still linked to him. Text2 needs no
        // such handler, as BtnAjouter_Click compares both names with nomLie.
        connect(Text1, &Control::keyDown, this, [this](int&, int) { resultat_->numTransmis.reset(); });
    } else {
        connect(BtnMettreAJour, &Control::click, this,
                [this] { ExecuteSansArret([this] { BtnMettreAJour_Click(); }); });
    }
    connect(BtnAnnuler, &Control::click, this, [this] { unload(); });
    connect(BtnInit, &Control::click, this, [this] { BtnInit_Click(); });
    connect(Grille1, &Control::click, this, [this] { ExecuteSansArret([this] { Grille1_Click(); }); });
    // UpDown1 moves the start, UpDown2 the end, UpDown3 both.
    using carnet::BorneRDV;
    const std::pair<platform::ui::UpDown*, BorneRDV> fleches[] = {
        {UpDown1, BorneRDV::Debut}, {UpDown2, BorneRDV::Fin}, {UpDown3, BorneRDV::LesDeux}};
    for (const auto& [fleche, quoi] : fleches) {
        // The init-capture is needed because C++17 doesn't let a lambda capture a structured
        // binding by name.
        connect(fleche, &UpDown::upClick, this, [this, q = quoi] { UpDown(q, true); });
        connect(fleche, &UpDown::downClick, this, [this, q = quoi] { UpDown(q, false); });
    }
}

// indexOf counts from 0 and gives -1 when nothing is found, so adding 1 gives both results:
// "l'eau" gives 2, "eau" gives 0.
int FrmRendezVous::WithCote(const QString& texte) { return int(texte.indexOf(QLatin1Char('\''))) + 1; }

// Fills the dialog without showing it. The result is new at each opening and shared, so the caller
// can read it once the dialog is gone.
std::shared_ptr<const FrmRendezVous::Resultat> FrmRendezVous::ouvre(const Ouverture& o, const QWidget* proprietaire) {
    ouverture_ = o;
    resultat_ = std::make_shared<Resultat>();
    // Set before Prefill, which chooses the text colour from it.
    resultat_->numTransmis = o.transmis.Num;
    if (mode == ModeRDV::Ajout) {
        ExecuteSansArret([this] { Prefill(); });
    } else {
        // The appointment under the selection, by its key: never a namesake or another chair's row.
        // The dialog shows what the row holds (its own day and times, whatever day the book shows),
        // and the update checks that the row still holds it.
        // One gone meanwhile shows as the book had it; its update is then refused.
        const carnet::RendezVous& s = o.selection;
        // Emptied first so that a row from an earlier opening can't pass for this one. Without a
        // RefRDV nothing is read and it stays empty, which BtnMettreAJour_Click treats as a
        // deleted appointment.
        ouvert.reset();
        if (s.RefRDV) ExecuteSansArret([&] { ouvert = carnet::LitRDV(*s.RefRDV); });
        montre(ouvert ? *ouvert : s);
    }
    carnet::CentreSur(*this, proprietaire);
    return resultat_;
}

void FrmRendezVous::afficheHeures() {
    TextHeureDebut->setText(debut.toString(QStringLiteral("hh:mm")));
    TextHeureFin->setText(fin.toString(QStringLiteral("hh:mm")));
}

// Times are cut to the minute so that debut and fin equal what the boxes show: 09:15:30 becomes
// 09:15.
void FrmRendezVous::montre(const carnet::RendezVous& r) {
    debut = QTime(r.HeureDebut.hour(), r.HeureDebut.minute());
    fin = QTime(r.HeureFin.hour(), r.HeureFin.minute());
    afficheHeures();
    DTPicker1->setValue(r.Date1);
    Text1->setText(r.Nom);
    Text2->setText(r.Prenom);
    Text3->setText(r.Telephone);
    Text4->setText(r.Description);
    lie(r.NumPatient);
}

// The day and range come from the free slot. The patient's name is proposed only when he is
// current in Molvex; otherwise the text boxes are left alone and nomLie stays empty, so
// BtnAjouter_Click has no name to compare with.
void FrmRendezVous::Prefill() {
    const carnet::RendezVous& s = ouverture_.selection;
    Check1->setValue(0);
    BtnPatient->setEnabled(false);
    debut = QTime(s.HeureDebut.hour(), s.HeureDebut.minute());
    fin = QTime(s.HeureFin.hour(), s.HeureFin.minute());
    afficheHeures();
    DTPicker1->setValue(s.Date1);
    numPatient_ = s.NumPatient;
    // The patient current in Molvex now.
    nomLie.reset();
    if (ouverture_.transmisCourant) {
        const carnet::PatientTransmis& p = ouverture_.transmis;
        nomLie = std::make_pair(p.Nom, p.Prenom);
        Text1->setText(p.Nom);
        Text2->setText(p.Prenom);
        Text3->setText(QString());
        Text4->setText(QString());
        // Replaces the number taken from the slot, so that number and nomLie describe the same
        // patient.
        numPatient_ = p.Num;
    }
    // The colour follows the patient offered, even when his name isn't proposed.
    if (resultat_->numTransmis) {
        const ColorNumber c = carnet::PatientNonHonore(resultat_->numTransmis->valeur()) ? kRougeAjouter : vbWindowText;
        for (TextBox* t : {Text1, Text2, Text3, Text4}) t->setForeColor(c);
    }
}

void FrmRendezVous::UpDown(carnet::BorneRDV quoi, bool haut) {
    // Moves by the interval given at opening; the boxes are rewritten only when CalculeUpDown
    // returns true.
    if (carnet::CalculeUpDown(quoi, haut, ouverture_.intervalle, debut, fin)) afficheHeures();
}

// In add mode the telephone and description stay. nomLie stays too, so a different name typed next
// is still recognised as somebody else; a blank one is refused by NomSaisi. In edit mode all four
// boxes are emptied and the row is unlinked.
void FrmRendezVous::BtnInit_Click() {
    if (mode == ModeRDV::Ajout) {
        Text1->setText(QString());
        Text2->setText(QString());
        numPatient_.reset();
    } else {
        for (TextBox* t : {Text1, Text2, Text3, Text4}) t->setText(QString());
        lie(std::nullopt);
    }
}

void FrmRendezVous::lie(const std::optional<common::NumeroPatient>& n) {
    numPatient_ = n;
    // The hidden box exists only in edit mode, hence the test; "0" stands for nobody.
    if (txtNumPatient) txtNumPatient->setText(n ? n->texte() : QStringLiteral("0"));
}

void FrmRendezVous::patientDisparu() {
    services().msgBox(QStringLiteral("Ce patient n'existe plus : il a été supprimé sur un autre poste.\nLe rendez-vous "
                                     "n'a pas été enregistré."),
                      vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
    // The names typed stay; the row would now go to nobody's record, as for a name typed.
    lie(std::nullopt);
    // All three parts of the link must go: BtnAjouter_Click prefers numTransmis to numPatient_, so
    // clearing the latter alone would submit the missing patient again. A second click can then
    // write the row without a number.
    resultat_->numTransmis.reset();
    nomLie.reset();
    // The red warned about the patient just unlinked.
    for (TextBox* t : {Text1, Text2, Text3, Text4}) t->setForeColor(vbWindowText);
}

void FrmRendezVous::PlusDeDesciption_Click() {
    CodesRapidesDescription& d = carnet::BoiteDe<CodesRapidesDescription>(*this);
    // The shared choice is taken before show, which blocks, and read once the codes dialog has
    // closed.
    const auto choisie = d.ouvre(this);
    d.show(vbModal);
    Text4->setText(*choisie);
}

// A name made only of spaces counts as missing; the box is then emptied and given the focus.
bool FrmRendezVous::NomSaisi() {
    if (!Text1->text().trimmed().isEmpty()) return true;
    services().msgBox(QStringLiteral("Vous devez obligatoirement entrer un Nom."), vbOKOnly,
                      QStringLiteral("Erreur de case vide"));
    Text1->setText(Text1->text().trimmed());
    Text1->setFocus();
    return false;
}

// The name comes first, so a missing one stops the check before the times are read. After true,
// debut and fin hold the range to write, and both save handlers rely on that.
bool FrmRendezVous::SaisieValide() {
    if (!NomSaisi()) return false;
    // What is booked is what the boxes say.
    return carnet::LitHeuresRDV(*TextHeureDebut, *TextHeureFin, debut, fin);
}

void FrmRendezVous::BtnAjouter_Click() {
    // Copied now, because patientDisparu may clear the member further down.
    const std::optional<common::NumeroPatient> transmis = resultat_->numTransmis;
    // Set before the checks: an attempt that is then refused uses up the hand-over too.
    resultat_->passationUtilisee = true;
    if (!SaisieValide()) return;
    // The free slot in hand (its day, practitioner, chair and hours) with what the dialog holds.
    carnet::RendezVous r = ouverture_.selection;
    r.Nom = Text1->text();
    r.Prenom = Text2->text();
    r.Telephone = Text3->text();
    // The offered patient wins over numPatient_, so whoever links another patient must clear
    // numTransmis first.
    r.NumPatient = transmis ? transmis : numPatient_;
    // A name typed over the patient's own (handed over or picked) books somebody else: the row is
    // tied to no patient record until one is picked from the lookup.
    const auto autre = [](const QString& a, const QString& b) {
        // Case and outer spaces don't count: " dupont " still matches "Dupont", while "Dupond"
        // doesn't.
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) != 0;
    };
    // With Paul Martin linked, changing only the first name to Anne leaves numTransmis set, since
    // only Text1 clears it; this test is what unlinks the row. With nomLie empty nothing is
    // unlinked here.
    const bool delie = nomLie && (autre(r.Nom, nomLie->first) || autre(r.Prenom, nomLie->second));
    if (delie) r.NumPatient.reset();
    // A typed description comes first, then the offered patient's next act from DernierActeAFaire,
    // provided he is still linked. A patient picked in the grid never gets that act, because
    // Grille1_Click clears numTransmis before calling this.
    if (!Text4->text().trimmed().isEmpty())
        r.Description = Text4->text();
    else if (transmis && !delie)
        r.Description = carnet::DernierActeAFaire(transmis->valeur());
    // Otherwise the slot's own description stays.
    r.Date1 = DTPicker1->value();
    r.HeureDebut = debut;
    r.HeureFin = fin;
    // Only a written row reaches the redraw and the close; the other two outcomes return with the
    // dialog open and the entries kept.
    switch (carnet::AjouteRDV(r).resultat) {
        case carnet::AjoutRDV::Occupe:
            services().msgBox(QStringLiteral("Vous ne pouvez ajouter de rendez-vous à cet endroit.\nUn rendez-vous "
                                             "s'y trouve déjà. Veuillez rafraichir l'affichage."),
                              vbOKOnly, QStringLiteral("Horaire occupé"));
            return;
        case carnet::AjoutRDV::PatientDisparu: patientDisparu(); return;
        case carnet::AjoutRDV::Ajoute: break;
    }
    resultat_->redessine = true;
    unload();
}

void FrmRendezVous::BtnMettreAJour_Click() {
    if (!SaisieValide()) return;
    // The row as the dialog opened on it with what the dialog holds; one gone by then is refused.
    carnet::RendezVous m = ouvert.value_or(ouverture_.selection);
    m.Nom = Text1->text();
    m.Prenom = Text2->text();
    m.Telephone = Text3->text();
    m.Description = Text4->text();
    // Edit mode has no nomLie test: a name typed over leaves the number as it is, and only lie
    // changes it.
    m.NumPatient = numPatient_;
    m.Date1 = DTPicker1->value();
    m.HeureDebut = debut;
    m.HeureFin = fin;
    // The row as opened goes along so that a change made elsewhere can be detected; without one,
    // nothing is attempted.
    switch (ouvert ? carnet::ModifieRDV(m, *ouvert) : carnet::ResultatModif::Disparu) {
        case carnet::ResultatModif::Occupe:
            services().msgBox(QStringLiteral("Le créneau choisit n'est pas libre!"), vbOKOnly,
                              QStringLiteral("Message"));
            return;
        case carnet::ResultatModif::PatientDisparu: patientDisparu(); return;
        case carnet::ResultatModif::ChangeAilleurs:
            services().msgBox(QStringLiteral("Ce rendez-vous a été modifié sur un autre poste depuis l'ouverture de "
                                             "cette fenêtre : rien n'a été enregistré.\nLe carnet est mis à jour."),
                              vbOKOnly | vbExclamation, QStringLiteral("Rendez-vous modifié"));
            // Nothing was written, yet this outcome and the next close the dialog and request a
            // redraw, because the book is showing an outdated row. A taken range or a missing
            // patient returns instead, so the user can correct the entry.
            break;
        case carnet::ResultatModif::Disparu:
            services().msgBox(QStringLiteral("Ce rendez-vous n'existe pas !!!!!"), vbOKOnly,
                              QStringLiteral("Erreur !"));
            break;
        case carnet::ResultatModif::Modifie: break;
    }
    resultat_->redessine = true;
    unload();
}

void FrmRendezVous::Grille1_Click() {
    const std::optional<carnet::PatientTrouve> p = carnet::PatientClique(Grille1);
    if (!p) return;  // the header or a blank row
    if (mode == ModeRDV::Edition) {
        // The picked patient replaces the row's; the update stays the user's to click.
        Text1->setText(p->Nom);
        Text2->setText(p->Prenom);
        // The number must change with the names, or the row would show one patient and be linked
        // to another. Telephone and description stay as they were.
        lie(p->numero);
        resultat_->numTransmis.reset();
        resultat_->passationUtilisee = true;
        // Only warns if the picked patient has a blank name; nothing is written here.
        NomSaisi();
        return;
    }
    {
        HourglassGuard sablier;
        Text1->setText(p->Nom);
        Text2->setText(p->Prenom);
        numPatient_ = p->numero;
        // Has to follow the pick: compared with the earlier patient's name, the new one would be
        // taken for a typed name and unlinked.
        nomLie = std::make_pair(p->Nom, p->Prenom);
        const bool nonHonore = carnet::PatientNonHonore(p->numero->valeur());
        if (nonHonore) {
            // The normal pointer comes back for the message, as the guard is still active. The
            // warning doesn't stop the booking, which goes on after it.
            setScreenMousePointer(vbDefault);
            services().msgBox(QStringLiteral("Le patient est inscrit comme n'honorant pas ses rendez-vous !!!"),
                              vbOKOnly | vbCritical, QStringLiteral("MESSAGE ALERTE"));
        } else {
            Text1->setForeColor(vbWindowText);
        }
    }
    // Must precede the add, which would otherwise link the row to the patient handed over rather
    // than the one picked.
    resultat_->numTransmis.reset();
    BtnAjouter_Click();
}

}  // namespace appointments
