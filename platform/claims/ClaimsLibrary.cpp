#include "platform/claims/ClaimsLibrary.h"

#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/claims/StandInClaimsService.h"

#include <QFileInfo>
#include <memory>

namespace platform::claims {

namespace {
ClaimsLibrary* g_library = nullptr;
ClaimsContext g_context;
}  // namespace

void setClaimsLibrary(ClaimsLibrary* library) { g_library = library; }

ClaimsLibrary& claimsLibrary() {
    if (g_library) return *g_library;
    // The stand-in of the current data root, made again when the data root changes.
    static std::unique_ptr<StandInClaimsService> standIn;
    // A changed data root replaces the object, which ends the life of the former one: take the
    // reference anew for each call and do not keep it.
    const QString folder = StandInClaimsService::folderFor(g_context.cheminDonnees);
    if (!standIn || standIn->folder() != folder) standIn = std::make_unique<StandInClaimsService>(folder);
    return *standIn;
}

std::int16_t WFA_Execute(const char* request, char* buffer, std::int32_t size) {
    return claimsLibrary().execute(request, buffer, size);
}

void setClaimsContext(const ClaimsContext& context) { g_context = context; }
const ClaimsContext& claimsContext() { return g_context; }

ClaimsReply executeRequest(const platform::xml::XmlDocument& request, std::int32_t bufferSize) {
    ClaimsReply reply;
    QByteArray text = request.toBytes(platform::xml::Encoding::Latin1);
    // Filled with spaces so that a reply without a closing NUL can still be cut out: the unused
    // tail is then trimmed away below.
    QByteArray buffer(bufferSize, ' ');
    reply.result = WFA_Execute(text.constData(), buffer.data(), bufferSize);
    // On a non-zero result the buffer is not read: raw stays empty and replyReadable false.
    if (reply.result != 0) return reply;
    const qsizetype end = buffer.indexOf('\0');
    reply.raw = (end >= 0 ? buffer.left(end) : buffer).trimmed();
    reply.replyReadable = reply.document.loadBytes(reply.raw);
    return reply;
}

ClaimsReply executeTemplate(const QString& templateName, const Nodes& nodes, std::int32_t bufferSize) {
    platform::xml::XmlDocument request;
    const QString path = claimsContext().cheminXml + QLatin1Char('\\') + templateName;
    if (!request.load(path)) {
        ClaimsReply r;
        r.result = kTemplateMissing;
        r.error = QStringLiteral("Le modèle de requête « %1 » est introuvable ou illisible.").arg(path);
        return r;
    }
    // The nodes are set on the copy in memory, so the template file keeps its blanks. The first
    // XPath without a match ends the operation before the library is called.
    for (const auto& [xpath, value] : nodes)
        if (!request.setTextOf(xpath, value)) {
            ClaimsReply r;
            r.result = kNodeMissing;
            r.error =
                QStringLiteral("Le modèle de requête « %1 » ne contient pas le nœud %2.").arg(templateName, xpath);
            return r;
        }
    return executeRequest(request, bufferSize);
}

}  // namespace platform::claims
