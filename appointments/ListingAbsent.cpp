/*
 * Runs the dialog that lists a day's absent patients and prints from that list. onLoad fills the
 * practitioner choices and the date, ouvre or the search button calls RechercheAbsents, and the
 * rows it puts in the grid are what both print buttons work from. The grid is the only state kept
 * between these steps: the listing is built from its cell texts, and a row is chosen for a letter
 * by its background colour alone. A search must therefore come before either printing.
 */
#include "appointments/ListingAbsent.h"

#include "appointments/Absents.h"
#include "appointments/Purge.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/Session.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

namespace appointments {

using common::ExecuteSansArret;

using namespace platform::ui;

namespace {
// Red sits in the low byte of these numbers: 0x0000FFFF is full red and full green without blue,
// hence yellow.
constexpr ColorNumber kJaune = 0x0000FFFF;
constexpr ColorNumber kBlancListing = 0x00FFFFFF;
}  // namespace

ListingAbsent::ListingAbsent()
    : Form(QStringLiteral("ListingAbsent"), QStringLiteral("Listing des Absents de la journée"), 8400, 5400) {
    // Each entry gives left, top, width and height in the units of the 8400 by 5400 form. The grid
    // runs from 240 to 8160, which leaves 240 on the right, and the buttons start every 1980: 1800
    // wide with a gap of 180.
    build({{Label1, "Label1", QStringLiteral("Praticien"), 240, 180, 900, 255},
           {cmbChoixPrat, "cmbChoixPrat", QString(), 1200, 120, 1200, 315},
           {Label2, "Label2", QStringLiteral("Date"), 2760, 180, 600, 255},
           {txtdatedebut, "txtdatedebut", QString(), 3420, 120, 1400, 315},
           {ListAbsent, "ListAbsent", QString(), 240, 600, 7920, 3960},
           {cmdOK, "cmdOK", QStringLiteral("Lancer la Recherche"), 240, 4740, 1800, 495},
           {cmdImprimerListing, "cmdImprimerListing", QStringLiteral("Imprimer Listing"), 2220, 4740, 1800, 495},
           {cmdImprimLettre, "cmdImprimLettre", QStringLiteral("Imprimer Lettre(s)"), 4200, 4740, 1800, 495},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 6180, 4740, 1800, 495}});
    txtdatedebut->setPromptChar(QStringLiteral("_"));
    // A filled mask is ten characters long, the length LitDateSaisie asks for before it reads the
    // text as a date.
    txtdatedebut->setMask(QStringLiteral("##/##/####"));
    ListAbsent->setCols(7);
    // One fixed heading row and one blank data row: the shape videGrille returns to before each
    // search.
    ListAbsent->setRows(2);
    ListAbsent->setFixedRows(1);
    ListAbsent->setFixedCols(0);
    cmdAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(cmdOK, &Control::click, this, [this] { ExecuteSansArret([this] { cmdOK_Click(); }); });
    connect(ListAbsent, &Control::click, this, [this] { ListAbsent_Click(); });
    connect(cmdImprimerListing, &Control::click, this,
            [this] { ExecuteSansArret([this] { cmdImprimerListing_Click(); }); });
    connect(cmdImprimLettre, &Control::click, this, [this] { ExecuteSansArret([this] { cmdImprimLettre_Click(); }); });
    connect(cmdAnnuler, &Control::click, this, [this] { cmdAnnuler_Click(); });
}

void ListingAbsent::onLoad() {
    ExecuteSansArret([this] {
        for (const QString& code : carnet::LitCodesPraticiens()) cmbChoixPrat->addItem(code);
        cmbChoixPrat->addItem(QStringLiteral("Tous"));
    });
    txtdatedebut->setText(services().now().date().toString(QStringLiteral("dd/MM/yyyy")));
}

// The search takes its day from the date field, which onLoad sets to today, so the form has to be
// loaded before this is called.
void ListingAbsent::ouvre(const QString& numPraticien) {
    cmbChoixPrat->setText(numPraticien);
    ExecuteSansArret([this] { RechercheAbsents(cmbChoixPrat->text()); });
}

void ListingAbsent::videGrille() {
    ListAbsent->clear();
    ListAbsent->setRows(2);
    formatGrille();
}

// Titles and widths go by position and must stay in step with the seven columns set in the
// constructor. Other methods rely on the order too: column 0 is the practitioner, 1 and 2 the
// patient's names, 3 the patient number.
void ListingAbsent::formatGrille() {
    ListAbsent->setFormatString(QStringLiteral("^N° Prat. |^Nom Patient |^Prénom Patient |^N° Pat. |^De |^A |^Tel"));
    const int largeurs[7] = {700, 1500, 1500, 700, 700, 700, 1500};
    for (int c = 0; c < 7; ++c) ListAbsent->setColWidth(c, largeurs[c]);
}

