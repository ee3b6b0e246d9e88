/*
 * Lets the user split one payment over a patient's family: a grid lists the members and what each
 * owes, a click marks or unmarks one, and a small frame takes another amount for him. remplit
 * rebuilds the grid and the two amount maps, so it has to run before the window is shown. The
 * yellow background is the record of a mark, while the amounts summed come from parts_, not from
 * the grid's text. Saving puts a total other than zero in the captions of LGREG, which later
 * fetches the marked shares through partsChoisies.
 */
#include "acts/reglements/FFamille.h"

#include "acts/reglements/LGREG.h"
#include "common/textes/BoiteMontant.h"
#include "common/textes/Dates.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/textes/Montants.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace acts {

using common::EtatChemins;
using common::EtatFenetre;
using common::FormateSolde;

using platform::Currency;
using platform::Variant;

namespace {

const QString Format =
    QStringLiteral("<Nom & Prénom Patient |^Num Patient |>Montant F |>Montant € |>Montant Familiaux €");
// Widths by column. The zero hides column 2, so the francs are held in the grid without being
// shown.
constexpr int Largeurs[5] = {3000, 1400, 0, 1200, 1800};

// "#0.00" of the francs of a euro amount.
QString francs(Currency euros) { return FormateSolde(common::FrancsDe(euros)); }

QString plain(Currency c) { return c.toPlainText().replace(QLatin1Char('.'), QLatin1Char(',')); }

}  // namespace

FFamille::FFamille() : Form(QStringLiteral("FFamille"), QStringLiteral("Solde des ayants droit"), 9420, 6570) {
    build({{Famille, "Famille", QString(), 480, 360, 7575, 4815},
           {détailpaiemnt, "détailpaiemnt", QStringLiteral("Modifier le montant du réglement si nécessaire"), 2280,
            1920, 4095, 1575},
           {Label2, "Label2", QStringLiteral("Montant  € :"), 600, 600, 1095, 255, "détailpaiemnt"},
           {Montant, "Montant", QString(), 1920, 600, 975, 285, "détailpaiemnt"},
           {Command1, "Command1", QStringLiteral("Valider"), 1200, 1080, 1575, 255, "détailpaiemnt"},
           {btn_enregistrer, "btn_enregistrer", QStringLiteral("Enregistrer"), 1320, 5400, 1095, 615},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 2760, 5400, 1095, 615},
           {Label1, "Label1", QStringLiteral("Total : "), 4200, 5520, 700, 255},
           {TotalSoldeFam, "TotalSoldeFam", QString(), 4920, 5520, 1155, 315},
           {Label24, "Label24", QStringLiteral(" F"), 6120, 5520, 400, 255},
           {Label22, "Label22", QString(), 6720, 5520, 1155, 315},
           {Label23, "Label23", QStringLiteral(" €"), 7875, 5520, 400, 255}});
    setBackColor(0xC0C000);
    détailpaiemnt->setBackColor(0xC0C0FF);
    détailpaiemnt->setVisible(false);
    for (Label* l : {TotalSoldeFam, Label22}) l->setAlignment(vbCenter);
    Famille->setCols(5);
    Famille->setFixedCols(0);
    Famille->setFixedRows(1);
    Famille->setRows(2);
    metEnForme();
    connect(Famille, &Control::click, this, &FFamille::Famille_Click);
    connect(Montant, &TextBox::change, this, &FFamille::Montant_Change);
    connect(Command1, &Control::click, this, &FFamille::Command1_Click);
    connect(btn_enregistrer, &Control::click, this, &FFamille::btn_enregistrer_Click);
    connect(btn_annul, &Control::click, this, &FFamille::btn_annul_Click);
    // Key 13 is Enter: it validates the typed amount, but only while the amount frame is open.
    connect(Montant, &Control::keyUp, this, [this](int& key, int) {
        if (key == 13 && détailpaiemnt->visible()) Command1_Click();
    });
}

void FFamille::metEnForme() {
    Famille->setFormatString(Format);
    for (int c = 0; c < 5; ++c) Famille->setColWidth(c, Largeurs[c]);
    Label24->setCaption(QStringLiteral("F"));
    // remplit blanks both totals and then calls this method, so a freshly filled window shows 0,00
    // with nobody marked.
    TotalSoldeFam->setCaption(QStringLiteral("0,00"));
    Label22->setCaption(QStringLiteral("0,00"));
}

void FFamille::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\parcab.jpg"));
    metEnForme();
    // A blank first row goes only when other rows follow it. With two rows in all, it is the
    // single row under the header and stays.
    if (Famille->rows() > 2 && Famille->textMatrix(1, 1).isEmpty()) Famille->removeItem(1);
    setScreenMousePointer(vbDefault);
}

void FFamille::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
}

void FFamille::onQueryUnload(int& cancel, int unloadMode) {
    // The payment line reads the marked rows when it records: closing only hides the window.
    if (unloadMode == vbFormControlMenu) {
        cancel = 1;
        btn_annul_Click();
    }
}

