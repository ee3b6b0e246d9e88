#pragma once
// The patient payments listing (caption "Listing des Reglements du Livre des Recettes"): the receipts
// of the main window's current patient, found by his number (never by his names, so a namesake's
// receipts stay out and a long name is found), in date order; printed as a plain text listing.
// A database failure is told and leaves the grid as it was; a failed print is told.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace followup {

class ListingOstrel : public platform::ui::Form {
public:
    ListingOstrel();

    platform::ui::Label* Label1{};
    platform::ui::TextBox* txtPatient{};
    platform::ui::FlexGrid* GridReglement{};
    platform::ui::Label* btn_imprime{};
    platform::ui::Label* btn_quit{};

    // Prints the grid on the program's printer; false (the user told) when the printer refused it.
    bool btn_imprime_Click();
    void btn_quit_Click();

protected:
    void onLoad() override;
};

}  // namespace followup
