#pragma once
// The requests to follow up ("Listing des Demandes d'Entente à poursuivre"): for one practitioner code
// or for all ("Tous"), the latest request of each patient's group among that practitioner's requests,
// when it is not closed and its document date lies six months before the chosen period (the day kept,
// or the last day of a shorter month): its follow-up falls due in the period. Latest document date
// first. It opens on the current practitioner and today. A date that is no date lists nothing, without
// a message; a code that is no practitioner's lists nothing; a request whose patient is gone is left
// out. A double click on a line makes its patient current (his history shown), closes the listing and
// opens the next request of the line's group, its diagnosis copied from the latest one.
#include "ortho/SuiviDemandes.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace ortho {

class ListingDemEntente : public platform::ui::Form {
public:
    ListingDemEntente();

    platform::ui::Label *lblTitre{}, *lblPraticien{}, *lblDebut{}, *lblFin{}, *lblAide{};
    platform::ui::ComboBox* cmbChoixPrat{};
    platform::ui::MaskEdit *txtdatedebut{}, *txtdatefin{};
    platform::ui::CommandButton* cmdOK{};
    platform::ui::FlexGrid* ListingDemande{};
    platform::ui::Label* btn_sortie{};

    void cmdOK_Click();
    // Empties the grid and lists the requests of these practitioner codes for the typed period.
    void RemplitListingDemandes(const QStringList& codes);
    void ListingDemande_DblClick();

protected:
    void onLoad() override;
};

// The orthodontics menu's "&Listing Demandes d'Entente": the window, modal.
void OuvreListingDemEntente();

}  // namespace ortho
