#pragma once
// A row as a record window read it, kept so that the window's write can check, inside its write
// transaction, that the row still holds what the window showed: two workstations may have the same
// row open, and a save must never silently undo what the other saved meanwhile.
//
// A comparison that finds the rows unchanged opens the database layer's compared write for their tables
// (platform/db/WriteCheck.h) until its transaction ends: the layer lets a write of a table a window shows
// through only there, or where the write declares why it needs no comparison. These functions are the
// only ones that open it.
//
// Only the columns the window writes back are kept and compared, as stored (type and value): a row
// whose other columns changed elsewhere (a balance, a date of last visit) is still written. The
// caller runs LitLigneLue when it fills the window and VerifieLigneLue inside the transaction of
// its write, and writes nothing unless the result is LigneInchangee.
//
// A LigneLue is made only by reading (the functions below): an empty one (nothing read) never
// passes the comparison. The comparisons run only inside the write's transaction: called outside
// one they raise 3034, so that a check made before the write, and thus racing it, cannot pass.
//
// A window that writes several rows (of one file or of several, a row added at the save when it
// was missing) keeps each as a LigneSuivie: where the row is found, its columns, and what was read,
// nothing when the row was missing; VerifieLignesSuivies checks them all in the unit of its write.
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace common {

class LigneLue {
public:
    LigneLue() = default;  // nothing read: never equal to a row
    // The columns, in the order asked (every row found, one after the other).
    const std::vector<platform::Variant>& valeurs() const { return valeurs_; }
    bool operator==(const LigneLue&) const = default;

private:
    friend struct LectureLigne;
    std::vector<platform::Variant> valeurs_;
    bool lue_ = false;
};

// The columns of the row of `table` whose `cle` is `valeurCle`; nothing when there is no such row.
std::optional<LigneLue> LitLigneLue(platform::db::Database& db, const QString& table, const QString& cle,
                                    const platform::Variant& valeurCle, const QStringList& colonnes);

enum class EtatLigneLue { LigneInchangee, LigneAbsente, LigneChangeeAilleurs };
// Reads the row again (inside the caller's transaction) and compares it with what the window read.
EtatLigneLue VerifieLigneLue(platform::db::Database& db, const QString& table, const QString& cle,
                             const platform::Variant& valeurCle, const QStringList& colonnes, const LigneLue& lue);

// One of the rows a window writes back: its file (the name the unit of the write attaches), its
// table, the condition that finds it ("codeprat = ?", "clng(codeprat) = ?") with its values, the
// columns written back, and those columns as read (nothing: there was no such row). A condition that
// finds several rows keeps them all, in stored order; an empty one keeps the whole table (a window
// that rewrites a table).
struct LigneSuivie {
    QString base;
    QString table;
    QString condition;
    platform::db::Params valeurs;
    QStringList colonnes;
    std::optional<LigneLue> lue;
};

// Reads each row's columns now (LigneSuivie::lue). Errors of the database layer go to the caller.
void LitLignesSuivies(std::vector<LigneSuivie>& lignes);
LigneSuivie LitLigneSuivie(LigneSuivie ligne);
// The same read of `ligne` on `db` (its base), to be read with others (Database::forEachRowTogether); it
// sets `ligne.lue`, which must outlive the read.
platform::db::Database::Reading LectureLigneSuivie(platform::db::Database& db, LigneSuivie& ligne);

// Inside the write's unit, which attaches every row's file: LigneInchangee when every row holds what
// was read (a row missing when read still missing), LigneAbsente when a row read is gone, else
// LigneChangeeAilleurs.
EtatLigneLue VerifieLignesSuivies(platform::db::UnitOfWork& unite, const std::vector<LigneSuivie>& lignes);
// The same for a write on one database (its write transaction open), every row of that file.
EtatLigneLue VerifieLignesSuivies(platform::db::Database& db, const std::vector<LigneSuivie>& lignes);

// The rows of a list a window shows, each kept as a row of its own, in one read: the rows of `table`
// that `condition` finds (every row when it is empty, its values bound from `valeurs`), in the order
// `ordre` gives ("Nom, Prenom"; stored order when empty), each found again by its key column `cle`
// ("rowid", "numpoint") at the value read. The window shows these very values (lue->valeurs(), in the
// order of `colonnes`): what a deletion compares is what was shown.
std::vector<LigneSuivie> LitLignesSuiviesUneParUne(const QString& base, const QString& table, const QString& cle,
                                                   const QString& condition, const platform::db::Params& valeurs,
                                                   const QStringList& colonnes, const QString& ordre = QString());

// The deletion of what a window shows. Inside the write's transaction (the caller's, on `db`, or its
// unit, which attaches every row's file), the rows are compared with what the window read; only when
// every one still holds it are they deleted, each the rows its condition finds (the rows read). A key
// handed out again (a row id, a largest number + 1, a name) thus never deletes another workstation's
// new row. LigneInchangee: deleted; LigneAbsente: a row read is gone, LigneChangeeAilleurs: a row
// changed or another row found: nothing deleted (3034 outside a transaction).
EtatLigneLue SupprimeLignesSuivies(platform::db::Database& db, const std::vector<LigneSuivie>& lignes);
EtatLigneLue SupprimeLignesSuivies(platform::db::UnitOfWork& unite, const std::vector<LigneSuivie>& lignes);

// Raises 3034 unless `enTransaction`: a comparison made outside the write's transaction would race
// the write it guards. `quoi` names what was to be compared.
void ExigeTransaction(bool enTransaction, const QString& quoi);

// The outcome of a comparison of values as read (VerifieValeursLues below): the compared write it opens
// on `db` when they are equal (platform/db/WriteCheck.h). Reached only from VerifieValeursLues.
class ComparaisonValeurs {
    template <class Valeurs>
    friend EtatLigneLue VerifieValeursLues(const platform::db::Database& db, const Valeurs& maintenant,
                                           const Valeurs& lues);
    template <class Valeurs, class Egales>
    friend EtatLigneLue VerifieValeursLues(const platform::db::Database& db, const Valeurs& maintenant,
                                           const Valeurs& lues, Egales&& egales);
    static EtatLigneLue resultat(const platform::db::Database& db, bool egales);
};

// A set of values a window shows and writes back as a whole (a record read through its class,
// letterhead lines, answers, colours), kept by the window as read: `maintenant` is the set read again
// inside the write's transaction on `db`, compared with what the window read (`lues`). 3034 outside a
// transaction.
template <class Valeurs>
EtatLigneLue VerifieValeursLues(const platform::db::Database& db, const Valeurs& maintenant, const Valeurs& lues) {
    ExigeTransaction(db.inTransaction(), QStringLiteral("ces valeurs"));
    return ComparaisonValeurs::resultat(db, maintenant == lues);
}
// The same with the window's own comparison (times to the minute, numbers as read...).
template <class Valeurs, class Egales>
EtatLigneLue VerifieValeursLues(const platform::db::Database& db, const Valeurs& maintenant, const Valeurs& lues,
                                Egales&& egales) {
    ExigeTransaction(db.inTransaction(), QStringLiteral("ces valeurs"));
    return ComparaisonValeurs::resultat(db, egales(maintenant, lues));
}

// The message of a write refused because the row changed elsewhere: `debut` says what changed ("La
// fiche de ce praticien a été modifiée"); told with "Action Impossible".
void AnnonceLigneChangeeAilleurs(const QString& debut);

}  // namespace common
