/*
 * Works out the appointment book's opening state from lists already read, without touching a
 * database or a window. It first settles the current practitioner, then builds the menus and
 * captions from him, then the chair entries, and last the configuration, which the first day shown
 * depends on. The configuration rows are used as passed, so the caller must supply those of the
 * right practitioner.
 */
#include "appointments/Demarrage.h"

namespace appointments {

namespace carnet {

namespace {
// "01" and "1" match as numbers; when either side is not a number, the trimmed texts must be
// equal.
bool memeNumero(const QString& a, const QString& b) {
    bool okA = false, okB = false;
    const qint64 na = a.trimmed().toLongLong(&okA), nb = b.trimmed().toLongLong(&okB);
    return okA && okB ? na == nb : a.trimmed() == b.trimmed();
}
}  // namespace

Configuration ConfigurationPraticien(const std::vector<ConfigEnregistree>& configs,
                                     const std::optional<Configuration>& usine, int* fauteuilDefaut, bool* parDefaut) {
    int defaut = -1;
    bool aUnDefaut = false;
    for (const ConfigEnregistree& c : configs) {
        // There is no break, so with several rows marked as default the last one wins.
        if (c.DefaultConfig) {
            defaut = c.Fauteuil;
            aUnDefaut = true;
        }
    }
    if (fauteuilDefaut) *fauteuilDefaut = defaut;
    std::optional<Configuration> choisie;
    if (aUnDefaut) {
        for (const ConfigEnregistree& c : configs)
            if (c.Fauteuil == defaut) {
                choisie = c.config;
                break;
            }
    } else if (usine) {
        choisie = *usine;
    }
    const bool utilisable = choisie && ConfigurationUtilisable(*choisie);
    if (parDefaut) *parDefaut = !utilisable;
    return utilisable ? *choisie : ConfigurationUsine();
}

EtatDemarrage CalculeDemarrage(const std::vector<Praticien>& praticiens, const std::optional<QString>& numTransmis,
                               const std::vector<ConfigEnregistree>& configs, const std::optional<Configuration>& usine,
                               const QDate& aujourdhui) {
    EtatDemarrage e;
    e.NbPraticiens = int(praticiens.size());
    e.NumPraticienRDV = numTransmis.value_or(QString());
    int coche = -1;
    // The first match is kept. NumPraticienRDV then stays as it was handed over, "1" for instance,
    // even if the list has "01"; without a match it takes the first practitioner's own code.
    for (std::size_t k = 0; k < praticiens.size(); ++k)
        if (coche < 0 && numTransmis && memeNumero(praticiens[k].codeprat, *numTransmis)) coche = int(k);
    if (coche < 0 && !praticiens.empty()) {
        coche = 0;
        e.NumPraticienRDV = praticiens.front().codeprat;
    }
    for (std::size_t k = 0; k < praticiens.size(); ++k) {
        const Praticien& p = praticiens[k];
        // A practitioner without a name yet (a new practice's "01") is shown by his code.
        const QString nom = (p.Nom + QLatin1Char(' ') + p.Prenom).trimmed().isEmpty()
                                ? p.codeprat.trimmed()
                                : p.Nom + QLatin1Char(' ') + p.Prenom;
        e.mnuDocteur.push_back({QStringLiteral("docteur ") + nom, p.codeprat, int(k) == coche});
    }
    // coche is still -1 only when the list is empty; the caption then names nobody.
    if (coche >= 0) {
        e.PratWordRDV = praticiens[std::size_t(coche)].Word;
        e.caption = QStringLiteral("Carnet de rendez-vous du ") + e.mnuDocteur[std::size_t(coche)].caption;
        e.panneau2 = e.mnuDocteur[std::size_t(coche)].caption;
    } else {
        e.caption = QStringLiteral("Carnet de rendez-vous");
    }

    for (const ConfigEnregistree& c : configs) {
        e.mnuFauteuil.push_back(
            {QStringLiteral("Fauteuil ") + QString::number(c.Fauteuil), c.Fauteuil, c.DefaultConfig});
        // A single chair numbered 0 leaves the chair menu hidden; one other number is enough to
        // show it.
        if (c.Fauteuil != 0) e.ModeFauteuils = true;
    }
    e.menuFautVisible = e.ModeFauteuils;
    e.ConfigPraticienTrouvee = !configs.empty();
    e.mnuAjouter = e.mnuPurger = e.ConfigPraticienTrouvee;

    e.config = ConfigurationPraticien(configs, usine, &e.fauteuilDefaut, &e.configParDefaut);
    e.jourEnCours = PremierJourAffiche(aujourdhui, e.config);
    return e;
}

}  // namespace carnet

}  // namespace appointments
