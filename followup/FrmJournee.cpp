/*
 * Runs the journal of a period, shows its acts, payments and key letters in three grids, and
 * prints them through word-processor templates. Go_Click turns the boxes into a CriteresJournee,
 * keeps the result in derniere_ and its heading in enTete_, then AfficheJournee redraws the grids
 * and totals. The act and receipt listings take their lines from derniere_, but their total from
 * the boxes AfficheJournee fills; the quantities listing reads its grid back. Each listing first
 * opens and fills its template, then writes the heading, saves and prints, in that order. onLoad
 * runs the journal once for today.
 */
#include "followup/FrmJournee.h"

#include "common/documents/ListeTableau.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/textes/Dates.h"
#include "platform/ui/FaceBouton.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

#include <QDate>
#include <QDir>

using namespace platform::ui;

namespace followup {

using common::EtatChemins;
using common::ExecuteSansArret;
using common::FormateTotal;

namespace {

// Colour numbers hold blue in the high byte and red in the low one: 0x00F7D9AE is red AE = 174,
// green D9 = 217, blue F7 = 247.
constexpr ColorNumber kCouleurActe = 0x00F7D9AE;       // RGB(174, 217, 247)
constexpr ColorNumber kCouleurReglement = 0x00CAF7FF;  // RGB(255, 247, 202)
// In a format string "|" separates the columns, and "<", "^" or ">" before a title aligns its
// column left, centred or right. The seven titles stand in the order in which AfficheJournee lays
// out a line's cells, so both must change together.
const QString kEnteteActes =
    QStringLiteral("^Date |<Nom Patient |<Prénom Patient |Libellé |^Acte |>Débit(€) |>Crédit(€)");
const QString kEnteteReglements =
    QStringLiteral("^Date |<Nom Patient |<Prénom Patient |<Libellé |^N°Cpte |>Débit(€) |>Crédit(€)");
const QString kEnteteLettres = QStringLiteral("^Type Acte |^Quantité|>Montant(€)");

// "dd/mm/yyyy" read day first; nothing when it is no date.
std::optional<QDate> LitDateSaisie(const QString& t) {
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

// The grid back to its opening state: the header row and one empty row, all text cleared.
void VideGrille(FlexGrid* g) {
    // Cutting to two rows drops the earlier lines, so only rows 0 and 1 are left to clear. The
    // background is reset as well: when a run finds nothing, row 1 stays on screen and would
    // otherwise keep the colour of the line it last held.
    g->setRows(2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < g->cols(); ++c) {
            g->setTextMatrix(r, c, QString());
            g->model()->setBack(r, c, -1);
        }
}

// Keeps the six characters of day and month and puts the current year after them, so in 2024
// "05/03/____" becomes "05/03/2024". A text with no trailing underscore is left alone, and whether
// it is a real date is checked only by Go_Click.
void CompleteAnneeJournee(MaskEdit* m) {
    const QString t = m->text();
    if (t.endsWith(u'_')) m->setText(t.left(6) + QString::number(services().now().date().year()));
}

}  // namespace

FrmJournee::FrmJournee() : Form(QStringLiteral("FrmJournee"), QStringLiteral("Journée"), 10215, 7500) {
    build({{Label1, "Label1", QStringLiteral("Liste des Actes réalisés sur la période donnée"), 600, 240, 9135, 240},
           {Acteseff, "Acteseff", QString(), 600, 480, 9135, 1815},
           {Label2, "Label2", QStringLiteral("Liste des Réglements réalisés sur la période donnée"), 600, 2520, 9135,
            240},
           {Regeff, "Regeff", QString(), 600, 2760, 9135, 1815},
           {Label3, "Label3", QStringLiteral("Total des Actes :"), 600, 4830, 1800, 255},
           {TotalEurosC, "TotalEurosC", QString(), 2520, 4800, 1095, 285},
           {Label4, "Label4", QStringLiteral("Euros"), 3720, 4830, 600, 255},
           {Label5, "Label5", QStringLiteral("Total des Réglements :"), 600, 5310, 1800, 255},
           {TotalEurosD, "TotalEurosD", QString(), 2520, 5280, 1095, 285},
           {Label6, "Label6", QStringLiteral("Euros"), 3720, 5310, 600, 255},
           {Label7, "Label7", QStringLiteral("Résumé des quantités d'actes réalisés sur la période donnée"), 5760, 4680,
            3975, 480},
           {Lettrecle, "Lettrecle", QString(), 5760, 5160, 3975, 2175},
           {Label8, "Label8", QStringLiteral("Critère de Sélection"), 600, 5760, 2500, 255},
           {Label9, "Label9", QStringLiteral("Date de début :"), 480, 6150, 1200, 255},
           {DateDebut, "DateDebut", QString(), 1680, 6120, 1215, 255},
           {Label10, "Label10", QStringLiteral("Date de Fin :"), 3000, 6150, 1200, 255},
           {DateFin, "DateFin", QString(), 4200, 6120, 1215, 255},
           {Label11, "Label11", QStringLiteral("N° Praticien :"), 480, 6630, 1400, 255},
           {ListPraticien, "ListPraticien", QString(), 1920, 6600, 1215, 315},
           {Label12, "Label12", QStringLiteral("Code Acte :"), 480, 7110, 1400, 255},
           {CodeActe, "CodeActe", QString(), 1920, 7080, 1215, 315},
           {NomPrat, "NomPrat", QString(), 480, 120, 1695, 285},
           {BTN_go, "BTN_go", QStringLiteral("Lancer"), 3720, 6480, 1695, 795},
           {BTN_RETOURhisto, "BTN_RETOURhisto", QStringLiteral("Retour"), 4560, 4680, 1095, 795},
           {Go, "Go", QStringLiteral("Lancer Rech."), 0, 0, 100, 100},
           {cmdQuitter, "cmdQuitter", QStringLiteral("Retour Histo"), 0, 0, 100, 100}});
    buildMenus({{menu, "menu", QStringLiteral("&menu"), 0},
                {menuImpRecActe, "menuImpRecActe", QStringLiteral("&Impression actes"), 1},
                {menuImprimerecette, "menuImprimerecette", QStringLiteral("&Impression recettes"), 1},
                {menuquantite, "menuquantite", QStringLiteral("Im&pression des quantités d'actes"), 1},
                {menuQuitter, "menuQuitter", QStringLiteral("&Quitter"), 1}});
    setBackColor(0x00400000);
    for (Label* l :
         {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12}) {
        l->setBackStyle(0);
        l->setFontBold(true);
        l->setForeColor(0x00800000);
    }
    // The labels stand on the dark blue back: white reads there, where the picture is missing.
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12})
        l->setForeColor(0x00FFFFFF);
    for (TextBox* t : {TotalEurosC, TotalEurosD}) {
        t->setAlignment(vbCenter);
        t->setFontBold(true);
    }
    for (MaskEdit* m : {DateDebut, DateFin}) m->setMask(QStringLiteral("##/##/####"));
    // Style 0 leaves both lists open to typing, so their text need not be one of the entries. That
    // is why Go_Click checks that the practitioner is a number.
    ListPraticien->setStyle(0);
    CodeActe->setStyle(0);
    ListPraticien->setText(QStringLiteral("01"));
    NomPrat->setVisible(false);
    // The two hidden buttons are still connected below, to the same handlers as BTN_go and
    // BTN_RETOURhisto.
    Go->setVisible(false);
    cmdQuitter->setVisible(false);
    Go->setToolTipText(QStringLiteral("Lancer nouvelle recherche"));
    cmdQuitter->setToolTipText(QStringLiteral("Retour Histo"));
    FaceDeBouton({BTN_go, BTN_RETOURhisto});
    for (FlexGrid* g : {Acteseff, Regeff, Lettrecle}) {
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setRows(2);
    }
    Acteseff->setCols(7);
    Regeff->setCols(7);
    Lettrecle->setCols(3);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Connects a click to a handler run inside ExecuteSansArret. The handler f is captured by
    // value because the parameter is gone by the time a click arrives.
    auto sur = [this](Control* c, auto f) {
        connect(c, &Control::click, this, [this, f] { ExecuteSansArret([&] { f(); }); });
    };
    sur(Go, [this] { Go_Click(); });
    sur(BTN_go, [this] { Go_Click(); });
    sur(cmdQuitter, [this] { cmdQuitter_Click(); });
    sur(BTN_RETOURhisto, [this] { cmdQuitter_Click(); });
    sur(menuQuitter, [this] { cmdQuitter_Click(); });
    sur(ListPraticien, [this] { ListPraticien_Click(); });
    sur(menuImpRecActe, [this] { menuImpRecActe_Click(); });
    sur(menuImprimerecette, [this] { menuImprimerecette_Click(); });
    sur(menuquantite, [this] { menuquantite_Click(); });
    connect(DateDebut, &Control::lostFocus, this, [this] { DateDebut_LostFocus(); });
    connect(DateFin, &Control::lostFocus, this, [this] { DateFin_LostFocus(); });
}

