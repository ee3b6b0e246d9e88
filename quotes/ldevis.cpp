/*
 * Enters one line of a quote: an act code is looked up through ActesPourDevis, which works on the
 * form's own boxes, then teeth, quantities and amounts complete it. The act buttons and the code
 * box lead to rechercheEtPrepare, while the tooth buttons write into the box the user last left.
 * OK and "Autre Acte" pass through litSaisie, which checks the entry before anything is written.
 * The writes then adjust the totals shown by Fdevis by the difference. The flags of EtatDesDevis
 * choose between adding, modifying and inserting, and ligneLue holds the line as it was read,
 * needed for the last two.
 */
#include "quotes/ldevis.h"

#include "common/donnees/Bases.h"
#include "common/textes/BoiteMontant.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/LettresCles.h"
#include "common/programme/ModesLignes.h"
#include "common/passerelles/ServicesDevis.h"
#include "platform/core/Variant.h"
#include "platform/ui/Pictograms.h"
#include "platform/ui/Services.h"
#include "quotes/Devis.h"
#include "quotes/Fdevis.h"
#include "quotes/Etat.h"
#include "common/programme/EtatCommun.h"

using namespace platform::ui;
namespace quotes {

using common::EtatDuCommun;
using common::EtatFenetre;
using common::EtatModesLignes;
using common::ExecuteSansArret;

using platform::Variant;

namespace {
// Takes the day from services().now() and converts it with DateVersInversee; the line writes and
// the subtotal all receive their date in this form.
QString aujourdhui() {
    return common::DateVersInversee(services().now().date().toString(QStringLiteral("dd/MM/yyyy")));
}
void focus(Control* c) {
    // Moving the focus may fail on a hidden or disabled field: ignored.
    try {
        if (c->enabled()) c->setFocus();
    } catch (...) {}
}
}  // namespace

ldevis::ldevis() : Form(QStringLiteral("ldevis"), QStringLiteral("Ligne Devis"), 11640, 5000) {
    build({{lblCode, "lblCode", QStringLiteral("Code acte"), 120, 270, 1300, 255},
           {dcode, "dcode", QString(), 1500, 240, 1500, 315},
           {list, "list", QString(), 3060, 240, 330, 315},
           {lblLibelle, "lblLibelle", QStringLiteral("Libellé"), 3600, 270, 800, 255},
           {dlibelle, "dlibelle", QString(), 4440, 240, 7080, 315},
           {lblCotation, "lblCotation", QStringLiteral("Cotation unitaire"), 120, 750, 1600, 255},
           {dcotation, "dcotation", QString(), 1760, 750, 600, 255},
           {dcotationpr, "dcotationpr", QString(), 2400, 720, 800, 315},
           {lblQf, "lblQf", QStringLiteral("Quantité facturée"), 3500, 750, 1700, 255},
           {dqfacture, "dqfacture", QString(), 5240, 720, 600, 315},
           {lblQr, "lblQr", QStringLiteral("Quantité remboursée"), 6100, 750, 1900, 255},
           {dqremboursee, "dqremboursee", QString(), 8040, 720, 600, 315},
           {AutreT, "AutreT", QStringLiteral("Autre Tarif"), 9000, 750, 1500, 255},
           {lblMontant, "lblMontant", QStringLiteral("Montant unitaire"), 120, 1230, 1600, 255},
           {dmontant, "dmontant", QString(), 1760, 1200, 1100, 315},
           {lblBase, "lblBase", QStringLiteral("Base remboursement SS"), 3100, 1230, 2100, 255},
           {mrembourse, "mrembourse", QString(), 5240, 1200, 1100, 315},
           {EDentsDev, "EDentsDev", QStringLiteral("De&nt"), 120, 1710, 600, 255},
           {ladentdev, "ladentdev", QString(), 760, 1680, 600, 315},
           {DtDebFindev, "DtDebFindev", QStringLiteral("Fo&urchettes de dents"), 1600, 1710, 1900, 255},
           {De, "De", QStringLiteral("de"), 3520, 1710, 300, 255},
           {DentDebutdev, "DentDebutdev", QString(), 3840, 1680, 500, 315},
           {A, "A", QStringLiteral("à"), 4400, 1710, 250, 255},
           {DentFindev, "DentFindev", QString(), 4680, 1680, 500, 315},
           {DtListedev, "DtListedev", QStringLiteral("&Liste de dents"), 5400, 1710, 1400, 255},
           {ListeDentsdev, "ListeDentsdev", QString(), 6840, 1680, 3600, 315},
           {cmdFichierActes, "cmdFichierActes", QStringLiteral("Fichier Acte"), 120, 4440, 1700, 420},
           {cmdSousTotal, "cmdSousTotal", QStringLiteral("Sous Total"), 1940, 4440, 1700, 420},
           {cmdAutreActe, "cmdAutreActe", QStringLiteral("Autre Acte"), 3760, 4440, 1700, 420},
           {cmdOK, "cmdOK", QStringLiteral("OK"), 5580, 4440, 1700, 420},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 7400, 4440, 1700, 420},
           {txtNumLigneDev, "txtNumLigneDev", QString(), 0, 0, 100, 100}});
    // The 32 tooth buttons in two arches, and "à" after them.
    for (int i = 0; i < 33; ++i) {
        // Buttons 0 to 15 make the upper arch and 16 to 31 the lower one, with 120 more units from
        // column 8 on to part the two halves. Button 32 goes to column 16, at height 2340, midway
        // between the rows at 2160 and 2520.
        const int rang = i < 16 ? 0 : 1;
        const int colonne = i == 32 ? 16 : i % 16;
        build({{ListeDts, "ListeDts", i, QString(), 120 + colonne * 480 + (colonne >= 8 ? 120 : 0),
                2160 + (i == 32 ? 180 : rang * 360), 450, 330}});
    }
    // Three rows of twelve quick buttons; their captions come from onLoad.
    for (int i = 0; i < 36; ++i)
        build({{SSRibbon1, "SSRibbon1", i, QString(), 120 + (i % 12) * 950, 3000 + (i / 12) * 420, 920, 360}});
    txtNumLigneDev->setVisible(false);
    // The widths of the Devis columns (texts of 255 characters).
    for (TextBox* t : {dcode, dlibelle, dcotationpr, dqfacture}) t->setMaxLength(255);
    list->setBorderStyle(1);
    list->setStretch(true);
    list->setPicture(listPictogram(32));
    list->setToolTipText(QStringLiteral("Liste des codes actes"));
    cmdOK->setToolTipText(QStringLiteral("Valider Acte"));
    cmdOK->setDefault(true);
    cmdAnnuler->setCancel(true);
    dcotation->setBorderStyle(1);
    dcotation->setAlignment(vbCenter);
    for (auto& [i, b] : SSRibbon1) b->setFontBold(true);

