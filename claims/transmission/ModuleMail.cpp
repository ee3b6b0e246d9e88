/*
 * Checks a mail and hands it to the workstation's mail client. EnvoieMail cuts the ";" lists into
 * a MessageMail, checks counts, addresses and attachments, and only then reads the client setting.
 * The message next goes either to xdg-email as an argument list or through ComposeEml into a file
 * of the outbox folder. ComposeEml and ArgumentsXdgEmail insert the recipient addresses as they
 * are, so they rely on the checks made before them.
 */
#include "claims/transmission/ModuleMail.h"

#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "common/programme/clsLogger.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

namespace claims {

using common::EtatChemins;

using platform::db::Database;
using platform::db::DbError;

namespace {

// Also the number of slots that the elements function gives to DecoupeListe.
constexpr int MaxParListe = 2;
constexpr int MaxDestinataires = 3;

// The items of a ";" list, in its two slots; false when it holds more.
bool elements(const QString& liste, QStringList* items) {
    items->clear();
    // Counted before the split, because DecoupeListe silently drops what exceeds its slots. Empty
    // items in the middle count: "a;;b" makes three and is refused, while "a;b;" makes two and
    // passes.
    if (CompteElementsListe(liste, QStringLiteral(";")) > MaxParListe) return false;
    QStringList cases(MaxParListe);
    DecoupeListe(cases, liste, QStringLiteral(";"));
    for (const QString& c : cases)
        if (!c.isEmpty()) items->append(c);
    return true;
}

QString surUneLigne(QString t) {
    // The pair goes first, so that a CR LF becomes one blank and not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QByteArray lignesCrLf(const QString& texte) {
    QByteArray b = texte.toUtf8();
    // Everything is brought to a bare LF before the CR is added; expanding LF directly would turn
    // an existing CR LF into CR CR LF.
    b.replace("\r\n", "\n");
    b.replace('\r', '\n');
    b.replace("\n", "\r\n");
    return b;
}

QByteArray base64EnLignes(const QByteArray& donnees) {
    const QByteArray b = donnees.toBase64();
    QByteArray out;
    // MIME limits base64 lines to 76 characters. Each line, the last one included, ends with CR
    // LF, so a boundary can follow directly; empty data gives no line at all.
    for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}

// A file name as a MIME parameter (RFC 2231): filename*=UTF-8''<percent-encoded>.
QByteArray parametreNom(const char* nom, const QString& valeur) {
    return QByteArray(nom) + "*=UTF-8''" + valeur.toUtf8().toPercentEncoding();
}

// The file written whole under a temporary name, then renamed: the outbox's sender never takes a part.
bool ecritEntier(const QString& fichier, const QByteArray& contenu) {
    QSaveFile f(platform::fs::nativePath(fichier));
    // The fallback would write straight under the final name, where a half-written mail could be
    // picked up.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size()) return false;
    return f.commit();
}

// The eight hexadecimal digits from the UUID keep apart two mails composed within the same second.
QString nomFichierEml(const QDateTime& date) {
    return QStringLiteral("Molvex %1 %2.eml")
        .arg(date.toString(QStringLiteral("yyyyMMdd-HHmmss")), QUuid::createUuid().toString(QUuid::Id128).left(8));
}

}  // namespace

short CompteElementsListe(const QString& texte, const QString& separateur) {
    if (texte.isEmpty()) return 0;
    int n = static_cast<int>(texte.count(separateur)) + 1;
    if (texte.endsWith(separateur)) --n;
    // Capped so that the count fits a short instead of wrapping to a negative number, which would
    // pass a maximum check.
    return static_cast<short>(qMin(n, 32767));
}

// Consumes the caller's text, so successive calls walk through the list: " a ; b" returns "a" and
// leaves " b", whose blank goes at the next call.
QString ExtraitElementListe(QString& texte, const QString& separateur) {
    const qsizetype i = texte.indexOf(separateur);
    if (i < 0) {
        const QString tout = texte.trimmed();
        texte.clear();
        return tout;
    }
    const QString premier = texte.left(i).trimmed();
    texte = texte.mid(i + separateur.size());
    return premier;
}

// The text is taken by value: the extraction eats this copy and the caller's list stays whole.
void DecoupeListe(QStringList& cases, QString texte, const QString& separateur) {
    for (QString& c : cases) c = ExtraitElementListe(texte, separateur);
}

std::optional<ClientMessagerie> LitClientMessagerie() {
    try {
        Database db(common::BasesPoste::Messagerie());
        platform::db::Recordset rs =
            db.openRecordset(QStringLiteral("select Client, DossierEnvoi, Expediteur from ClientMessagerie"));
        if (rs.eof()) return std::nullopt;
        // Fields are read by position, in the order of the select. Trimming matters for the client
        // name, which EnvoieMail compares exactly.
        ClientMessagerie c{rs.field(0).toText().trimmed(), rs.field(1).toText().trimmed(),
                           rs.field(2).toText().trimmed()};
        rs.close();
        db.close();
        return c;
    } catch (const DbError& e) {
        // A database error is logged, then reported like a missing row; EnvoieMail answers both
        // with the unsupported client message.
        common::EtatDuCommun.JournalAppli->IUPrint(2, QStringLiteral("LitClientMessagerie"), {e.description()});
        return std::nullopt;
    }
}

bool EstAdresseMail(const QString& adresse) {
    // One mailbox: a local part and a domain of visible characters, without what would end or split a
    // header value or an argument.
    static const QRegularExpression forme(QStringLiteral(
        R"(^[^\s@<>()\[\],;:"\\\-][^\s@<>()\[\],;:"\\]*@[^\s@<>()\[\],;:"\\.][^\s@<>()\[\],;:"\\]*\.[^\s@<>()\[\],;:"\\.]+$)"));
    if (!forme.match(adresse).hasMatch()) return false;
    // The blank class of the pattern leaves out control characters such as 0x01, so they are
    // refused here.
    for (const QChar c : adresse)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return !adresse.contains(QStringLiteral(".."));
}

QByteArray EncodeSujet(const QString& brut) {
    const QString sujet = surUneLigne(brut);
    // The limit keeps an unfolded subject line, field name included, under the 998 characters that
    // RFC 5322 allows.
    bool simple = sujet.size() <= 900;
    for (const QChar c : sujet)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) simple = false;
    // A subject that literally contains "=?" is encoded even when plain, because a mail reader
    // could decode it as an encoded word.
    if (simple && !sujet.contains(QStringLiteral("=?"))) return sujet.toLatin1();
    // Encoded words of at most 45 bytes of text (60 of base64, 72 with their frame), never splitting a
    // character.
    QList<QByteArray> mots;
    QByteArray courant;
    for (qsizetype i = 0; i < sujet.size(); ++i) {
        // A surrogate pair is taken as one character, since half of it has no valid UTF-8 form; i
        // then skips the second half.
        qsizetype n = (sujet[i].isHighSurrogate() && i + 1 < sujet.size()) ? 2 : 1;
        const QByteArray car = sujet.mid(i, n).toUtf8();
        i += n - 1;
        // The word is closed before the character that would overflow it: fifteen "€" of three
        // bytes fill the 45, and the sixteenth starts the next word.
        if (courant.size() + car.size() > 45) {
            mots << courant;
            courant.clear();
        }
        courant += car;
    }
    if (!courant.isEmpty() || mots.isEmpty()) mots << courant;
    QByteArray out;
    for (const QByteArray& m : mots) {
        // The line break and blank fold the header. Readers drop the white space between two
        // encoded words, so the text joins up without a gap.
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + m.toBase64() + "?=";
    }
    return out;
}