void FrmJournee::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\acte_recette.jpg"));
    const QString aujourdhui = services().now().date().toString(QStringLiteral("dd/MM/yyyy"));
    DateDebut->setText(aujourdhui);
    DateFin->setText(aujourdhui);
    ExecuteSansArret([&] {
        ListPraticien->addItem(QString());
        for (const QString& c : LitCodesPraticiensJournee()) ListPraticien->addItem(c);
        ListPraticien->setText(QStringLiteral("01"));
        CodeActe->addItem(QString());
        bool ok = false;
        // The act codes offered depend on the practitioner text set just above: "01" converts to 1
        // and that number is passed on, while a text that is no number would pass no practitioner.
        const long long prat = ListPraticien->text().trimmed().toLongLong(&ok);
        for (const QString& c : LitCodesActesJournee(ok ? std::optional<long long>(prat) : std::nullopt))
            CodeActe->addItem(c);
    });
    // The name and the first run come last because they read the practitioner, the dates and the
    // act code put in the boxes above.
    ExecuteSansArret([&] { ListPraticien_Click(); });
    ExecuteSansArret([&] { Go_Click(); });
}

void FrmJournee::DateDebut_LostFocus() { CompleteAnneeJournee(DateDebut); }
void FrmJournee::DateFin_LostFocus() { CompleteAnneeJournee(DateFin); }

