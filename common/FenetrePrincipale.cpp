/*
 * Defines the current practitioner's state and the main window's state, with global names that are
 * references to their fields, so each value is stored once.
 */
#include "common/FenetrePrincipale.h"

#include "platform/core/Variant.h"

namespace common {

PraticienCourant EtatPraticien;
FenetrePrincipaleEtat EtatFenetre;

bool& MotPasseAccepte = EtatFenetre.MotPasseAccepte;
bool& OptionsTiersPayantVisibles = EtatFenetre.OptionsTiersPayantVisibles;
// The size is part of the type: changing it in the structure means changing it here too, or the
// reference no longer compiles.
std::array<int, 17>& MargesImpression = EtatFenetre.MargesImpression;
std::array<platform::Currency, 4>& TotauxCategories = EtatFenetre.TotauxCategories;
bool& PratSalarie = EtatPraticien.PratSalarie;
bool& PratWord = EtatPraticien.PratWord;
int& NbLignesHistoPrat = EtatPraticien.NbLignesHistoPrat;
bool& HistoComplet = EtatFenetre.HistoComplet;
bool& AffichageGris = EtatFenetre.AffichageGris;
bool& SaisieEntenteConservee = EtatFenetre.SaisieEntenteConservee;
int& ModeListing = EtatFenetre.ModeListing;
QString& NomRecherche = EtatFenetre.NomRecherche;
QString& PrenomRecherche = EtatFenetre.PrenomRecherche;

}  // namespace common
