#pragma once
// The key letters' national tariffs (CodesSS of CodeSecuSociale.mdb): the value in euros of one unit
// of each key letter, which the practice sets in the key-letter window (menu Fichiers --> Lettres
// clés, column "Prix en Euros"). A new practice has its key letters at 0: a 0, an empty value or a
// value that is no positive amount is a tariff not set yet. Whatever needs a tariff (an electronic
// claim, a quote's refund base, a care sheet's over-tariff mark) reads it here and, finding none, says
// so with RaisonLettresClesSansTarif instead of working with 0.
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::db {
class Database;
}

namespace common {

// A key letter's tariff as CodesSS holds it.
struct ValeurLettreCle {
    bool trouvee = false;                      // the letter has a row
    std::optional<platform::Currency> valeur;  // its Montant, when it is a positive amount
    // The letter is in the table but its tariff is not set.
    bool sansTarif() const { return trouvee && !valeur; }
};

// The row of the key letter (compared as the database compares texts: any case, trailing blanks
// ignored; a blank letter has no row). Raises DbError when the table cannot be read.
ValeurLettreCle LitValeurLettreCle(const QString& lettre);
ValeurLettreCle LitValeurLettreCle(platform::db::Database& codes, const QString& lettre);
// The tariff of a row found, from its Montant as read: a positive amount of at most 999 999,99 (four
// decimals kept), else not set.
ValeurLettreCle CalculeValeurLettreCle(const platform::Variant& montant);

// The tariff of an act: its coefficient times the key letter's value, rounded to the cent as the
// act's amount is written when it is typed (the exact product at four decimals, halves away from
// zero): SC 2,5 at 2,41 gives 6,03, Z 1,5 at 1,33 gives 2,00. A product past the range raises 6.
platform::Currency CalculeTarifActe(platform::Currency coefficient, platform::Currency valeurLettre);

// Why the tariffs of these key letters cannot be used, the end of a message after a colon: "la lettre
// clé « SC » n'a pas de tarif. Saisissez son prix en euros dans le menu Fichiers --> Lettres clés.";
// several letters are named together, each once, in the order given.
QString RaisonLettresClesSansTarif(const QStringList& lettres);

}  // namespace common
