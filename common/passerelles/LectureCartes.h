#pragma once
// The card readings through the claims library, as the patient record, the practitioner settings and
// the claims call them, the practitioners' reader numbers and the card indicator's state: the
// practice's rules over the claims library's stand-in (platform/claims/ClaimsRequest.h). Each operation follows the claims request pattern: it
// names itself in the trace ("debut"), checks the practitioner's card reader, sends its template with
// the reader's identifier, tells the user of a library failure or of the service's refusal (its
// Libelle), keeps the reply's Code and Libelle in CodeRetourServiceFSE / LibelleRetourServiceFSE, and
// traces "fin" on success. Messages go through the program's services; the current practitioner
// comes from the session, the exchange folders and the trace from the claims context.
//
// A reply that cannot be read, or that carries no Code or no Libelle, is a refusal: the user is told
// "Réponse illisible du service de télétransmission." and the operation fails. A template missing
// from the exchange folder is a library failure whose message names the file. The practitioner's
// Teletrans row is read from Bases::Teletrans() through the database layer: its errors (teletrans.mdb
// missing or locked) go to the caller as DbError, as every database error of the practice code does.
#include "platform/xml/XmlDocument.h"

#include <QString>
#include <vector>

namespace common {

// Where a practitioner's claims settings are typed and his card is read: his record of the practitioner
// settings (the window "Paramétrage Praticiens (Standard)"), as the end of a message:
// "menu Utilitaires --> Paramètrage Praticien --> Standard".
QString OuFichePraticien();

// A claims setting of the practitioner's record, which the messages name by the caption the record shows
// beside its box, in its frame when it has one.
enum class ReglageTeletrans { NumeroOrdre, IdentifiantFacturation, CodeWebFSE, Lecteur };
// Where the settings named are made, as a sentence of a message: "Renseignez le code WebFSE (« Code WebFSE »,
// cadre « Paramètres télétransmission ») dans la fiche du praticien 01 : menu Utilitaires --> Paramètrage
// Praticien --> Standard." The N° d'ordre and the billing identifier come with the card's reading, which
// the sentence then names. Empty for none.
QString OuReglagesTeletrans(const std::vector<ReglageTeletrans>& manquants, const QString& codePraticien);

// The Code and Libelle of the last reply an operation read ("0" = success) are kept in EtatDuCommun
// (common/programme/EtatCommun.h).

// The reader identifier of a practitioner (`Lecteur` of Teletrans; an empty code: the current
// practitioner of the session); "____" means not configured. Without a Teletrans row it tells the user
// (with where the reader is set) and returns "".
QString LitNumeroLecteur(const QString& codePraticien);

// A card reading the library failed tells its sentence ("Problème dans la lecture de la carte vitale !"), then,
// when the practitioner's record left his reader blank, where it is set (« N° Lecteur », OuReglagesTeletrans).
// Reads the insurance card in the current practitioner's reader (reply buffer 10000). On success the
// reply is handed back in `reponse`; on failure `reponse` is left as given. `codeRetour` takes the
// library's result whenever the request was sent, and is left as given when the reader is not set up.
bool Lire_CV(short& codeRetour, platform::xml::XmlDocument& reponse);

// Reads the practitioner's card and saves the reply, as the library returned it, as
// CheminXml\PS<code>.xml. codeRetour: 0 success, 1 reader not set up, -1 refused by the service,
// otherwise the library's result.
bool Lire_CPS(const QString& codePraticien, short& codeRetour);

// The card indicator of a window for a patient: green "Carte Vitale déjà lue" when the patient's card
// image (CheminXml\<patient>.xml) exists, red "Carte Vitale à lire" otherwise.
struct EtatCarte {
    int couleur;        // LED_Colour: 65280 green, 255 red
    QString infoBulle;  // ToolTipText
};
EtatCarte EtatCarteVitale(const QString& numPatient);
// The patient's card image (CheminXml\<patient>.xml), or empty when the number cannot name a file.
QString CheminImageCarte(const QString& numPatient);

}  // namespace common
