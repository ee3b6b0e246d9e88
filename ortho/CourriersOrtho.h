#pragma once
// The orthodontic letters of the menu "&Orthodontie" > "Cou&rrier", for the current patient and
// practitioner, made in the main window's new word processor and left shown to the user there.
//
// Letters on the letterhead model: the master Fichiers\ModèleOrtho.doc is filled from its bookmark
// "Début", 27 cells (common/documents/ModeleEnTete.h):
//   1-10   the practitioner's letterhead lines 1 to 10 (a missing or blank line: an empty cell),
//   11-15  the addressee: in a child letter the first patient of the family links (title, first name
//          and name joined by blanks; address line 1; line 2; post code and town; title), in the
//          thank-you letter the diagnosis of the annex record (empty without one) and the treating
//          doctor, cells 13 to 15 passed over; the adult letters and the absence excuse pass over the five,
//   16-22  the patient, 23-25 the practitioner, 26 the practice's town, 27 the date;
// and saved as Documents\ModèleOrtho1.doc. The letter's body (Documents\<body>.doc) is then opened and
// shows the filled heading: each cell n at its bookmark "Cellule<n>", where the body lays it out for its
// addressee (an envelope's window shows the parent, the doctor or the patient), the salutation at
// "Appel" from the addressee's title (cell 15, else the patient's, cell 16); a body of the earlier kind
// gets the whole heading in place of its bookmark "Entete". The letter is saved as a new dated document
// of the Word folder ("Consentement" + "ddmmyyyyhhmmss": two letters of one second get two names).
// A child whose family link is missing or names no patient gets the model's text in cells 11 to 15 and
// "Vérifier l'intégrité du document. Le lien familial du patient est mal défini." once. The fee letter
// says "Pensez à renseigner le numéro de semestre." and the absence excuse "Pensez à renseigner la date
// de l'absence" before the letter shows.
//
// Letters from ready templates: Fichiers\DevisOrtho.doc, ObligationsAdulte.doc, ObligationsEnfant.doc
// get the names at their bookmarks (trimmed; a source without a row leaves its bookmarks as they are),
// saved as "DevisOrtho…" and "Obligation…" in the Word folder.
//
// Every letter first needs a current patient ("Il n'y a de patient sélectionné !", nothing written). Its
// body or template is then opened and must hold every bookmark the letter writes through
// (SignetsCourrierOrtho: the cells it lays out for its addressee and its salutation; a body of the
// earlier kind, "Entete"; SignetsModeleOrtho: a template's names): one that lost any is refused before
// anything is written. A master, body or template that is missing or refused, a base that cannot be read
// or a save that fails is told with SignaleErreurDocument, the pointer back to the default; nothing is
// saved then, and the masters and templates are only read.
#include <QString>
#include <QStringList>
#include <vector>

namespace ortho {

// The salutation for a title as the patient records hold it: "Madame," for "Mme", "Monsieur," for "M."
// ...; "Madame, Monsieur," for a title it does not know (or none).
QString FormuleAppel(const QString& titre);

void EditeConsentement(bool enfant);
void EditeRenouvellement(bool enfant);
void EditeRecontact(bool enfant);
void EditeHonoraires(bool enfant);
void EditeRemerciement(bool premier);
void EditeExcuseAbsence();

void EditeDevisOrtho();
void EditeObligationsAdulte();
void EditeObligationsEnfant();

// The bookmarks a letter writes through in its body ("ConsentementEnfant"...; empty for a name that is
// no letter's) and in a ready template ("DevisOrtho.doc"...).
QStringList SignetsCourrierOrtho(const QString& corps);
// Its body's shapes: the current one (SignetsCourrierOrtho), then the earlier kind ("Entete").
std::vector<QStringList> FormesCourrierOrtho(const QString& corps);
QStringList SignetsModeleOrtho(const QString& modele);

}  // namespace ortho