// Puts the chosen practitioner's name in the hidden NomPrat box, which heads the listings until a
// first run has set enTete_. A blank choice empties the name, which the listings print as all
// practitioners. When no name is found, the box keeps what it held.
void FrmJournee::ListPraticien_Click() {
    const QString t = ListPraticien->text().trimmed();
    if (t.isEmpty()) {
        NomPrat->setText(QString());
        return;
    }
    bool ok = false;
    const long long prat = t.toLongLong(&ok);
    if (!ok) return;  // told at the next run
    if (const auto nom = LitNomPraticienJournee(prat)) NomPrat->setText(*nom);
}

// Checks the start date, the end date, their order and then the practitioner, stopping at the
// first one refused. The journal is read only after all of them pass, so a refusal touches neither
// the grids nor the last run.
bool FrmJournee::Go_Click() {
    // The box to return to is either a date or the practitioner list; the other pointer is null,
    // hence the two tests.
    auto refuse = [](const QString& message, MaskEdit* m, ComboBox* c = nullptr) {
        services().msgBox(message, vbCritical | vbOKOnly, QStringLiteral("Molvex"));
        if (m) m->setFocus();
        if (c) c->setFocus();
        setScreenMousePointer(vbDefault);
        return false;
    };
    const auto debut = LitDateSaisie(DateDebut->text());
    if (!debut) return refuse(QStringLiteral("Erreur de saisie dans la date de début"), DateDebut);
    const auto fin = LitDateSaisie(DateFin->text());
    if (!fin) return refuse(QStringLiteral("Erreur de saisie dans la date de Fin"), DateFin);
    // Equal dates give 0 and are accepted as a period of one day.
    if (debut->daysTo(*fin) < 0)
        return refuse(QStringLiteral("Erreur! , la date de fin est inférieure à la date de début"), DateFin);
    CriteresJournee c;
    // The criteria take dates with the year first: 05/03/2024 becomes "20240305".
    c.debut = debut->toString(QStringLiteral("yyyyMMdd"));
    c.fin = fin->toString(QStringLiteral("yyyyMMdd"));
    const QString prat = ListPraticien->text().trimmed();
    // A blank practitioner is no error: c.praticien stays empty, which means all of them. Only a
    // text that does not convert is refused.
    if (!prat.isEmpty()) {
        bool ok = false;
        const long long n = prat.toLongLong(&ok);
        if (!ok) return refuse(QStringLiteral("Erreur de saisie dans le numéro de praticien"), nullptr, ListPraticien);
        c.praticien = n;
    }
    c.codeActe = CodeActe->text().trimmed();

    HourglassGuard sablier;
    Journee j = LitJournee(c);  // a failure leaves the window as it was
    derniere_ = std::move(j);
    // The heading is taken from the criteria of this run, not from the boxes as they stand at
    // printing time. If no name comes back for the number, the typed text stands in for it; for
    // all practitioners the name stays empty, which TermineListing turns into its own wording.
    enTete_ = EnTeteJournee{c.praticien ? LitNomPraticienJournee(*c.praticien).value_or(prat) : QString(),
                            debut->toString(QStringLiteral("dd/MM/yyyy")), fin->toString(QStringLiteral("dd/MM/yyyy"))};
    AfficheJournee();
    return true;
}

