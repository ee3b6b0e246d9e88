#pragma once
// The claims service's numbering kept by the practice: the last claim and batch numbers drawn for each
// practitioner (his national number) are rows of CompteursService in FSE.mdb, beside the claims. Every
// workstation draws from them, whatever claims service folder it has: on a practice whose shared
// databases are on a server each workstation has its own data root, so its own service folder, and
// two services numbering from their own folders would hand out the same numbers.
#include <QString>
#include <optional>

namespace claims {

// Draws the next number of `nature` ("FSE" or "Lot") for the national number `idNat`: one more than the
// last drawn, never below `auMoins`, recorded in the same write transaction of FSE.mdb that read it, so
// that two workstations never draw the same one. Nothing when FSE.mdb cannot be read or written (the
// failure goes to the trace file); the service then refuses the request.
std::optional<long long> NumeroteServiceFSE(const QString& idNat, const QString& nature, long long auMoins);

}  // namespace claims
