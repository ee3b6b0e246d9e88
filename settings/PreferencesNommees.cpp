/*
 * Reads and saves a practitioner's twelve yes/no options and quote model, each kept in a table of
 * its own. A save carries the answers as first read, reads them again inside its write transaction
 * and writes only when the comparison finds them unchanged. Display and re-read both go through
 * litPreferences, so the two sides of that comparison are built by the same rules.
 */
#include "settings/PreferencesNommees.h"

#include "common/donnees/Bases.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

namespace settings {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

Recordset lignesOptionPraticien(Database& db, const QString& table, const QString& code) {
    return db.openRecordset(QStringLiteral("select * from %1 where CodePraticien = ?").arg(table), {Variant(code)});
}

// Sets the practitioner's value of one table: his first row, or a new one.
void ecritOptionPraticien(Database& db, const QString& table, const QString& champ, const QString& code, const Variant& v) {
    Recordset rs = lignesOptionPraticien(db, table, code);
    if (rs.hasCurrentRow()) {
        rs.edit();
    } else {
        // The search by code came back empty, so the new row is added through a recordset opened
        // on the table itself.
        rs = db.openRecordset(table);
        rs.addNew();
        rs.setField(QStringLiteral("CodePraticien"), code);
    }
    // A Null value leaves the field alone: an existing row keeps its stored value, and a new row
    // gets only the code.
    if (!v.isNull()) rs.setField(champ, v);
    rs.update();
    rs.close();
}

}  // namespace

namespace {
PreferencesNommees litPreferences(Database& db, const QString& codePraticien) {
    PreferencesNommees p;
    for (std::size_t i = 0; i < OptionsNommees.size(); ++i) {
        Recordset rs = lignesOptionPraticien(db, QString::fromUtf8(OptionsNommees[i].table), codePraticien);
        if (!rs.hasCurrentRow()) continue;
        const Variant v = rs.field(QString::fromUtf8(OptionsNommees[i].champ));
        p.options[i] = !v.isNull() && v.toBool();
    }
    Recordset rs = lignesOptionPraticien(db, QStringLiteral("Devis"), codePraticien);
    if (rs.hasCurrentRow()) {
        const auto n = rs.field(QStringLiteral("DEVIS")).tryLong();
        // A stored 2 gives model 2; a 0, a 4 or a value that does not convert gives nothing.
        // Without a row this line is not reached and the default of 1 stands.
        p.devis = n && *n >= 1 && *n <= 3 ? std::optional<int>(int(*n)) : std::nullopt;
    }
    return p;
}
}  // namespace

PreferencesNommees LitPreferencesNommees(const QString& codePraticien) {
    Database db(common::Bases::PreferencesKORSA());
    return litPreferences(db, codePraticien);
}

PreferencesLues LitPreferencesAModifier(const QString& codePraticien) {
    PreferencesLues l;
    l.code_ = codePraticien;
    l.p_ = LitPreferencesNommees(codePraticien);
    l.lues_ = true;
    return l;
}

common::EtatLigneLue EnregistrePreferencesNommees(const PreferencesLues& lues, const PreferencesNommees& p) {
    Database db(common::Bases::PreferencesKORSA());
    const QString& code = lues.codePraticien();
    return db.inWriteTransaction([&] {
        // The answers as read are the token: one changed elsewhere since refuses the whole save.
        const PreferencesNommees& avant = lues.preferences();
        // lues_ turns true only once the reading has succeeded, so a token made by default is
        // refused before any comparison.
        if (!lues.lues_ ||
            common::VerifieValeursLues(db, litPreferences(db, code), avant) != common::EtatLigneLue::LigneInchangee)
            return common::EtatLigneLue::LigneChangeeAilleurs;
        // A table where he has no row gets one, as every save leaves him one row a table.
        const auto sansLigne = [&](const QString& table) { return !lignesOptionPraticien(db, table, code).hasCurrentRow(); };
        for (std::size_t i = 0; i < OptionsNommees.size(); ++i) {
            const QString table = QString::fromUtf8(OptionsNommees[i].table);
            if (p.options[i] != avant.options[i] || sansLigne(table))
                ecritOptionPraticien(db, table, QString::fromUtf8(OptionsNommees[i].champ), code, Variant(p.options[i]));
        }
        // Read as 2 and now 3, the model is written; read as 2 and now nothing, DEVIS stays 2.
        if ((p.devis && p.devis != avant.devis) || sansLigne(QStringLiteral("Devis")))
            ecritOptionPraticien(db, QStringLiteral("Devis"), QStringLiteral("DEVIS"), code,
                                 p.devis ? Variant(*p.devis) : Variant::null());
        // This result also stands for a completed save: it says that nobody else changed the
        // answers, not that nothing was written.
        return common::EtatLigneLue::LigneInchangee;
    });
}

}  // namespace settings
