// What the compared-write check compiles. A compared write (platform/db/WriteCheck.h) is opened only by
// the comparing functions of the row as read (common/donnees/LigneLue.cpp): every line marked "refused"
// opens one another way and must be an error; every other line must compile, so that the errors found
// are the key's refusals. (A second definition of the one friend, common::LectureLigne, is refused by
// the one-definition check.)
#include "common/donnees/LigneLue.h"
#include "platform/db/WriteCheck.h"

namespace common {
struct Comparaison;  // a type of common that is not the one friend
}

struct common::Comparaison {
    static void ouvre(const platform::db::Database& db) {
        platform::db::ComparedWrite::open({}, db, QStringLiteral("TabPat"));  // refused
    }
};

void ouvre(const platform::db::Database& db) {
    platform::db::ComparedWrite::open({}, db, QStringLiteral("TabPat"));                   // refused
    const platform::db::ComparedWrite::Key cle;                                            // refused
    platform::db::ComparedWrite::open(platform::db::ComparedWrite::Key{}, db, QString());  // refused
    common::ComparaisonValeurs::resultat(db, true);                                        // refused
}

// What compiles: the comparisons themselves, and a declaration that names its reason and its tables.
common::EtatLigneLue compare(platform::db::Database& db, const common::LigneLue& lue) {
    const platform::db::WriteWithoutComparison parCompteur(platform::db::NoComparisonNeeded::CounterKey,
                                                           {QStringLiteral("Règlements")});
    if (common::VerifieValeursLues(db, 1, 1) != common::EtatLigneLue::LigneInchangee)
        return common::EtatLigneLue::LigneChangeeAilleurs;
    return common::VerifieLigneLue(db, QStringLiteral("TabPat"), QStringLiteral("Cptid"), platform::Variant(1),
                                   {QStringLiteral("Nom")}, lue);
}
