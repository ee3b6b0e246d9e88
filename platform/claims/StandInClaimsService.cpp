#include "platform/claims/StandInClaimsService.h"

#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace platform::claims {

using platform::xml::Encoding;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

const char* cardFile(bool vitale) { return vitale ? "CarteVitale.xml" : "CartePS.xml"; }

QByteArray replyWith(const QString& code, const QString& label, const XmlDocument* card) {
    XmlDocument reply;
    reply.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Reponse/>"));
    XmlNode root = reply.documentElement();
    root.appendElement(QStringLiteral("Code"), code);
    root.appendElement(QStringLiteral("Libelle"), label);
    if (card) root.appendCopy(card->documentElement());
    return reply.toBytes(Encoding::Latin1);
}

// What the scenario file forces for this request, if anything.
struct Forced {
    bool any = false;
    bool fails = false;
    std::int16_t result = 0;
    QByteArray reply;
};

}  // namespace

bool StandInClaimsService::readerFolder(const QString& reader, QString* path, QString* error) const {
    if (reader.trimmed().isEmpty() ||
        !platform::fs::childPath(folder_ + QStringLiteral("\\Lecteurs"), reader.trimmed(), path)) {
        if (error) *error = QStringLiteral("Identifiant de lecteur incorrect : « %1 ».").arg(reader);
        return false;
    }
    return true;
}

bool StandInClaimsService::create(QString* error) {
    for (const char* sub : {"", "\\Lecteurs", "\\FSE", "\\Lots"})
        if (!platform::fs::makeFolder(folder_ + QString::fromLatin1(sub))) {
            if (error)
                *error =
                    QStringLiteral("Impossible de créer le dossier « %1 ».").arg(folder_ + QString::fromLatin1(sub));
            return false;
        }
    const QString counters = folder_ + QStringLiteral("\\Compteurs.xml");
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
    for (const QString& name : platform::fs::listFolder(folder_ + QStringLiteral("\\Lecteurs")))
        if (platform::fs::folderExists(folder_ + QStringLiteral("\\Lecteurs\\") + name)) out << name;
    return out;
}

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

void StandInClaimsService::journal(const QString& function, const QString& reader, int result,
                                   const QString& code) const {
    QFile f(platform::fs::nativePath(journalPath()));
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;  // the journal never stops a request
    const QString line = QStringLiteral("%1;%2;%3;%4;%5\n")
                             .arg(platform::ui::services().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                  function, reader, QString::number(result), code);
    f.write(line.toUtf8());
}

std::int16_t StandInClaimsService::execute(const char* request, char* buffer, std::int32_t size) {
    if (!platform::fs::folderExists(folder_)) return kServiceMissing;
    XmlDocument req;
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

    // The scenario first: tests force results and replies there.
    Forced forced;
    XmlDocument scenario;
    if (platform::fs::fileExists(scenarioPath()) && scenario.load(scenarioPath())) {
        for (XmlNode entry : scenario.selectNodes(QStringLiteral("/Scenario/Reponse"))) {
            const QString f = entry.attribute(QStringLiteral("fonction"));
            const QString r = entry.attribute(QStringLiteral("lecteur"));
            if ((f != QLatin1String("*") && f.compare(function, Qt::CaseInsensitive) != 0) ||
                (!r.isEmpty() && r != reader))
                continue;
            forced.any = true;
            if (XmlNode n = entry.child(QStringLiteral("Resultat")); !n.isNull()) {
                forced.fails = true;
                forced.result = std::int16_t(n.text().toInt());
            } else if (XmlNode t = entry.child(QStringLiteral("Texte")); !t.isNull()) {
                forced.reply = t.text().toLatin1();
            } else if (XmlNode x = entry.child(QStringLiteral("Xml")); !x.isNull() && !x.children().isEmpty()) {
                XmlDocument d;
                d.loadXml(x.children().first().xml());
                forced.reply = d.toBytes(Encoding::Latin1);
            } else {
                forced.reply = replyWith(entry.child(QStringLiteral("Code")).text(),
                                         entry.child(QStringLiteral("Libelle")).text(), nullptr);
            }
            const QString times = entry.attribute(QStringLiteral("fois"));
            if (!times.isEmpty()) {
                const int left = times.toInt() - 1;
                if (left > 0)
                    entry.setAttribute(QStringLiteral("fois"), QString::number(left));
                else
                    entry.remove();
                scenario.save(scenarioPath());
            }
            break;
        }
    }

    QByteArray reply;
    if (forced.any) {
        if (forced.fails) {
            journal(function, reader, forced.result, QString());
            return forced.result;
        }
        reply = forced.reply;
    } else if (function == QLatin1String("LireCarteVitale") || function == QLatin1String("LireCartePS")) {
        const bool vitale = function == QLatin1String("LireCarteVitale");
        QString path;
        if (!readerFolder(reader, &path, nullptr) || !platform::fs::folderExists(path)) {
            journal(function, reader, kUnknownReader, QString());
            return kUnknownReader;
        }
        XmlDocument card;
        const QString file = path + QLatin1Char('\\') + QLatin1String(cardFile(vitale));
        if (platform::fs::fileExists(file) && card.load(file))
            reply = replyWith(QStringLiteral("0"),
                              vitale ? QStringLiteral("Lecture de la carte Vitale effectuée.")
                                     : QStringLiteral("Lecture de la carte de professionnel de santé effectuée."),
                              &card);
        else
            reply = replyWith(QStringLiteral("1"),
                              vitale ? QStringLiteral("Aucune carte Vitale dans le lecteur.")
                                     : QStringLiteral("Aucune carte de professionnel de santé dans le lecteur."),
                              nullptr);
    } else {
        journal(function, reader, kUnknownFunction, QString());
        return kUnknownFunction;
    }

    if (reply.size() > size) {
        journal(function, reader, kReplyTooLarge, QString());
        return kReplyTooLarge;
    }
    std::memcpy(buffer, reply.constData(), std::size_t(reply.size()));
    if (reply.size() < size) buffer[reply.size()] = '\0';
    XmlDocument check;
    journal(function, reader, 0,
            check.loadBytes(reply) ? check.textOf(QStringLiteral("//Code")) : QStringLiteral("illisible"));
    return 0;
}

}  // namespace platform::claims
