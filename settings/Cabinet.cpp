/*
 * Reads the practice record for its window and writes it back, both on the first row of Cabinet in
 * the Param database. The column list built by ligneCabinet defines what counts as a change:
 * LitCabinet puts the row read with it into the record as a token, and EnregistreCabinet compares
 * that token with the table before writing. The comparison, the search for the row and the write
 * share one transaction, so the answer still holds when the row is written. The save then edits
 * the row, or adds one filled with defaults, and reports what became of the type.
 */
#include "settings/Cabinet.h"

#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace settings {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {
}  // namespace

namespace {
// The columns the practice window writes back, of the whole table (it works on its first row).
common::LigneSuivie ligneCabinet() {
    return {Bases::Param(),
            QStringLiteral("Cabinet"),
            QString(),
            {},
            {QStringLiteral("raisonsociale"), QStringLiteral("Adresse1"), QStringLiteral("Adresse2"),
             QStringLiteral("cpostal"), QStringLiteral("Ville"), QStringLiteral("Telephone1"),
             QStringLiteral("Polynesie"), QStringLiteral("TypeCabinet")},
            {}};
}
}  // namespace

common::LigneSuivie LitLigneCabinet() { return common::LitLigneSuivie(ligneCabinet()); }

std::optional<FicheCabinet> LitCabinet() {
    // Read before the values shown, so that a save made between the two is told, never lost.
    common::LigneSuivie lue = common::LitLigneSuivie(ligneCabinet());
    Database db(Bases::Param());
    Recordset rs = db.openRecordset(QStringLiteral("select * from Cabinet"));
    // With an empty table the token read above is dropped too; the caller then gets its own from
    // LitLigneCabinet.
    if (!rs.hasCurrentRow()) return std::nullopt;
    FicheCabinet f;
    f.raisonsociale = common::TexteValeur(rs.field(QStringLiteral("raisonsociale")));
    f.Adresse1 = common::TexteValeur(rs.field(QStringLiteral("Adresse1")));
    f.Adresse2 = common::TexteValeur(rs.field(QStringLiteral("Adresse2")));
    f.cpostal = common::TexteValeur(rs.field(QStringLiteral("cpostal")));
    f.Ville = common::TexteValeur(rs.field(QStringLiteral("Ville")));
    f.Telephone1 = common::TexteValeur(rs.field(QStringLiteral("Telephone1")));
    f.Polynesie = rs.field(QStringLiteral("Polynesie")).toBool();
    f.TypeCabinet = common::TexteValeur(rs.field(QStringLiteral("TypeCabinet")));
    f.lue = std::move(lue);
    return f;
}

TypeEnregistre EnregistreCabinet(const FicheCabinet& f, const QString& typeChoisi) {
    Database db(Bases::Param());
    Database::WriteTransaction t(db);
    // Checked once the write transaction is open, so that no other save can slip in between the
    // check and the write. A record without a token skips the check. Leaving here is harmless to
    // the table, since no field has been set yet.
    if (f.lue && common::VerifieLignesSuivies(db, {*f.lue}) != common::EtatLigneLue::LigneInchangee)
        return TypeEnregistre::ChangeeAilleurs;
    Recordset rs = db.openRecordset(QStringLiteral("select * from Cabinet"));
    const bool nouveau = !rs.hasCurrentRow();
    if (nouveau) {
        rs.addNew();
        // Start values for columns the record does not carry, given as text. They go in only when
        // the row is created; an existing row keeps its own.
        const std::pair<const char*, const char*> defauts[] = {
            {"retienpatient", "1"},    {"retienpratencours", "1"}, {"adr1", "00"},          {"PasGene", ""},
            {"MargeHD", "5"},          {"MargeBD", "0"},           {"LignePD", "60"},       {"MargeHL", "5"},
            {"MargeBL", "0"},          {"LignePL", "60"},          {"MargeHSS", "3"},       {"MargeBSS", "0"},
            {"LignePSS", "0"},         {"MargeHPth", "6"},         {"MargeBPth", "0"},      {"LignePPth", "0"},
            {"tailleExpanse", "14"},   {"taillenormal", "12"},     {"tailleCondense", "8"}, {"taillenormalFSS", "12"},
            {"tailleCondenseFSS", "8"}};
        for (const auto& [colonne, valeur] : defauts)
            rs.setField(QString::fromUtf8(colonne), Variant(QString::fromUtf8(valeur)));
    } else {
        // Only the fields set below change; the other columns keep what they hold.
        rs.edit();
    }
    rs.setField(QStringLiteral("raisonsociale"), Variant(f.raisonsociale));
    rs.setField(QStringLiteral("Adresse1"), Variant(f.Adresse1));
    rs.setField(QStringLiteral("Adresse2"), Variant(f.Adresse2));
    rs.setField(QStringLiteral("cpostal"), Variant(f.cpostal));
    rs.setField(QStringLiteral("Ville"), Variant(f.Ville));
    rs.setField(QStringLiteral("Telephone1"), Variant(f.Telephone1));
    rs.setField(QStringLiteral("Polynesie"), Variant(f.Polynesie ? 1 : 0));
    TypeEnregistre r = TypeEnregistre::Aucun;
    if (!typeChoisi.isEmpty()) {
        // The type comes from typeChoisi, not from f.TypeCabinet. With "1" stored, choosing "3"
        // writes it and gives Change, while choosing "1" writes nothing and gives Inchange. A row
        // just added has no stored type to compare with, so nouveau is tested first. An empty
        // choice leaves the field unset, even in a new row.
        if (nouveau || common::TexteValeur(rs.field(QStringLiteral("TypeCabinet"))) != typeChoisi) {
            rs.setField(QStringLiteral("TypeCabinet"), Variant(typeChoisi));
            r = TypeEnregistre::Change;
        } else {
            r = TypeEnregistre::Inchange;
        }
    }
    rs.update();
    // The result is returned only after the commit; an error thrown earlier leaves the function
    // before this point.
    t.commit();
    return r;
}

}  // namespace settings
