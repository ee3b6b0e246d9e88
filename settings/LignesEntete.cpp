#include "settings/LignesEntete.h"

#include "common/Bases.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

namespace settings {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

std::optional<long long> NumeroPraticien(const QString& code) {
    const QString t = code.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const auto n = Variant(t).tryLong();
    if (!n) return std::nullopt;
    return *n;
}

QStringList LitLignesEntete(long long praticien) {
    QStringList lignes;
    for (int i = 0; i < NbLignesEntete; ++i) lignes << QString();
    Database db(common::Bases::ParamImpression());
    Recordset rs = db.openRecordset(QStringLiteral("select * from Parametres where clng(codeprat) = ?"),
                                    {Variant(praticien)});
    for (; !rs.eof(); rs.moveNext()) {
        const auto numero = rs.field(QStringLiteral("NumLigne")).tryLong();
        if (!numero || *numero < 1 || *numero > NbLignesEntete) continue;
        const Variant texte = rs.field(QStringLiteral("LgPerso"));
        lignes[int(*numero) - 1] = texte.isNull() ? QString() : texte.toText();
    }
    return lignes;
}

void EnregistreLignesEntete(long long praticien, const QStringList& lignes) {
    Database db(common::Bases::ParamImpression());
    db.inWriteTransaction([&] {
        db.execute(QStringLiteral("delete from Parametres where clng(codeprat) = ?"), {Variant(praticien)});
        for (int k = 1; k <= NbLignesEntete; ++k)
            db.execute(QStringLiteral("insert into Parametres (CodePrat, NumLigne, LgPerso, mode, HautNom, GaucheNom, "
                                      "ColNom, LgNom, HautDate, GaucheDate, ColDate, LgDate, HautCpt, GaucheCpt, ColCpt, "
                                      "LgCpt) values (?, ?, ?, '000', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
                       {Variant(praticien), Variant(k), Variant(k <= lignes.size() ? lignes.at(k - 1) : QString())});
    });
}

}  // namespace settings
