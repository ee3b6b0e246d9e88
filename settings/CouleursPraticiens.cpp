/*
 * Keeps one colour per practitioner in LesCouleurs and lists them with the names found in the
 * Param database. The single read and the save find the row by the same numeric search.
 * LitCouleurPraticienAModifier returns a token that EnregistreCouleurPraticien checks inside its
 * write transaction and brings up to date after a successful write, so one token serves several
 * saves in a row.
 */
#include "settings/CouleursPraticiens.h"

#include "common/donnees/Bases.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "settings/LignesEntete.h"

namespace settings {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// The table walked to the practitioner's first row.
Recordset ligneCouleur(Database& db, const QString& code) {
    // A code that is no number must match no row: without the test on n it would equal a
    // CodePraticien that cannot be read either.
    const auto n = NumeroPraticien(code);
    Recordset rs = db.openRecordset(QStringLiteral("select * from LesCouleurs"));
    while (!rs.eof() && (!n || rs.field(QStringLiteral("CodePraticien")).tryLong() != n)) rs.moveNext();
    return rs;
}

}  // namespace

namespace {
std::optional<long> litCouleur(Database& db, const QString& codePraticien) {
    Recordset rs = ligneCouleur(db, codePraticien);
    if (!rs.hasCurrentRow()) return std::nullopt;
    const auto c = rs.field(QStringLiteral("couleur")).tryLong();
    // A colour that cannot be read gives the same answer as a missing row, so the save's check
    // does not tell the two apart.
    if (!c) return std::nullopt;
    return long(*c);
}
}  // namespace

std::optional<long> LitCouleurPraticien(const QString& codePraticien) {
    Database db(common::Bases::CouleurPraticien());
    return litCouleur(db, codePraticien);
}

CouleurPraticienLue LitCouleurPraticienAModifier(const QString& codePraticien) {
    CouleurPraticienLue l;
    l.code_ = codePraticien;
    l.couleur_ = LitCouleurPraticien(codePraticien);
    l.lue_ = true;
    return l;
}

std::vector<LigneCouleurPraticien> LitCouleursPraticiens() {
    std::vector<LigneCouleurPraticien> lignes;
    Database db(common::Bases::CouleurPraticien());
    // Colours and names live in different databases, so the name is looked up row by row instead
    // of by a join.
    Database param(common::Bases::Param());
    Recordset rs = db.openRecordset(QStringLiteral("select * from LesCouleurs"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.field(QStringLiteral("CodePraticien")).toText();
        LigneCouleurPraticien l;
        // A row without a readable colour is still listed, with 0, which is black.
        l.couleur = long(rs.field(QStringLiteral("couleur")).tryLong().value_or(0));
        l.texte = QStringLiteral("Praticien n° ") + code + QLatin1Char(' ');
        if (const auto n = NumeroPraticien(code)) {
            // The conversion by clng makes this comparison numeric, like the search in
            // ligneCouleur.
            Recordset p = param.openRecordset(QStringLiteral("select Nom, Prenom from Praticien where clng(codeprat) = ?"),
                                              {Variant(*n)});
            // Without a matching practitioner the line ends after the code and its blank.
            if (p.hasCurrentRow())
                l.texte += QStringLiteral("Dr ") + p.field(0).toText() + QLatin1Char(' ') + p.field(1).toText();
        }
        lignes.push_back(l);
    }
    return lignes;
}

common::EtatLigneLue EnregistreCouleurPraticien(CouleurPraticienLue& lue, long couleur) {
    Database db(common::Bases::CouleurPraticien());
    const QString codePraticien = lue.code_;
    const auto etat = db.inWriteTransaction([&] {
        // An unread token is refused in the same way as a changed colour, so nothing is written
        // over a colour that was never read.
        if (!lue.lue_ ||
            common::VerifieValeursLues(db, litCouleur(db, codePraticien), lue.couleur_) != common::EtatLigneLue::LigneInchangee)
            return common::EtatLigneLue::LigneChangeeAilleurs;
        Recordset rs = ligneCouleur(db, codePraticien);
        if (rs.hasCurrentRow()) {
            rs.edit();
        } else {
            // The search left no current row, so the table is reopened for the addition. The two
            // fields are then set alike for a new row and for an existing one.
            rs = db.openRecordset(QStringLiteral("LesCouleurs"));
            rs.addNew();
        }
        rs.setField(QStringLiteral("CodePraticien"), codePraticien);
        rs.setField(QStringLiteral("couleur"), Variant(static_cast<long long>(couleur)));
        rs.update();
        rs.close();
        return common::EtatLigneLue::LigneInchangee;
    });
    // Done after the transaction, so a refusal or an error leaves the token as it was. Suppose 255
    // was read and 65280 saved: the next save must compare with 65280, since a token still holding
    // 255 would make the user's own save look like another workstation's.
    if (etat == common::EtatLigneLue::LigneInchangee) lue.couleur_ = couleur;
    return etat;
}

}  // namespace settings
