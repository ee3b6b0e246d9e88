#pragma once
// Inside the claims stand-in (StandInClaimsService.h is its manual): the claims operations, served
// one at a time under the service's lock, and the files they keep.
#include "platform/claims/StandInClaimsService.h"
#include "platform/xml/XmlDocument.h"

#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform::claims::standin {

// One <Modifier> of the scenario: the reply nodes it sets, and the claim it is aimed at (ConsulterFSE).
struct Modification {
    QString fse;
    std::vector<std::pair<QString, QString>> nodes;
};

struct Request {
    QString folder;  // the service's folder
    QString function;
    const platform::xml::XmlDocument* document = nullptr;
    QDateTime clock;
    bool carryOut = true;  // false: the reply is built, nothing is stored, sent or deleted
    std::vector<Modification> modifications;
};

struct Outcome {
    std::int16_t result = 0;
    QByteArray reply;             // empty with a result other than 0
    std::function<void()> after;  // run once the service is free again (the desk's window)
};

// False when the function is not a claims operation.
bool isClaimsFunction(const QString& function);
Outcome serve(const Request& request);

// A practitioner's national number usable as a file name (letters and digits only).
bool validIdNat(const QString& idNat);
// The service's state of a claim on a day (see the manual); an empty state: nothing to report yet.
struct ClaimState {
    QString etat, codeRejet, libelleRejet;
};
ClaimState stateOf(const platform::xml::XmlNode& claim, const QDate& day);
// The practitioner's claims in number order (a missing file: none).
std::vector<StandInClaim> loadClaims(const QString& folder, const QString& idNat, const QDate& day);

// A reply holding Code and Libelle.
platform::xml::XmlDocument newReply(const QString& code, const QString& label);
// Sets the nodes the scenario's modifiers name (perClaim: a modifier aimed at a claim changes only its
// <Fse> (NumFacture) or <StLotEnvoi> (NumFse)).
void applyModifications(platform::xml::XmlDocument& reply, const std::vector<Modification>& modifications,
                        bool perClaim);
// Shows the desk (the handler set on the service, else the "BureauFSE" window).
void showDesk(const QString& idNat, const QString& idFac, const std::vector<StandInClaim>& claims);

}  // namespace platform::claims::standin
