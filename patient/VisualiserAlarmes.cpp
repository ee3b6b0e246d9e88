/*
 * Fills a grid with the day's alarms, lets the user mark rows by colour and deletes the marked
 * ones. AfficheAlarmesDuJour must write the mode into the hidden VientDePourAlarme before
 * ConstruitListe runs, because every rebuild reads it again from there. The grid holds the working
 * state: the cell background is the mark and the zero-width fifth column keeps the alarm's number
 * for the deletion. A rebuild therefore clears the marks.
 */
#include "patient/VisualiserAlarmes.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "patient/Alarmes.h"
#include "platform/core/Variant.h"
#include "platform/ui/Services.h"

#include <QLocale>

using namespace platform::ui;
namespace patient {

using common::EtatChemins;
using common::FenetrePrincipale;

using platform::Variant;
using platform::db::DbError;

namespace {
// These two values are compared as well as painted: a row counts as marked only while its
// background equals kJaune exactly.
constexpr ColorNumber kJaune = 65535;
constexpr ColorNumber kBlanc = 16777215;
}  // namespace

VisualiserAlarmes::VisualiserAlarmes()
    : Form(QStringLiteral("VisualiserAlarmes"), QStringLiteral("Les Alarmes du jour"), 11400, 5400) {
    build({{LesAlarmes, "LesAlarmes", QString(), 120, 120, 11160, 4200},
           {VientDePourAlarme, "VientDePourAlarme", QString(), 120, 4500, 900, 285},
           {btn_Supprimer, "btn_Supprimer", QStringLiteral("&Supprimer"), 3600, 4560, 1500, 495},
           {btn_sortie, "btn_sortie", QStringLiteral("S&ortie"), 6300, 4560, 1500, 495},
           {btn_annuler, "btn_annuler", QString(), 0, 0, 10, 10}});
    VientDePourAlarme->setVisible(false);
    btn_annuler->setVisible(false);
    LesAlarmes->setCols(5);
    LesAlarmes->setRows(2);
    LesAlarmes->setFixedRows(1);
    LesAlarmes->setFixedCols(0);
    LesAlarmes->setSelectionMode(1);
    btn_sortie->setCancel(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(LesAlarmes, &Control::click, this, [this] { LesAlarmes_Click(); });
    connect(btn_Supprimer, &Control::click, this, [this] { btn_Supprimer_Click(); });
    connect(btn_sortie, &Control::click, this, [this] { unload(); });
    connect(btn_annuler, &Control::click, this, [this] { unload(); });
}

void VisualiserAlarmes::onActivate() { ConstruitListe(); }

void VisualiserAlarmes::ConstruitListe() {
    // Cuts the grid back to the header and one row. That row survives with its old text and
    // colour, so the loop below clears it.
    LesAlarmes->setRows(2);
    for (int c = 0; c < 5; ++c) {
        LesAlarmes->setTextMatrix(1, c, QString());
        LesAlarmes->model()->setBack(1, c, kBlanc);
    }
    // Read once, so the caption and the query use the same day even around midnight.
    const QDate jour = services().now().date();
    setCaption(QStringLiteral("Les Alarmes du ") +
               QLocale(QLocale::French).toString(jour, QStringLiteral("dddd dd MMMM yyyy")));
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listealarme.jpg"));
    // Any text other than "HISTO" selects the current patient's alarms.
    const bool generales = VientDePourAlarme->text() == QStringLiteral("HISTO");
    // The patient's alarms need a patient: with none the list stays empty.
    const auto patient = common::NumeroPatientEnCours();
    // Declared outside the try: after a failed read it is still empty, and the headers and widths
    // are set all the same.
    std::vector<LigneAlarme> lignes;
    try {
        if (generales || patient) lignes = LitAlarmesDuJour(generales, common::NumeroOu(patient, 0), jour);
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("Les alarmes n'ont pas pu être lues.\n") + common::TexteErreurBase(e),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
    }
    // With three alarms the grid grows from 2 rows to 5, then drops to 4 when the blank row goes.
    for (const LigneAlarme& l : lignes)
        LesAlarmes->addItem(l.dateAlarme + QLatin1Char('\t') + l.description + QLatin1Char('\t') + l.nomPrenom +
                            QLatin1Char('\t') + l.telephone + QLatin1Char('\t') + QString::number(l.idAlarme));
    // The rows follow the blank one; it goes once the list has a row.
    if (!lignes.empty()) LesAlarmes->removeItem(1);
    // The fifth column (the alarm's number, hidden) has no header.
    LesAlarmes->setFormatString(QStringLiteral("<Date |<Description |<Nom Prénom | N° de tel :|"));
    LesAlarmes->setCols(5);
    // The visible widths add up to 10650, within the grid's 11160. Width 0 hides the number but
    // leaves its text readable.
    const int largeurs[5] = {1000, 5450, 3000, 1200, 0};
    for (int c = 0; c < 5; ++c) LesAlarmes->setColWidth(c, largeurs[c]);
}

void VisualiserAlarmes::LesAlarmes_Click() {
    const int r = LesAlarmes->row();
    if (r < LesAlarmes->fixedRows() || r >= LesAlarmes->rows()) return;
    // Column 0 speaks for the whole row, since the five cells are always coloured together.
    const bool marque = LesAlarmes->model()->cell(r, 0).back == kJaune;
    for (int c = 0; c < 5; ++c) LesAlarmes->model()->setBack(r, c, marque ? kBlanc : kJaune);
}

void VisualiserAlarmes::btn_Supprimer_Click() {
    if (services().msgBox(QStringLiteral("Etes-vous sûr de vouloir supprimer le(s) alarme(s) sélectionnée(s) ?"),
                          vbYesNo, QStringLiteral("Attention")) != vbYes)
        return;
    std::vector<long long> ids;
    for (int r = LesAlarmes->rows() - 1; r >= LesAlarmes->fixedRows(); --r) {
        if (LesAlarmes->model()->cell(r, 4).back != kJaune) continue;
        // The blank row of an empty list can be marked too; only text that converts to a number
        // gives an id.
        if (const auto id = Variant(LesAlarmes->textMatrix(r, 4)).tryLong()) ids.push_back(*id);
    }
    try {
        SupprimeAlarmes(ids);
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("Les alarmes n'ont pas été supprimées.\n") + common::TexteErreurBase(e),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
    }
    // Runs after a failure as well, so the marks are dropped and the list is read again.
    ConstruitListe();
}

void AfficheAlarmesDuJour(const QString& mode) {
    auto& f = form<VisualiserAlarmes>();
    f.VientDePourAlarme->setText(mode);
    f.ConstruitListe();
    const QSize ecran = services().screenSize();
    // The screen size is multiplied by 15 to match the form's units: 1920 gives 28800, so a form
    // 11400 wide starts at 8700. A form larger than the screen starts at 0.
    f.move(qMax(0, (ecran.width() * 15 - f.width()) / 2), qMax(0, (ecran.height() * 15 - f.height()) / 2));
    f.show(vbModeless);
}

}  // namespace patient
