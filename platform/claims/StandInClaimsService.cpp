/*
 * Answers XML requests for card reading and claims from files in one folder, so callers get
 * replies without a real reader or remote service. A request enters through execute, which parses
 * it, takes a lock file, lets the scenario file decide or alter the outcome, and otherwise reads a
 * card file or hands the work to standin::serve. The reply then goes into the caller's buffer and
 * the call into the journal. The other methods prepare what execute reads: reader folders, card
 * files and the clock. State lives on disk under folder_, so separate processes using the same
 * folder share it.
 */
#include "platform/claims/StandInClaimsService.h"

#include "platform/claims/StandInOperations.h"

#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <cstring>

namespace platform::claims {

using platform::xml::Encoding;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

const char* cardFile(bool vitale) { return vitale ? "CarteVitale.xml" : "CartePS.xml"; }

// Builds a Reponse document with Code, then Libelle, then a copy of the card's root element when
// card is not null. The bytes are Latin-1, matching the encoding named in the declaration.
QByteArray replyWith(const QString& code, const QString& label, const XmlDocument* card) {
    XmlDocument reply;
    reply.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Reponse/>"));
    XmlNode root = reply.documentElement();
    root.appendElement(QStringLiteral("Code"), code);
    root.appendElement(QStringLiteral("Libelle"), label);
    if (card) root.appendCopy(card->documentElement());
    return reply.toBytes(Encoding::Latin1);
}

// What the scenario file makes of a request: a whole outcome decided by one entry, or the changes of
// the Modifier entries to the service's own reply.
struct Forced {
    // Once true, the Modifier entries are not looked at, so modifications stays empty and
    // resultForced stays false.
    bool decided = false;
    bool fails = false;         // the library fails (result below)
    std::int16_t result = 0;    // with decided, or with modifiers: the library's result
    bool resultForced = false;  // a Modifier entry carried a <Resultat>
    // Filled only by a deciding entry; it can be empty when that entry has an empty Texte, and
    // execute then returns the result without touching the buffer.
    QByteArray reply;
    std::vector<standin::Modification> modifications;
};

// Sorts entries into the two passes of readScenario. Modifier is tested first because an entry may
// hold both Modifier and Resultat: the Resultat then goes with the changes instead of deciding the
// whole outcome.
bool decides(const XmlNode& entry) {
    if (!entry.child(QStringLiteral("Modifier")).isNull()) return false;
    for (const char* name : {"Resultat", "Texte", "Xml", "Code", "Libelle"})
        if (!entry.child(QString::fromLatin1(name)).isNull()) return true;
    return false;
}

// Spends one use of an entry with a count; true when the file changed.
bool spend(XmlNode entry) {
    // Without fois the entry serves without limit. With fois="3" it is rewritten as "2", then "1",
    // and the third use removes it. Text that is not a number reads as 0, so such an entry is
    // removed at its first use.
    const QString times = entry.attribute(QStringLiteral("fois"));
    if (times.isEmpty()) return false;
    const int left = times.toInt() - 1;
    if (left > 0)
        entry.setAttribute(QStringLiteral("fois"), QString::number(left));
    else
        entry.remove();
    return true;
}

// Makes two passes over the entries: the first deciding entry that matches wins, and only if there
// is none are all matching Modifier entries gathered. A missing or unreadable scenario gives the
// default Forced, which leaves the service's own reply alone.
Forced readScenario(const QString& path, const QString& function, const QString& reader, const XmlDocument& req) {
    Forced forced;
    XmlDocument scenario;
    if (!platform::fs::fileExists(path) || !scenario.load(path)) return forced;
    const QString numFse = req.textOf(QStringLiteral("//NumFse"));
    auto matches = [&](const XmlNode& entry) {
        const QString f = entry.attribute(QStringLiteral("fonction"));
        const QString r = entry.attribute(QStringLiteral("lecteur"));
        const QString fse = entry.attribute(QStringLiteral("fse"));
        // An asterisk matches every function; otherwise case is ignored. An empty lecteur matches
        // every reader.
        if (f != QLatin1String("*") && f.compare(function, Qt::CaseInsensitive) != 0) return false;
        if (!r.isEmpty() && r != reader) return false;
        // Here fse filters only SupprimerFSE, where the request names the number in NumFse. For
        // other functions the entry still matches, and a Modifier entry passes its fse on in the
        // Modification. Comparing as numbers makes "000123" equal to "123".
        if (!fse.isEmpty() && function == QLatin1String("SupprimerFSE") &&
            fse.trimmed().toLongLong() != numFse.trimmed().toLongLong())
            return false;
        return true;
    };
    // The list is built before the loops, so spend can remove an entry from the document while
    // they run.
    const QList<XmlNode> entries = scenario.selectNodes(QStringLiteral("/Scenario/Reponse"));
    bool changed = false;
    for (XmlNode entry : entries) {
        if (!decides(entry) || !matches(entry)) continue;
        forced.decided = true;
        const XmlNode result = entry.child(QStringLiteral("Resultat"));
        if (!result.isNull()) forced.result = std::int16_t(result.text().toInt());
        // Order of precedence: Texte is sent as it stands, even if it is not XML; then the first
        // child of Xml; then a Resultat alone, which means failure with no reply; and last Code
        // and Libelle. A Resultat beside Code therefore still takes the failure branch.
        if (XmlNode t = entry.child(QStringLiteral("Texte")); !t.isNull()) {
            forced.reply = t.text().toLatin1();
        } else if (XmlNode x = entry.child(QStringLiteral("Xml")); !x.isNull() && !x.children().isEmpty()) {
            XmlDocument d;
            d.loadXml(x.children().first().xml());
            forced.reply = d.toBytes(Encoding::Latin1);
        } else if (!result.isNull()) {
            forced.fails = true;
        } else {
            forced.reply = replyWith(entry.child(QStringLiteral("Code")).text(),
                                     entry.child(QStringLiteral("Libelle")).text(), nullptr);
        }
        changed = spend(entry);
        // One deciding entry per request, so entries placed one after another with fois="1" play
        // out as a sequence over successive calls.
        break;
    }
    if (!forced.decided)
        for (XmlNode entry : entries) {
            const XmlNode modifier = entry.child(QStringLiteral("Modifier"));
            if (modifier.isNull() || !matches(entry)) continue;
            standin::Modification m;
            m.fse = entry.attribute(QStringLiteral("fse"));
            // Each child becomes a name and text pair: <Code>3</Code> gives "Code" and "3".
            for (const XmlNode& n : modifier.children()) m.nodes.emplace_back(n.name(), n.text());
            forced.modifications.push_back(std::move(m));
            if (XmlNode result = entry.child(QStringLiteral("Resultat")); !result.isNull()) {
                // When several matching entries carry a Resultat, the last one in the file sets
                // the result, while their modifications add up.
                forced.resultForced = true;
                forced.result = std::int16_t(result.text().toInt());
            }
            // spend comes first in the expression: the other way round, the short circuit would
            // skip counting down every entry after the first change.
            changed = spend(entry) || changed;
        }
    // The countdown must reach the disk, since the file is read afresh on each request. execute
    // calls this under its lock, so two requests cannot spend the same use.
    if (changed) scenario.save(path);
    return forced;
}

}  // namespace

