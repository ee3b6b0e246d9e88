/*
 * Reads rows into LigneLue and LigneSuivie values, reads them again inside the transaction of a
 * write, and tells whether they still hold what was read. Every read goes through LectureLigne,
 * which builds the select and fills the values. The first read comes when the rows are shown, the
 * comparison once the write's transaction is open, and the write only after a result of
 * LigneInchangee. That result alone opens the compared write for the tables concerned; the
 * deletions at the end chain the comparison and the delete in one call.
 */
#include "common/donnees/LigneLue.h"

#include "platform/db/DbError.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Services.h"

#include <functional>

namespace common {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

// Thrown rather than returned as an EtatLigneLue: a missing transaction is a mistake of the
// calling code, not a state of the row, so no caller can take it for a change made elsewhere.
void ExigeTransaction(bool enTransaction, const QString& quoi) {
    if (!enTransaction)
        throw platform::db::DbError(platform::db::DbError::TransactionMisuse,
                                    QStringLiteral("La vérification de « %1 » doit se faire dans la transaction de "
                                                   "l'enregistrement.")
                                        .arg(quoi));
}

// The one friend of LigneLue, hence the only code that can set lue_ and fill valeurs_. Members
// added here must set lue_ whenever they keep a row, or the value would never equal a later read.
struct LectureLigne {
    static std::optional<LigneLue> lit(Database& db, const QString& table, const QString& condition,
                                       const platform::db::Params& valeurs, const QStringList& colonnes);
    // Columns Nom and Prenom of table T with condition "[id] = ?" give "select [Nom], [Prenom]
    // from [T] where [id] = ?". The condition goes in as written, so its values must be bound
    // through its question marks, in their order.
    static QString texte(const QString& table, const QString& condition, const QStringList& colonnes) {
        QStringList champs;
        for (const QString& c : colonnes) champs << QLatin1Char('[') + c + QLatin1Char(']');
        return QStringLiteral("select %1 from [%2]").arg(champs.join(QStringLiteral(", ")), table) +
               (condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition);
    }
    // Called once for each row. The first call creates the value, so a read that finds no row
    // leaves it empty, which is how a missing row is told from a row of blank columns.
    static void ajoute(std::optional<LigneLue>& l, const platform::db::Row& r, qsizetype colonnes) {
        if (!l) {
            l.emplace();
            l->lue_ = true;
        }
        for (int i = 0; i < colonnes; ++i) l->valeurs_.push_back(r.value(i));
    }
    static std::vector<LigneSuivie> uneParUne(const QString& base, const QString& table, const QString& cle,
                                              const QString& condition, const platform::db::Params& valeurs,
                                              const QStringList& colonnes, const QString& ordre);
    // The rows of `table` (every table of db when empty) compared unchanged: db's writes of it are
    // compared writes until its transaction ends.
    static void compare(const Database& db, const QString& table) { platform::db::ComparedWrite::open({}, db, table); }
};

namespace {
std::optional<LigneLue> litLigne(Database& db, const QString& table, const QString& condition,
                                 const platform::db::Params& valeurs, const QStringList& colonnes) {
    return LectureLigne::lit(db, table, condition, valeurs, colonnes);
}
}  // namespace

// The rows are laid end to end in one list: two rows of three columns give six values. A row added
// or removed under the same condition therefore changes the length, and the comparison fails even
// if the other rows are untouched.
std::optional<LigneLue> LectureLigne::lit(Database& db, const QString& table, const QString& condition,
                                 const platform::db::Params& valeurs, const QStringList& colonnes) {
    Recordset rs = db.openRecordset(texte(table, condition, colonnes), valeurs);
    if (!rs.hasCurrentRow()) return std::nullopt;
    // Every row the condition finds, in stored order: a key finds one; no condition, the whole table.
    LigneLue l;
    l.lue_ = true;
    for (; !rs.eof(); rs.moveNext())
        for (int i = 0; i < colonnes.size(); ++i) l.valeurs_.push_back(rs.field(i));
    return l;
}

std::optional<LigneLue> LitLigneLue(Database& db, const QString& table, const QString& cle, const Variant& valeurCle,
                                    const QStringList& colonnes) {
    return litLigne(db, table, QLatin1Char('[') + cle + QStringLiteral("] = ?"), {valeurCle}, colonnes);
}

EtatLigneLue VerifieLigneLue(Database& db, const QString& table, const QString& cle, const Variant& valeurCle,
                             const QStringList& colonnes, const LigneLue& lue) {
    ExigeTransaction(db.inTransaction(), table);
    const auto maintenant = LitLigneLue(db, table, cle, valeurCle, colonnes);
    if (!maintenant) return EtatLigneLue::LigneAbsente;
    // The comparison covers lue_ as well as the values. The row just read has it true, so a
    // default LigneLue is refused here even when no column was asked for.
    if (*maintenant != lue) return EtatLigneLue::LigneChangeeAilleurs;
    LectureLigne::compare(db, table);
    return EtatLigneLue::LigneInchangee;
}

void LitLignesSuivies(std::vector<LigneSuivie>& lignes) {
    for (LigneSuivie& l : lignes) l = LitLigneSuivie(std::move(l));
}

// Opens its own connection on the row's file, apart from any write transaction, so it suits the
// filling of a window. The comparison must use the connection of the write instead.
LigneSuivie LitLigneSuivie(LigneSuivie ligne) {
    Database db(ligne.base);
    ligne.lue = litLigne(db, ligne.table, ligne.condition, ligne.valeurs, ligne.colonnes);
    return ligne;
}

platform::db::Database::Reading LectureLigneSuivie(Database& db, LigneSuivie& ligne) {
    // Cleared first because ajoute appends: without this, a second read of the same row would add
    // its values after the old ones, and would keep the old ones if the row had gone.
    ligne.lue.reset();
    return {&db, LectureLigne::texte(ligne.table, ligne.condition, ligne.colonnes), ligne.valeurs,
            [&ligne](const platform::db::Row& r) { LectureLigne::ajoute(ligne.lue, r, ligne.colonnes.size()); }};
}

namespace {
// Shared by both overloads, which differ only in how a file name leads to a database. A row gone
// ends the loop at once and outranks a change: if the first row changed and the second is gone,
// the result is LigneAbsente.
EtatLigneLue verifie(const std::function<Database&(const QString&)>& base, const std::vector<LigneSuivie>& lignes) {
    EtatLigneLue etat = EtatLigneLue::LigneInchangee;
    for (const LigneSuivie& l : lignes) {
        ExigeTransaction(base(l.base).inTransaction(), l.table);
        const auto maintenant = litLigne(base(l.base), l.table, l.condition, l.valeurs, l.colonnes);
        if (l.lue && !maintenant) return EtatLigneLue::LigneAbsente;
        // Both sides are optional. Missing then and missing now are equal; missing then and
        // present now counts as a change, so a row added by another workstation meanwhile stops
        // the write.
        if (maintenant != l.lue) etat = EtatLigneLue::LigneChangeeAilleurs;
    }
    // A second loop, run once all rows have passed, so that a failure on the last row leaves no
    // table opened by the rows before it.
    if (etat == EtatLigneLue::LigneInchangee)
        for (const LigneSuivie& l : lignes) LectureLigne::compare(base(l.base), l.table);
    return etat;
}
}  // namespace

EtatLigneLue VerifieLignesSuivies(platform::db::UnitOfWork& unite, const std::vector<LigneSuivie>& lignes) {
    return verifie([&](const QString& b) -> Database& { return unite.base(b); }, lignes);
}

// The file name held in each row is ignored: all of them are looked up in db.
EtatLigneLue VerifieLignesSuivies(Database& db, const std::vector<LigneSuivie>& lignes) {
    return verifie([&](const QString&) -> Database& { return db; }, lignes);
}

std::vector<LigneSuivie> LitLignesSuiviesUneParUne(const QString& base, const QString& table, const QString& cle,
                                                   const QString& condition, const platform::db::Params& valeurs,
                                                   const QStringList& colonnes, const QString& ordre) {
    return LectureLigne::uneParUne(base, table, cle, condition, valeurs, colonnes, ordre);
}

std::vector<LigneSuivie> LectureLigne::uneParUne(const QString& base, const QString& table, const QString& cle,
                                                 const QString& condition, const platform::db::Params& valeurs,
                                                 const QStringList& colonnes, const QString& ordre) {
    // The key is put in front of the columns, so field 0 is the key and column i is field i + 1 in
    // the loop below.
    QStringList champs{QLatin1Char('[') + cle + QLatin1Char(']')};
    for (const QString& c : colonnes) champs << QLatin1Char('[') + c + QLatin1Char(']');
    Database db(base);
    Recordset rs = db.openRecordset(QStringLiteral("select %1 from [%2]").arg(champs.join(QStringLiteral(", ")), table) +
                                        (condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition) +
                                        (ordre.isEmpty() ? QString() : QStringLiteral(" order by ") + ordre),
                                    valeurs);
    // Each row as LitLigneSuivie would read it by its key: the same columns, as stored.
    const QString parCle = QLatin1Char('[') + cle + QStringLiteral("] = ?");
    std::vector<LigneSuivie> lignes;
    for (; rs.hasCurrentRow(); rs.moveNext()) {
        LigneLue l;
        l.lue_ = true;
        l.valeurs_.reserve(std::size_t(colonnes.size()));
        for (int i = 0; i < colonnes.size(); ++i) l.valeurs_.push_back(rs.field(i + 1));
        // Each row keeps the key condition and its own key value, not the condition of the list. A
        // later check thus finds this row alone, even if it no longer meets the list's condition.
        lignes.push_back({base, table, parCle, {rs.field(0)}, colonnes, std::move(l)});
    }
    return lignes;
}

namespace {
// Uses the very condition and values of the read, so what is deleted is what was compared. With an
// empty condition it empties the whole table.
QString texteSuppression(const LigneSuivie& l) {
    return QStringLiteral("delete from [%1]").arg(l.table) +
           (l.condition.isEmpty() ? QString() : QStringLiteral(" where ") + l.condition);
}
}  // namespace

// All rows are compared before the first delete, so a refusal leaves nothing half deleted. Rows
// that were missing when read, and still are, have nothing to delete and are skipped. The commit
// stays with the caller.
EtatLigneLue SupprimeLignesSuivies(Database& db, const std::vector<LigneSuivie>& lignes) {
    const EtatLigneLue etat = VerifieLignesSuivies(db, lignes);
    if (etat != EtatLigneLue::LigneInchangee) return etat;
    for (const LigneSuivie& l : lignes)
        if (l.lue) db.execute(texteSuppression(l), l.valeurs);
    return etat;
}

EtatLigneLue SupprimeLignesSuivies(platform::db::UnitOfWork& unite, const std::vector<LigneSuivie>& lignes) {
    const EtatLigneLue etat = VerifieLignesSuivies(unite, lignes);
    if (etat != EtatLigneLue::LigneInchangee) return etat;
    for (const LigneSuivie& l : lignes)
        if (l.lue) unite.base(l.base).execute(texteSuppression(l), l.valeurs);
    return etat;
}

EtatLigneLue ComparaisonValeurs::resultat(const Database& db, bool egales) {
    if (!egales) return EtatLigneLue::LigneChangeeAilleurs;
    // The values compared carry no table name, so the empty name opens the compared write for
    // every table of db.
    LectureLigne::compare(db, QString());
    return EtatLigneLue::LigneInchangee;
}

// The text goes on from debut in the same sentence, so debut must end without a full stop or a
// trailing space.
void AnnonceLigneChangeeAilleurs(const QString& debut) {
    platform::ui::services().msgBox(debut + QStringLiteral(" sur un autre poste depuis son affichage : rien n'a été "
                                                           "enregistré.\nLa fenêtre montre ce qui est maintenant "
                                                           "enregistré ; refaites vos modifications si besoin."),
                                    platform::ui::vbOKOnly | platform::ui::vbExclamation,
                                    QStringLiteral("Action Impossible"));
}

}  // namespace common