    // The handler pointer f is captured by value because the click arrives after the constructor's
    // locals are gone.
    auto clic = [this](Control* c, void (ldevis::*f)()) {
        connect(c, &Control::click, this, [this, f] { ExecuteSansArret([&] { (this->*f)(); }); });
    };
    clic(cmdOK, &ldevis::cmdOK_Click);
    clic(cmdAnnuler, &ldevis::cmdAnnuler_Click);
    clic(cmdAutreActe, &ldevis::cmdAutreActe_Click);
    clic(cmdSousTotal, &ldevis::cmdSousTotal_Click);
    clic(cmdFichierActes, &ldevis::cmdFichierActes_Click);
    clic(list, &ldevis::list_Click);
    connect(dcode, &Control::lostFocus, this, [this] { ExecuteSansArret([&] { dcode_LostFocus(); }); });
    connect(dcotationpr, &Control::lostFocus, this, [this] { ExecuteSansArret([&] { dcotationpr_LostFocus(); }); });
    connect(dmontant, &TextBox::change, this, [this] { virguleDecimale(dmontant); });
    connect(mrembourse, &TextBox::change, this, [this] { virguleDecimale(mrembourse); });
    ListeDts.on(&Control::click, this, [this](int i) { ListeDts_Click(i); });
    SSRibbon1.on(&Control::click, this, [this](int i) { ExecuteSansArret([&] { SSRibbon1_Click(i); }); });
    // Records which tooth box the user has just left, so that ListeDts_Click knows where a tooth
    // goes. A null flag stands for the single-tooth box, whose state is kept in ActesPourDevis
    // instead of in a member here.
    auto cible = [this](Control* c, bool* drapeau) {
        connect(c, &Control::lostFocus, this, [this, c, drapeau] {
            if (!drapeau) {
                if (EtatDuCommun.ActesPourDevis) EtatDuCommun.ActesPourDevis->PoseCibleDentDevis(true);
                CibleDentDebut = CibleDentFin = CibleListeDents = false;
                return;
            }
            // A disabled box must not become the target, so the previous one stays.
            if (!c->enabled()) return;
            // Clearing the three flags before setting one keeps at most one target among them; the
            // single-tooth target is switched off for the same reason.
            CibleDentDebut = CibleDentFin = CibleListeDents = false;
            if (EtatDuCommun.ActesPourDevis) EtatDuCommun.ActesPourDevis->PoseCibleDentDevis(false);
            *drapeau = true;
        });
    };
    cible(ladentdev, nullptr);
    cible(DentDebutdev, &CibleDentDebut);
    cible(DentFindev, &CibleDentFin);
    cible(ListeDentsdev, &CibleListeDents);
}

