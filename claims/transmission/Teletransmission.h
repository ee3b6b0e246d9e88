#pragma once
// The main window's transmission (Btn_tele of Histo and Histo2) and its desk menu ("&FSE" > "&Bureau").
//
// Teletransmission, for the current practitioner: without his card image (CheminXml\PS<code>.xml) it
// stops at once with its message, which says where the card is read (and where the billing identifier and
// the claims-service code are set, when they are missing too). Every refusal for a missing setting names
// the box of the practitioner's record where it is made (claims/socle/TeletransPraticien.h). Otherwise it dials, sends the waiting claims (Envoyer_FSE), and,
// when the sending may go on (result 0, or 99999999: nothing to send), fetches the states and posts
// the automatic payments of the last month (from the same day one calendar month before today, the
// last day of that month when it is shorter, to today), runs the update check, tells the outcome and
// hangs up. The 800x600 window hangs up before its last message, the 1024x768 one after it.
// Every way out after the dial hangs up (a dial-up connection is never left open).
//
// Bureau opens the claims library's desk window for a practitioner (request "bureau.xml"); the
// service's codes "0" and "0921001632780" both mean success. MenuBureau is the menu item: it needs
// the current practitioner's billing identifier ("il manque le N° de Facturation" otherwise).
#include <QDate>
#include <QString>

namespace claims {

void Teletransmission(bool ecran800);

// The period of the states fetched by a transmission made on `aujourdhui`: "yyyymmdd" texts.
struct PeriodeEtats {
    QString debut, fin;
};
PeriodeEtats PeriodeDuMois(const QDate& aujourdhui);

bool Bureau(const QString& idNat, const QString& idFac, long long& codeRetour);
void MenuBureau();

}  // namespace claims
