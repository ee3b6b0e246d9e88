#pragma once
// The print of both pages of an orthodontic agreement request, each through its template of the
// program folder's Fichiers folder (FeuilleOrtho.doc, FeuilleOrthoVerso.doc): the page's values go to
// the template's bookmarks, one copy is printed, and the filled document is filed in the program
// folder's Word folder under a new dated name beginning "FeuilleOrtho" (both pages alike); the template
// itself is never written.
//
// The values are what the window shows, saved or not (PageDemande, read from the window by
// LitPageDemande). A box prints its mark ("x" on the front page, "X" on the back page) only when it is
// ticked; of the exclusive boxes (national reference, quote, phase, situation, accident, pension) only
// the first ticked one prints, with its detail text. A bookmark whose value does not apply keeps the
// template's text. A date box prints its text as shown ("__/__/____" when empty).
//
// A template, a bookmark or the office suite missing, a print refused or a copy that cannot be filed:
// the user is told in French (the document layer's message for the print, SignaleErreurDocument for
// the rest), and the routine returns false.
#include "ortho/DemandesEntente.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace platform::ui {
class Form;
}
namespace common {
class ApplicationWord;
}

namespace ortho {

// A page's values by control name: the texts of its text and date boxes, the names of its ticked boxes.
struct PageDemande {
    QHash<QString, QString> textes;
    QSet<QString> cochees;
};
PageDemande LitPageDemande(const platform::ui::Form& page);

// The bookmarks to write, in order, with their texts.
using SignetsDemande = std::vector<std::pair<QString, QString>>;
// The front page: the practitioner and the practice as the windows were opened, then the page.
SignetsDemande CalculeSignetsRecto(const EnteteDemande& entete, const PageDemande& page);
SignetsDemande CalculeSignetsVerso(const PageDemande& page);

// Prints one copy of the word processor's active document and files it in the program folder's Word
// folder under a new dated name of that prefix; a failure is told (true once printed and filed).
bool ImprimeEtClasse(common::ApplicationWord& word, const QString& prefixe);

// Every bookmark each page writes through, whichever apply to the page's values, and the statistics'.
QStringList SignetsDemandeRecto();
QStringList SignetsDemandeVerso();
QStringList SignetsStatOrtho();

// Fills the template (full Windows path), which must hold every one of `signetsModele` (one that lost any
// is refused before anything is written, told with SignaleErreurDocument), with the bookmarks, prints one
// copy and files the copy; true once printed and filed.
bool ImprimeDemande(const QString& modele, const QStringList& signetsModele, const SignetsDemande& signets);
bool ImprimeDemandeRecto(const EnteteDemande& entete, const PageDemande& page);
bool ImprimeDemandeVerso(const PageDemande& page);

// The statistics' print: the 40 cells of the grid's rows 1 to 5 from the data folder's StatOrtho
// template's "Début" on, the date at "noprat"; the copy filed as "ListingABS". True once printed and filed.
bool ImprimeStatOrtho(const QStringList& cellules, const QString& date);

}  // namespace ortho
