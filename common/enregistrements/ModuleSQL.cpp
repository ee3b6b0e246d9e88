/*
 * Runs the shared selects on the practice databases. Each collection select opens a connection,
 * joins the caller's condition to a fixed query and returns records that hold this connection. The
 * numbering read instead requires a transaction already open on its file, because the largest
 * value is good only until another row is inserted. Errors leave both paths with a name added to
 * their source.
 */
#include "common/enregistrements/ModuleSQL.h"
#include "common/donnees/Bases.h"

#include "common/programme/Globals.h"
#include "common/enregistrements/clsDataAccess.h"

#include <cmath>

namespace common {

using platform::Variant;
using platform::db::DbError;
using platform::db::Recordset;

namespace {

// A connection to a database file given by its path.
clsDataAccessPtr ouvreBase(const QString& chemin) {
    auto cn = std::make_shared<clsDataAccess>();
    cn->OpenConnectionAccess(chemin, QString(), QString(), QString(), QString());
    return cn;
}

// A connection to a shared database given by its file name (the callers' own names).
clsDataAccessPtr ouvre(const QString& fichier) {
    return ouvreBase(EtatChemins.CheminFichiers + QLatin1Char('\\') + fichier);
}

QString avecCondition(QString sql, const QString& condition) {
    if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
    return sql;
}

template <class T>
std::vector<T> selectCollection(const QString& chemin, const QString& sql, const QString& condition) {
    try {
        std::vector<T> resultat;
        clsDataAccessPtr cn = ouvreBase(chemin);
        Recordset rs = cn->SQLSelect_ReadOnly(avecCondition(sql, condition));
        if (!rs.bof()) {
            while (!rs.eof()) {
                T objet;
                // The record receives the shared connection before its fields are filled, so it
                // can still save or delete itself after this function has returned.
                objet.DataObject(cn);
                objet.enregistrement().remplit(rs);
                rs.moveNext();
                resultat.push_back(std::move(objet));
            }
        }
        return resultat;
    } catch (...) {
        // Raises the current exception again with this name added, so nothing is returned from
        // here and the records already built are dropped.
        enregistrement::releveAvec(QStringLiteral("MySelect"));
    }
}

}  // namespace

std::vector<clsAlarme> SelectAlarmes(const QString& condition) {
    return selectCollection<clsAlarme>(Bases::Alarmes(), QStringLiteral("SELECT * FROM Alarme"), condition);
}

std::vector<clsFeuille> SelectFeuilles(const QString& condition) {
    return selectCollection<clsFeuille>(Bases::DepOrtho(), QStringLiteral("SELECT * FROM Feuille as F1"), condition);
}

std::vector<clsPraticien> SelectPraticiens(const QString& condition) {
    return selectCollection<clsPraticien>(Bases::Param(), QStringLiteral("SELECT * FROM Praticien"), condition);
}

Variant SelectMax(const QString& fichier, const QString& table, const QString& colonne, const QString& condition) {
    try {
        clsDataAccessPtr cn = ouvre(fichier);
        // Two workstations reading the same largest value would give the same number: the value is
        // read inside the write transaction that inserts the numbered row, or not at all.
        if (!cn->cnConnection()->database().inTransaction())
            throw DbError(DbError::TransactionMisuse,
                          QStringLiteral("La numérotation de « %1 » doit se faire dans une transaction.").arg(table));
        Variant resultat;
        Recordset rs = cn->SQLSelect_ReadOnly(
            avecCondition(QStringLiteral("SELECT max(") + colonne + QStringLiteral(") FROM ") + table, condition));
        // max gives one row even when nothing qualifies, its value then being Null; the caller
        // therefore gets Null, not 0, before the first number.
        if (rs.hasCurrentRow()) resultat = rs.field(0);
        rs.close();
        // Text numbers compare as texts ("9" above "10"): take the largest number when every value is one.
        if (resultat.isText() && platform::parseNumber(*resultat.text())) {
            // The text maximum serves as a first test: if it is not a number, the values are not
            // all numbers and it stays the answer. For 9 and 10 it is 9, which is a number, so the
            // values are read again and 10 is found.
            Recordset valeurs = cn->SQLSelect_ReadOnly(
                avecCondition(QStringLiteral("SELECT ") + colonne + QStringLiteral(" FROM ") + table, condition));
            std::optional<double> plusGrand;
            bool tousNombres = true;
            for (; valeurs.hasCurrentRow() && tousNombres; valeurs.moveNext()) {
                const Variant v = valeurs.field(0);
                if (v.isNull()) continue;
                const auto d = v.isText() ? platform::parseNumber(*v.text()) : v.tryDouble();
                // One value that is not a number ends the loop, and the text maximum read first is
                // returned unchanged.
                if (!d)
                    tousNombres = false;
                else if (!plusGrand || *d > *plusGrand)
                    plusGrand = d;
            }
            if (tousNombres && plusGrand) {
                // Whole values below 9.0e15 are exact in a double, so 10.0 goes back as the
                // integer 10; larger or fractional values stay doubles.
                if (*plusGrand == std::floor(*plusGrand) && std::fabs(*plusGrand) < 9.0e15)
                    resultat = Variant(static_cast<long long>(*plusGrand));
                else
                    resultat = Variant(*plusGrand);
            }
        }
        return resultat;
    } catch (...) {
        enregistrement::releveAvec(QStringLiteral("SelectMax"));
    }
}

}  // namespace common
