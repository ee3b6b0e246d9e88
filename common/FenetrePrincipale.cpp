#include "common/FenetrePrincipale.h"

bool MotPasseAccepte = false;
bool OptionsTiersPayantVisibles = false;
std::array<int, 17> MargesImpression{};
std::array<platform::Currency, 4> TotauxCategories{};
bool PratSalarie = false;
bool PratWord = false;
int NbLignesHistoPrat = 13;
bool HistoComplet = false;
bool AffichageGris = false;
bool SaisieEntenteConservee = false;
int ModeListing = 0;
QString NomRecherche;
QString PrenomRecherche;
