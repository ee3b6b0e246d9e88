#pragma once
// Mail through the workstation's mail client: EnvoieMail and its list helpers.
//
// The client is the workstation's setting (ClientMessagerie of Messagerie.mdb, program folder):
//   "BoiteEnvoi": each mail becomes one RFC 5322 file (.eml) in the outbox folder, written whole or not
//                 at all, for the mail program of the workstation to send;
//   "xdg-email":  the desktop's mail client is started by argument list (never through a shell) with
//                 the mail filled in; the user sends it from there.
// Anything else, no setting, or a client that cannot be started: "Votre client de messagerie n'est pas
// supporté", nothing sent.
//
// Limits, kept from the original sender: each list (To, Cc, Bcc, attachments) holds at most two
// items, the three recipient lists at most three addresses together. More, an empty To list, an
// address that is not one (one mailbox "local@domain", no blank, no line break, no "<>,;" ...) or a
// missing attachment: a French reason, nothing sent. The subject goes on one line (line breaks become
// blanks) and is encoded as RFC 2047 when it is not plain ASCII; the body is UTF-8. Nothing of the
// user's text can add a header.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace claims {

// Result codes, with the numbers of Simple MAPI.
enum ResultatMail : long {
    MailEnvoye = 0,                   // SUCCESS_SUCCESS
    MailEchec = 2,                    // MAPI_E_FAILURE: the outbox cannot be written
    MailTropDePiecesJointes = 9,      // MAPI_E_TOO_MANY_FILES
    MailTropDeDestinataires = 10,     // MAPI_E_TOO_MANY_RECIPIENTS
    MailPieceJointeIntrouvable = 11,  // MAPI_E_ATTACHMENT_NOT_FOUND
    MailAdresseIncorrecte = 25,       // MAPI_E_INVALID_RECIPS: none, or not an address
    MailClientNonSupporte = 26,       // MAPI_E_NOT_SUPPORTED
};

// ---- List helpers ("a@x.fr; b@y.fr") ----
// 0 for an empty text, else the number of separators plus one, not counting a final separator.
short CompteElementsListe(const QString& texte, const QString& separateur);
// The part before the first separator, trimmed; `texte` loses it and the separator. Without a
// separator: the whole text trimmed, and `texte` becomes empty.
QString ExtraitElementListe(QString& texte, const QString& separateur);
// Fills every slot in order with the successive items (empty once the text is used up).
void DecoupeListe(QStringList& cases, QString texte, const QString& separateur);

// ---- The workstation's mail client ----
struct ClientMessagerie {
    QString client;        // "BoiteEnvoi" or "xdg-email"
    QString dossierEnvoi;  // Windows path text; empty: CheminProgramme & "\Messages"
    QString expediteur;    // the From of the outbox's messages; empty: none written
};
inline const QString ClientBoiteEnvoi = QStringLiteral("BoiteEnvoi");
inline const QString ClientXdgEmail = QStringLiteral("xdg-email");
// The setting's first row; nothing when there is none or it cannot be read.
std::optional<ClientMessagerie> LitClientMessagerie();

// ---- The mail ----
struct MessageMail {
    QString sujet, texte;
    QStringList a, cc, cci;     // addresses
    QStringList piecesJointes;  // Windows path texts of existing files
    bool silencieux = true;     // false: the outbox file is marked to be opened for editing first
};

// True for one plain mailbox address.
bool EstAdresseMail(const QString& adresse);
// The subject as a header value: itself when plain printable ASCII, else RFC 2047 encoded words
// (UTF-8, base64) folded on several lines.
QByteArray EncodeSujet(const QString& sujet);
// The whole .eml file (CR LF line ends), dated `date`, `expediteur` as From when not empty.
QByteArray ComposeEml(const MessageMail& m, const QString& expediteur, const QDateTime& date);
// The arguments of xdg-email for the mail.
QStringList ArgumentsXdgEmail(const MessageMail& m);

// Sends the mail. Lists are texts of items separated by ";". Returns a ResultatMail; *compteRendu
// (when given) receives the French sentence that tells the outcome: where the mail went, or why it
// did not. Shows nothing itself.
long EnvoieMail(const QString& sujet, const QString& listeA, const QString& listeCc, const QString& listeCci,
                const QString& listePiecesJointes, const QString& texte, bool silencieux,
                QString* compteRendu = nullptr);

}  // namespace claims
