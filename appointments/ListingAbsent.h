#pragma once
// ListingAbsent ("Listing des Absents de la journée"): the day's appointments not marked present, of
// one practitioner or of all ("Tous"); the listing printed through its template; rows marked yellow
// by a click, one absence letter printed per marked row, each on its own practitioner's letterhead.
// A practitioner text that is neither a number nor "Tous", or a day that is no date, is told and
// leaves the grid empty. The book opens it on its practitioner.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace appointments {

class ListingAbsent : public platform::ui::Form {
    Q_OBJECT
public:
    ListingAbsent();

    platform::ui::Label *Label1{}, *Label2{};
    platform::ui::ComboBox* cmbChoixPrat{};
    platform::ui::MaskEdit* txtdatedebut{};
    platform::ui::FlexGrid* ListAbsent{};
    platform::ui::CommandButton *cmdOK{}, *cmdImprimerListing{}, *cmdImprimLettre{}, *cmdAnnuler{};

    void RechercheAbsents(const QString& praticien);
    void cmdOK_Click();
    void ListAbsent_Click();
    void cmdImprimerListing_Click();
    void cmdImprimLettre_Click();
    void cmdAnnuler_Click();
    bool marquee(int ligne) const;
    // Lists today's absents of practitioner `numPraticien`.
    void ouvre(const QString& numPraticien);

protected:
    void onLoad() override;

private:
    void formatGrille();
    void videGrille();
};

}  // namespace appointments
