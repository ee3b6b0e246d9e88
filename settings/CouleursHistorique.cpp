/*
 * Reads and saves the nine history colours of a practitioner. Position i in a JeuCouleurs goes
 * with entry i of CouleursHistorique, which gives the field name and the default, so loops over
 * that table replace code for each field. Reading lays the stored values over the defaults. The
 * save repeats that same reading inside its write transaction and compares it with what the window
 * read, then writes only what is needed.
 */
#include "settings/CouleursHistorique.h"

#include "common/donnees/Bases.h"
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
    // Codes are compared as numbers. The test on n matters: without it, a code that is no number
    // would equal a NumPrat that cannot be read, and the walk would stop on that row. As it is,
    // the walk runs to the end and callers find no current row.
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

namespace {
JeuCouleurs litCouleurs(Database& db, const QString& codePraticien) {
    // Starting from the defaults means that whatever is skipped below keeps its default.
    JeuCouleurs c = CouleursParDefaut();
    Recordset rs = ligneCouleursHisto(db, codePraticien);
    if (!rs.hasCurrentRow()) return c;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Variant v = rs.field(QString::fromUtf8(CouleursHistorique[i].champ));
        // Null and blank text count as no colour. A stored 0 is a colour and replaces the default.
        if (v.isNull() || (v.isText() && v.text()->trimmed().isEmpty())) continue;
        if (const auto n = v.tryLong()) c[i] = long(*n);
    }
    return c;
}
}  // namespace

JeuCouleurs LitCouleursHistorique(const QString& codePraticien) {
    Database db(common::Bases::Paramcouleurs());
    return litCouleurs(db, codePraticien);
}

CouleursHistoriqueLues LitCouleursHistoriqueAModifier(const QString& codePraticien) {
    CouleursHistoriqueLues l;
    l.code_ = codePraticien;
    l.couleurs_ = LitCouleursHistorique(codePraticien);
    // Set only after the reading has succeeded; a default-made token stays unread and takes no
    // part in the save's check.
    l.lues_ = true;
    return l;
}

common::EtatLigneLue EnregistreCouleursHistorique(const QString& codePraticien, const JeuCouleurs& couleurs,
                                                 const CouleursHistoriqueLues& lues) {
    Database db(common::Bases::Paramcouleurs());
    // The practitioner the window read: his colours as read are the token.
    const auto n = NumeroPraticien(codePraticien);
    // If the window read "01" and the save is for "02", this is false: the check is skipped and
    // all nine colours are written.
    const bool memePraticien = lues.lues_ && n && NumeroPraticien(lues.code_) == n;
    return db.inWriteTransaction([&] {
        // Both sides come from litCouleurs with the defaults filled in, so a row absent both times
        // compares equal and can be created.
        if (memePraticien && common::VerifieValeursLues(db, litCouleurs(db, codePraticien), lues.couleurs_) !=
                                 common::EtatLigneLue::LigneInchangee)
            return common::EtatLigneLue::LigneChangeeAilleurs;
        Recordset rs = ligneCouleursHisto(db, codePraticien);
        const bool existe = rs.hasCurrentRow();
        if (existe) {
            rs.edit();
        } else {
            // The search ended past the last row, so the table is opened anew to add one.
            rs = db.openRecordset(QStringLiteral("Couleur"));
            rs.addNew();
            rs.setField(QStringLiteral("NumPrat"), codePraticien);
        }
        // An existing row of the practitioner read gets only the colours changed in the window: if
        // RC alone differs, one field is written. A Null field whose default was shown and left
        // alone therefore stays Null and goes on following the default. A new row gets all nine.
        for (std::size_t i = 0; i < couleurs.size(); ++i)
            if (!existe || !memePraticien || couleurs[i] != lues.couleurs_[i])
                rs.setField(QString::fromUtf8(CouleursHistorique[i].champ), Variant(static_cast<long long>(couleurs[i])));
        rs.update();
        rs.close();
        return common::EtatLigneLue::LigneInchangee;
    });
}

}  // namespace settings
