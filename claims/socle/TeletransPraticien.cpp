#include "claims/socle/TeletransPraticien.h"

#include "common/donnees/Bases.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/db/Database.h"

#include <QStringList>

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

std::vector<ReglageTeletrans> ReglagesTeletransManquants(const TeletransPraticien& t,
                                                         const std::vector<ReglageTeletrans>& voulus, bool videManque) {
    if (!t.trouve) return voulus;
    std::vector<ReglageTeletrans> manquants;
    for (const ReglageTeletrans r : voulus) {
        const platform::Variant& v = r == ReglageTeletrans::NumeroOrdre              ? t.nossordre
                                     : r == ReglageTeletrans::IdentifiantFacturation ? t.NumFact
                                     : r == ReglageTeletrans::CodeWebFSE             ? t.codeWebFSE
                                                                                     : t.Lecteur;
        // A reader "____" is one not set up.
        const bool pasLecteur = r == ReglageTeletrans::Lecteur && v.toText() == QLatin1String("____");
        if (v.isNull() || pasLecteur || (videManque && v.toText().trimmed().isEmpty())) manquants.push_back(r);
    }
    return manquants;
}

QString OuReglagesTeletrans(const std::vector<ReglageTeletrans>& manquants, const QString& codePraticien) {
    if (manquants.empty()) return QString();
    const QString cadre = QStringLiteral(", cadre « Paramètres télétransmission »");
    QStringList noms;
    bool parLaCarte = false;
    for (const ReglageTeletrans r : manquants) switch (r) {
            case ReglageTeletrans::NumeroOrdre:
                noms << QStringLiteral("le N° d'ordre (« N° d'ordre »)");
                parLaCarte = true;
                break;
            case ReglageTeletrans::IdentifiantFacturation:
                noms << QStringLiteral("l'identifiant de facturation (« Identifiant Facturation »)");
                parLaCarte = true;
                break;
            case ReglageTeletrans::CodeWebFSE: noms << QStringLiteral("le code WebFSE (« Code WebFSE »%1)").arg(cadre); break;
            case ReglageTeletrans::Lecteur: noms << QStringLiteral("le N° de lecteur (« N° Lecteur »%1)").arg(cadre); break;
        }
    const QString liste =
        noms.size() == 1 ? noms.first() : noms.mid(0, noms.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + noms.last();
    QString phrase = QStringLiteral("Renseignez %1 dans la fiche du praticien %2 : %3.")
                         .arg(liste, codePraticien.trimmed(), OuFichePraticien());
    if (parLaCarte)
        phrase += QStringLiteral(" Le bouton « Lire la carte CPS » de la fiche remplit le N° d'ordre et propose les "
                                 "identifiants de facturation de la carte.");
    return phrase;
}

QString CartePraticienNonLue(const QString& chemin) {
    return QStringLiteral("la carte du praticien n'a pas été lue (« %1 » introuvable ou illisible). Lisez-la avec le "
                          "bouton « Lire la carte CPS » de sa fiche : %2.")
        .arg(chemin, OuFichePraticien());
}

QString CartePraticienNonLuePour(const QString& codePraticien) {
    QString phrase = CartePraticienNonLue(platform::claims::claimsContext().cheminXml + QStringLiteral("\\PS") +
                                          codePraticien + QStringLiteral(".xml"));
    phrase[0] = phrase[0].toUpper();
    return phrase;
}

}  // namespace claims