// The values are matched by position, so their order must follow the fields of ChampsLigneDevis.
// Passing the controls themselves lets the lookup work on the form: rechercheEtPrepare reads
// dcotation again right after it.
common::ChampsLigneDevis ldevis::champs() const {
    return {dcode,
            dlibelle,
            dcotation,
            dcotationpr,
            dqfacture,
            dqremboursee,
            dmontant,
            mrembourse,
            {EDentsDev, ladentdev, DtDebFindev, DtListedev, De, A, DentDebutdev, DentFindev, ListeDentsdev}};
}

// Without ActesPourDevis the quick buttons keep their empty captions.
void ldevis::onLoad() {
    ExecuteSansArret([this] {
        if (EtatDuCommun.ActesPourDevis)
            EtatDuCommun.ActesPourDevis->ChargeCodesRapidesDevis(SSRibbon1, common::CodePratEnCours());
    });
}

void ldevis::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
}

// Turns a point just typed into a decimal comma: "12." becomes "12,", while a point further
// inside, as in "12.5", is left alone. A change event raised by setText itself ends at the first
// test, as the text then ends with a comma.
void ldevis::virguleDecimale(TextBox* t) {
    const QString s = t->text();
    if (!s.endsWith(QLatin1Char('.'))) return;
    t->setText(s.left(s.size() - 1) + QLatin1Char(','));
    // Replacing the text can move the caret, so it is put back at the end, where typing goes on.
    t->setSelStart(int(t->text().size()));
}

// The common path of the typed code, the catalogue, the picker and the quick buttons. An unknown
// code leaves the tooth boxes and the focus alone.
void ldevis::rechercheEtPrepare(const QString& code) {
    if (!EtatDuCommun.ActesPourDevis) return;
    // Reset before the lookup, so that 1 is found here only after a code was matched.
    EtatModesLignes.CibleRechercheCode = 0;
    if (EtatDuCommun.ActesPourDevis->RechercheActeParCode(code, champs())) {
        EtatModesLignes.CibleRechercheCode = 1;
        // The warning about a missing tariff comes before the tooth boxes are prepared, so the
        // focus ends in the right tooth box once the message is closed.
        if (common::LitValeurLettreCle(dcotation->caption()).sansTarif()) signaleBaseSansTarif(dcotation->caption());
        PrepareSaisieDentsDevis();
    }
}

