/*
 * Turns a table definition and one value per column into SELECT, INSERT, UPDATE and DELETE text,
 * runs it through the connection held by the record, and reads a row back. Definition, values and
 * SQL are tied together by column index: the same index picks the name, the kind and the value.
 * Each operation builds its statement from the current values, so the key has to be set before the
 * call. Failures inside an operation pass through releveAvec, which adds the operation's name to
 * the error source.
 */
#include "common/enregistrements/clsEnregistrement.h"
#include "common/donnees/Erreurs.h"

#include "common/textes/Dates.h"
#include "platform/db/DbError.h"

#include <cmath>
#include <limits>

namespace common {

using platform::Variant;
using platform::db::DbError;

namespace enregistrement {

namespace {

const QString kCrLfEnregistrement = QStringLiteral("\r\n");

// Column names are UTF-8 bytes in the definitions, and some contain accents, so a Latin-1
// conversion would give names the table does not have.
QString nomColonne(const Colonne& c) { return QString::fromUtf8(c.nom); }

DbError incompatibilite(const Colonne& c) {
    return Erreurs::TypeIncompatible(QStringLiteral("Incompatibilité de type (champ « %1 »).").arg(nomColonne(c)));
}

// The number a variant column writes, or an error when it holds none.
QString nombreSql(const Variant& v, const Colonne& c) {
    std::optional<double> d;
    if (v.kind() == Variant::Kind::Long) return QString::number(*v.tryLong());
    if (v.kind() == Variant::Kind::Currency) return v.tryCurrency()->toPlainText();
    if (v.isNumber())
        d = v.tryDouble();
    else if (v.isText())
        d = platform::parseNumber(*v.text());
    // NaN and infinity are refused too, since neither has a numeric literal to write.
    if (!d || !std::isfinite(*d)) {
        throw DbError(DbError::ConversionError,
                      QStringLiteral("La valeur de « %1 » n'est pas un nombre : l'enregistrement n'est pas écrit.")
                          .arg(nomColonne(c)),
                      SourceProgramme);
    }
    // Whole numbers below 9.0e15 are exact in a double and are written digit by digit. With 15
    // significant digits, 1234567890123456 would become 1.23456789012346e+15.
    if (*d == std::floor(*d) && std::fabs(*d) < 9.0e15) return QString::number(static_cast<qint64>(*d));
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written 0.3. The decimal separator
    // is a point whatever the locale.
    return QString::number(*d, 'g', 15);
}

}  // namespace

// The bare throw needs an exception in flight; called outside a catch block it ends the program.
// An exception that is neither DbError nor std::exception leaves here unchanged.
void releveAvec(const QString& operation) {
    try {
        throw;
    } catch (const DbError& e) {
        e.rethrowWith(kCrLfEnregistrement + operation);
    } catch (const std::exception& e) {
        throw DbError(DbError::Reserved, QString::fromLocal8Bit(e.what()), SourceProgramme + kCrLfEnregistrement + operation);
    }
}

// Keeps only the address of the definition, which must therefore outlive the record; the record
// classes pass function-local statics.
Enregistrement::Enregistrement(const Definition& def) : def_(&def), valeurs_(def.colonnes.size()) {}

// Once this getter has run, aUneConnexion is true, even though nothing has been opened. The
// operations read donnees_ directly and never create a connection themselves.
clsDataAccessPtr Enregistrement::DataObject() {
    if (!donnees_) donnees_ = std::make_shared<clsDataAccess>();
    return donnees_;
}

// miseAJour matters only for a yes/no column flagged chiffreEnMiseAJour: true is then written 1 in
// an UPDATE but True in an INSERT or a key comparison.
QString Enregistrement::valeurSql(int i, bool miseAJour) const {
    const Colonne& c = def_->colonnes[static_cast<size_t>(i)];
    const Valeur& v = valeurs_[static_cast<size_t>(i)];
    switch (c.genre) {
        // Doubling keeps an apostrophe from closing the literal early: l'or is written 'l''or'.
        case Genre::Texte: return QLatin1Char('\'') + DoubleApostrophes(v.texte) + QLatin1Char('\'');
        case Genre::Entier: return QString::number(v.entier);
        case Genre::Booleen:
            if (miseAJour && c.chiffreEnMiseAJour) return v.booleen ? QStringLiteral("1") : QStringLiteral("0");
            return v.booleen ? QStringLiteral("True") : QStringLiteral("False");
        case Genre::Monnaie: return v.monnaie.toPlainText();
        case Genre::Variant: return nombreSql(v.lue(), c);
    }
    return {};
}

QString Enregistrement::cleSql() const { return valeurSql(def_->cle, false); }

QString Enregistrement::texteSelect() const {
    QString s = QStringLiteral("SELECT ");
    const int n = static_cast<int>(def_->colonnes.size());
    for (int i = 0; i < n; ++i)
        s += nomColonne(def_->colonnes[static_cast<size_t>(i)]) +
             (i + 1 < n ? QStringLiteral(", ") : QStringLiteral(" "));
    s += QStringLiteral("FROM ") + QString::fromUtf8(def_->table) + QLatin1Char(' ');
    // Without the WHERE clause the query is not limited to one row; remplit simply reads the row
    // the recordset stands on.
    if (!def_->selectSansCle)
        s += QStringLiteral("WHERE ") + nomColonne(def_->colonnes[static_cast<size_t>(def_->cle)]) +
             QStringLiteral(" = ") + cleSql() + QLatin1Char(' ');
    return s;
}

// Names and values are appended in the same pass, so skipping the key drops it from both lists and
// the rest stay paired.
QString Enregistrement::texteInsert(bool avecCle) const {
    QStringList noms, valeurs;
    for (int i = 0; i < static_cast<int>(def_->colonnes.size()); ++i) {
        if (i == def_->cle && !avecCle) continue;
        noms << nomColonne(def_->colonnes[static_cast<size_t>(i)]);
        valeurs << valeurSql(i, false);
    }
    return QStringLiteral("INSERT INTO ") + QString::fromUtf8(def_->table) + QStringLiteral(" (") +
           noms.join(QStringLiteral(", ")) + QStringLiteral(") ") + QStringLiteral(" VALUES (") +
           valeurs.join(QStringLiteral(", ")) + QStringLiteral(") ");
}

// Writes all columns except the key, changed or not. A record should normally be loaded by
// SQLSelect first, otherwise its default values replace what the row holds.
QString Enregistrement::texteUpdate() const {
    QStringList items;
    for (int i = 0; i < static_cast<int>(def_->colonnes.size()); ++i) {
        if (i == def_->cle) continue;
        items << nomColonne(def_->colonnes[static_cast<size_t>(i)]) + QStringLiteral(" = ") + valeurSql(i, true);
    }
    return QStringLiteral("UPDATE ") + QString::fromUtf8(def_->table) + QStringLiteral(" SET ") +
           items.join(QStringLiteral(", ")) + QString::fromUtf8(def_->finMiseAJour) + QStringLiteral(" WHERE ") +
           nomColonne(def_->colonnes[static_cast<size_t>(def_->cle)]) + QStringLiteral(" = ") + cleSql() +
           QLatin1Char(' ');
}

QString Enregistrement::texteDelete() const {
    return QStringLiteral("DELETE FROM ") + QString::fromUtf8(def_->table) + QStringLiteral(" WHERE ") +
           nomColonne(def_->colonnes[static_cast<size_t>(def_->cle)]) + QStringLiteral(" = ") + cleSql() +
           QLatin1Char(' ');
}

// Columns are filled one after another, so an error on one leaves the earlier ones already
// replaced and the later ones untouched.
void Enregistrement::remplit(const platform::db::Recordset& rs) {
    for (int i = 0; i < static_cast<int>(def_->colonnes.size()); ++i) {
        const Colonne& c = def_->colonnes[static_cast<size_t>(i)];
        Valeur& v = valeurs_[static_cast<size_t>(i)];
        const Variant champ = rs.field(nomColonne(c));
        // Handled before the Null test because a variant must take the Null. prend also drops any
        // object the value was following.
        if (c.genre == Genre::Variant) {
            v.prend(champ);
            continue;
        }
        // When a record is reused for another row, a Null field therefore keeps the value of the
        // row read before.
        if (champ.isNull() || champ.isEmpty()) continue;
        switch (c.genre) {
            case Genre::Texte: v.texte = champ.toText(true); break;
            case Genre::Entier: {
                const auto n = champ.tryLong();
                if (!n) throw incompatibilite(c);
                // The variant's integer can be wider than the 32-bit member: 3000000000 raises the
                // overflow error instead of wrapping to a negative number.
                if (*n > std::numeric_limits<std::int32_t>::max() || *n < std::numeric_limits<std::int32_t>::min())
                    throw DbError(6, QStringLiteral("Dépassement de capacité (champ « %1 »).").arg(nomColonne(c)),
                                  SourceProgramme);
                v.entier = static_cast<std::int32_t>(*n);
                break;
            }
            case Genre::Booleen: {
                const auto d = champ.tryDouble();
                if (!d) throw incompatibilite(c);
                // Any non-zero number counts as true, so both -1 and 1 do.
                v.booleen = *d != 0.0;
                break;
            }
            case Genre::Monnaie: {
                const auto m = champ.tryCurrency();
                if (!m) throw incompatibilite(c);
                v.monnaie = *m;
                break;
            }
            case Genre::Variant: break;
        }
    }
}

namespace {

DbError sansConnexion() { return Erreurs::VariableObjetNonDefinie(); }

}  // namespace

// Returns false, with the values unchanged, when CheckValidRecordset rejects the recordset; other
// failures are raised.
bool Enregistrement::SQLSelect() {
    try {
        if (!donnees_) throw sansConnexion();
        platform::db::Recordset rs = donnees_->SQLSelect_ReadOnly(texteSelect());
        if (!donnees_->CheckValidRecordset(rs)) return false;
        remplit(rs);
        return true;
    } catch (...) {
        releveAvec(QStringLiteral("SQLSelect"));
    }
}

// Returns true or throws, never false. The text is built by a callback inside the try block so
// that a conversion error also carries the operation's name.
bool Enregistrement::execute(const QString& operation, const QString& messageErreur,
                             const std::function<QString()>& texte) {
    try {
        if (!donnees_) throw sansConnexion();
        const QString sql = texte();  // raises for a variant that is no number, before anything runs
        if (!donnees_->SQLExecute(sql)) throw DbError(ErrEnregistrement, messageErreur, SourceProgramme);
        return true;
    } catch (...) {
        releveAvec(operation);
    }
}

// avecCle decides whether the key column is listed; the key's current value is not examined.
bool Enregistrement::SQLInsert(bool avecCle) {
    return execute(QStringLiteral("SQLInsert"), QStringLiteral("Error inserting record."),
                   [&] { return texteInsert(avecCle); });
}

bool Enregistrement::SQLUpdate() {
    return execute(QStringLiteral("SQLUpdate"), QStringLiteral("Error updating record."),
                   [&] { return texteUpdate(); });
}

bool Enregistrement::SQLDelete() {
    return execute(QStringLiteral("SQLDelete"), QStringLiteral("Error deleting record."),
                   [&] { return texteDelete(); });
}

}  // namespace enregistrement

}  // namespace common
