#pragma once
// What the appointment book's start-up decides from what it has read: the current practitioner,
// the practitioner and chair menus, the configuration in force, the enabling of the menus that
// depend on it and the first day shown.
#include "appointments/RendezVous.h"

#include <optional>
#include <vector>

namespace appointments {

namespace carnet {

struct EntreeDocteur {
    QString caption;   // "docteur NOM Prénom"
    QString codeprat;  // kept with the entry: the entry stands for this practitioner
    bool checked = false;
};

struct EntreeFauteuil {
    QString caption;  // "Fauteuil n"
    int fauteuil = 0;
    bool checked = false;
};

struct EtatDemarrage {
    QString NumPraticienRDV;
    QString PratWordRDV;
    int NbPraticiens = 0;
    std::vector<EntreeDocteur> mnuDocteur;
    std::vector<EntreeFauteuil> mnuFauteuil;
    int fauteuilDefaut = -1;
    bool ModeFauteuils = false;
    bool ConfigPraticienTrouvee = false;
    bool menuFautVisible = false;
    // Menus that depend on configurations (a rule now, wired with the dialogs).
    bool mnuSauver = true, mnutranche = true, mnuexclure = true;
    bool mnuAjouter = false, mnuPurger = false;
    Configuration config;
    bool configParDefaut = false;  // nothing usable was loaded: factory values, say so
    QString caption;               // window caption
    QString panneau2;              // status-bar panel 2
    QDate jourEnCours;
};

// The start-up's decisions. `usine` is the factory row "Défaut" when it could be read.
EtatDemarrage CalculeDemarrage(const std::vector<Praticien>& praticiens, const std::optional<QString>& numTransmis,
                               const std::vector<ConfigEnregistree>& configsPraticien,
                               const std::optional<Configuration>& usine, const QDate& aujourdhui);

// The configuration a practitioner's switch or the start-up loads: the default row's chair, else
// the factory row, else the factory values; unusable values fall back on the factory values.
Configuration ConfigurationPraticien(const std::vector<ConfigEnregistree>& configsPraticien,
                                     const std::optional<Configuration>& usine, int* fauteuilDefaut, bool* parDefaut);

}  // namespace carnet

}  // namespace appointments