QByteArray ComposeEml(const MessageMail& m, const QString& expediteur, const QDateTime& date) {
    QByteArray h;
    h += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    // The sender comes from the setting and was not checked before, so it is tested here; a text
    // that is not an address leaves the From line out and the mail is still composed.
    if (EstAdresseMail(expediteur)) h += "From: " + expediteur.toUtf8() + "\r\n";
    auto adresses = [&](const char* nom, const QStringList& l) {
        if (!l.isEmpty()) h += QByteArray(nom) + ": " + l.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    };
    adresses("To", m.a);
    adresses("Cc", m.cc);
    adresses("Bcc", m.cci);  // the outbox's sender needs them; it does not pass the header on
    h += "Subject: " + EncodeSujet(m.sujet) + "\r\n";
    h += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@molvex>\r\n";
    h += "MIME-Version: 1.0\r\n";
    if (!m.silencieux) h += "X-Unsent: 1\r\n";

    QByteArray corps = lignesCrLf(m.texte);
    // The closing line break puts a boundary that follows on its own line; stuck to the last line
    // of text, it would not be recognised.
    if (!corps.endsWith("\r\n")) corps += "\r\n";
    bool lignesCourtes = true;
    // Each piece still ends with its CR, and 990 stays below the 998 character limit for a line.
    // One longer line sends the whole body as base64.
    for (const QByteArray& l : corps.split('\n'))
        if (l.size() > 990) lignesCourtes = false;
    const QByteArray partieTexte =
        "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: " +
        (lignesCourtes ? QByteArray("8bit\r\n\r\n") + corps : QByteArray("base64\r\n\r\n") + base64EnLignes(corps));
    // The text part begins with its own Content-Type header, so appended to h it simply continues
    // the mail's headers. With attachments the same bytes become the first part of the multipart
    // body.
    if (m.piecesJointes.isEmpty()) return h + partieTexte;

    // Random for each mail, so that the user's text cannot be expected to contain it and end a
    // part early.
    const QByteArray limite = "=_molvex_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray out = h + "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n\r\n";
    out += "--" + limite + "\r\n" + partieTexte;
    for (const QString& pj : m.piecesJointes) {
        QFile f(platform::fs::nativePath(pj));
        const QByteArray contenu = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        const QString nom = QFileInfo(platform::fs::nativePath(pj)).fileName();
        out += "--" + limite + "\r\n";
        out += "Content-Type: application/octet-stream; " + parametreNom("name", nom) + "\r\n";
        out += "Content-Disposition: attachment; " + parametreNom("filename", nom) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n" + base64EnLignes(contenu);
    }
    // The two extra dashes mark the last boundary; without them a reader may take the mail for
    // truncated.
    out += "--" + limite + "--\r\n";
    return out;
}

