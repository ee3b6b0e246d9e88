#pragma once
// Sending the practitioner's waiting claims, and the dial-up around the exchanges with the claims
// service.
//
// Envoyer_FSE asks the claims library (request "envoyer_FSE.xml": reader, national number of the
// practitioner's card image, billing identifier) to send every claim it holds for the practitioner,
// keeps the reply as CheminXml\FSE.xml, and marks each claim the reply lists as sent: Etat "EXP", the
// batch number of its StLotEnvoi (at least three digits: 12 gives "012") and the reply's first
// DateLot. Only the practitioner's own histo rows are marked, all of one reply in one transaction:
// when that transaction fails nothing is marked, and the user is told that the claims left and that
// the batch update ("Mise à jour des Lots") will fetch their state.
//
// Result code (written before the flag is returned):
//   0         the request was carried out (flag: the service accepted the sending), or it stopped
//             before the library was called (flag false; the user was told why);
//   99999999  the service answered "0316003000000": nothing to send; the caller goes on as after a
//             sending (flag false);
//   1         the practitioner's Teletrans row has no billing identifier (nothing sent);
//   other     the library's own failure ("Problème dans l'envoi des FSE !").
// A reader that is not set up ("____") ends with a false flag and leaves the code as given.
//
// Nothing is dialled on this workstation: ConnecteInternet and RaccrocheConnexions only write their
// trace entries and succeed, so that a transmission shows its dial and hang-up in the trace file.
#include <QString>

namespace claims {

// The service's answer when the practitioner has nothing waiting.
inline const QString CodeRienAEnvoyer = QStringLiteral("0316003000000");
constexpr long long ResultatRienAEnvoyer = 99999999;

bool Envoyer_FSE(const QString& codePraticien, long long& codeRetour);

// Dials the Internet connection (mode 2 = unattended; the dialler gets the mode plus 4: fail rather
// than ask). Traced; true.
bool ConnecteInternet(int mode);
// Hangs up every dial-up connection of the workstation. Traced.
void RaccrocheConnexions();

// The batch number as the claim records keep it: a number at least three digits long ("##000");
// a text that is no whole number is kept as it is.
QString FormateNumLot(const QString& numLot);

}  // namespace claims