// No lookup takes place while an existing line is being modified, nor for an empty code.
void ldevis::dcode_LostFocus() {
    if (EtatDesDevis.LigneDevisEnModification || dcode->text().isEmpty()) return;
    rechercheEtPrepare(dcode->text());
}

// Goes straight to the lookup, without the test of dcode_LostFocus, so an act chosen here is
// looked up even while a line is being modified.
void ldevis::cmdFichierActes_Click() {
    if (!EtatDuCommun.ActesPourDevis) return;
    // A cancelled catalogue leaves the line as it was.
    if (const auto code = EtatDuCommun.ActesPourDevis->ChoisitDansCatalogue()) rechercheEtPrepare(*code);
}

void ldevis::list_Click() {
    if (!EtatDuCommun.ActesPourDevis) return;
    // A cancelled picker hands back no code: the line's code is looked up empty, as the picker left it.
    rechercheEtPrepare(EtatDuCommun.ActesPourDevis->ChoisitCodeActe(dcode->text()).value_or(QString()));
}

void ldevis::SSRibbon1_Click(int index) {
    if (!EtatDuCommun.ActesPourDevis) return;
    const QString code =
        EtatDuCommun.ActesPourDevis->CodeDuBoutonRapide(SSRibbon1(index)->caption(), common::CodePratEnCours());
    if (code.isEmpty()) return;
    dcode->setText(code);
    // Called directly, as setting the text does not make dcode lose the focus. Its test applies
    // here too: on a line being modified, the button changes the code alone.
    dcode_LostFocus();
}

// Whether DentDebutdev is enabled tells which kind of tooth entry the act takes. The boxes of the
// other kind are emptied, so that no tooth from an earlier act lingers there.
void ldevis::PrepareSaisieDentsDevis() {
    if (DentDebutdev->enabled()) {
        ladentdev->setText(QString());
        focus(DentDebutdev);
    } else {
        DentDebutdev->setText(QString());
        DentFindev->setText(QString());
        ListeDentsdev->setText(QString());
        focus(ladentdev);
    }
}

// Recomputes the reimbursement base from the coefficient and the value of the key letter. An empty
// or unreadable coefficient, an empty key letter or one without a value leaves the base as it is;
// a key letter without a tariff empties it and warns.
void ldevis::dcotationpr_LostFocus() {
    const QString coeff = dcotationpr->text().trimmed();
    const QString lc = dcotation->caption().trimmed();
    if (coeff.isEmpty() || lc.isEmpty()) return;
    const auto c = NombreDevis(coeff);
    if (!c) return;
    const common::ValeurLettreCle m = common::LitValeurLettreCle(lc);
    if (m.sansTarif()) {
        signaleBaseSansTarif(lc);
        return;
    }
    if (!m.valeur) return;
    mrembourse->setText(FormateMontantDevis(
        common::CalculeTarifActe(platform::Currency::fromDouble(*c), *m.valeur).toDouble()));
}

void ldevis::signaleBaseSansTarif(const QString& lettreCle) {
    // No base of 0 stands for a tariff the practice has not set: the box stays empty until it is typed.
    mrembourse->setText(QString());
    services().msgBox(QStringLiteral("La base de remboursement de cet acte n'est pas calculée : %1")
                          .arg(common::RaisonLettresClesSansTarif({lettreCle})),
                      vbOKOnly | vbExclamation, QStringLiteral("Attention"));
}

