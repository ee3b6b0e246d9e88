#pragma once
// Steps 3 to 5 of every claims operation, and the reading of the reply's outcome: load the operation's
// request template from the exchange folder, set the text of the first node matching each XPath, hand
// the request to the library with a reply buffer of the operation's size, and load the reply.
//
// The result is the library's, as a 16-bit signed number; two values are this layer's own, for
// failures before the library is called: kTemplateMissing (the template cannot be read) and
// kNodeMissing (a node to set is not in the template). A reply buffer that does not parse leaves an
// empty reply document (replyReadable false); its raw bytes are kept as the library wrote them.
#include "platform/xml/XmlDocument.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::claims {

constexpr std::int16_t kTemplateMissing = -30001;
constexpr std::int16_t kNodeMissing = -30002;

struct ClaimsReply {
    std::int16_t result = 0;
    QByteArray raw;  // the reply as the library wrote it (up to its NUL)
    platform::xml::XmlDocument document;
    bool replyReadable = false;
    QString code() const { return document.textOf(QStringLiteral("//Code")); }
    QString label() const { return document.textOf(QStringLiteral("//Libelle")); }
    QString error;  // for this layer's own results: what went wrong, in French
};

using Nodes = std::vector<std::pair<QString, QString>>;  // XPath, text, in the order they are set

// Sends a request document as it stands.
ClaimsReply executeRequest(const platform::xml::XmlDocument& request, std::int32_t bufferSize);
// Loads `templateName` from the claims context's exchange folder, sets `nodes`, sends it.
ClaimsReply executeTemplate(const QString& templateName, const Nodes& nodes, std::int32_t bufferSize);

}  // namespace platform::claims
