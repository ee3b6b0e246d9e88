#include "claims/socle/TeletransPraticien.h"

#include "common/donnees/Bases.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/db/Database.h"

namespace claims {

TeletransPraticien LitTeletransPraticien(const QString& codePraticien) {
    TeletransPraticien t;
    const auto numero = platform::Variant(codePraticien.trimmed()).tryLong();
    if (!numero) return t;
    platform::db::Database db(common::Bases::Teletrans());
    db.forEachRow(QStringLiteral("select nossordre, NumFact, codeWebFSE, NumCompteCMU, Lecteur from Teletrans "
                                 "where clng(codeprat) = ?"),
                  {platform::Variant(*numero)}, [&](const platform::db::Row& row) {
                      if (t.trouve) return;
                      t.trouve = true;
                      t.nossordre = row.value(0);
                      t.NumFact = row.value(1);
                      t.codeWebFSE = row.value(2);
                      t.NumCompteCMU = row.value(3);
                      t.Lecteur = row.value(4);
                  });
    return t;
}

void TraceTeletrans(const QString& procedure, const QString& message) {
    const auto& ctx = platform::claims::claimsContext();
    if (ctx.trace) ctx.trace(procedure, 2, message);
}

QString PraticienEnCours() {
    const auto& ctx = platform::claims::claimsContext();
    return ctx.pratEnCours ? ctx.pratEnCours() : QString();
}

QString OuFichePraticien() {
    return QStringLiteral("menu Utilitaires --> Paramètrage Praticien --> Standard");
}

}  // namespace claims