// Does two things with one click: adds the tooth to the label, then copies it to the targeted box,
// if there is one. With no target the label alone changes.
void ldevis::ListeDts_Click(int index) {
    const QString caption = ListeDts(index)->caption();
    if (index == 32 || caption.trimmed() == QStringLiteral("à"))
        dlibelle->setText(dlibelle->text().trimmed() + QStringLiteral(" à"));
    else
        dlibelle->setText(dlibelle->text().trimmed() + caption);
    // The box gets the number without the space that separates it in the label.
    const QString dent = caption.startsWith(QLatin1Char(' ')) ? caption.mid(1) : caption;
    bool unique = EtatDuCommun.ActesPourDevis ? EtatDuCommun.ActesPourDevis->CibleDentDevis() : false;
    if (unique) {
        // With the flags cleared, none of the three tests below can pass, so the tooth goes to the
        // single box alone.
        CibleDentDebut = CibleDentFin = CibleListeDents = false;
        ladentdev->setText(dent);
        focus(ladentdev);
    }
    if (CibleDentDebut) {
        DentDebutdev->setText(dent);
        // Moving on to the end box prepares the next click: once DentFindev loses the focus it
        // becomes the target, and after it ListeDentsdev in the same way.
        focus(DentFindev);
    }
    if (CibleDentFin) {
        DentFindev->setText(dent);
        focus(ListeDentsdev);
    }
    if (CibleListeDents) {
        if (common::EstVide(Variant(ListeDentsdev->text())))
            ListeDentsdev->setText(dent);
        else
            ListeDentsdev->setText(ListeDentsdev->text().trimmed() + QLatin1Char(' ') + dent);
    }
}

// Adds or modifies according to NouvelleLigneDevis, which the caller has to set first. False means
// that the line was not written because it no longer matches ligneLue, or because there is no
// ligneLue, and the user has been told.
bool ldevis::EnregistreLigneDevis(const SaisieLigneDevis& s) {
    Fdevis& d = form<Fdevis>();
    const ValeursLigneDevis v = s.valeurs();
    if (EtatDesDevis.NouvelleLigneDevis) {
        const long long n = AjouteLigneDevis(d.patient(), d.numDevis(), s, aujourdhui());
        d.NumDevMax->setText(QString::number(n));
        d.CorrigeTotaux(v.honoraire.toDouble(), v.basess.toDouble(), v.restacharg.toDouble());
        return true;
    }
    if (!ligneLue || !ModifieLigneDevis(d.patient(), d.numDevis(), *ligneLue, s, aujourdhui())) {
        AnnonceLigneDevisChangee();
        return false;
    }
    // The totals already include the old line, so the difference is passed. An old amount that
    // cannot be read counts as 0.
    const double h = NombreDevis(ligneLue->honoraire).value_or(0);
    const double b = NombreDevis(ligneLue->basess).value_or(0);
    // The old remainder is worked out again as the fee less 70 % of the base: 100 and 50 give 65.
    // A new remainder of 80 then raises the total by 15.
    d.CorrigeTotaux(v.honoraire.toDouble() - h, v.basess.toDouble() - b, v.restacharg.toDouble() - (h - b * 70 / 100));
    return true;
}

// Needs ligneLue as its reference line, and refuses like a modification when that line has
// changed.
bool ldevis::InsereLigneDevis(const SaisieLigneDevis& s) {
    Fdevis& d = form<Fdevis>();
    const ValeursLigneDevis v = s.valeurs();
    // The quotes:: prefix is required: inside the class the bare name finds this method, which
    // hides the function of the namespace.
    if (!ligneLue || !quotes::InsereLigneDevis(d.patient(), d.numDevis(), *ligneLue, s, aujourdhui())) {
        AnnonceLigneDevisChangee();
        return false;
    }
    // The insertion returns no number, so the displayed maximum is raised by one: "7" becomes 8,
    // and an unreadable text becomes 2.
    d.NumDevMax->setText(QString::number(Variant(d.NumDevMax->text()).tryLong().value_or(1) + 1));
    d.CorrigeTotaux(v.honoraire.toDouble(), v.basess.toDouble(), v.restacharg.toDouble());
    return true;
}

