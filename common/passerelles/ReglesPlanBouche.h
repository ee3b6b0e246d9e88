#pragma once
// The dental chart's drawing rules (paramplanbouche.mdb), as the chart settings window writes them
// and the chart reads them. Each of the chart's three views has its own rule table (one rule per act
// code and practitioner: the kind of drawing, TypeActe, and its colour) and its own material table
// (one colour per material and practitioner).
//
// Practitioners are compared by number: a stored "01" and a given "1" or "01" are one practitioner;
// a practitioner text that is no number finds nothing. Codes and materials compare as every text of
// the practice does (case-blind, trailing blanks ignored). Every value goes in bound, so a code
// holding apostrophes finds its rule. When two rows name one key (files written before the settings
// window kept one row per key), the first row stored wins. Failures of the database layer go to the
// caller as DbError.
//
// Colours are whole numbers red + 256 x green + 65536 x blue (pure red is 255).
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace common {

// The chart's three views, and so the three sets of tables.
enum class VuePlanBouche {
    Actes,           // performed acts: Actes, Matières
    Initialisation,  // initial state: ActeInitialisation, MatièresInitialisation
    Traitement,      // treatment plan: ActeTraitement, MatièresTraitement
};

QString TableReglesPlanBouche(VuePlanBouche vue);
QString TableMatieresPlanBouche(VuePlanBouche vue);

struct ReglePlanBouche {
    QString TypeActe;
    long long couleur = 0;
    bool couleurVide = false;  // the colour is stored empty
};

struct MatierePlanBouche {
    QString Matieres;          // the two-letter code ("Or", "Ac"...)
    QString MatieresEntieres;  // its caption ("Or", "Acier"...)
    long long couleur = 0;
    bool couleurVide = false;  // the colour is stored empty
};

// The rule of an act code for a practitioner in a view; nothing when none is stored.
std::optional<ReglePlanBouche> LitReglePlanBouche(VuePlanBouche vue, const QString& code, const QString& praticien);
std::optional<ReglePlanBouche> LitReglePlanBouche(platform::db::Database& db, VuePlanBouche vue, const QString& code,
                                                  const QString& praticien);

// The colour row of a material, found by its two-letter code (an act's lateinte) or by its caption
// (as the settings window shows it); nothing when none is stored. An empty material finds nothing.
std::optional<MatierePlanBouche> LitMatierePlanBouche(VuePlanBouche vue, const QString& matiere,
                                                      const QString& praticien);
std::optional<MatierePlanBouche> LitMatierePlanBouche(platform::db::Database& db, VuePlanBouche vue,
                                                      const QString& matiere, const QString& praticien);
std::optional<MatierePlanBouche> LitMatiereParLibellePlanBouche(VuePlanBouche vue, const QString& libelle,
                                                                const QString& praticien);

// What the chart needs to draw one act: the rule of its code for its practitioner, and the colour to
// draw in. For a kind of drawing that carries a colour (TypeActeEnCouleur), a colour stored for the
// act's material and practitioner wins over the rule's; `couleurDeMatiere` says which one it is.
// Nothing when the code has no rule for the practitioner (the act is then not drawn).
struct DessinPlanBouche {
    QString TypeActe;
    long long couleur = 0;
    bool couleurDeMatiere = false;
    bool couleurVide = false;  // the colour chosen is stored empty: the act has no colour to draw in
};
std::optional<DessinPlanBouche> LitDessinPlanBouche(VuePlanBouche vue, const QString& code, const QString& praticien,
                                                    const QString& matiere);
// The same on a paramplanbouche.mdb the caller keeps open over many acts.
std::optional<DessinPlanBouche> LitDessinPlanBouche(platform::db::Database& db, VuePlanBouche vue, const QString& code,
                                                    const QString& praticien, const QString& matiere);

// The kinds of drawing the settings window offers, in its list order (19, "Couronnes" first;
// "Bridges", the bar across a bridge, beside the bridge's abutments and pontics).
const QStringList& TypesActesPlanBouche();
// The kinds whose colour a material can replace ("Bridges", "Couronnes", "Radios"...); exact texts.
bool TypeActeEnCouleur(const QString& typeActe);

// The materials, in the lists' order: captions ("", "Or", "Acier"... "Autre") and their two-letter
// codes ("", "Or", "Ac"... "Au").
const QStringList& LibellesMatieresPlanBouche();
const QStringList& CodesMatieresPlanBouche();
// The code of a caption ("Acier" gives "Ac"); nothing for a text that is no caption of the list.
std::optional<QString> CodeMatiereDuLibelle(const QString& libelle);

// The colour that says "none stored" on the settings window's swatches.
inline constexpr long long kCouleurAucunePlanBouche = 255;

}  // namespace common
