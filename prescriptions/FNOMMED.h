#pragma once
// The drug picker FNOMMED ("MEDICAMENTS"): the drugs of the drug file whose long name begins with a
// typed prefix, within the family chosen in the prescription line window that opened it, by name.
// A click on a drug (or Enter on it, or a double click) hands it, with its first dosage row, to that
// window and closes the picker; the name column takes the grid's width. A
// click on the empty line of an empty list tells that nothing can be read and keeps the picker open.
//
// The picker serves only the window passed to ouvre(): it reads that window's family and writes that
// window's fields, never another's. Each line keeps the drug's number (hidden column), so that of
// two drugs with one name the one clicked is taken. The prefix goes to the database as typed.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace prescriptions {

class LgMedic;

class FNOMMED : public platform::ui::Form {
    Q_OBJECT
public:
    FNOMMED();

    platform::ui::TextBox* txtNomMedic{};  // hidden: the name prefix ("" for the whole family)
    platform::ui::FlexGrid* ListeMedicament{};
    platform::ui::CommandButton* btn_annul{};

    // Shows the picker modally for `cible`, listing the drugs whose name begins with `prefixe`.
    void ouvre(LgMedic& cible, const QString& prefixe);
    // What ouvre() does before it shows the picker: the window served and the prefix.
    void prepare(LgMedic& cible, const QString& prefixe);

    // Builds the list (each activation does).
    void ChargeListe();
    void ListeMedicament_Click();
    void btn_annul_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload(int& cancel) override;

private:
    LgMedic* cible_ = nullptr;
};

}  // namespace prescriptions
