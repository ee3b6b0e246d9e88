#include "settings/PreferencesNommees.h"

#include "common/Bases.h"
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
        rs = db.openRecordset(table);
        rs.addNew();
        rs.setField(QStringLiteral("CodePraticien"), code);
    }
    if (!v.isNull()) rs.setField(champ, v);
    rs.update();
    rs.close();
}

}  // namespace

PreferencesNommees LitPreferencesNommees(const QString& codePraticien) {
    PreferencesNommees p;
    Database db(common::Bases::PreferencesKORSA());
    for (std::size_t i = 0; i < OptionsNommees.size(); ++i) {
        Recordset rs = lignesOptionPraticien(db, QString::fromUtf8(OptionsNommees[i].table), codePraticien);
        if (!rs.hasCurrentRow()) continue;
        const Variant v = rs.field(QString::fromUtf8(OptionsNommees[i].champ));
        p.options[i] = !v.isNull() && v.toBool();
    }
    Recordset rs = lignesOptionPraticien(db, QStringLiteral("Devis"), codePraticien);
    if (rs.hasCurrentRow()) {
        const auto n = rs.field(QStringLiteral("DEVIS")).tryLong();
        p.devis = n && *n >= 1 && *n <= 3 ? std::optional<int>(int(*n)) : std::nullopt;
    }
    return p;
}

void EnregistrePreferencesNommees(const QString& codePraticien, const PreferencesNommees& p) {
    Database db(common::Bases::PreferencesKORSA());
    db.inWriteTransaction([&] {
        for (std::size_t i = 0; i < OptionsNommees.size(); ++i)
            ecritOptionPraticien(db, QString::fromUtf8(OptionsNommees[i].table), QString::fromUtf8(OptionsNommees[i].champ),
                        codePraticien, Variant(p.options[i]));
        ecritOptionPraticien(db, QStringLiteral("Devis"), QStringLiteral("DEVIS"), codePraticien,
                    p.devis ? Variant(*p.devis) : Variant::null());
    });
}

}  // namespace settings
