/*
 * Looks up one patient's appointments from a chosen date and lists them in a second, modal dialog
 * that can print them. FrmRecherche collects the name, first name and date; its OK button and a
 * click in the lookup grid both end in BtnOK_Click, which reads the appointments, fills
 * FrmResultatRech through remplit and shows it. The result dialog works only on what remplit gave
 * it: its grid is also the source of the printed card. Its OK closes both dialogs, its Annuler
 * returns to the search.
 */
#include "appointments/dialogues/FrmRecherche.h"

#include "appointments/RecherchePatient.h"
#include "common/donnees/ErreurBase.h"
#include "platform/print/Printer.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <cmath>

using namespace platform::ui;

namespace appointments {

FrmRecherche::FrmRecherche() : Form(QStringLiteral("FrmRecherche"), QStringLiteral(" Rechercher"), 6600, 5400) {
    build({{Label1, "Label1", QStringLiteral("À partir du : "), 240, 240, 1500, 255},
           {DTPicker1, "DTPicker1", QString(), 1800, 200, 1800, 315},
           {Label2, "Label2", QStringLiteral("Nom du patient"), 240, 720, 1500, 255},
           {TxtPatient1, "TxtPatient1", QString(), 1800, 680, 3000, 315},
           {TxtPatient, "TxtPatient", QString(), 4900, 680, 1200, 315},
           {Grille1, "Grille1", QString(), 240, 1140, 6120, 2280},
           {Label3, "Label3", QStringLiteral("Nom : "), 240, 3660, 1000, 255},
           {Text1, "Text1", QString(), 1320, 3620, 3000, 315},
           {Label4, "Label4", QStringLiteral("Prénom : "), 240, 4080, 1000, 255},
           {Text2, "Text2", QString(), 1320, 4040, 3000, 315},
           {BtnOK, "BtnOK", QStringLiteral("OK"), 4800, 3600, 1335, 495},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 4800, 4200, 1335, 495}});
    TxtPatient1->setFontName(QStringLiteral("Times New Roman"));
    TxtPatient1->setFontSize(9.75);
    // The same grid is read back by PatientClique in Grille1_Click, so the lookup and the click
    // handler must share Grille1.
    carnet::ConnecteRecherchePatient(TxtPatient1, TxtPatient, Grille1);
    BtnAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Both ways into the search go through ExecuteSansArret because they read stored appointments;
    // closing reads nothing and is connected directly.
    connect(BtnOK, &Control::click, this, [this] { common::ExecuteSansArret([this] { BtnOK_Click(); }); });
    connect(Grille1, &Control::click, this, [this] { common::ExecuteSansArret([this] { Grille1_Click(); }); });
    connect(BtnAnnuler, &Control::click, this, [this] { BtnAnnuler_Click(); });
}

void FrmRecherche::onLoad() { DTPicker1->setValue(services().now().date()); }

// Each opening gets a new flag, so a caller still holding an earlier one doesn't see it change.
// The pointer is shared, so the caller can read it after the dialog has closed. The date is left
// to onLoad.
std::shared_ptr<const bool> FrmRecherche::ouvre(const QString& nom, const QString& prenom) {
    patientChoisi_ = std::make_shared<bool>(false);
    Text1->setText(nom);
    Text2->setText(prenom);
    return patientChoisi_;
}

void FrmRecherche::BtnOK_Click() {
    const QString nom = Text1->text(), prenom = Text2->text();
    std::vector<carnet::RDVTrouve> rdvs;
    {
        // The inner scope ends the hourglass before the modal result opens; otherwise it would
        // last as long as that dialog.
        HourglassGuard sablier;
        rdvs = carnet::LitRendezVousPatient(nom, prenom, DTPicker1->value());
    }
    FrmResultatRech& r = form<FrmResultatRech>();
    r.remplit(nom, prenom, rdvs);
    // Nothing of this form is used after show returns, and it must stay so: the result's OK may
    // have unloaded the search by then.
    r.show(vbModal);
}

void FrmRecherche::Grille1_Click() {
    // Empty when the click hit no patient; the boxes and the flag then keep their values.
    const auto p = carnet::PatientClique(Grille1);
    if (!p) return;
    Text1->setText(p->Nom);
    Text2->setText(p->Prenom);
    *patientChoisi_ = true;
    // Comes last because it blocks until the result closes; the boxes and the flag must be set
    // before it.
    BtnOK_Click();
}

void FrmRecherche::BtnAnnuler_Click() { unload(); }