// Rebuilds the three grids from derniere_. VideGrille leaves a header and one empty row, the lines
// are added below them, and the empty row is taken out at the end. Redrawing is off meanwhile, so
// each grid must pass through the last loop to be shown again.
void FrmJournee::AfficheJournee() {
    for (FlexGrid* g : {Lettrecle, Acteseff, Regeff}) {
        g->setRedraw(false);
        VideGrille(g);
    }
    const int largeurs[] = {1200, 1500, 1500, 1500, 900, 1000, 1000};
    Acteseff->setFormatString(kEnteteActes);
    Regeff->setFormatString(kEnteteReglements);
    for (int c = 0; c < 7; ++c) {
        Acteseff->setColWidth(c, largeurs[c]);
        Regeff->setColWidth(c, largeurs[c]);
    }
    for (const LigneJournee& l : derniere_.lignes) {
        FlexGrid* g = l.acte ? Acteseff : Regeff;
        // The order follows the grid titles. The fifth cell, typeActe, falls under "Acte" in the
        // acts grid and under "N°Cpte" in the payments grid.
        const QString cellules[] = {l.date, l.nom, l.prenom, l.libelle.trimmed(), l.typeActe, l.debit, l.credit};
        FlexGridModel* m = g->model();
        // Rows count from 0, so the old row count is the index of the row just added: the first
        // line goes to row 2, under the empty row 1.
        const int r = m->rows();
        m->setRows(r + 1);
        for (int c = 0; c < 7; ++c) {
            m->setText(r, c, cellules[c]);
            m->setBack(r, c, l.acte ? kCouleurActe : kCouleurReglement);
        }
    }
    Lettrecle->setFormatString(kEnteteLettres);
    for (int c = 0; c < 3; ++c) Lettrecle->setColWidth(c, 1200);
    // Tabs separate the cells of an added row: letter, quantity and amount, as in kEnteteLettres.
    for (const LettreJournee& l : derniere_.lettres)
        Lettrecle->addItem(l.lettre + u'\t' + QString::number(l.quantite) + u'\t' + FormateTotal(l.montant));
    for (FlexGrid* g : {Lettrecle, Acteseff, Regeff}) {
        // Three lines make five rows with the header and the empty one, and four once row 1 is
        // removed. With no line there are just two rows and the empty one stays, so the grid keeps
        // a row under its header.
        if (g->rows() > 2) g->removeItem(1);
        g->setRedraw(true);
    }
    // ImprimeListing prints the text of these two boxes as the listing's total, so their format is
    // also the printed one.
    TotalEurosC->setText(FormateTotal(derniere_.totalActes));
    TotalEurosD->setText(FormateTotal(derniere_.totalReglements));
}

