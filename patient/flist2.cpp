/*
 * Lists a patient's relatives in a three-column grid and opens the chosen one in the patient
 * record. Writing a number into the hidden txtNumPatient drives the window: the change event
 * rebuilds the grid through LitListeFamille. A click reads the number back from column 2 and hands
 * it to Ident_Pat, so the column order in the format string, the added lines and the click handler
 * must agree.
 */
#include "patient/flist2.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "patient/Ident_Pat.h"
#include "patient/Liens.h"
#include "patient/Patient.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace patient {

using common::EtatChemins;

using platform::Variant;
using platform::db::DbError;

flist2::flist2() : Form(QStringLiteral("flist2"), QStringLiteral("Liste des liens Familiaux"), 6465, 5580) {
    build({{lblNomPatient, "lblNomPatient", QStringLiteral("Patient :"), 240, 240, 5985, 315},
           {listepatient, "listepatient", QString(), 240, 720, 5985, 3600},
           {txtNumPatient, "txtNumPatient", QString(), 240, 4560, 900, 285},
           {btn_anul, "btn_anul", QStringLiteral("&Annuler"), 2640, 4560, 1215, 615}});
    setBackColor(0xC0C000);
    lblNomPatient->setBackStyle(0);
    lblNomPatient->setForeColor(0x800000);
    lblNomPatient->setFontBold(true);
    txtNumPatient->setVisible(false);
    listepatient->setCols(3);
    // One header row and one blank row: the blank one is what txtNumPatient_Change clears first
    // and removes once real lines are in.
    listepatient->setRows(2);
    listepatient->setFixedRows(1);
    listepatient->setFixedCols(0);
    listepatient->setSelectionMode(1);
    btn_anul->setCancel(true);
    btn_anul->setMousePointer(vbCustom);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(txtNumPatient, &TextBox::change, this, [this] { txtNumPatient_Change(); });
    connect(listepatient, &Control::click, this, [this] { listepatient_Click(); });
    connect(btn_anul, &Control::click, this, [this] { btn_anul_Click(); });
}

void flist2::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_patient.jpg"));
}

void flist2::txtNumPatient_Change() {
    const auto n = common::LitNumeroPatient(*txtNumPatient);
    // An emptied box leaves the grid as it stands.
    if (txtNumPatient->text().isEmpty()) return;
    // Cutting back to two rows and blanking row 1 comes before the number check and the read, so
    // an invalid number or a failed read leaves an empty list and not the previous family's.
    listepatient->setRows(2);
    for (int c = 0; c < 3; ++c) listepatient->setTextMatrix(1, c, QString());
    listepatient->setFormatString(QStringLiteral("<Nom |<Prenom |^N°"));
    listepatient->setColWidth(0, 2300);
    listepatient->setColWidth(1, 1900);
    listepatient->setColWidth(2, 750);
    if (!n) return;
    std::vector<LigneFamille> lignes;
    try {
        lignes = LitListeFamille(*n);
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("La liste de la famille n'a pas pu être lue.\n") + common::TexteErreurBase(e),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
        return;
    }
    for (const LigneFamille& l : lignes)
        listepatient->addItem(l.nom + QLatin1Char('\t') + l.prenom + QLatin1Char('\t') + l.numero);
    // The blank row goes only after lines were added. With three relatives the grid grows from 2
    // rows to 5, then drops to 4: the header and the three. Without relatives the blank row stays.
    if (!lignes.empty()) listepatient->removeItem(1);
}

void flist2::listepatient_Click() {
    const int r = listepatient->row();
    // A click on the header gives no number: the window then closes and the record keeps its
    // patient.
    const auto n = r >= listepatient->fixedRows() ? common::LitNumeroPatient(*listepatient, r, 2) : std::nullopt;
    auto& f = form<Ident_Pat>();
    if (n && f.AfficheDonneesPatient(n)) {
        try {
            // Logged only once AfficheDonneesPatient has accepted the patient.
            AjoutePatientVisualise(*n, services().now().date());
        } catch (const DbError&) {
            // The list of opened files is a log: the record is shown without it.
        }
    }
    unload();
    f.Titre->setFocus();
}

void flist2::btn_anul_Click() {
    hide();
    // Asks for the record only if it is already loaded, so that cancelling does not create it.
    if (auto* f = forms().loaded<Ident_Pat>()) f->Titre->setFocus();
}

}  // namespace patient
