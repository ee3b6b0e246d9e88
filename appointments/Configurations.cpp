#include "appointments/Configurations.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace appointments {

namespace Bases = common::Bases;

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;

namespace carnet {

bool IsAlphaNum(const QString& texte) {
    for (const QChar ch : texte) {
        const char16_t c = ch.unicode();
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ' ||
                        (c >= 0xE0 && c <= 0xFF);
        if (!ok) return false;
    }
    return true;
}

MessageRefus MessageRefusSauvegarde(RefusSauvegarde r) {
    switch (r) {
        case RefusSauvegarde::FauteuilInvalide:
            return {QStringLiteral("Le numéro de fauteuil n'est pas valide"), QStringLiteral("Nom de configuration ?")};
        case RefusSauvegarde::NomVide:
            return {QStringLiteral("Vous devez obligatoirement entrer un nom pour votre configuration."),
                    QStringLiteral("Erreur de case vide")};
        case RefusSauvegarde::NomInvalide:
            return {QStringLiteral("Votre nom de sauvegarde n'est pas valide"),
                    QStringLiteral("Nom de configuration ?")};
        case RefusSauvegarde::NomExistant:
            return {QStringLiteral("Une configuration porte déjà ce nom !"), QStringLiteral("Action Impossible"), true};
        case RefusSauvegarde::FauteuilExistant:
            return {QStringLiteral("Un Fauteuil porte déjà ce numéro !"), QStringLiteral("Action Impossible"), true};
        case RefusSauvegarde::Aucun: break;
    }
    return {};
}

namespace {
bool chiffre(const QString& t) {
    bool ok = false;
    t.trimmed().toInt(&ok);
    return ok;
}
}  // namespace

RefusSauvegarde VerifieSaisieSauvegarde(const QString& nom, const QString& fauteuil) {
    if (!fauteuil.isEmpty() && !chiffre(fauteuil)) return RefusSauvegarde::FauteuilInvalide;
    const QString n = nom.trimmed();
    if (n.isEmpty()) return RefusSauvegarde::NomVide;
    if (!IsAlphaNum(n)) return RefusSauvegarde::NomInvalide;
    return RefusSauvegarde::Aucun;
}

RefusSauvegarde EnregistreConfiguration(const Configuration& c, const QString& nom, const QString& fauteuil,
                                        bool parDefaut, const QString& numPraticien) {
    const RefusSauvegarde saisie = VerifieSaisieSauvegarde(nom, fauteuil);
    if (saisie != RefusSauvegarde::Aucun) return saisie;
    const long long praticien = numPraticien.trimmed().toLongLong();
    const int chaise = fauteuil.isEmpty() ? 0 : fauteuil.trimmed().toInt();
    Database db(Bases::CarnetRDV());
    const RefusSauvegarde r = db.inWriteTransaction([&] {
        if (db.scalar(QStringLiteral("select count(*) from Config where NomConfig = ?"), {nom}).toLong() > 0)
            return RefusSauvegarde::NomExistant;
        if (!fauteuil.isEmpty() &&
            db.scalar(QStringLiteral("select count(*) from Config where clng(NumPraticien) = ? and clng(Fauteuil) = ?"),
                      {Variant(praticien), Variant(chaise)})
                    .toLong() > 0)
            return RefusSauvegarde::FauteuilExistant;
        if (parDefaut)
            db.execute(QStringLiteral("update Config set DefaultConfig = False where clng(NumPraticien) = ?"),
                       {Variant(praticien)});
        const auto heure = [](const QTime& t) { return Variant(t.toString(QStringLiteral("hh:mm:ss"))); };
        platform::db::Params v = {nom,
                                  Variant(parDefaut),
                                  numPraticien,
                                  Variant(chaise),
                                  Variant(c.IntervalleMinutes),
                                  heure(c.HeureMatinDebut),
                                  heure(c.HeureMatinFin),
                                  heure(c.HeureApresMidiDebut),
                                  heure(c.HeureApresMidiFin),
                                  Variant(c.NbJoursAffiches),
                                  Variant(c.JourRepos)};
        for (int j : c.JoursAffiches) v.push_back(Variant(j));
        for (int g : c.JoursGrises) v.push_back(Variant(g));
        db.execute(QStringLiteral("insert into Config (NomConfig, DefaultConfig, NumPraticien, Fauteuil, Intervalle, "
                                  "HeureMatDebut, HeureMatFin, HeurePMDebut, HeurePMFin, NbJours, JourRepos, "
                                  "LunAffich, MarAffich, MerAffich, JeuAffich, VenAffich, SamAffich, DimAffich, "
                                  "LunGrise, MarGrise, MerGrise, JeuGrise, VenGrise, SamGrise, DimGrise) values "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   v);
        return RefusSauvegarde::Aucun;
    });
    db.close();
    return r;
}

QStringList LitNomsConfigurations(const QString& numPraticien) {
    QStringList noms;
    Database db(Bases::CarnetRDV());
    db.forEachRow(QStringLiteral("select NomConfig from Config where clng(NumPraticien) = ?"),
                  {Variant(numPraticien.trimmed().toLongLong())},
                  [&](const platform::db::Row& r) { noms << r.text(0); });
    db.close();
    QCollator tri(QLocale(QLocale::French, QLocale::France));
    tri.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(noms.begin(), noms.end(), [&](const QString& a, const QString& b) { return tri.compare(a, b) < 0; });
    return noms;
}

bool SupprimeConfiguration(const QString& nom, const QString& numPraticien) {
    Database db(Bases::CarnetRDV());
    const long long n = db.inWriteTransaction([&] {
        return db.execute(QStringLiteral("delete from Config where NomConfig = ? and clng(NumPraticien) = ?"),
                          {nom, Variant(numPraticien.trimmed().toLongLong())});
    });
    db.close();
    return n > 0;
}

}  // namespace carnet

}  // namespace appointments