QStringList ArgumentsXdgEmail(const MessageMail& m) {
    // The subject is flattened as in the .eml, while the body keeps its line breaks inside a
    // single argument. The silencieux mark plays no part here, since the user sends from the
    // client.
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), surUneLigne(m.sujet),
                     QStringLiteral("--body"), m.texte};
    for (const QString& a : m.cc) args << QStringLiteral("--cc") << a;
    for (const QString& a : m.cci) args << QStringLiteral("--bcc") << a;
    // xdg-email opens the files itself, so it needs native paths and not the Windows path texts.
    for (const QString& pj : m.piecesJointes) args << QStringLiteral("--attach") << platform::fs::nativePath(pj);
    args << m.a;  // checked addresses: none begins with "-"
    return args;
}

long EnvoieMail(const QString& sujet, const QString& listeA, const QString& listeCc, const QString& listeCci,
                const QString& listePiecesJointes, const QString& texte, bool silencieux, QString* compteRendu) {
    // Each outcome returns through this lambda, which fills the report and logs code and sentence
    // together; a new exit should do the same.
    auto fin = [&](long resultat, const QString& message) {
        if (compteRendu) *compteRendu = message;
        common::EtatDuCommun.JournalAppli->IUPrint(2, QStringLiteral("EnvoieMail"),
                                                   {static_cast<qlonglong>(resultat), message});
        return resultat;
    };
    MessageMail m;
    m.sujet = sujet;
    m.texte = texte;
    m.silencieux = silencieux;
    // The total is tested after the three lists are filled: two To and two Cc addresses respect
    // the limit per list but make four, and are refused.
    if (!elements(listeA, &m.a) || !elements(listeCc, &m.cc) || !elements(listeCci, &m.cci) ||
        m.a.size() + m.cc.size() + m.cci.size() > MaxDestinataires)
        return fin(MailTropDeDestinataires,
                   QStringLiteral("Trop de destinataires : deux adresses au plus par liste et trois en tout.\nLe "
                                  "message n'a pas été envoyé."));
    if (!elements(listePiecesJointes, &m.piecesJointes))
        return fin(MailTropDePiecesJointes,
                   QStringLiteral("Trop de pièces jointes : deux au plus.\nLe message n'a pas été envoyé."));
    // Tested on the items and not on the text, because a list such as ";" is not empty yet holds
    // no address.
    if (m.a.isEmpty())
        return fin(MailAdresseIncorrecte,
                   QStringLiteral("Aucune adresse de destinataire n'est renseignée.\nLe message n'a pas été envoyé."));
    for (const QStringList* l : {&m.a, &m.cc, &m.cci})
        for (const QString& a : *l)
            if (!EstAdresseMail(a))
                return fin(MailAdresseIncorrecte,
                           QStringLiteral("L'adresse « %1 » n'est pas une adresse de messagerie valide.\nLe message "
                                          "n'a pas été envoyé.")
                               .arg(a));
    for (const QString& pj : m.piecesJointes)
        if (!platform::fs::fileExists(pj))
            return fin(
                MailPieceJointeIntrouvable,
                QStringLiteral("La pièce jointe « %1 » est introuvable.\nLe message n'a pas été envoyé.").arg(pj));

    const std::optional<ClientMessagerie> client = LitClientMessagerie();
    const QString nonSupporte = QStringLiteral("Votre client de messagerie n'est pas supporté");
    if (!client) return fin(MailClientNonSupporte, nonSupporte);
    if (client->client == ClientXdgEmail) {
        // Success means only that the program was started; whether the mail leaves is then up to
        // the user, hence a sentence that says handed over and not sent.
        if (!platform::ui::services().startProgram(QStringLiteral("xdg-email"), ArgumentsXdgEmail(m)))
            return fin(MailClientNonSupporte, nonSupporte + QStringLiteral(" : xdg-email ne peut pas être lancé."));
        return fin(MailEnvoye, QStringLiteral("Le message a été confié à votre client de messagerie."));
    }
    // The comparison is exact, letter case included: "boiteenvoi" counts as an unsupported client.
    if (client->client != ClientBoiteEnvoi) return fin(MailClientNonSupporte, nonSupporte);

    const QString dossier = client->dossierEnvoi.isEmpty() ? EtatChemins.CheminProgramme + QStringLiteral("\\Messages")
                                                           : client->dossierEnvoi;
    // Read once, so that the file name and the Date header carry the same moment.
    const QDateTime date = platform::ui::services().now();
    QString fichier;
    // The order matters: the folder must exist before the file is written, and childPath fills
    // fichier before ecritEntier reads it. The first failure skips the remaining steps.
    if (!platform::fs::makeFolder(dossier) || !platform::fs::childPath(dossier, nomFichierEml(date), &fichier) ||
        !ecritEntier(fichier, ComposeEml(m, client->expediteur, date)))
        return fin(MailEchec, QStringLiteral("Le message n'a pas pu être déposé dans la boîte d'envoi « %1 ».\nIl n'a "
                                             "pas été envoyé.")
                                  .arg(dossier));
    return fin(MailEnvoye, QStringLiteral("Le message a été déposé dans la boîte d'envoi :\n%1").arg(fichier));
}

}  // namespace claims
