/*
 * Checks, stores, lists and deletes the named rows of the Config table. A save first runs the
 * checks that need no database, then repeats its lookups and writes inside one write transaction,
 * so a refusal returns before the first write. Listing keeps each row as it was read beside its
 * name, and deletion takes that same entry back to compare it with the table. Refusals travel as
 * enum values and become French messages separately.
 */
#include "appointments/Configurations.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace appointments {

namespace Bases = common::Bases;

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;

namespace carnet {

// An empty text passes, since no character fails, so the caller tests for emptiness first. The
// ranges are code points: "é" (0xE9) passes, while "É" (0xC9) and "œ" (0x153) fall outside and are
// refused.
bool IsAlphaNum(const QString& texte) {
    for (const QChar ch : texte) {
        const char16_t c = ch.unicode();
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ' ||
                        (c >= 0xE0 && c <= 0xFF);
        if (!ok) return false;
    }
    return true;
}

// The two refusals found by looking in the database set the third member, critique; the input
// errors leave it false. Aucun gives empty texts.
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
// Blanks around the number are accepted, and so is a sign; "2a", an empty text or a value too
// large for an int is not.
bool chiffre(const QString& t) {
    bool ok = false;
    t.trimmed().toInt(&ok);
    return ok;
}
}  // namespace

// The chair is tested for emptiness untrimmed, so a box holding just blanks counts as filled and
// is refused as FauteuilInvalide. The chair comes before the name: when both are wrong, the chair
// is reported.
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
    // A practitioner text that is not a number becomes 0 here, without an error.
    const long long praticien = numPraticien.trimmed().toLongLong();
    // The conversion cannot fail at this point, because VerifieSaisieSauvegarde has already
    // accepted the text.
    const int chaise = fauteuil.isEmpty() ? 0 : fauteuil.trimmed().toInt();
    Database db(Bases::CarnetRDV());
    // Lookups and insert share the transaction, so that no other writer can take the name or chair
    // between the check and the new row.
    const RefusSauvegarde r = db.inWriteTransaction([&] {
        if (db.scalar(QStringLiteral("select count(*) from Config where NomConfig = ?"), {nom}).toLong() > 0)
            return RefusSauvegarde::NomExistant;
        // The test is on the text, not on the number: a typed "0" is checked against existing
        // chairs, whereas an empty box skips the check although both store 0.
        if (!fauteuil.isEmpty() &&
            db.scalar(QStringLiteral("select count(*) from Config where clng(NumPraticien) = ? and clng(Fauteuil) = ?"),
                      {Variant(praticien), Variant(chaise)})
                    .toLong() > 0)
            return RefusSauvegarde::FauteuilExistant;
        // The other configurations of the practitioner lose the default mark: a predicate update.
        const platform::db::WriteWithoutComparison sansComparaisonMarqueParDefaut(
            platform::db::NoComparisonNeeded::Predicate, {QStringLiteral("Config")});
        // Has to run before the insert: the new row bears the same practitioner number, and a
        // later update would clear its mark too.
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
        // The order is positional: eleven values above, then seven shown days and seven greyed
        // days, Monday first, make the 25 placeholders of the insert. A new column needs its name,
        // its placeholder and its value at the same position.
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

// Reads one practitioner's rows, matching the number by value so that "01" and "1" find the same
// ones. NomConfig must stay first in the column list, because the name is taken from the front of
// the values read.
std::vector<ConfigurationLue> LitConfigurationsLues(const QString& numPraticien) {
    // Every column of the row: a configuration created again under a name differs in what it holds.
    static const QStringList colonnes{
        QStringLiteral("NomConfig"),    QStringLiteral("DefaultConfig"), QStringLiteral("NumPraticien"),
        QStringLiteral("Fauteuil"),     QStringLiteral("Intervalle"),    QStringLiteral("HeureMatDebut"),
        QStringLiteral("HeureMatFin"),  QStringLiteral("HeurePMDebut"),  QStringLiteral("HeurePMFin"),
        QStringLiteral("NbJours"),      QStringLiteral("JourRepos"),     QStringLiteral("LunAffich"),
        QStringLiteral("MarAffich"),    QStringLiteral("MerAffich"),     QStringLiteral("JeuAffich"),
        QStringLiteral("VenAffich"),    QStringLiteral("SamAffich"),     QStringLiteral("DimAffich"),
        QStringLiteral("LunGrise"),     QStringLiteral("MarGrise"),      QStringLiteral("MerGrise"),
        QStringLiteral("JeuGrise"),     QStringLiteral("VenGrise"),      QStringLiteral("SamGrise"),
        QStringLiteral("DimGrise")};
    std::vector<ConfigurationLue> l;
    for (common::LigneSuivie& lue :
         common::LitLignesSuiviesUneParUne(Bases::CarnetRDV(), QStringLiteral("Config"), QStringLiteral("rowid"),
                                           QStringLiteral("clng(NumPraticien) = ?"),
                                           {Variant(numPraticien.trimmed().toLongLong())}, colonnes)) {
        // The name is copied out before the row is moved into the result; a null name becomes an
        // empty text.
        const QString nom = lue.lue->valeurs().front().isNull() ? QString() : lue.lue->valeurs().front().toText();
        l.push_back({nom, std::move(lue)});
    }
    // French collation places accented letters beside their base letters, where a plain code point
    // comparison would put "été" after "zone".
    QCollator tri(QLocale(QLocale::French, QLocale::France));
    tri.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that compare equal, such as two differing in case alone, keep the order in which they
    // were read.
    std::stable_sort(l.begin(), l.end(),
                     [&](const ConfigurationLue& a, const ConfigurationLue& b) { return tri.compare(a.nom, b.nom) < 0; });
    return l;
}

common::EtatLigneLue SupprimeConfiguration(const ConfigurationLue& lue) {
    Database db(Bases::CarnetRDV());
    // Deletion and the name lookup run in one transaction, so the state returned describes a
    // single moment. The lookup is not limited to the practitioner: a row of the same name under
    // another number also turns LigneAbsente into LigneChangeeAilleurs.
    const common::EtatLigneLue e = db.inWriteTransaction([&] {
        const common::EtatLigneLue etat = common::SupprimeLignesSuivies(db, {lue.lue});
        // The row shown gone, another bearing its name is not the configuration shown either.
        if (etat == common::EtatLigneLue::LigneAbsente &&
            db.scalar(QStringLiteral("select count(*) from Config where NomConfig = ?"), {lue.nom}).toLong() > 0)
            return common::EtatLigneLue::LigneChangeeAilleurs;
        return etat;
    });
    db.close();
    return e;
}

}  // namespace carnet

}  // namespace appointments
