/*
 * Offers the people read from a health card in a grid and carries the clicked one into the patient
 * record. Remplit loads the rows and keeps the card image; a click reads its row back from the
 * grid, looks for namesakes, then either creates a patient or lays the card's values over an
 * existing one. The image is filed last, under the number the record shows by then. The record
 * window is driven through its own fields and button handlers, so the order of those calls
 * matters.
 */
#include "patient/FrmBeneficiaireVitale.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "patient/Ident_Pat.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace patient {

using common::EtatChemins;

using platform::db::DbError;

namespace {
// Four columns in sight and four of zero width. The order is shared by LigneBeneficiaire, the
// widths in Remplit and the indexes in the click, so a change to one must be made in all three.
constexpr int kColonnes = 8;
}

FrmBeneficiaireVitale::FrmBeneficiaireVitale()
    : Form(QStringLiteral("FrmBeneficiaireVitale"), QStringLiteral("Liste des bénéficiaires carte vitale"), 8925,
           6015) {
    build({{GrilleBenefVitale, "GrilleBenefVitale", QString(), 840, 600, 7215, 3975},
           {btn_sortie, "btn_sortie", QStringLiteral("&Sortie"), 4080, 5040, 1095, 975}});
    GrilleBenefVitale->setCols(kColonnes);
    GrilleBenefVitale->setRows(2);
    GrilleBenefVitale->setFixedRows(1);
    GrilleBenefVitale->setFixedCols(0);
    GrilleBenefVitale->setSelectionMode(1);
    btn_sortie->setCancel(true);
    btn_sortie->setMousePointer(vbCustom);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(GrilleBenefVitale, &Control::click, this, [this] { GrilleBenefVitale_Click(); });
    connect(btn_sortie, &Control::click, this, [this] { btn_sortie_Click(); });
}

void FrmBeneficiaireVitale::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv_2.jpg"));
    setScreenMousePointer(vbDefault);
}

void FrmBeneficiaireVitale::Remplit(const std::vector<BeneficiaireCarte>& beneficiaires, const QByteArray& image) {
    image_ = image;
    FlexGrid& g = *GrilleBenefVitale;
    // The header first: the format names four columns, the four hidden ones are added back after it.
    g.setFormatString(QStringLiteral("<Nom Patient |<Prénom Patient |^Numéro Sécu |^Date Naissance"));
    g.setCols(kColonnes);
    // Zero width only hides a column: its text stays readable, and the click takes columns 6 and 7
    // from there.
    const int largeurs[kColonnes] = {2000, 2000, 1800, 1400, 0, 0, 0, 0};
    for (int c = 0; c < kColonnes; ++c) g.setColWidth(c, largeurs[c]);
    // The grid goes back to its header and one blank row, and the blank one is removed only if
    // others were added. Three beneficiaries give 2 + 3 = 5 rows, then 4; none leaves the blank
    // row in place.
    g.setRows(2);
    for (int c = 0; c < kColonnes; ++c) g.setTextMatrix(1, c, QString());
    for (const BeneficiaireCarte& b : beneficiaires) g.addItem(LigneBeneficiaire(b));
    if (g.rows() > 2) g.removeItem(1);
}

void FrmBeneficiaireVitale::btn_sortie_Click() { unload(); }

void FrmBeneficiaireVitale::GrilleBenefVitale_Click() {
    FlexGrid& g = *GrilleBenefVitale;
    const int r = g.row();
    if (r < g.fixedRows() || r >= g.rows()) return;
    QString col[kColonnes];
    for (int c = 0; c < kColonnes; ++c) col[c] = g.textMatrix(r, c).trimmed();
    const QString &nom = col[0], &prenom = col[1], &numero = col[2], &dateNais = col[3], &idMutuelle = col[6],
                  &dateFin = col[7];
    // The blank row of an empty card is no beneficiary.
    if (nom.isEmpty()) return;

    HomonymesCarte h;
    // The search runs before the record is touched, so a database error leaves the record as it
    // was.
    try {
        h = CalculeHomonymesCarte(nom, prenom, dateNais, numero);
    } catch (const DbError& e) {
        services().msgBox(
            QStringLiteral("Les patients n'ont pas pu être lus : rien n'a été modifié.\n") + common::TexteErreurBase(e),
            vbOKOnly | vbCritical, QStringLiteral("Erreur"));
        return;
    }
    // No namesake: the patient is created without a question. A namesake with a label in libelle:
    // the user decides. A namesake without a label: the existing patient is used.
    bool creer = h.nombre == 0;
    if (!creer && !h.libelle.isEmpty())
        creer = services().msgBox(QStringLiteral("Un patient portant le ") + h.libelle +
                                      QStringLiteral(" existe déja!\nVoulez vous quand même créez un nouveau patient"),
                                  vbYesNo, QStringLiteral("Message")) == vbYes;

    const QByteArray image = image_;
    auto& f = form<Ident_Pat>();
    // Run before the creation, so that the new patient gets these values, but after the display of
    // an existing one, so that they replace what the display put there. The CMU box is only ever
    // ticked here: a card without such an identifier leaves it as it is.
    auto valeursCarte = [&] {
        f.DateNais->setText(dateNais);
        f.NumeroSS->setText(numero);
        if (EstIdentifiantCMU(idMutuelle)) f.cmu->setValue(1);
        f.txtdatefin->setText(dateFin);
    };
    if (creer) {
        f.cmdBlanc_Click();
        f.Viensde->setText(QStringLiteral("1"));
        f.Nom->setText(nom);
        f.Prenom->setText(prenom);
        valeursCarte();
        f.cmdCreerPatient_Click();
    } else {
        if (h.nombre == 1) {
            f.AfficheDonneesPatient(h.cptid);
        } else {
            // Set before the blanking and again after it, so that it stands at "1" when the names
            // go in, whatever cmdBlanc_Click does to it.
            f.Viensde->setText(QStringLiteral("1"));
            f.cmdBlanc_Click();
            f.Viensde->setText(QStringLiteral("1"));
            f.Nom->setText(nom);
            f.Prenom->setText(prenom);
            // Several namesakes: none is picked here. The names are put in and the record's own
            // double click on the name takes over.
            f.Nom_DblClick();
        }
        valeursCarte();
        services().msgBox(
            QStringLiteral("N'oubliez pas de cliquez sur le bouton 'Valider' pour enregistrer l'empreinte de la "
                           "Carte Vitale!"),
            vbOKOnly, QStringLiteral("Message"));
    }
    // The card image goes under the patient the record now shows, and only under a stored one.
    QString erreur;
    // The number is read from the record only now, because a creation or a choice among namesakes
    // settles it just above. A refusal is told, and the window still closes.
    if (!EnregistreImageCarte(f.IdPat->caption(), image, &erreur))
        services().msgBox(erreur, vbOKOnly | vbExclamation, QStringLiteral("Carte Vitale"));
    f.AfficheEtatCarteVitale();
    unload();  // the choice is single
}

}  // namespace patient
