#pragma once
#include <optional>
// The journal window (caption "Journée"): the acts and payments of a period, their totals and the
// quantities of the 13 key letters, for one practitioner or all, the acts optionally of one code.
// It opens on today and practitioner "01". Its menu prints the last run as three word-processor
// listings (acts, receipts, quantities), saved in the program folder's Word folder.
//
// The run is kept by the window (derniere()): the listings print it, never what another workstation
// ran meanwhile. A wrong date or practitioner number is told (title "Molvex"), the focus goes to the
// box, and the grids, totals and the last run stay as they were. A listing that cannot be made is told
// and shows no success message.
#include "followup/Journee.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QStringList>

namespace followup {

class FrmJournee : public platform::ui::Form {
public:
    FrmJournee();

    platform::ui::FlexGrid* Acteseff{};
    platform::ui::FlexGrid* Regeff{};
    platform::ui::FlexGrid* Lettrecle{};
    platform::ui::TextBox* TotalEurosC{};
    platform::ui::TextBox* TotalEurosD{};
    platform::ui::MaskEdit* DateDebut{};
    platform::ui::MaskEdit* DateFin{};
    platform::ui::ComboBox* ListPraticien{};
    platform::ui::ComboBox* CodeActe{};
    platform::ui::TextBox* NomPrat{};
    platform::ui::Label* BTN_go{};
    platform::ui::Label* BTN_RETOURhisto{};
    platform::ui::CommandButton* Go{};
    platform::ui::CommandButton* cmdQuitter{};
    platform::ui::Label* Label1{};
    platform::ui::Label* Label2{};
    platform::ui::Label* Label3{};
    platform::ui::Label* Label4{};
    platform::ui::Label* Label5{};
    platform::ui::Label* Label6{};
    platform::ui::Label* Label7{};
    platform::ui::Label* Label8{};
    platform::ui::Label* Label9{};
    platform::ui::Label* Label10{};
    platform::ui::Label* Label11{};
    platform::ui::Label* Label12{};
    platform::ui::Menu* menu{};
    platform::ui::Menu* menuImpRecActe{};
    platform::ui::Menu* menuImprimerecette{};
    platform::ui::Menu* menuquantite{};
    platform::ui::Menu* menuQuitter{};

    // Runs the journal; false when a check refused the criteria.
    bool Go_Click();
    void cmdQuitter_Click();
    void ListPraticien_Click();
    void DateDebut_LostFocus();
    void DateFin_LostFocus();
    // The three listings; true once saved and printed (the success message shown).
    bool menuImpRecActe_Click();
    bool menuImprimerecette_Click();
    bool menuquantite_Click();

    const Journee& derniere() const { return derniere_; }

protected:
    void onLoad() override;

private:
    void AfficheJournee();
    bool ImprimeListing(bool actes);
    Journee derniere_;
    // The heading of the last run (practitioner's name, empty for all, and its period "dd/mm/yyyy"):
    // the listings print it, whatever the boxes hold since.
    struct EnTeteJournee {
        QString nomPrat, debut, fin;
    };
    std::optional<EnTeteJournee> enTete_;
    EnTeteJournee enTeteListing() const;
};

// The bookmarks each listing writes through in its template (the table's first cell, then the
// practitioner, the period and, but for the quantities, the total): a template that lost one is refused
// before anything is written. Each table ends with its last row.
enum class ListingJournee { Actes, Recettes, Quantites };
QStringList SignetsListingJournee(ListingJournee listing);

// The file name of a listing: <prefix><ddmmyyyy><hhmmss>.doc in the program folder's Word folder, the
// time moved on by a second while a listing of that name is there already.
QString NomListingJournee(const QString& prefixe);

}  // namespace followup