// Turns a reader identifier into its folder under Lecteurs. Blank identifiers and those childPath
// refuses are rejected; surrounding spaces are dropped. It does not check that the folder exists,
// so callers that need it test that themselves. error may be null.
bool StandInClaimsService::readerFolder(const QString& reader, QString* path, QString* error) const {
    if (reader.trimmed().isEmpty() ||
        !platform::fs::childPath(folder_ + QStringLiteral("\\Lecteurs"), reader.trimmed(), path)) {
        if (error) *error = QStringLiteral("Identifiant de lecteur incorrect : « %1 ».").arg(reader);
        return false;
    }
    return true;
}

bool StandInClaimsService::create(QString* error) {
    // The empty suffix stands for the folder itself, handled before its subfolders.
    for (const char* sub : {"", "\\Lecteurs", "\\FSE", "\\Lots"})
        if (!platform::fs::makeFolder(folder_ + QString::fromLatin1(sub))) {
            if (error)
                *error =
                    QStringLiteral("Impossible de créer le dossier « %1 ».").arg(folder_ + QString::fromLatin1(sub));
            return false;
        }
    const QString counters = folder_ + QStringLiteral("\\Compteurs.xml");
    // create runs again on each addReader and clock setting, so existing counters are kept;
    // rewriting them would restart the numbering at 0.
    if (!platform::fs::fileExists(counters)) {
        XmlDocument c;
        c.loadXml(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Compteurs><FSE>0</FSE><Lot>0</Lot></Compteurs>"));
        if (!c.save(counters)) {
            if (error) *error = QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(counters);
            return false;
        }
    }
    return true;
}

bool StandInClaimsService::addReader(const QString& reader, QString* error) {
    QString path;
    if (!readerFolder(reader, &path, error) || !create(error)) return false;
    if (!platform::fs::makeFolder(path)) {
        if (error) *error = QStringLiteral("Impossible de créer le dossier « %1 ».").arg(path);
        return false;
    }
    return true;
}

QStringList StandInClaimsService::readers() const {
    QStringList out;
    // The folder listing is filtered so that plain files lying in Lecteurs do not count as
    // readers.
    for (const QString& name : platform::fs::listFolder(folder_ + QStringLiteral("\\Lecteurs")))
        if (platform::fs::folderExists(folder_ + QStringLiteral("\\Lecteurs\\") + name)) out << name;
    return out;
}

// Checks the root element before touching the disk, so a wrong document leaves neither a folder
// nor a file. A reader not yet known is created on the way.
bool StandInClaimsService::insertCard(const QString& reader, const XmlDocument& card, const char* root, bool vitale,
                                      QString* error) {
    if (card.isEmpty() || card.documentElement().name() != QLatin1String(root)) {
        if (error)
            *error = QStringLiteral("Ce document n'est pas une carte : l'élément <%1> est attendu.")
                         .arg(QLatin1String(root));
        return false;
    }
    QString path;
    if (!addReader(reader, error) || !readerFolder(reader, &path, error)) return false;
    const QString file = path + QLatin1Char('\\') + QLatin1String(cardFile(vitale));
    if (!card.save(file)) {
        if (error) *error = QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(file);
        return false;
    }
    return true;
}

bool StandInClaimsService::insertVitaleCard(const QString& reader, const XmlDocument& card, QString* error) {
    return insertCard(reader, card, "CarteVitale", true, error);
}

bool StandInClaimsService::insertPractitionerCard(const QString& reader, const XmlDocument& card, QString* error) {
    return insertCard(reader, card, "CartePS", false, error);
}

// Returns false with error left as it was when there is no card to remove; only a bad identifier
// sets a message.
bool StandInClaimsService::removeCard(const QString& reader, bool vitale, QString* error) {
    QString path;
    if (!readerFolder(reader, &path, error)) return false;
    const QString file = path + QLatin1Char('\\') + QLatin1String(cardFile(vitale));
    return platform::fs::fileExists(file) && platform::fs::removeFile(file);
}

bool StandInClaimsService::hasCard(const QString& reader, bool vitale) const {
    QString path;
    return readerFolder(reader, &path, nullptr) &&
           platform::fs::fileExists(path + QLatin1Char('\\') + QLatin1String(cardFile(vitale)));
}

// Appends one line of five fields separated by semicolons: time, function, reader, result, code.
// The time is the workstation's, not that of clock(), so the journal keeps real order even when
// the service's date is moved.
void StandInClaimsService::journal(const QString& function, const QString& reader, int result,
                                   const QString& code) const {
    QFile f(platform::fs::nativePath(journalPath()));
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;  // the journal never stops a request
    const QString line = QStringLiteral("%1;%2;%3;%4;%5\n")
                             .arg(platform::ui::services().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                  function, reader, QString::number(result), code);
    f.write(line.toUtf8());
}

// Gives the date the service works with. A jours attribute takes priority and shifts the
// workstation's time, so "-3" means three days ago and time keeps running. Otherwise the element's
// text is a fixed moment, the same at each call. With no file, or nothing readable in it, the
// workstation's time is used.
QDateTime StandInClaimsService::clock() const {
    const QDateTime workstation = platform::ui::services().now();
    XmlDocument doc;
    if (!platform::fs::fileExists(clockPath()) || !doc.load(clockPath())) return workstation;
    const XmlNode root = doc.documentElement();
    const QString days = root.attribute(QStringLiteral("jours"));
    if (!days.isEmpty()) return workstation.addDays(days.toInt());
    const QString text = root.text();
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid()) when = QDateTime(d, workstation.time());
    }
    return when.isValid() ? when : workstation;
}