// Turns the boxes into an entry, or returns nothing when one is refused. Checks run in the order
// teeth, quantities, amounts and stop at the first refusal, so callers must write nothing without
// a result.
std::optional<SaisieLigneDevis> ldevis::litSaisie() {
    SaisieLigneDevis s;
    s.code = dcode->text();
    s.libelle = dlibelle->text();
    s.lc = dcotation->caption();
    s.coeff = dcotationpr->text();
    s.element = dqfacture->text();
    for (TextBox* dents : {ladentdev, DentDebutdev, DentFindev, ListeDentsdev}) {
        // Disabled tooth boxes are skipped: the user could not correct them.
        if (!dents->enabled() || EstSaisieDentsDevis(dents->text())) continue;
        services().msgBox(QStringLiteral("Erreur de saisie du numéro de dent (par exemple 16, ou 11 21 pour une "
                                         "liste) !"),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur de saisie"));
        focus(dents);
        return std::nullopt;
    }
    for (auto [q, lue] : {std::pair{dqfacture, &s.dqfacture}, std::pair{dqremboursee, &s.dqremboursee}}) {
        // An empty quantity is accepted and keeps the default value of SaisieLigneDevis.
        if (q->text().trimmed().isEmpty()) continue;
        if (const auto n = LitQuantiteDevis(q->text())) {
            *lue = *n;
            continue;
        }
        services().msgBox(QStringLiteral("Erreur de saisie de la quantité !"), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur de saisie"));
        q->setFocus();
        return std::nullopt;
    }
    std::optional<platform::Currency> montant, base;
    // The base is not checked when the amount is refused. An empty box is accepted and comes back
    // without a value, which becomes a default Currency below.
    if (!common::MontantValide(*dmontant, true, &montant) || !common::MontantValide(*mrembourse, true, &base))
        return std::nullopt;
    // An empty base is written 0, and the box says so.
    if (!base) mrembourse->setText(QStringLiteral("0"));
    s.dmontant = montant.value_or(platform::Currency());
    s.mrembourse = base.value_or(platform::Currency());
    return s;
}

// A refused entry keeps the window open for correction.
void ldevis::cmdOK_Click() {
    const auto s = litSaisie();
    if (!s) return;
    // Set before the write because EnregistreLigneDevis reads it. Mode 1 inserts instead and does
    // not look at it.
    EtatDesDevis.NouvelleLigneDevis = !EtatDesDevis.LigneDevisEnModification;
    if (EtatDesDevis.ModeLigneDevis == 1)
        InsereLigneDevis(*s);
    else
        EnregistreLigneDevis(*s);
    unload();
}

void ldevis::cmdAnnuler_Click() { unload(); }

// Saves the entry as a new line and keeps the window open for the next act.
void ldevis::cmdAutreActe_Click() {
    const auto s = litSaisie();
    if (!s) return;
    EtatDesDevis.NouvelleLigneDevis = true;
    if (!EnregistreLigneDevis(*s)) return;
    // LitAutreActeVide decides whether the act's boxes are emptied or kept as a starting point for
    // the next line; the tooth boxes are emptied in both cases.
    if (EtatDuCommun.ActesPourDevis && EtatDuCommun.ActesPourDevis->LitAutreActeVide(common::CodePratEnCours())) {
        for (TextBox* t : {dcode, dlibelle, dcotationpr, dqfacture, dqremboursee, dmontant, mrembourse})
            t->setText(QString());
        dcotation->setCaption(QString());
    }
    for (TextBox* t : {ladentdev, DentDebutdev, DentFindev, ListeDentsdev}) t->setText(QString());
    focus(dcode);
}

// Adds a subtotal line without reading the boxes, so what was typed in them is dropped. The totals
// are not corrected, as no act is added.
void ldevis::cmdSousTotal_Click() {
    Fdevis& d = form<Fdevis>();
    const long long n = AjouteSousTotalDevis(d.patient(), d.numDevis(), aujourdhui());
    d.NumDevMax->setText(QString::number(n));
    unload();
}

}  // namespace quotes
