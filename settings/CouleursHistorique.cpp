#include "settings/CouleursHistorique.h"

#include "common/Bases.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "settings/LignesEntete.h"

namespace settings {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// The table walked to the practitioner's first row (a code that reads as no number is no one's).
Recordset ligneCouleursHisto(Database& db, const QString& code) {
    const auto n = NumeroPraticien(code);
    Recordset rs = db.openRecordset(QStringLiteral("select * from Couleur"));
    while (!rs.eof() && (!n || rs.field(QStringLiteral("NumPrat")).tryLong() != n)) rs.moveNext();
    return rs;
}

}  // namespace

JeuCouleurs CouleursParDefaut() {
    JeuCouleurs c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = CouleursHistorique[i].parDefaut;
    return c;
}

QStringList LitCodesPraticiensCouleurs() {
    QStringList codes;
    Database db(common::Bases::Param());
    Recordset rs = db.openRecordset(QStringLiteral("select codeprat from Praticien"));
    for (; !rs.eof(); rs.moveNext()) codes << rs.field(0).toText();
    return codes;
}

JeuCouleurs LitCouleursHistorique(const QString& codePraticien) {
    JeuCouleurs c = CouleursParDefaut();
    Database db(common::Bases::Paramcouleurs());
    Recordset rs = ligneCouleursHisto(db, codePraticien);
    if (!rs.hasCurrentRow()) return c;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Variant v = rs.field(QString::fromUtf8(CouleursHistorique[i].champ));
        if (v.isNull() || (v.isText() && v.text()->trimmed().isEmpty())) continue;
        if (const auto n = v.tryLong()) c[i] = long(*n);
    }
    return c;
}

void EnregistreCouleursHistorique(const QString& codePraticien, const JeuCouleurs& couleurs) {
    Database db(common::Bases::Paramcouleurs());
    db.inWriteTransaction([&] {
        Recordset rs = ligneCouleursHisto(db, codePraticien);
        if (rs.hasCurrentRow()) {
            rs.edit();
        } else {
            rs = db.openRecordset(QStringLiteral("Couleur"));
            rs.addNew();
        }
        rs.setField(QStringLiteral("NumPrat"), codePraticien);
        for (std::size_t i = 0; i < couleurs.size(); ++i)
            rs.setField(QString::fromUtf8(CouleursHistorique[i].champ), Variant(static_cast<long long>(couleurs[i])));
        rs.update();
        rs.close();
    });
}

}  // namespace settings