// Fixes the clock at one moment, to the second. The file is replaced whole, so this also cancels
// an offset set earlier by setClockOffset.
bool StandInClaimsService::setClock(const QDateTime& when, QString* error) {
    XmlDocument doc;
    doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Horloge>%1</Horloge>")
                    .arg(when.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))));
    if (create(error) && doc.save(clockPath())) return true;
    // create may already have explained the failure, so its message is kept. This relies on the
    // caller passing in an empty string.
    if (error && error->isEmpty()) *error = QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(clockPath());
    return false;
}

bool StandInClaimsService::setClockOffset(int days, QString* error) {
    XmlDocument doc;
    doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Horloge jours=\"%1\"/>").arg(days));
    if (create(error) && doc.save(clockPath())) return true;
    if (error && error->isEmpty()) *error = QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(clockPath());
    return false;
}

void StandInClaimsService::clearClock() {
    if (platform::fs::fileExists(clockPath())) platform::fs::removeFile(clockPath());
}

std::vector<StandInClaim> StandInClaimsService::claims(const QString& idNat) const {
    return standin::loadClaims(folder_, idNat, clock().date());
}

// Returns the library's result and writes the reply into buffer, whose capacity is size bytes.
// Result and reply are separate: a nonzero result can come with a reply, and the early returns
// leave buffer untouched.
std::int16_t StandInClaimsService::execute(const char* request, char* buffer, std::int32_t size) {
    if (!platform::fs::folderExists(folder_)) return kServiceMissing;
    XmlDocument req;
    // The request must end with a zero byte, since QByteArray measures it that way. A null pointer
    // is handled as an unreadable request.
    if (!request || !req.loadBytes(QByteArray(request))) {
        journal(QStringLiteral("?"), QString(), kUnreadableRequest, QString());
        return kUnreadableRequest;
    }
    const QString function = req.textOf(QStringLiteral("/Requete/Fonction"));
    const QString reader = req.textOf(QStringLiteral("//IdLecteur"));
    if (function.isEmpty()) {
        journal(QStringLiteral("?"), reader, kUnreadableRequest, QString());
        return kUnreadableRequest;
    }

    // One request at a time, whatever the process: numbers and files stay consistent.
    QLockFile lock(platform::fs::nativePath(folder_ + QStringLiteral("\\Service.lock")));
    // Waits up to 10 seconds for another request to finish; a lock file older than 60 seconds
    // counts as left behind. Early returns below free the lock through the destructor.
    lock.setStaleLockTime(60000);
    if (!lock.tryLock(10000)) {
        journal(function, reader, kServiceBusy, QString());
        return kServiceBusy;
    }

    // The scenario first: tests force results and replies there.
    const Forced forced = readScenario(scenarioPath(), function, reader, req);
    standin::Outcome out;
    // Tested before the function name, so a scenario can answer even a function the service does
    // not know.
    if (forced.decided) {
        if (forced.fails) {
            journal(function, reader, forced.result, QString());
            return forced.result;
        }
        out.result = forced.result;
        out.reply = forced.reply;
    } else if (function == QLatin1String("LireCarteVitale") || function == QLatin1String("LireCartePS")) {
        const bool vitale = function == QLatin1String("LireCarteVitale");
        QString path;
        // An unknown reader is a failure of the call, whereas a known reader with no card gets a
        // normal reply with Code 1.
        if (!readerFolder(reader, &path, nullptr) || !platform::fs::folderExists(path)) {
            journal(function, reader, kUnknownReader, QString());
            return kUnknownReader;
        }
        XmlDocument card;
        const QString file = path + QLatin1Char('\\') + QLatin1String(cardFile(vitale));
        if (platform::fs::fileExists(file) && card.load(file))
            out.reply = replyWith(QStringLiteral("0"),
                                  vitale ? QStringLiteral("Lecture de la carte Vitale effectuée.")
                                         : QStringLiteral("Lecture de la carte de professionnel de santé effectuée."),
                                  &card);
        else
            out.reply = replyWith(QStringLiteral("1"),
                                  vitale ? QStringLiteral("Aucune carte Vitale dans le lecteur.")
                                         : QStringLiteral("Aucune carte de professionnel de santé dans le lecteur."),
                                  nullptr);
        if (!forced.modifications.empty()) {
            // The reply is parsed again so that scenario changes apply to the finished document,
            // including the card copied into it.
            XmlDocument changed;
            changed.loadBytes(out.reply);
            standin::applyModifications(changed, forced.modifications, false);
            out.reply = changed.toBytes(Encoding::Latin1);
        }
        if (forced.resultForced) out.result = forced.result;
    } else if (standin::isClaimsFunction(function)) {
        standin::Request r;
        r.folder = folder_;
        r.function = function;
        r.document = &req;
        r.clock = clock();
        // False only when a nonzero result is forced; a forced 0 leaves the request to be carried
        // out as usual.
        r.carryOut = !forced.resultForced || forced.result == 0;
        r.modifications = forced.modifications;
        out = standin::serve(r);
        // A forced result replaces success only; a failure reported by serve itself is kept.
        if (forced.resultForced && out.result == 0) out.result = forced.result;
    } else {
        journal(function, reader, kUnknownFunction, QString());
        return kUnknownFunction;
    }

    if (out.reply.isEmpty()) {  // the library failed before writing anything
        journal(function, reader, out.result, QString());
        return out.result;
    }
    // A reply may fill the buffer exactly. With size 100, 100 bytes fit without a closing zero, 99
    // bytes get one at index 99, and 101 bytes are refused with nothing copied.
    if (out.reply.size() > size) {
        journal(function, reader, kReplyTooLarge, QString());
        return kReplyTooLarge;
    }
    std::memcpy(buffer, out.reply.constData(), std::size_t(out.reply.size()));
    if (out.reply.size() < size) buffer[out.reply.size()] = '\0';
    XmlDocument check;
    journal(function, reader, out.result,
            check.loadBytes(out.reply) ? check.textOf(QStringLiteral("//Code")) : QStringLiteral("illisible"));
    // Freed by hand before the follow-up step, so that after does not run under the lock and other
    // requests need not wait for it. It runs only on result 0, once the reply is in the buffer.
    lock.unlock();
    if (out.after && out.result == 0) out.after();
    return out.result;
}

}  // namespace platform::claims
