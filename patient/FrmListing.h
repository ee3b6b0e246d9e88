#pragma once
// The patient list FrmListing ("Listing patients"): finds patients by the beginning of their name or
// by their number and lists them (name, first name, number, birth date, last visit), each row tinted
// with its practitioner's colour. A click on a row chooses the patient; what the choice does is set
// by the opener in ModeListing: 5 makes him the main window's current patient, 1 shows him in the
// patient record, 3 links him to the patient of the record (TypeLienListing 0 family head, 1 insured
// person). A click on the header row or an empty list changes nothing. The window is loaded at each
// opening and unloaded when it closes.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace patient {

class FrmListing : public platform::ui::Form {
    Q_OBJECT
public:
    FrmListing();

    platform::ui::Label* LblNomPatient{};
    platform::ui::TextBox* TxtPatient1{};  // the entry box: Enter at the end of the text searches
    platform::ui::TextBox* TxtPatient{};   // hidden: the search text; each change searches
    platform::ui::FlexGrid* Grille1{};
    platform::ui::CommandButton* BTN_ANNULER{};

    void TxtPatient_Change();
    void TxtPatient1_Change();  // TransmetSaisiePatient
    void Grille1_Click();
    void BTN_ANNULER_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    // The opener places the list beside the patient record (its left edge at 52.1 % of the screen's width):
    // on a screen too narrow for it there (800x600), it is moved left, and up, to end at the screen's edge,
    // whole, its last column in sight.
    void showEvent(QShowEvent* e) override;
};

}  // namespace patient
