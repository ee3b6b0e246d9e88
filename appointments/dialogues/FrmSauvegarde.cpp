/*
 * Two dialogs share the same pattern: ouvre fills the form and keeps copies of what it was given,
 * then a click handler acts on those copies, so ouvre has to run before any click. The first shows
 * a configuration for reading only and takes from the user just a name, a chair number and a
 * default mark. A refused save leaves it open for another try, while an accepted one closes it.
 * The second keeps the rows it read beside the list it shows, and reads them again when a deletion
 * finds its row changed.
 */
#include "appointments/dialogues/FrmSauvegarde.h"

#include "appointments/Configurations.h"
#include "appointments/dialogues/FrmPurger.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

namespace {
// The three bytes are equal, so this is the same grey whichever order the colour number stores
// red, green and blue in.
constexpr ColorNumber kGrisJour = 0xA0A0A0;
constexpr ColorNumber kNoir = 0;
}  // namespace

FrmSauvegarde::FrmSauvegarde()
    : Form(QStringLiteral("FrmSauvegarde"), QStringLiteral(" Sauvegarde de la configuration"), 5400, 6600) {
    build({{Frame1, "Frame1", QStringLiteral("Configuration"), 120, 120, 5160, 5640},
           {Label1, "Label1", QStringLiteral("Intervalle :"), 120, 360, 1800, 255, "Frame1"},
           {Text1, "Text1", QString(), 1980, 320, 700, 315, "Frame1"},
           {Label2, "Label2", QStringLiteral("minutes"), 2760, 360, 1000, 255, "Frame1"},
           {Label3, "Label3", QStringLiteral("Horaire Matin :"), 120, 780, 1800, 255, "Frame1"},
           {Text2, "Text2", QString(), 1980, 740, 1100, 315, "Frame1"},
           {Label4, "Label4", QStringLiteral("à"), 3140, 780, 200, 255, "Frame1"},
           {Text3, "Text3", QString(), 3400, 740, 1100, 315, "Frame1"},
           {Label5, "Label5", QStringLiteral("Horaire après-midi :"), 120, 1200, 1800, 255, "Frame1"},
           {Text4, "Text4", QString(), 1980, 1160, 1100, 315, "Frame1"},
           {Label6, "Label6", QStringLiteral("à"), 3140, 1200, 200, 255, "Frame1"},
           {Text5, "Text5", QString(), 3400, 1160, 1100, 315, "Frame1"},
           {Label7, "Label7", QStringLiteral("       Jours             Matin         Après-midi"), 120, 1620, 4800, 255,
            "Frame1"},
           {GrilleJours, "GrilleJours", QString(), 120, 1900, 4900, 2240, "Frame1"},
           {Label8, "Label8", QStringLiteral("Nom de la sauvegarde :"), 120, 4320, 1900, 255, "Frame1"},
           {Text6, "Text6", QString(), 2040, 4280, 2960, 315, "Frame1"},
           {Label9, "Label9", QStringLiteral("N° de Fauteuil :"), 120, 4740, 1900, 255, "Frame1"},
           {TxtNumFauteuil, "TxtNumFauteuil", QStringLiteral("0"), 2040, 4700, 500, 315, "Frame1"},
           {Check1, "Check1", QStringLiteral("Configuration par défaut"), 120, 5160, 3000, 300, "Frame1"},
           {BtnSauver, "BtnSauver", QStringLiteral("Sauver"), 1320, 5940, 1215, 495},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 2760, 5940, 1215, 495}});
    // The interval and the four times are for display: BtnSauver_Click passes config_ and never
    // reads these boxes, so text typed here would have no effect on what is saved.
    Text1->setLocked(true);
    for (TextBox* t : {Text2, Text3, Text4, Text5}) {
        t->setEnabled(false);
        t->setAlignment(vbCenter);
        t->setFontBold(true);
    }
    TxtNumFauteuil->setAlignment(vbCenter);
    // One character at most, so a chair number has a single digit; whether that character is
    // acceptable is decided by EnregistreConfiguration, which can answer FauteuilInvalide.
    TxtNumFauteuil->setMaxLength(1);
    // Without fixed rows or columns the cells start at 0,0, so row r stands for day r + 1 and the
    // column headings have to come from Label7 above the grid.
    GrilleJours->setFixedRows(0);
    GrilleJours->setFixedCols(0);
    GrilleJours->setRows(7);
    GrilleJours->setCols(3);
    // The widths add up to 1800 + 1400 + 1400 = 4600, inside the 4900 given to the grid.
    GrilleJours->setColWidth(0, 1800);
    GrilleJours->setColWidth(1, 1400);
    GrilleJours->setColWidth(2, 1400);
    GrilleJours->setToolTipText(QStringLiteral("Tableau récapitulatif des jours exclus"));
    BtnSauver->setDefault(true);
    BtnAnnuler->setCancel(true);
    setFixedSize(size());
    // setWindowFlags replaces the whole set of flags, and Qt hides a window whose flags change, so
    // this belongs here, before the form is shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(BtnSauver, &Control::click, this, [this] { BtnSauver_Click(); });
    connect(BtnAnnuler, &Control::click, this, [this] { BtnAnnuler_Click(); });
}

