/*
 * Builds the cells of a reminder's header by adding the amount and the reminder count after those
 * that LitCellulesEnTete returns. Without a patient, the reads made here are skipped and both
 * values start from 0.
 */
#include "common/documents/EnTeteRelance.h"

#include "common/donnees/Bases.h"
#include "common/documents/ModeleEnTete.h"
#include "platform/db/Database.h"

#include <QLocale>
#include <cmath>

namespace common {

using platform::Variant;
using platform::db::Database;
using platform::db::Row;

QString FormateMontantRelance(double montant) {
    QLocale fr(QLocale::French, QLocale::France);
    QString t = fr.toString(montant, 'f', 2);
    // The French locale groups thousands with a no-break space, narrow or not depending on its
    // data; both become plain spaces, so 1234.5 gives "1 234,50" either way.
    t.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    return t;
}

EnTeteRelance LitEnTeteRelance(long codePrat, std::optional<NumeroPatient> patient, const QDate& jour,
                               const std::optional<QString>& montant, const std::optional<QString>& compte) {
    EnTeteRelance e;
    // A cell without a value is kept as an empty text, since cells are known by their position.
    for (const CelluleEnTete& c : LitCellulesEnTete(QString::number(codePrat), patient, 15, EchecEnTete::Arrete, jour))
        e.cellules << c.value_or(QString());
    long relances = 0;
    if (patient) {
        Database db(Bases::Patient());
        bool vu = false;
        db.forEachRow(QStringLiteral("select Nom, Prenom, MontantHis from TabPat where clng(Cptid) = ?"),
                      {Variant(patient->valeur())}, [&](const Row& r) {
                          if (vu) return;
                          vu = true;
                          e.nom = r.text(0);
                          e.prenom = r.text(1);
                          e.montant = r.value(2).toDouble();
                      });
        // A count given by the caller spares opening the reminders database.
        if (!compte) {
            Database rel(Bases::RelancesKorsa());
            relances = long(
                rel.scalar(QStringLiteral("select NumRelance from Relances where clng(NumPatient) = ? order by rowid"),
                           {Variant(patient->valeur())})
                    .toLong());
        }
    }
    // Only the printed text loses the sign: a stored -120.5 prints as "120,50", while `e.montant`
    // stays negative for the caller.
    e.cellules << (montant ? *montant : FormateMontantRelance(std::fabs(e.montant)));
    e.cellules << (compte ? *compte : QString::number(relances));
    return e;
}

}  // namespace common
