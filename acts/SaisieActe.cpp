/*
 * Applies the act-entry rules to controls that the calling window passes in, so several windows
 * share one behaviour. A code typed or searched is read from the catalogue, fills the label, key
 * letter and coefficient, and then sets the amounts and the tooth-entry mode. Faces travel between
 * check boxes, bits and letters through the text box that holds the bits. The flags in
 * EtatModesLignes decide whether the handlers act and which window a search fills; EtatDesActes
 * receives the resulting tooth target, family and second-extraction flag.
 */
#include "acts/SaisieActe.h"

#include "acts/catalogue/FFCODESOIN.h"
#include "acts/ReglesActes.h"
#include "common/textes/Dates.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/ModesLignes.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"
#include "acts/Etat.h"

namespace acts {

using common::ChampsDents;
using common::EstVide;
using common::EtatModesLignes;

using platform::Variant;
using namespace platform::ui;

namespace {

// A coefficient typed or taken from the catalogue, read as a number (decimal comma or point).
std::optional<platform::Currency> coefficientSaisi(const QString& texte) {
    // Returning nothing for blank or unreadable text keeps it apart from a real 0:
    // RecalculeMontant then leaves the amounts alone, while ChangeCodeActe counts it as 0.
    const QString t = texte.trimmed();
    if (t.isEmpty() || !EstNombre(t)) return std::nullopt;
    return Variant(t).tryCurrency();
}

// The window's "Autre Tarif" box is ticked.
bool autreTarif(const ChampsActe& c) { return c.AutreT && c.AutreT->value() == 1; }

// Empties what a look-up fills, but leaves the code box and the tooth fields. The key letter goes
// before the coefficient, so a recalculation set off by the coefficient finds no key letter and
// stops.
void videChampsCode(const ChampsActe& c) {
    c.LALibelle->setText(QString());
    c.LAcodeSS->setText(QString());
    c.Laqte->setText(QString());
    c.LAMontant->setText(QString());
    c.TxtMontantEuro->setText(QString());
}

}  // namespace

// Both boxes are computed from the same amount, never one from the other's text, so the rounding
// shown in one does not reach the other.
void PoseMontants(const ChampsActe& c, platform::Currency euros, bool decimalesFixes) {
    c.TxtMontantEuro->setText(decimalesFixes ? FormateMontantActe(euros) : common::TexteMontant(euros));
    c.LAMontant->setText(common::TexteFrancs(euros));
}

// While SaisieActeActive is off, amounts already in the boxes stand. They also stand when the key
// letter is blank, the coefficient is no number, or no tariff is found.
void RecalculeMontant(const ChampsActe& c) {
    if (!EtatModesLignes.SaisieActeActive) return;
    const QString code = c.LAcodeSS->text().trimmed();
    const auto coef = coefficientSaisi(c.Laqte->text());
    if (code.isEmpty() || !coef) return;
    if (const auto montant = CalculeMontantActe(code, *coef, autreTarif(c))) PoseMontants(c, *montant);
}

// `cible` becomes true for the single tooth box and false for the range and list fields, and the
// caller chooses which stored flag it is bound to.
void RegleSaisieDents(const QString& famindex, const ChampsDents& d, bool& cible, bool fermeSelecteurs) {
    if (fermeSelecteurs) forms().unload<FFCODESOIN>();
    const std::initializer_list<Control*> plage{d.DtDebFin, d.DtListe, d.DentDebut, d.DentFin, d.ListeDents, d.De, d.a};
    if (!FamilleMultiDents(famindex)) {
        for (Control* c : plage) c->setEnabled(false);
        cible = true;
        // EDents stands for the pair: ladent is enabled again only when EDents was disabled, so a
        // window already in single-tooth mode keeps its state.
        if (!d.EDents->enabled()) {
            d.EDents->setEnabled(true);
            d.ladent->setEnabled(true);
        }
    } else {
        d.EDents->setEnabled(false);
        d.ladent->setEnabled(false);
        cible = false;
        // DtDebFin stands for the whole group. If it is already enabled, the other range controls
        // are not touched, and any difference between them is kept.
        if (!d.DtDebFin->enabled())
            for (Control* c : plage) c->setEnabled(true);
    }
}

void RegleSaisieDentsActe(const QString& famindex, const ChampsDents& d) {
    RegleSaisieDents(famindex, d, EtatDesActes.CibleDent);
}

void RegleSaisieDentsDevis(int famindex, const ChampsDents& d) {
    RegleSaisieDents(QString::number(famindex), d, EtatDesActes.CibleDentDevis, false);
}

// True does not mean that fields were filled: it also covers a blank code and a target whose
// controls were not passed. False is kept for a code the catalogue lacks.
bool RechercheActeParCode(const QString& code, const ChampsActe* acte, const common::ChampsLigneDevis* devis) {
    if (EstVide(Variant(code))) return true;
    const auto l = LitCodeCatalogue(common::CodePratEnCours(), code);
    if (!l) return false;
    const std::optional<platform::Currency> propre = HonoraireCatalogue(*l);
    if (EtatModesLignes.CibleRechercheCode != 0) {
        if (!acte) return true;
        const ChampsActe& c = *acte;
        // Writing this box can run ChangeCodeActe, which fills the same fields; the writes that
        // follow put the trimmed values in their final state.
        c.LACodeSoin->setText(l->code.trimmed().toUpper());
        c.LALibelle->setText(l->Libelle.trimmed());
        // The key letter must be in place before the coefficient, whose change recomputes the
        // amount from it. The amounts are written last, so the code's own fee replaces that
        // intermediate result.
        c.LAcodeSS->setText(l->codess.trimmed().toUpper());
        c.Laqte->setText(l->quantite.trimmed());
        // The catalogue's material is taken only while no face is recorded; otherwise the material
        // already entered stays.
        if (EstVide(Variant(c.laface->text()))) c.lateinte->setText(l->Matiere.trimmed());
        EtatDesActes.CodeFamilleActe = CodeFamille(l->famindex);
        RegleSaisieDentsActe(l->famindex, c.dents);
        // The act windows follow their "Autre Tarif" box, as the code and coefficient changes do.
        PoseMontants(c, propre ? *propre : CalculeMontantSS(Variant(l->codess), Variant(l->quantite), autreTarif(c)));
        return true;
    }
    if (!devis) return true;
    const common::ChampsLigneDevis& d = *devis;
    d.dcode->setText(l->code);
    d.dlibelle->setText(EstVide(Variant(l->complet2)) ? l->Libelle.trimmed() : l->complet2.trimmed());
    d.dcotation->setCaption(l->codess.trimmed());
    // Values the quote line already holds are respected: a blank catalogue coefficient overwrites
    // nothing, and the two quantities become 1 only when they are blank.
    if (!EstVide(Variant(l->quantite))) d.dcotationpr->setText(l->quantite.trimmed());
    if (EstVide(Variant(d.dqfacture->text()))) d.dqfacture->setText(QStringLiteral("1"));
    if (EstVide(Variant(d.dqremboursee->text()))) d.dqremboursee->setText(QStringLiteral("1"));
    // The reimbursed base is always the key letter's amount, even when the code has its own fee.
    // With a fee of 45 and a computed 28.92, dmontant shows "45,00" and mrembourse "28,92".
    const platform::Currency x = CalculeMontantSS(Variant(l->codess), Variant(l->quantite));
    d.dmontant->setText(FormateMontantActe(propre ? *propre : x));
    d.mrembourse->setText(FormateMontantActe(x));
    RegleSaisieDentsDevis(int(Variant(l->famindex).toLong()), d.dents);
    return true;
}

void ChangeCodeActe(const ChampsActe& c, const std::function<void()>& positionCurseur) {
    if (!EtatModesLignes.SaisieActeActive) return;
    const QString code = c.LACodeSoin->text();
    if (code.isEmpty()) {
        videChampsCode(c);
        return;
    }
    // The flag skips a single look-up and resets itself. An emptied box is handled before it, so
    // clearing the code does not use the flag up.
    if (EtatDesActes.IgnoreRechercheCode) {
        EtatDesActes.IgnoreRechercheCode = false;
        return;
    }
    const auto l = LitCodeCatalogue(common::CodePratEnCours(), code);
    if (!l) {
        videChampsCode(c);
        return;
    }
    c.LALibelle->setText(l->Libelle);
    c.LAcodeSS->setText(l->codess);
    c.Laqte->setText(l->quantite);
    // An empty coefficient becomes "0", so the box holds a number for the calculation below.
    if (c.Laqte->text().isEmpty()) c.Laqte->setText(QStringLiteral("0"));
    EtatDesActes.DeuxiemeExtraction =
        DeuxiemeExtractions(common::CodePratEnCours(), code,
                            common::DateVersInversee(services().now().date().toString(QStringLiteral("dd/MM/yyyy"))));
    // The code's own fee, else its key letter's tariff times its coefficient; a key letter the table
    // lacks (or "Autre Tarif" ticked without the practice's tariff) leaves both amounts as they are.
    if (const auto propre = HonoraireCatalogue(*l))
        PoseMontants(c, *propre, false);
    else if (const auto tarif = CalculeMontantActe(
                 c.LAcodeSS->text(), coefficientSaisi(c.Laqte->text()).value_or(platform::Currency()), autreTarif(c)))
        PoseMontants(c, *tarif);
    // The cursor moves only after the tooth fields have been switched, since the switch decides
    // which of them are enabled. The callback may be empty.
    if (EtatModesLignes.RegleDentsSurCode) {
        RegleSaisieDentsActe(l->famindex, c.dents);
        if (positionCurseur) positionCurseur();
    }
}

// `position` must be 0 to 4. Letters or blank text start again from "00000", and short bits are
// filled on the right: "01" with box 4 ticked becomes "01000", then "01001".
void FaceChangee(const ChampsFaces& f, int position) {
    QString bits = f.laface->text();
    if (bits.isEmpty() || !EstNombre(bits)) bits = QStringLiteral("00000");
    while (bits.size() < 5) bits += QLatin1Char('0');
    bits[position] = f.boites[position]->value() == 1 ? QLatin1Char('1') : QLatin1Char('0');
    f.laface->setText(bits);
}

// For a recorded act holding "mod", the first pass finds no bits and writes "01011"; that change
// runs the handler again, which then sets the letters and ticks boxes 1, 3 and 4. Text that is
// neither bits nor known letters changes nothing.
void LafaceChangee(const ChampsFaces& f, bool enModification) {
    const QString t = f.laface->text();
    if (const auto lettres = LettresDesFaces(t)) f.laface2->setText(*lettres);
    if (!enModification) return;
    if (EstNombre(t)) {
        for (int i = 0; i < 5; ++i) f.boites[i]->setValue(i < t.size() && t.at(i) == QLatin1Char('1') ? 1 : 0);
        return;
    }
    if (const auto bits = BitsDesFaces(t)) f.laface->setText(*bits);
}

void LateinteChangee(ComboBox* ListeTeinte, const QString& code) {
    if (const auto i = IndexMatiere(code)) ListeTeinte->setListIndex(*i);
}

void MatiereChoisie(ComboBox* ListeTeinte, TextBox* lateinte) {
    const int i = ListeTeinte->listIndex();
    // No selection gives index -1 and so a blank code.
    lateinte->setText(i >= 0 && i < CodesMatieres().size() ? CodesMatieres().at(i) : QString());
}

void ChargeCodesRapides(ControlArray<CommandButton>& boutons, FenetreCodesRapides fenetre,
                        const QString& codePraticien) {
    const CodesRapides r = LitCodesRapides(fenetre, codePraticien);
    // A row whose index has no button in this window is skipped.
    for (const CodeRapide& c : r.codes)
        if (CommandButton* b = boutons(c.indice)) b->setCaption(c.code);
    for (const CouleurRapide& c : r.couleurs)
        if (CommandButton* b = boutons(c.indice)) b->setBackColor(rgb(c.rouge, c.vert, c.bleu));
}

}  // namespace acts