void FFamille::remplit(const std::vector<LigneFamille>& lignes) {
    // Back to the header and one blank row, which drops the members of the previous filling.
    Famille->setRows(2);
    Famille->clear();
    TotalSoldeFam->setCaption(QString());
    Label22->setCaption(QString());
    détailpaiemnt->setVisible(false);
    parts_.clear();
    dus_.clear();
    // A share starts equal to what the member owes. The key is the patient number, so two rows
    // with one number would share a single entry, that of the last row.
    for (const LigneFamille& l : lignes) parts_[l.numero] = dus_[l.numero] = l.du;
    for (const LigneFamille& l : lignes)
        Famille->addItem(l.nom + QLatin1Char('\t') + l.numero.texte() + QLatin1Char('\t') + l.montantF +
                         QLatin1Char('\t') + l.montantE + QLatin1Char('\t') + l.montantE);
    // The members were added below the blank row 1, which goes only now: three members make five
    // rows, then four. Without members it stays, and Famille_Click ignores it.
    if (!lignes.empty()) Famille->removeItem(1);
    metEnForme();
}

// colorieLigne paints all five columns of a row, so testing column 4 here agrees with
// Famille_Click, which tests the column clicked.
bool FFamille::estChoisie(int ligne) const { return Famille->model()->cell(ligne, 4).back == Jaune; }

std::optional<common::NumeroPatient> FFamille::numero(int ligne) const {
    return common::LitNumeroPatient(*Famille, ligne, 1);
}

std::vector<PartFamille> FFamille::partsChoisies() const {
    std::vector<PartFamille> parts;
    for (int r = 1; r < Famille->rows(); ++r)
        if (const auto n = numero(r); n && estChoisie(r)) {
            // The share comes from the map, not from the text of column 4; a number without an
            // entry counts as zero.
            const auto p = parts_.find(*n);
            parts.push_back({*n, p != parts_.end() ? p->second : Currency()});
        }
    return parts;
}

Currency FFamille::total() const {
    Currency t;
    for (const PartFamille& p : partsChoisies()) t += p.euros;
    return t;
}

void FFamille::colorieLigne(int ligne, ColorNumber couleur) {
    for (int c = 0; c < 5; ++c) Famille->model()->setBack(ligne, c, couleur);
}

// Toggles the mark of the current row. For a member who owes 30, marking him counts 30 at once,
// because parts_ still holds his due; typing 20 and validating makes it 20; a second click unmarks
// him and puts 30 back in column 4 and in parts_.
void FFamille::Famille_Click() {
    const int r = Famille->row();
    // The empty row of a patient without a family marks nothing.
    if (r < 1 || r >= Famille->rows() || Famille->textMatrix(r, 1).trimmed().isEmpty()) return;
    const int c = std::clamp(Famille->col(), 0, 4);
    if (Famille->model()->cell(r, c).back == Jaune) {
        // Unmarked: the share goes back to what the member owes.
        colorieLigne(r, Blanc);
        Famille->setTextMatrix(r, 4, Famille->textMatrix(r, 3));
        if (const auto n = numero(r)) parts_[*n] = dus_[*n];
        Label22->setCaption(FormateSolde(total()));
    } else {
        détailpaiemnt->setVisible(true);
        Montant->setText(Famille->textMatrix(r, 3));
        Montant->setFocus();
        // The row must be yellow before total() runs, since only yellow rows are summed.
        colorieLigne(r, Jaune);
        Label22->setCaption(plain(total()));
    }
    TotalSoldeFam->setCaption(francs(total()));
}

void FFamille::Montant_Change() {
    const QString t = Montant->text();
    // A point just typed becomes the decimal comma: "12." turns into "12,". The new text no longer
    // ends with a point, so a change raised by this very replacement stops there.
    if (t.endsWith(QLatin1Char('.'))) Montant->setText(t.left(t.size() - 1) + QLatin1Char(','));
    Montant->setSelStart(int(Montant->text().size()));
}

void FFamille::Command1_Click() {
    // The share typed, read once by the one amount parser; an empty box is refused as a letter is.
    const auto montant = common::LitMontantSaisi(Montant->text().trimmed());
    if (!montant) {
        services().msgBox(QStringLiteral("Vous devez saisir un montant valide!"), vbOKOnly, QString());
        Montant->setFocus();
        return;
    }
    // The amount goes to the row that is current at validation. parts_ is what the totals and the
    // recording use; column 4 only displays it.
    const int r = Famille->row();
    if (r >= 1 && r < Famille->rows()) {
        if (const auto n = numero(r)) parts_[*n] = *montant;
        Famille->setTextMatrix(r, 4, FormateSolde(*montant));
    }
    Label22->setCaption(FormateSolde(total()));
    TotalSoldeFam->setCaption(francs(total()));
    détailpaiemnt->setVisible(false);
    Montant->setText(QString());
}

void FFamille::btn_enregistrer_Click() {
    LGREG& g = form<LGREG>();
    // With a zero total the captions stay as LGREG::cmdFamilles_Click left them, blank, and LGREG
    // then records a single payment instead of a family one.
    if (total() != Currency()) {
        g.LRAutreMontant->setCaption(TotalSoldeFam->caption());
        g.LblSoldeEuro->setCaption(Label22->caption());
    }
    hide();
    g.TxtMontantEuro->setFocus();
}

void FFamille::btn_annul_Click() {
    hide();
    // The captions of LGREG are not touched, so cancelling leaves it with no family split, even if
    // rows are still yellow in the hidden grid.
    if (LGREG* g = forms().loaded<LGREG>()) g->LrDateDepot->setFocus();
}

}  // namespace acts
