/*
 * Shows a practitioner's claims in a modal window, or hands them to a replacement handler when one
 * is set. showDesk is the entry point: it tests the handler slot that setDeskHandler fills, and
 * otherwise builds a BureauFSE, fills it through Remplit and then shows it. The claims arrive
 * already read and with their state worked out, so this code only formats them.
 */
#include "platform/claims/StandInDesk.h"

#include "platform/claims/StandInOperations.h"
#include "platform/ui/Services.h"

#include <QDate>
#include <QPointer>

namespace platform::claims {

using namespace platform::ui;

namespace {

// One slot for the whole process, built on first call, so a handler can be set even during static
// initialisation.
StandInClaimsService::DeskHandler& handler() {
    static StandInClaimsService::DeskHandler h;
    return h;
}

// "20240305" gives "05/03/2024"; text that is not a valid date comes back unchanged, so an empty
// date stays empty.
QString day(const QString& yyyymmdd) {
    const QDate d = QDate::fromString(yyyymmdd.left(8), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : yyyymmdd;
}

// The remainder is padded to two digits: 123405 gives "1234,05 €".
QString euros(long long cents) {
    return QStringLiteral("%1,%2 €").arg(cents / 100).arg(qAbs(cents % 100), 2, 10, QLatin1Char('0'));
}

// The batch number alone decides whether a claim is waiting; the state is looked at only once
// there is one.
QString situation(const StandInClaim& c) {
    if (c.numLot.isEmpty()) return QStringLiteral("En attente d'envoi");
    return QStringLiteral("Lot %1 du %2 : %3")
        .arg(c.numLot, day(c.dateLot), c.etat.isEmpty() ? QStringLiteral("sans retour") : c.etat);
}

}  // namespace

BureauFSE::BureauFSE() : Form(QStringLiteral("BureauFSE"), QStringLiteral("Bureau du praticien - FSE"), 9600, 5400) {
    build({{lblPraticien, "lblPraticien", QString(), 120, 120, 9360, 285},
           {GrilleFSE, "GrilleFSE", QString(), 120, 480, 9360, 3960},
           {lblTotal, "lblTotal", QString(), 120, 4560, 6000, 285},
           {cmdFermer, "cmdFermer", QStringLiteral("&Fermer"), 8160, 4800, 1320, 420}});
    GrilleFSE->setFixedCols(0);
    GrilleFSE->setSelectionMode(1);
    cmdFermer->setCancel(true);
    // CustomizeWindowHint drops the default title bar buttons, leaving the title and the close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(cmdFermer, &Control::click, this, [this] { unload(); });
}

void BureauFSE::Remplit(const QString& idNat, const QString& idFac, const std::vector<StandInClaim>& claims) {
    lblPraticien->setCaption(QStringLiteral("Praticien n° %1 - identifiant de facturation %2").arg(idNat, idFac));
    FlexGrid& g = *GrilleFSE;
    g.setFormatString(QStringLiteral(">N° FSE |^Créée le |<Patient |>Montant |^Mode |<Situation "));
    const int widths[] = {900, 1200, 2800, 1200, 1000, 2200};
    for (int c = 0; c < 6; ++c) g.setColWidth(c, widths[c]);
    // Keeps only the heading row, so a second call replaces the list instead of adding to it.
    g.setRows(1);
    long long waiting = 0;
    for (const StandInClaim& c : claims) {
        // Tabs separate the cells, so the values must follow the column order of the format string
        // above.
        g.addItem(QStringList{
            c.numFse, day(c.dateCreation), c.nomPatro + QLatin1Char(' ') + c.prenom, euros(c.montantFacture),
            c.modeSecur == QLatin1String("3") ? QStringLiteral("Sécurisée") : QStringLiteral("Dégradée"), situation(c)}
                      .join(QLatin1Char('\t')));
        if (c.numLot.isEmpty()) ++waiting;
    }
    lblTotal->setCaption(
        claims.empty()
            ? QStringLiteral("Aucune FSE dans le bureau.")
            : QStringLiteral("%1 FSE, dont %2 en attente d'envoi.").arg(qsizetype(claims.size())).arg(waiting));
}

void StandInClaimsService::setDeskHandler(DeskHandler h) { handler() = std::move(h); }

namespace standin {

void showDesk(const QString& idNat, const QString& idFac, const std::vector<StandInClaim>& claims) {
    if (handler()) {
        handler()(idNat, idFac, claims);
        return;
    }
    // The QPointer turns null if the window is destroyed while it is shown, which keeps the unload
    // below off a deleted object.
    QPointer<BureauFSE> window = new BureauFSE();
    window->Remplit(idNat, idFac, claims);
    window->show(vbModal);
    if (window) window->unload();
}

}  // namespace standin

}  // namespace platform::claims
