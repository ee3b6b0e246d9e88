#include "acts/catalogue/GesCodeSSTarifs.h"

#include "acts/ReglesActes.h"
#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

namespace acts {

using platform::Variant;
using platform::db::Database;

namespace {

Variant montant(const QString& t) {
    if (t.trimmed().isEmpty()) return Variant(0.0);
    return Variant(platform::parseNumber(t).value_or(0.0));
}

}  // namespace

LettresCles LitLettresCles() {
    LettresCles l;
    // Read before the values shown, so that a save made between the two is told, never lost.
    l.lue = common::LitLigneSuivie({common::Bases::CodeSecuSociale(),
                                    QStringLiteral("CodesSS"),
                                    QString(),
                                    {},
                                    {QStringLiteral("Code"), QStringLiteral("Montant"), QStringLiteral("MontantSaisi")},
                                    {}});
    int slot = 0;
    Database db(common::Bases::CodeSecuSociale());
    db.forEachRow(QStringLiteral("select Code, Montant, MontantSaisi from CodesSS"), {},
                  [&](const platform::db::Row& r) {
                      if (r.isNull(0) || r.text(0).isEmpty()) return;
                      const SlotLettreCle s{r.text(0), common::TexteValeur(r.value(1)), common::TexteValeur(r.value(2))};
                      if (slot < kNombreLettresCles)
                          l.cases[size_t(slot++)] = s;
                      else
                          l.enSurplus.push_back(s);
                  });
    return l;
}

std::optional<RefusLettresCles> VerifieLettresCles(const LettresCles& l) {
    QStringList vues;
    for (const SlotLettreCle& s : l.enSurplus) vues << s.Code.trimmed().toUpper();
    for (int i = 0; i < kNombreLettresCles; ++i) {
        const SlotLettreCle& s = l.cases[size_t(i)];
        const QString lettre = s.Code.trimmed().toUpper();
        if (!lettre.isEmpty()) {
            for (int j = 0; j < i; ++j)
                if (l.cases[size_t(j)].Code.trimmed().toUpper() == lettre)
                    return RefusLettresCles{RefusLettresCles::MemeLettre, i, j, false, s.Code.trimmed()};
            if (vues.contains(lettre))
                return RefusLettresCles{RefusLettresCles::MemeLettre, i, -1, false, s.Code.trimmed()};
        }
        if (!s.Montant.trimmed().isEmpty() && !EstNombre(s.Montant))
            return RefusLettresCles{RefusLettresCles::MontantInvalide, i, -1, false, s.Montant};
        if (!s.MontantSaisi.trimmed().isEmpty() && !EstNombre(s.MontantSaisi))
            return RefusLettresCles{RefusLettresCles::MontantInvalide, i, -1, true, s.MontantSaisi};
    }
    return std::nullopt;
}

std::optional<RefusLettresCles> EnregistreLettresCles(const LettresCles& l) {
    if (auto refus = VerifieLettresCles(l)) return refus;
    std::vector<platform::db::Params> lignes;
    for (const SlotLettreCle& s : l.cases)
        lignes.push_back({Variant(s.Code.trimmed()), montant(s.Montant), montant(s.MontantSaisi)});
    for (const SlotLettreCle& s : l.enSurplus)
        lignes.push_back({Variant(s.Code), montant(s.Montant), montant(s.MontantSaisi)});
    Database db(common::Bases::CodeSecuSociale());
    Database::WriteTransaction t(db);
    if (l.lue && common::VerifieLignesSuivies(db, {*l.lue}) != common::EtatLigneLue::LigneInchangee)
        return RefusLettresCles{RefusLettresCles::ChangeeAilleurs, 0, -1, false, QString()};
    db.execute(QStringLiteral("delete from CodesSS"));
    db.executeMany(QStringLiteral("insert into CodesSS (Code, Montant, MontantSaisi) values (?, ?, ?)"), lignes);
    t.commit();
    return std::nullopt;
}

QString MessageRefusLettresCles(const RefusLettresCles& r) {
    if (r.raison == RefusLettresCles::MemeLettre) {
        if (r.autreSlot < 0)
            return QStringLiteral(
                       "La lettre clé « %1 » de la ligne %2 existe déjà dans le fichier des lettres clés. "
                       "Rien n'a été enregistré.")
                .arg(r.texte)
                .arg(r.slot + 1);
        return QStringLiteral("La lettre clé « %1 » figure deux fois (lignes %2 et %3). Rien n'a été enregistré.")
            .arg(r.texte)
            .arg(r.autreSlot + 1)
            .arg(r.slot + 1);
    }
    return QStringLiteral("Le montant « %1 » de la ligne %2 n'est pas un chiffre. Rien n'a été enregistré.")
        .arg(r.texte)
        .arg(r.slot + 1);
}

}  // namespace acts