// The grid is emptied before anything is checked, so a refused date, a refused practitioner or a
// day without absents leaves no rows of an earlier search to be marked or printed. The date is
// checked first; when both entries are wrong, only the date is told.
void ListingAbsent::RechercheAbsents(const QString& praticien) {
    videGrille();
    const QDate jour = carnet::LitDateSaisie(txtdatedebut->text());
    if (!jour.isValid()) {
        services().msgBox(QStringLiteral("La date saisie n'est pas valide !"), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur de saisie"));
        txtdatedebut->setFocus();
        return;
    }
    const auto choix = carnet::LitChoixPraticien(praticien);
    if (!choix) {
        services().msgBox(QStringLiteral("Le praticien choisi n'est pas valide : choisissez un numéro de praticien ou "
                                         "« Tous »."),
                          vbOKOnly | vbExclamation, QStringLiteral("Listing des Absents"));
        cmbChoixPrat->setFocus();
        return;
    }
    const auto lignes = carnet::LitAbsents(*choix, jour);
    if (lignes.empty()) return;
    // One row more than the absents, for the heading: three absents make four rows, and the first
    // of them, index 0, goes to grid row 1.
    ListAbsent->setRows(int(lignes.size()) + 1);
    for (int r = 0; r < int(lignes.size()); ++r)
        for (int c = 0; c < 7; ++c) ListAbsent->setTextMatrix(r + 1, c, lignes[std::size_t(r)][c]);
}

void ListingAbsent::cmdOK_Click() { RechercheAbsents(cmbChoixPrat->text()); }

// Column 0 can answer for the whole row because ListAbsent_Click colours its seven cells together;
// colouring only some cells would break this test.
bool ListingAbsent::marquee(int ligne) const { return ListAbsent->model()->cell(ligne, 0).back == kJaune; }

// Toggles the mark of the clicked row. Only a row whose practitioner cell reads as a number can be
// marked, which leaves out the heading and the blank row of an empty grid, so
// cmdImprimLettre_Click finds no letter to make for them.
void ListingAbsent::ListAbsent_Click() {
    const int r = ListAbsent->row();
    bool numerique = false;
    ListAbsent->textMatrix(r, 0).trimmed().toLongLong(&numerique);
    if (r < 1 || !numerique) return;
    const ColorNumber couleur = marquee(r) ? kBlancListing : kJaune;
    for (int c = 0; c < 7; ++c) ListAbsent->model()->setBack(r, c, couleur);
}

// Passes on the texts shown in the grid, without reading the appointments again, and starts at row
// 1 to leave out the heading. Marks play no part here: marked and unmarked rows are printed alike.
void ListingAbsent::cmdImprimerListing_Click() {
    std::vector<QStringList> lignes;
    for (int r = 1; r < ListAbsent->rows(); ++r) {
        QStringList l;
        for (int c = 0; c < 7; ++c) l << ListAbsent->textMatrix(r, c);
        lignes.push_back(l);
    }
    QString erreur;
    QString fait;
    {
        // The inner block ends the guard's life before a message box opens, whether the printing
        // succeeded or not.
        HourglassGuard sablier;
        fait = carnet::ImprimeListingAbsents(lignes, txtdatedebut->text(), &erreur);
    }
    if (fait.isEmpty()) {
        services().msgBox(QStringLiteral("Le listing n'a pas pu être imprimé : ") + erreur, vbOKOnly | vbExclamation,
                          QStringLiteral("Message"));
        return;
    }
    services().msgBox(QStringLiteral("Opération effectuée avec succés !"), vbOKOnly, QStringLiteral("Message"));
}

// Goes down the marked rows and stops at the first letter that fails. With three rows marked and
// the second failing, the first letter is done and the third is not tried. Marks are left as they
// were, so a new click starts again from the first marked row.
void ListingAbsent::cmdImprimLettre_Click() {
    for (int r = 1; r < ListAbsent->rows(); ++r) {
        if (!marquee(r)) continue;
        ListAbsent->setRow(r);
        ListAbsent->setCol(3);
        const auto numPatient = common::LitNumeroPatient(*ListAbsent, r, 3);
        QString erreur;
        QString fait;
        {
            HourglassGuard sablier;
            // The practitioner comes from the row and not from the combo box, which may hold
            // "Tous" while the rows belong to several practitioners.
            fait =
                carnet::EditeLettreRDV(carnet::Lettre::Absence, common::LitCodePraticien(ListAbsent->textMatrix(r, 0)),
                                       numPatient, txtdatedebut->text().trimmed(), &erreur);
        }
        if (fait.isEmpty()) {
            services().msgBox(QStringLiteral("La lettre de %1 %2 n'a pas pu être imprimée : ")
                                      .arg(ListAbsent->textMatrix(r, 1), ListAbsent->textMatrix(r, 2)) +
                                  erreur,
                              vbOKOnly | vbExclamation, QStringLiteral("Message"));
            return;
        }
    }
}

void ListingAbsent::cmdAnnuler_Click() { unload(); }

}  // namespace appointments
