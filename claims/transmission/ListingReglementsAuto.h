#pragma once
// The automatic payments listing (caption "Listing des Règlements Automatiques"): the payments that
// the claims state update posted ("automatique" receipts of the receipts journal) for one practitioner
// or for all ("Tous") over a period, latest first. It opens on the current practitioner and today.
// A date that is no date, or a start after the end, lists nothing, without a message. "Imprimer"
// prints the listing through the data folder's LISTINGREGLEMENTS template (whatever the practitioner's
// document route); an empty listing prints an empty table and a total of 0,00. A double click on a
// payment makes its patient current in the main window (his history shown) and closes the window.
// A database failure is told and leaves the grid as it was.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace claims {

class ListingReglementsAuto : public platform::ui::Form {
public:
    ListingReglementsAuto();

    platform::ui::Label* lblCriteres{};
    platform::ui::Label* Label4{};
    platform::ui::ComboBox* cmbChoixPrat{};
    platform::ui::Label* lbldebut{};
    platform::ui::MaskEdit* txtdatedebut{};
    platform::ui::Label* lbldatefin{};
    platform::ui::MaskEdit* txtdatefin{};
    platform::ui::CommandButton* cmdOK{};
    platform::ui::Label* Label2{};
    platform::ui::FlexGrid* ListingReglements{};  // named ListingRèglements
    platform::ui::CommandButton* Imprimer{};
    platform::ui::Label* btn_sortie{};

    void cmdOK_Click();
    // Empties the grid and lists the payments of these practitioner codes over the typed period.
    void RemplitListingReglements(const QStringList& praticiens);
    // True once the listing was saved and printed.
    bool Imprimer_Click();
    void ListingReglements_DblClick();
    void btn_sortie_Click();

protected:
    void onLoad() override;
};

}  // namespace claims