// Fills the form from `c` and keeps a copy, so what is saved later is the configuration as it
// stood at this call, even if the caller's own changes meanwhile.
void FrmSauvegarde::ouvre(const carnet::Configuration& c, const QString& numPraticien) {
    config_ = c;
    numPraticien_ = numPraticien;
    // Ticked at every opening: the saved configuration becomes a default one unless the user
    // unticks the box.
    Check1->setValue(1);
    Text1->setText(QString::number(c.IntervalleMinutes));
    // An invalid QTime gives an empty string, so a time that is not set shows as an empty box.
    Text2->setText(c.HeureMatinDebut.toString(QStringLiteral("hh:mm:ss")));
    Text3->setText(c.HeureMatinFin.toString(QStringLiteral("hh:mm:ss")));
    Text4->setText(c.HeureApresMidiDebut.toString(QStringLiteral("hh:mm:ss")));
    Text5->setText(c.HeureApresMidiFin.toString(QStringLiteral("hh:mm:ss")));
    // Monday comes first, to agree with the day numbers 1 to 7 used below. The names are UTF-8
    // bytes, hence fromUtf8.
    static const char* const jours[7] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    FlexGridModel* m = GrilleJours->model();
    // Both half-day columns go back to the plain colour first: the next loop only paints
    // exceptions, and the marks of an earlier opening would otherwise stay.
    for (int r = 0; r < 7; ++r) {
        m->setText(r, 0, QString::fromUtf8(jours[r]));
        m->setBack(r, 1, vbButtonFace);
        m->setBack(r, 2, vbButtonFace);
    }
    // Days count from 1 and rows from 0, so day 6, Samedi, is row 5.
    for (int d = 1; d <= 7; ++d) {
        // A day that is not displayed is black in both halves, and its grey code is not looked at.
        if (!carnet::Dans(d, c.JoursAffiches)) {
            m->setBack(d - 1, 1, kNoir);
            m->setBack(d - 1, 2, kNoir);
            continue;
        }
        // Code 1 greys the morning, 2 the afternoon, 3 both, and another value leaves the row
        // plain. With d = 3 and code 2, Mercredi (row 2) gets grey in column 2 only.
        const int g = c.JoursGrises[std::size_t(d - 1)];
        if (g == 1 || g == 3) m->setBack(d - 1, 1, kGrisJour);
        if (g == 2 || g == 3) m->setBack(d - 1, 2, kGrisJour);
    }
}

