/*
 * Collects the selection criteria, fills the grid with the patients LitImpayes returns, and runs
 * the commands that work on that grid. The grid is the window's only store of results: marking,
 * reminder numbers, printing and letters all read its cells back by column number, so the column
 * order is shared by nearly every method here. A marked row is known only by its yellow
 * background. Database errors are either caught in the handler or left to ExecuteSansArret, and
 * the reminder text is saved against the copy in texteLu_ so that a change made elsewhere is
 * noticed.
 */
#include "followup/Impaye2.h"

#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "followup/Impayes.h"
#include "followup/LettresRelance.h"
#include "platform/core/Variant.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <QDate>

using namespace platform::ui;
namespace followup {

using common::AfficheErreurBase;
using common::EtatChemins;
using common::EtatPraticien;
using common::ExecuteSansArret;

using platform::Variant;
using platform::db::DbError;

namespace {
// One title for each of the 11 columns, in the order btn_applicrit_Click joins its fields. The
// sign before a title sets the alignment, "^" for centred and "<" for left. Moving a column means
// changing the widths, the marked columns and each literal column number below as well.
const QString kFormat = QStringLiteral(
    "^N° |<Nom Patient |<Prénom Patient |^Solde |<Adresse |<Complète |<Code Postal |<Ville |^N° Rel.  |^Date Rel. "
    "|^Der. Vis.");
// Columns 4 to 7, the address, have width 0: they are carried in the grid without being seen,
// which is also why kColonnesMarque leaves them out.
constexpr int kLargeurs[11] = {500, 1680, 1000, 900, 0, 0, 0, 0, 700, 1100, 1100};
constexpr int kColonnesMarque[7] = {0, 1, 2, 3, 8, 9, 10};
const QString kTitre = QStringLiteral("Message");

// A date typed in full in a "##/##/####" box, as "yyyymmdd"; nothing otherwise.
std::optional<QString> dateSaisie(const MaskEdit* m) {
    // The strict reading refuses an impossible day such as 31/02/2024 as well as a box still
    // holding placeholders. A good date such as 05/03/2024 becomes "20240305", a form whose text
    // order is also date order, which the queries in LitImpayes depend on.
    const QDate d = QDate::fromString(m->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return common::DateVersInversee(m->text());
}
}  // namespace

Impaye2::Impaye2() : Form(QStringLiteral("Impayé2"), QStringLiteral("Listing des Impayés"), 11880, 8085) {
    build({
        {lblCritere, "lblCritere", QStringLiteral("Critère de sélection :"), 120, 120, 3000, 285},
        {lblCritDate, "lblCritDate", QStringLiteral("Critère de Date"), 240, 480, 3000, 255},
        {NonVus, "NonVus", QString(), 240, 840, 255, 255},
        {lblNonVus, "lblNonVus", QStringLiteral("Non vus"), 540, 840, 900, 255},
        {lblVusEntre, "lblVusEntre", QStringLiteral("Patients vus entre le :"), 1560, 840, 2000, 255},
        {DateDeb, "DateDeb", QString(), 3600, 800, 1300, 315},
        {lblEtLe, "lblEtLe", QStringLiteral("et le "), 5000, 840, 500, 255},
        {DateDer, "DateDer", QString(), 5520, 800, 1300, 315},
        {lblNonVusDepuis, "lblNonVusDepuis", QStringLiteral("Patients non vus depuis le :"), 1560, 840, 2400, 255},
        {DateNonVus, "DateNonVus", QString(), 4080, 800, 1300, 315},
        {lblCritNom, "lblCritNom", QStringLiteral("Critère de Nom"), 240, 1320, 3000, 255},
        {lblDe, "lblDe", QStringLiteral("De"), 240, 1700, 300, 255},
        {Lettre, "Lettre", QString(), 600, 1660, 700, 315},
        {lblA, "lblA", QStringLiteral("à"), 1440, 1700, 300, 255},
        {Lettre2, "Lettre2", QString(), 1800, 1660, 700, 315},
        {lblOu, "lblOu", QStringLiteral("ou"), 2700, 1700, 300, 255},
        {Option1, "Option1", QString(), 3060, 1700, 255, 255},
        {lblToute, "lblToute", QStringLiteral("Toute la liste"), 3360, 1700, 1500, 255},
        {lblCritPrix, "lblCritPrix", QStringLiteral("Critère de Prix"), 7080, 480, 3000, 255},
        {lblSeuil, "lblSeuil", QStringLiteral("Seuil Minimum de Relance :"), 7080, 840, 2300, 255},
        {Montantmin, "Montantmin", QStringLiteral("0"), 9420, 800, 900, 315},
        {lblEuros, "lblEuros", QStringLiteral("Euros"), 10400, 840, 700, 255},
        {lblCam, "lblCam", QStringLiteral("CAM :"), 7080, 1320, 700, 255},
        {ListeCaMut, "ListeCaMut", QString(), 7800, 1280, 2500, 315},
        {lblPrat, "lblPrat", QStringLiteral("Praticien N° :"), 240, 2160, 1300, 255},
        {NumPraticien, "NumPraticien", QString(), 1560, 2120, 800, 315},
        {nompraticien, "nompraticien", QString(), 2460, 2120, 4000, 315},
        {btn_applicrit, "btn_applicrit", QStringLiteral("Appliquer les critères"), 7080, 2760, 3015, 375},
        {btn_imprliste, "btn_imprliste", QStringLiteral("Imprimer\nla liste"), 10320, 2640, 855, 975},
        {ListingImpaye, "ListingImpaye", QString(), 120, 3720, 11640, 2520},
        {lblTotal, "lblTotal", QStringLiteral("Total des Impayés :"), 240, 6420, 1800, 255},
        {txtTotalImpayés, "txtTotalImpayés", QString(), 2100, 6380, 1500, 315},
        {lblEuros2, "lblEuros2", QStringLiteral("Euros."), 3700, 6420, 700, 255},
        {lblTexte, "lblTexte", QStringLiteral("Texte à insérer dans la lettre de Relance :"), 240, 6780, 4500, 255},
        {txtRelance, "txtRelance", QString(), 240, 7040, 7600, 960},
        {btn_imp, "btn_imp", QStringLiteral("Lettres de\nrelance"), 8040, 6960, 1095, 1095},
        {btn_stop, "btn_stop", QStringLiteral("Fermer"), 9360, 7080, 855, 975},
        {btn_entregi, "btn_entregi", QStringLiteral("Enregistrer\nle texte"), 10560, 6960, 1215, 975},
    });
    setBackColor(0x00C0C0C0);
    for (MaskEdit* m : {DateDeb, DateDer, DateNonVus}) m->setMask(QStringLiteral("##/##/####"));
    // The two date modes share the same place in the window, both labels starting at 1560, 840, so
    // only one set may be visible. The window opens in the "seen between" mode, and NonVus_Click
    // swaps the sets.
    DateNonVus->setVisible(false);
    lblNonVusDepuis->setVisible(false);
    Montantmin->setAlignment(vbCenter);
    txtTotalImpayés->setAlignment(vbCenter);
    txtTotalImpayés->setFontBold(true);
    txtRelance->setMultiLine(true);
    ListeCaMut->setStyle(2);
    NumPraticien->setStyle(2);
    ListingImpaye->setCols(11);
    ListingImpaye->setFixedCols(0);
    ListingImpaye->setFixedRows(1);
    // One row under the titles is the smallest grid used here; with no result it stays as a blank
    // row, which the readers below have to allow for.
    ListingImpaye->setRows(2);
    metEnForme();

    // Ties a control's click to a handler without arguments. The window is the context object, so
    // the link ends with the window.
    auto relie = [this](Control* c, auto f) { connect(c, &Control::click, this, [this, f] { (this->*f)(); }); };
    relie(btn_applicrit, &Impaye2::btn_applicrit_Click);
    relie(btn_imprliste, &Impaye2::btn_imprliste_Click);
    relie(btn_imp, &Impaye2::btn_imp_Click);
    relie(btn_entregi, &Impaye2::btn_entregi_Click);
    relie(btn_stop, &Impaye2::btn_stop_Click);
    relie(NonVus, &Impaye2::NonVus_Click);
    relie(NumPraticien, &Impaye2::NumPraticien_Click);
    relie(ListingImpaye, &Impaye2::ListingImpaye_Click);
    connect(DateDeb, &Control::lostFocus, this, [this] { DateDeb_LostFocus(); });
    connect(DateDer, &Control::lostFocus, this, [this] { DateDer_LostFocus(); });
    connect(ListingImpaye, &Control::keyPress, this, [this](int& k) { ListingImpaye_KeyPress(k); });
}

QDateTime Impaye2::maintenant() const { return services().now(); }

// Called at construction and after each fill. The format string goes first and the widths after
// it, so the widths in kLargeurs have the last word and the address columns stay hidden.
void Impaye2::metEnForme() {
    ListingImpaye->setFormatString(kFormat);
    for (int c = 0; c < 11; ++c) {
        ListingImpaye->setColWidth(c, kLargeurs[c]);
        ListingImpaye->model()->setBack(0, c, 0x00C0FFFF);
    }
}

void Impaye2::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\imp.jpg"));
    ExecuteSansArret([this] {
        // The followed copy is read before the text is shown. If someone saves between the two
        // reads, the copy is the older one and the next save notices the change; in the reverse
        // order, that save would overwrite it unseen.
        texteLu_ = LitLigneTexteRelance();
        txtRelance->setText(LitTexteRelance());
        NumPraticien->clear();
        for (const QString& c : LitCodesPraticiensImpayes()) NumPraticien->addItem(c);
        // The blank entry lets the user go back to no practitioner at all, since
        // btn_applicrit_Click sets that criterion only for a code that is not blank. The blank
        // fund added below serves the same purpose.
        NumPraticien->addItem(QString());
        ListeCaMut->clear();
        const QStringList caisses = LitCaissesImpayes();
        if (!caisses.isEmpty()) {
            ListeCaMut->addItem(QString());
            for (const QString& c : caisses) ListeCaMut->addItem(c);
        }
    });
}

void Impaye2::Form_Activate() {
    txtTotalImpayés->setText(QString());
    DateDer->setText(maintenant().date().toString(QStringLiteral("dd/MM/yyyy")));
    Lettre->setText(QString());
    Lettre2->setText(QString());
    Montantmin->setText(QStringLiteral("0"));
    Option1->setValue(0);
    if (NonVus->value() == 1)
        DateNonVus->setFocus();
    else
        DateDeb->setFocus();
}

// Puts the current year in place of a year not typed to its end. In 2024, "12/03/____" keeps its
// first 6 characters and becomes "12/03/2024"; a half-typed "12/03/20__" gives the same. An
// untouched box becomes "__/__/2024", which dateSaisie still refuses.
void Impaye2::completeAnnee(MaskEdit* m) {
    const QString t = m->text();
    if (t.endsWith(QLatin1Char('_')))
        m->setText(t.left(6) + maintenant().date().toString(QStringLiteral("ddMMyyyy")).right(4));
}

void Impaye2::NonVus_Click() {
    const bool nonVus = NonVus->value() == 1;
    lblVusEntre->setVisible(!nonVus);
    lblEtLe->setVisible(!nonVus);
    DateDeb->setVisible(!nonVus);
    DateDer->setVisible(!nonVus);
    lblNonVusDepuis->setVisible(nonVus);
    DateNonVus->setVisible(nonVus);
    if (nonVus)
        DateNonVus->setFocus();
    else
        DateDeb->setFocus();
}

void Impaye2::NumPraticien_Click() {
    const QString code = NumPraticien->text().trimmed();
    if (code.isEmpty()) return;
    ExecuteSansArret([&] {
        const QString nom = LitNomPraticienImpayes(long(Variant(code).toLong()));
        if (!nom.isEmpty()) nompraticien->setText(nom);
    });
}

// Checks the criteria one by one and stops at the first one missing, with the focus on its box and
// the grid unchanged. The grid is emptied only after the query has succeeded, so a refused
// criterion or a database error costs the user nothing already listed.
void Impaye2::btn_applicrit_Click() {
    CriteresImpayes c;
    c.nonVus = NonVus->value() == 1;
    if (c.nonVus) {
        const auto d = dateSaisie(DateNonVus);
        if (!d) {
            services().msgBox(QStringLiteral("Vous devez saisir une date !"), vbOKOnly, kTitre);
            DateNonVus->setFocus();
            return;
        }
        c.dateNonVus = *d;
    } else {
        const auto fin = dateSaisie(DateDer);
        if (!fin) {
            services().msgBox(QStringLiteral("Vous devez saisir une date de fin!"), vbOKOnly, kTitre);
            DateDer->setFocus();
            return;
        }
        const auto debut = dateSaisie(DateDeb);
        if (!debut) {
            services().msgBox(QStringLiteral("Vous devez saisir une date de début!"), vbOKOnly, kTitre);
            DateDeb->setFocus();
            return;
        }
        c.dateDer = *fin;
        c.dateDeb = *debut;
    }
    c.touteLaListe = Option1->value() == 1;
    // Both letters are required unless the whole list is asked for, because LitImpayes compares as
    // many characters of the name as each one holds. The focus goes to the first empty box.
    if (!c.touteLaListe) {
        if (Lettre->text().isEmpty() || Lettre2->text().isEmpty()) {
            services().msgBox(QStringLiteral("Vous devez saisir une lettre de début et une lettre de fin!"),
                              vbOKOnly | vbCritical, kTitre);
            (Lettre->text().isEmpty() ? Lettre : Lettre2)->setFocus();
            return;
        }
        c.lettre = Lettre->text();
        c.lettre2 = Lettre2->text();
    }
    c.cam = ListeCaMut->text();
    // A text that is not a number leaves the threshold unset rather than stopping the search;
    // LitImpayes then works with 0.
    c.seuil = LitSeuil(Montantmin->text());
    const QString prat = NumPraticien->text().trimmed();
    // Leaving the practitioner unset also spares LitImpayes the reading of the acts, so the code
    // is passed on only when one is chosen.
    if (!prat.isEmpty()) c.praticien = long(Variant(prat).toLong());

    std::vector<LigneImpaye> lignes;
    {
        HourglassGuard sablier;
        try {
            lignes = LitImpayes(c);
        } catch (const DbError& e) {
            // The guard is still alive inside this block, so the pointer is reset by hand before
            // the message appears. The other catch blocks under a guard do the same.
            setScreenMousePointer(vbDefault);
            AfficheErreurBase(e);
            return;  // the previous result stays
        }
    }
    HourglassGuard sablier;
    ListingImpaye->setRedraw(false);
    // Going down to the title row drops the old result rows, then one blank row is put back and
    // the new lines are added after it. The blank one is removed at the end only if others exist:
    // 3 results give 5 rows, then 4, while no result leaves the 2 rows as they are.
    ListingImpaye->setRows(1);
    ListingImpaye->setRows(2);
    for (int col = 0; col < 11; ++col) ListingImpaye->setTextMatrix(1, col, QString());
    double total = 0;
    for (const LigneImpaye& l : lignes) {
        // Tabs separate the cells, so the fields must stay in the order of kFormat. Column 0 has
        // to be the patient number, because printing, letters and the "+" and "-" keys read it
        // from there.
        ListingImpaye->addItem(QStringList{l.cptid, l.nom, l.prenom, l.solde, l.adresse1, l.adresse2, l.codePostal,
                                           l.ville, QString::number(l.numRelance), l.dateRelance, l.derVisite}
                                   .join(QLatin1Char('\t')));
        // Money owed is stored as a negative balance, so the absolute value is summed: -45 and -30
        // give a total of 75.
        total += std::abs(l.montant);
    }
    metEnForme();
    if (ListingImpaye->rows() > 2) ListingImpaye->removeItem(1);
    ListingImpaye->setRedraw(true);
    txtTotalImpayés->setText(Variant(total).toText());
}

// The background of column 0 is the mark itself; no separate list is kept. Painting that cell
// yellow for another purpose would therefore select the row for a letter. The title row and rows
// outside the grid count as not marked.
bool Impaye2::ligneMarquee(int r) const {
    if (r < 1 || r >= ListingImpaye->rows()) return false;
    return ListingImpaye->model()->cell(r, 0).back == kJaune;
}

void Impaye2::ListingImpaye_Click() {
    const int r = ListingImpaye->row();
    if (r < 1) return;
    ListingImpaye->setCol(0);
    // The colour is settled before the loop, because the loop's first step repaints column 0, the
    // very cell ligneMarquee looks at.
    const ColorNumber couleur = ligneMarquee(r) ? kBlanc : kJaune;
    for (int c : kColonnesMarque) {
        ListingImpaye->setCol(c);
        ListingImpaye->setCellBackColor(couleur);
    }
}

// Moves the reminder number of the current row's patient by one, in the records first and then in
// the grid. Other keys are ignored, and the reminder date in column 9 is left alone.
void Impaye2::ListingImpaye_KeyPress(int& keyAscii) {
    if (keyAscii != '+' && keyAscii != '-') return;
    const int r = ListingImpaye->row();
    // The row's patient through the one reading: a text that is no patient number changes nothing.
    const auto numero = r >= 1 ? common::LitNumeroPatient(*ListingImpaye, r, 0) : std::nullopt;
    if (!numero) return;
    const int delta = keyAscii == '+' ? 1 : -1;
    ExecuteSansArret([&] {
        // The cell takes the number returned by the write, not the displayed one plus or minus 1.
        // If the grid shows 2 but the record has since moved to 3, "+" displays 4. If the write
        // throws, the cell is not touched.
        const long n = ChangeNumRelance(*numero, delta);
        ListingImpaye->setTextMatrix(r, 8, QString::number(n));
    });
    ListingImpaye->setCol(8);
}

// Saves only if the stored text is still the one last read. Otherwise the user is told, and the
// box is refilled with the stored text, which replaces what was typed. When no copy could be read,
// a null pointer is passed and the save goes ahead without comparing.
void Impaye2::btn_entregi_Click() {
    if (txtRelance->text().isEmpty()) txtRelance->setText(QStringLiteral(" "));
    ExecuteSansArret([this] {
        if (EnregistreTexteRelance(txtRelance->text(), texteLu_ ? &*texteLu_ : nullptr)) {
            texteLu_ = LitLigneTexteRelance();  // what the next save checks against
            return;
        }
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Le texte de relance a été modifié"));
        texteLu_ = LitLigneTexteRelance();
        txtRelance->setText(LitTexteRelance());
    });
}

// Gathers the marked rows and sends them down one of two routes. Without the word processor, the
// letters are built from the patient number and displayed balance, and the grid does not change.
// With it, each patient is sent with the number of the coming reminder, and the grid is updated
// from what was recorded.
void Impaye2::btn_imp_Click() {
    const QString pratTexte = common::CodePratEnCours();
    const long prat = long(Variant(pratTexte).toLong());
    if (!EtatPraticien.PratWord) {
        std::vector<LigneMarquee> lignes;
        for (int r = 1; r < ListingImpaye->rows(); ++r) {
            if (!ligneMarquee(r)) continue;
            const QString n = ListingImpaye->textMatrix(r, 0).trimmed();
            // A marked row with no patient number is the blank row of an empty result, so the
            // gathering ends there.
            if (n.isEmpty()) break;
            lignes.push_back({long(Variant(n).toLong()), ListingImpaye->textMatrix(r, 3)});
        }
        if (lignes.empty()) return;
        HourglassGuard sablier;
        try {
            QString erreur;
            if (!ImprimeLettresEtat(PrepareLettresEtat(lignes, prat, txtRelance->text(), maintenant().date()), &erreur))
                services().msgBox(QStringLiteral("Les lettres de relance n'ont pas été imprimées : ") + erreur,
                                  vbOKOnly | vbCritical);
        } catch (const DbError& e) {
            setScreenMousePointer(vbDefault);
            AfficheErreurBase(e);
        }
        return;
    }
    std::vector<PatientARelancer> patients;
    for (int r = 1; r < ListingImpaye->rows(); ++r) {
        if (!ligneMarquee(r)) continue;
        const QString n = ListingImpaye->textMatrix(r, 0).trimmed();
        if (n.isEmpty()) break;
        const std::optional<common::NumeroPatient> numero = common::LitNumeroPatient(*ListingImpaye, r, 0);
        if (!numero) continue;  // a row without a patient's number has nobody to remind
        // The grid row travels with the patient so that the result can be written back to the
        // right line. The number sent is one above the one shown: a row showing 2 asks for
        // reminder 3.
        patients.push_back({r, *numero, long(Variant(ListingImpaye->textMatrix(r, 8)).toLong()) + 1});
    }
    IssueRelances issue;
    {
        // The block ends the hourglass before the grid is updated and the messages are shown.
        HourglassGuard sablier;
        issue = ImprimeRelancesWord(patients, prat, pratTexte, maintenant());
    }
    // The grid follows the records: only the patients recorded change, from the stored number.
    const QString jour = maintenant().date().toString(QStringLiteral("dd/MM/yyyy"));
    // This comes before the messages, so when some patients fail, those already recorded show
    // their new number and date by the time the user reads about the others.
    for (const RelanceFaite& f : issue.faites) {
        ListingImpaye->setTextMatrix(f.ligne, 8, QString::number(f.numRelance));
        ListingImpaye->setTextMatrix(f.ligne, 9, jour);
    }
    for (const QString& m : issue.messages) services().msgBox(m, vbOKOnly | vbCritical);
    if (!issue.echecGeneral.isEmpty()) services().msgBox(issue.echecGeneral, vbOKOnly | vbCritical);
}

// Prints every row of the grid, marked or not, without the address columns 4 to 7. The word
// processor route takes the practitioner's name and the total and confirms success; the other
// route takes the chosen fund and speaks up only on failure.
void Impaye2::btn_imprliste_Click() {
    std::vector<LigneListe> lignes;
    for (int r = 1; r < ListingImpaye->rows(); ++r) {
        auto t = [&](int c) { return ListingImpaye->textMatrix(r, c); };
        lignes.push_back({t(0), t(1), t(2), t(3), t(8), t(9), t(10)});
    }
    HourglassGuard sablier;
    QString erreur;
    bool ok = false;
    try {
        if (EtatPraticien.PratWord) {
            // A return to the window empties the total box: the list then prints the rows' own sum.
            const QString total = txtTotalImpayés->text().isEmpty() ? TotalListe(lignes) : txtTotalImpayés->text();
            ok = ImprimeListeWord(lignes, nompraticien->text(), total, &erreur);
            if (ok) {
                setScreenMousePointer(vbDefault);
                services().msgBox(QStringLiteral("Opération effectuée avec succés !"), vbOKOnly, kTitre);
                return;
            }
        } else {
            ok = ImprimeListeEtat(lignes, ListeCaMut->text(), &erreur);
        }
    } catch (const DbError& e) {
        setScreenMousePointer(vbDefault);
        AfficheErreurBase(e);
        return;
    }
    if (!ok) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("La liste des impayés n'a pas été imprimée : ") + erreur,
                          vbOKOnly | vbCritical);
    }
}

}  // namespace followup