void FrmJournee::cmdQuitter_Click() { unload(); }

FrmJournee::EnTeteJournee FrmJournee::enTeteListing() const {
    if (enTete_) return *enTete_;
    return {NomPrat->text(), DateDebut->text(), DateFin->text()};  // no run yet: an empty listing
}

QString NomListingJournee(const QString& prefixe) {
    const QString dossier = EtatChemins.CheminProgramme + QStringLiteral("\\Word");
    QDir().mkpath(platform::fs::nativePath(dossier));
    QDateTime quand = services().now();
    // With the prefix "ListingACTE", 5 March 2024 at 14:05:09 gives
    // "ListingACTE05032024140509.doc"; if that is taken, the next try ends in 10. Acts and
    // receipts share this prefix, so two listings made within one second would otherwise get the
    // same name. The test is made on docxName(nom), though the ".doc" name is returned. Adding to
    // a full date and time also carries past midnight.
    for (;;) {
        const QString nom = dossier + u'\\' + prefixe + quand.toString(QStringLiteral("ddMMyyyy")) +
                            quand.toString(QStringLiteral("hhmmss")) + QStringLiteral(".doc");
        if (!platform::fs::fileExists(platform::word::docxName(nom))) return nom;
        quand = quand.addSecs(1);
    }
}

bool FrmJournee::menuImpRecActe_Click() { return ImprimeListing(true); }
bool FrmJournee::menuImprimerecette_Click() { return ImprimeListing(false); }

namespace {

// Writes the header bookmarks, saves and prints; the user is told of any failure.
bool TermineListing(platform::word::WordDocument& doc, const QString& nomListing, const QString& suffixe,
                    const QString& nomPrat, const QString& debut, const QString& fin, const QString* total,
                    const QString& prefixe) {
    // The suffix selects the template's own bookmark names: empty for the acts, "2" for the other
    // two, so "NumPrat" becomes "NumPrat2". The names built here must agree with
    // SignetsListingJournee.
    auto ecrit = [&](const QString& signet, const QString& texte) {
        return doc.selectBookmark(signet + suffixe) && doc.typeText(texte);
    };
    // The && chain stops at the first bookmark that fails, and nothing is saved in that case. A
    // null total skips "TotActe", which the quantities listing does not have.
    bool ok = ecrit(QStringLiteral("NumPrat"), nomPrat.isEmpty() ? QStringLiteral("DE TOUS LES PRATICIENS")
                                                                 : QStringLiteral("DU PRATICIEN ") + nomPrat) &&
              ecrit(QStringLiteral("DateDeb"), debut) && ecrit(QStringLiteral("DateFin"), fin) &&
              (!total || ecrit(QStringLiteral("TotActe"), *total));
    if (ok) ok = doc.saveAs(NomListingJournee(prefixe));
    if (!ok) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("La liste « %1 » n'a pas pu être faite.\n").arg(nomListing) + doc.error(),
                          vbOKOnly | vbExclamation, QStringLiteral("Message"));
        return false;
    }
    // The document has been saved by now, so a failed print still leaves its file in the Word
    // folder, but the success message is not shown.
    if (!doc.printOut()) {  // the word layer has told why
        setScreenMousePointer(vbDefault);
        return false;
    }
    setScreenMousePointer(vbDefault);
    services().msgBox(QStringLiteral("Opération effectuée avec succés !"), vbOKOnly, QStringLiteral("Message"));
    return true;
}

// Returns false in every case, so that a caller can tell the failure and leave in one statement.
// It also puts the pointer back, since the menu handlers set the hourglass without a guard.
bool EchecListing(const QString& nomListing, const QString& pourquoi) {
    setScreenMousePointer(vbDefault);
    services().msgBox(QStringLiteral("La liste « %1 » n'a pas pu être faite.\n").arg(nomListing) + pourquoi,
                      vbOKOnly | vbExclamation, QStringLiteral("Message"));
    return false;
}

