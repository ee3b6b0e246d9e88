/*
 * Reads and saves a practitioner's letterhead lines in Parametres. Both the plain read and the
 * read for editing go through litLignes, and so does the save, which compares a fresh read with
 * the one the window holds before it writes. That check and the writes share one transaction, so
 * no other save can slip between them.
 */
#include "settings/LignesEntete.h"

#include "common/donnees/Bases.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

#include <set>

namespace settings {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

std::optional<long long> NumeroPraticien(const QString& code) {
    // Trimmed first, so " 01 " gives 1 and a code of blanks gives nothing.
    const QString t = code.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const auto n = Variant(t).tryLong();
    if (!n) return std::nullopt;
    return *n;
}

namespace {
QStringList litLignes(Database& db, long long praticien) {
    QStringList lignes;
    // All thirty items exist before any row is read, so a line without a row stays empty and the
    // list keeps its fixed size.
    for (int i = 0; i < NbLignesEntete; ++i) lignes << QString();
    Recordset rs = db.openRecordset(QStringLiteral("select * from Parametres where clng(codeprat) = ?"),
                                    {Variant(praticien)});
    for (; !rs.eof(); rs.moveNext()) {
        const auto numero = rs.field(QStringLiteral("NumLigne")).tryLong();
        // Keeps the index below within 0 to 29; a row with an unreadable number is skipped as
        // well.
        if (!numero || *numero < 1 || *numero > NbLignesEntete) continue;
        const Variant texte = rs.field(QStringLiteral("LgPerso"));
        lignes[int(*numero) - 1] = texte.isNull() ? QString() : texte.toText();
    }
    return lignes;
}
}  // namespace

QStringList LitLignesEntete(long long praticien) {
    Database db(common::Bases::ParamImpression());
    return litLignes(db, praticien);
}

LignesEnteteLues LitLignesEnteteAModifier(long long praticien) {
    LignesEnteteLues l;
    l.praticien_ = praticien;
    l.lignes_ = LitLignesEntete(praticien);
    return l;
}

common::EtatLigneLue EnregistreLignesEntete(const LignesEnteteLues& lues, const QStringList& lignes) {
    Database db(common::Bases::ParamImpression());
    const Variant praticien(lues.praticien());
    return db.inWriteTransaction([&] {
        // The lines as read are the token: one changed elsewhere since refuses the whole save.
        if (lues.lignes().size() != NbLignesEntete ||
            common::VerifieValeursLues(db, litLignes(db, lues.praticien()), lues.lignes()) !=
                common::EtatLigneLue::LigneInchangee)
            return common::EtatLigneLue::LigneChangeeAilleurs;
        // The lines that have a row: a line without one gets it, so that every line has its row.
        std::set<long long> presentes;
        // litLignes gives "" both for a missing row and for an empty text, so the rows present
        // have to be asked for separately.
        Recordset rs = db.openRecordset(QStringLiteral("select NumLigne from Parametres where clng(codeprat) = ?"), {praticien});
        for (; !rs.eof(); rs.moveNext())
            if (const auto n = rs.field(0).tryLong()) presentes.insert(*n);
        rs.close();
        for (int k = 1; k <= NbLignesEntete; ++k) {
            const QString texte = k <= lignes.size() ? lignes.at(k - 1) : QString();
            const bool presente = presentes.count(k) > 0;
            if (presente && texte == lues.lignes().at(k - 1)) continue;
            if (presente)
                db.execute(QStringLiteral("update Parametres set LgPerso = ? where clng(codeprat) = ? and clng(NumLigne) = ?"),
                           {Variant(texte), praticien, Variant(k)});
            else
                db.execute(QStringLiteral("insert into Parametres (CodePrat, NumLigne, LgPerso, mode, HautNom, GaucheNom, "
                                          "ColNom, LgNom, HautDate, GaucheDate, ColDate, LgDate, HautCpt, GaucheCpt, "
                                          "ColCpt, LgCpt) values (?, ?, ?, '000', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
                           {praticien, Variant(k), Variant(texte)});
        }
        return common::EtatLigneLue::LigneInchangee;
    });
}

}  // namespace settings
