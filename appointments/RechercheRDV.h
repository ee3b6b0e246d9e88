#pragma once
// A patient's professional appointments from a date on, across every practitioner and chair, and
// the small appointment card printed from them.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <vector>

namespace platform::print {
class Printer;
}

namespace appointments {

namespace carnet {

struct RDVTrouve {
    QDate Date1;
    QTime HeureDebut, HeureFin;
};
// The professional appointments of that name and first name (whatever the letter case, apostrophes
// as typed) on or after `depuis`, by day, then start.
std::vector<RDVTrouve> LitRendezVousPatient(const QString& nom, const QString& prenom, const QDate& depuis);

// The four cells of a results row: day name, "dd MMM yyyy", start and end "hh:mm" (French names).
QStringList CellulesResultat(const RDVTrouve& r);

// Draws the appointment card on the printer (a pale yellow box for the title, an outline, the cutting
// guides, "Rendez-vous de NOM Prénom", then one line per appointment: day, date, start) and ends the
// document. At most eight appointments are printed; `avertit` is called once before the ninth, so that
// the window tells the user. Returns false when the printer failed.
bool ImprimeCarteRDV(platform::print::Printer& imprimante, const QString& nom, const QString& prenom,
                     const std::vector<QStringList>& lignes, const std::function<void()>& avertit);

}  // namespace carnet

}  // namespace appointments