// Opens a listing's template with every bookmark it writes through and fills its table from the first
// cell; false once the failure is told.
bool OuvreEtRemplitListing(platform::word::WordDocument& doc, const QString& modele, const QStringList& signets,
                           const std::vector<QStringList>& lignes, const QString& nomListing) {
    QString pourquoi;
    if (!common::OuvreEtRemplitTableau(doc, EtatChemins.CheminProgramme + modele, signets, lignes, &pourquoi))
        return EchecListing(nomListing, pourquoi);
    return true;
}

}  // namespace

// The first name marks the table's first cell; the others are the ones TermineListing writes.
// Quantities use the receipts' names without the total.
QStringList SignetsListingJournee(ListingJournee l) {
    switch (l) {
        case ListingJournee::Actes:
            return {QStringLiteral("Début"), QStringLiteral("NumPrat"), QStringLiteral("DateDeb"),
                    QStringLiteral("DateFin"), QStringLiteral("TotActe")};
        case ListingJournee::Recettes:
            return {QStringLiteral("Début2"), QStringLiteral("NumPrat2"), QStringLiteral("DateDeb2"),
                    QStringLiteral("DateFin2"), QStringLiteral("TotActe2")};
        case ListingJournee::Quantites: break;
    }
    return {QStringLiteral("Début2"), QStringLiteral("NumPrat2"), QStringLiteral("DateDeb2"),
            QStringLiteral("DateFin2")};
}

// Prints the acts or the payments of the last run. The hourglass set here is taken off by
// EchecListing or TermineListing, so a new way out must reset it too.
bool FrmJournee::ImprimeListing(bool actes) {
    setScreenMousePointer(vbHourglass);
    platform::word::WordDocument doc;
    const QString nomListing = actes ? QStringLiteral("des actes") : QStringLiteral("des recettes");
    const QString modele = actes ? QStringLiteral("\\Fichiers\\LISTINGACTEETRECETTE.doc")
                                 : QStringLiteral("\\Fichiers\\LISTINGRECETTE.doc");
    std::vector<QStringList> lignes;
    // One list holds acts and payments together, so the flag sorts them out. Each row has six
    // cells, the last being the debit for an act and the credit for a payment, whereas the grids
    // show both columns.
    for (const LigneJournee& l : derniere_.lignes)
        if (l.acte == actes) lignes.push_back({l.date, l.nom, l.prenom, l.libelle, l.typeActe, actes ? l.debit : l.credit});
    if (!OuvreEtRemplitListing(doc, modele,
                               SignetsListingJournee(actes ? ListingJournee::Actes : ListingJournee::Recettes), lignes,
                               nomListing))
        return false;
    const QString total = actes ? TotalEurosC->text() : TotalEurosD->text();
    const EnTeteJournee e = enTeteListing();
    return TermineListing(doc, nomListing, actes ? QString() : QStringLiteral("2"), e.nomPrat, e.debut, e.fin, &total,
                          QStringLiteral("ListingACTE"));
}

bool FrmJournee::menuquantite_Click() {
    setScreenMousePointer(vbHourglass);
    platform::word::WordDocument doc;
    const QString nomListing = QStringLiteral("des quantités d'actes");
    std::vector<QStringList> lignes;
    // The rows come from the grid as displayed, starting at 1 to leave out the header. Before any
    // run the grid holds its one empty row, which gives the table a single row of empty cells.
    for (int r = 1; r < Lettrecle->rows(); ++r) {
        QStringList l;
        for (int c = 0; c < Lettrecle->cols(); ++c) l << Lettrecle->textMatrix(r, c);
        lignes.push_back(l);
    }
    if (!OuvreEtRemplitListing(doc, QStringLiteral("\\Fichiers\\LISTINGQteActe.doc"),
                               SignetsListingJournee(ListingJournee::Quantites), lignes, nomListing))
        return false;
    const EnTeteJournee e = enTeteListing();
    // The null pointer says that there is no total to write, in keeping with the four bookmarks
    // listed for the quantities.
    return TermineListing(doc, nomListing, QStringLiteral("2"), e.nomPrat, e.debut, e.fin, nullptr,
                          QStringLiteral("Listingqte"));
}

}  // namespace followup