// Hands the raw texts to EnregistreConfiguration and acts on its answer; no check of the name or
// number is made here.
void FrmSauvegarde::BtnSauver_Click() {
    const carnet::RefusSauvegarde r = carnet::EnregistreConfiguration(config_, Text6->text(), TxtNumFauteuil->text(),
                                                                      Check1->value() == 1, numPraticien_);
    if (r != carnet::RefusSauvegarde::Aucun) {
        const carnet::MessageRefus m = carnet::MessageRefusSauvegarde(r);
        services().msgBox(m.texte, vbOKOnly | (m.critique ? vbCritical : 0), m.titre);
        // Each refusal puts the focus in the box to correct. The text is erased when it is
        // unusable, but kept for a name already taken, so that the user can just alter it.
        switch (r) {
            case carnet::RefusSauvegarde::FauteuilInvalide:
                TxtNumFauteuil->setText(QString());
                TxtNumFauteuil->setFocus();
                break;
            case carnet::RefusSauvegarde::NomVide:
                // A name made only of blanks becomes an empty box, so the next attempt does not
                // start behind invisible spaces.
                Text6->setText(Text6->text().trimmed());
                Text6->setFocus();
                break;
            case carnet::RefusSauvegarde::NomInvalide:
                Text6->setText(QString());
                Text6->setFocus();
                break;
            case carnet::RefusSauvegarde::NomExistant: Text6->setFocus(); break;
            // A refusal without a case of its own also leads to the chair number, whose text is
            // kept.
            default: TxtNumFauteuil->setFocus(); break;
        }
        // The dialog stays open with config_ unchanged, so the user can correct the entry and
        // click again.
        return;
    }
    // Closed before FrmQuit opens, so the modal form does not come up over a dialog whose work is
    // done.
    unload();
    form<FrmQuit>().show(vbModal);
}

void FrmSauvegarde::BtnAnnuler_Click() { unload(); }

SuppConfig::SuppConfig()
    : Form(QStringLiteral("SuppConfig"), QStringLiteral("Suppression d'une Configuration"), 4800, 3600) {
    build({{Label1, "Label1", QStringLiteral("Sélectionnez la Configuration à supprimer."), 240, 120, 4320, 315},
           {ListDesConfig, "ListDesConfig", QString(), 240, 540, 3000, 2400},
           {cmdSupprimer, "cmdSupprimer", QStringLiteral("Supp."), 3480, 1200, 1080, 615}});
    Label1->setFontName(QStringLiteral("Times New Roman"));
    Label1->setFontSize(11.25);
    ListDesConfig->setSorted(true);
    cmdSupprimer->setToolTipText(QStringLiteral("Supprimer la Configuration sélectionnée"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(cmdSupprimer, &Control::click, this, [this] { cmdSupprimer_Click(); });
}

// Can be called again on an open dialog, as cmdSupprimer_Click does: the list is emptied and lues_
// replaced as a whole, so nothing from the previous reading remains.
void SuppConfig::ouvre(const QString& numPraticien) {
    numPraticien_ = numPraticien;
    ListDesConfig->clear();
    lues_ = carnet::LitConfigurationsLues(numPraticien_);
    for (const carnet::ConfigurationLue& c : lues_) ListDesConfig->addItem(c.nom);
}

void SuppConfig::cmdSupprimer_Click() {
    // Any answer but Yes leaves before the selection is read, with the dialog still open.
    if (services().msgBox(QStringLiteral("Etes-vous certain de vouloir supprimer cette configuration ?"), vbYesNo,
                          QStringLiteral("Attention")) != vbYes)
        return;
    const int i = ListDesConfig->listIndex();
    // The configuration listed, and only it: another workstation's configuration under that name stays.
    if (i >= 0 && std::size_t(i) < lues_.size() &&
        carnet::SupprimeConfiguration(lues_[std::size_t(i)]) == common::EtatLigneLue::LigneChangeeAilleurs) {
        // The row no longer matches what was read, so the user is told and the list is read
        // afresh, ready for a new choice.
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Cette configuration a été modifiée"));
        // The argument is the member that ouvre assigns to, a self-assignment that leaves a
        // QString as it was.
        ouvre(numPraticien_);
        return;
    }
    (registry() ? *registry() : forms()).endProgram(0);
}

}  // namespace appointments
