/*
 * Reads a patient's appointments from the book, turns each into four French text cells, and prints
 * rows of such cells as a card. The three functions share no state: the caller passes the rows
 * from one to the next, and the card relies on the cell order set by CellulesResultat.
 */
#include "appointments/RechercheRDV.h"

#include "appointments/RendezVous.h"
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"

#include <QLocale>

namespace appointments {

using platform::Variant;
using platform::db::Database;

namespace carnet {

std::vector<RDVTrouve> LitRendezVousPatient(const QString& nom, const QString& prenom, const QDate& depuis) {
    std::vector<RDVTrouve> v;
    Database db(common::Bases::CarnetRDV());
    // DateInv holds the day as year, month, day, so comparing texts compares dates: 9 March 2005
    // is "20050309", before "20050310".
    db.forEachRow(QStringLiteral("select Date1, HeureDebut, HeureFin from RDV where DateInv >= ? and Nom = ? and "
                                 "Prenom = ? and Professionnel = True order by DateInv, HeureDebut"),
                  {depuis.toString(QStringLiteral("yyyyMMdd")), nom, prenom}, [&](const platform::db::Row& r) {
                      v.push_back({LitDate(r.text(0)), LitHeure(r.text(1)), LitHeure(r.text(2))});
                  });
    db.close();
    return v;
}

QStringList CellulesResultat(const RDVTrouve& r) {
    // The locale is fixed so that day and month names stay French whatever the system's settings.
    const QLocale fr(QLocale::French, QLocale::France);
    return {fr.toString(r.Date1, QStringLiteral("dddd")), fr.toString(r.Date1, QStringLiteral("dd MMM yyyy")),
            r.HeureDebut.toString(QStringLiteral("hh:mm")), r.HeureFin.toString(QStringLiteral("hh:mm"))};
}

bool ImprimeCarteRDV(platform::print::Printer& p, const QString& nom, const QString& prenom,
                     const std::vector<QStringList>& lignes, const std::function<void()>& avertit) {
    constexpr int kNoir = 0;
    constexpr int kJaunePale = 0xAAFFFF;
    p.setDrawWidth(3);
    p.setForeColor(kNoir);
    p.filledBox(0, 100, 4500, 550, kJaunePale);
    p.box(0, 100, 4500, 550, kNoir);
    p.box(0, 600, 4500, 2700, kNoir);
    // Every second step of 100 is drawn, which makes a dashed line; the last dash runs from 2800
    // to 2900, where the horizontal guide lies.
    for (int i = 0; i <= 28; i += 2) p.line(4600, i * 100, 4600, i * 100 + 100, kNoir);
    for (int i = 0; i <= 44; i += 2) p.line(i * 100, 2900, i * 100 + 100, 2900, kNoir);
    p.setCurrentX(50);
    p.setCurrentY(200);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    p.setFontBold(true);
    p.print(QStringLiteral("Rendez-vous de ") + nom.trimmed() + QLatin1Char(' ') + prenom.trimmed());
    p.print();
    for (std::size_t r = 0; r < lignes.size(); ++r) {
        // Index 8 is the ninth row. Leaving the loop here keeps the warning to one call, and the
        // document is still ended below.
        if (r >= 8) {
            if (avertit) avertit();
            break;
        }
        const QStringList& l = lignes[r];
        p.setCurrentX(50);
        // The end time, cell 3, is not printed. value() gives an empty text for a missing cell, so
        // a short row cannot break the card.
        p.print(l.value(0) + QStringLiteral("  ") + l.value(1) + QStringLiteral("\t\t\t") + l.value(2));
    }
    return p.endDoc();
}

}  // namespace carnet

}  // namespace appointments