FrmResultatRech::FrmResultatRech()
    : Form(QStringLiteral("FrmResultatRech"), QStringLiteral(" Résultat de la recherche"), 6000, 5400) {
    build({{Label1, "Label1", QStringLiteral("Nom : "), 240, 240, 900, 255},
           {Label3, "Label3", QString(), 1200, 240, 4200, 255},
           {Label2, "Label2", QStringLiteral("Prénom : "), 240, 600, 900, 255},
           {Label4, "Label4", QString(), 1200, 600, 4200, 255},
           {Command1, "Command1", QStringLiteral("Date"), 240, 1020, 3500, 315},
           {Command2, "Command2", QStringLiteral("Horaire"), 3740, 1020, 2020, 315},
           {Grille, "Grille", QString(), 240, 1335, 5520, 3000},
           {BtnOK, "BtnOK", QStringLiteral("OK"), 480, 4560, 1335, 495},
           {BtnImprimer, "BtnImprimer", QStringLiteral("Imprimer"), 2280, 4560, 1335, 495},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 4080, 4560, 1335, 495}});
    Label3->setFontBold(true);
    Label4->setFontBold(true);
    // Without fixed rows or columns, grid row r is simply rdvs[r]; the headings are the two
    // buttons placed just above.
    Grille->setFixedRows(0);
    Grille->setFixedCols(0);
    Grille->setCols(4);
    Grille->setRows(0);
    // The shares are 2/9, 4/9, 1/6 and 1/6 of the width less 300. A width of 5520 leaves 5220,
    // giving 1160, 2320, 870 and 870: the first two sit under "Date", the last two under
    // "Horaire".
    const int w = Grille->width() - 300;
    const int largeurs[4] = {int(std::lround(w * 2.0 / 9)), int(std::lround(w * 4.0 / 9)), int(std::lround(w / 6.0)),
                             int(std::lround(w / 6.0))};
    for (int c = 0; c < 4; ++c) Grille->setColWidth(c, largeurs[c]);
    BtnOK->setDefault(true);
    BtnAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(BtnOK, &Control::click, this, [this] { BtnOK_Click(); });
    connect(BtnImprimer, &Control::click, this, [this] { BtnImprimer_Click(); });
    connect(BtnAnnuler, &Control::click, this, [this] { BtnAnnuler_Click(); });
}

// To be called before show. The names are kept as well as displayed, since printing needs them
// later; an empty list gives a grid with no rows.
void FrmResultatRech::remplit(const QString& nom, const QString& prenom, const std::vector<carnet::RDVTrouve>& rdvs) {
    nom_ = nom;
    prenom_ = prenom;
    Label3->setCaption(nom);
    Label4->setCaption(prenom);
    Grille->setRows(int(rdvs.size()));
    for (int r = 0; r < int(rdvs.size()); ++r) {
        // Must yield at least four cells, as the loop below reads indexes 0 to 3 without checking
        // the size.
        const QStringList c = carnet::CellulesResultat(rdvs[std::size_t(r)]);
        for (int k = 0; k < 4; ++k) Grille->setTextMatrix(r, k, c[k]);
        Grille->model()->setAlign(r, 1, flexAlignLeftCenter);
    }
}

void FrmResultatRech::BtnOK_Click() {
    unload();
    // The search is looked up among the loaded forms, so a result shown without it just closes
    // itself.
    if (FrmRecherche* r = forms().loaded<FrmRecherche>()) r->unload();
}

void FrmResultatRech::BtnImprimer_Click() {
    std::vector<QStringList> lignes;
    // The card takes the first three columns (day, date, start) and leaves out the end. Every row
    // is passed on: the limit of eight isn't applied here, and its message goes along as a
    // callback.
    for (int r = 0; r < Grille->rows(); ++r)
        lignes.push_back({Grille->textMatrix(r, 0), Grille->textMatrix(r, 1), Grille->textMatrix(r, 2)});
    platform::print::Printer& p = platform::print::printer();
    const bool ok = carnet::ImprimeCarteRDV(p, nom_, prenom_, lignes, [] {
        services().msgBox(QStringLiteral("Attention, seulement les huit premiers rendez-vous seront imprimés."),
                          vbOKOnly, services().appTitle());
    });
    if (!ok)
        services().msgBox(QStringLiteral("La carte de rendez-vous n'a pas pu être imprimée : ") + p.sink().error(),
                          vbOKOnly | vbExclamation, QStringLiteral("Imprimer"));
}

void FrmResultatRech::BtnAnnuler_Click() { unload(); }

}  // namespace appointments
