#pragma once
// The entry controls that the act rules (acts/) fill in windows of other areas: the tooth entry of a
// line window and the fields of the quote line (quotes/ldevis). Plain pointers to the window's own
// controls; the window passes them to the rules.
#include "platform/ui/Controls.h"

namespace common {

// The tooth-entry controls of one window.
struct ChampsDents {
    platform::ui::Label* EDents = nullptr;
    platform::ui::TextBox* ladent = nullptr;
    platform::ui::Label* DtDebFin = nullptr;
    platform::ui::Label* DtListe = nullptr;
    platform::ui::Label* De = nullptr;
    platform::ui::Label* a = nullptr;
    platform::ui::TextBox* DentDebut = nullptr;
    platform::ui::TextBox* DentFin = nullptr;
    platform::ui::TextBox* ListeDents = nullptr;
};

// The fields of the quote line.
struct ChampsLigneDevis {
    platform::ui::TextBox* dcode = nullptr;
    platform::ui::TextBox* dlibelle = nullptr;
    platform::ui::Label* dcotation = nullptr;
    platform::ui::TextBox* dcotationpr = nullptr;
    platform::ui::TextBox* dqfacture = nullptr;
    platform::ui::TextBox* dqremboursee = nullptr;
    platform::ui::TextBox* dmontant = nullptr;
    platform::ui::TextBox* mrembourse = nullptr;
    ChampsDents dents;  // EDentsDev, ladentdev, DtDebFindev, DtListedev, De, A, DentDebutdev, DentFindev, ListeDentsdev
};

}  // namespace common
