#pragma once
// The unpaid-fees window Impayé2 ("Listing des Impayés"), modeless and loaded once: its close command
// only hides it. It finds the patients who owe money (last-act dates, name letters, fund, threshold,
// practitioner of the latest act), lists them in ListingImpaye with their balance, reminder number and
// date, marks rows (yellow on columns 0-3 and 8-10), changes a patient's reminder number with "+" and
// "-", keeps the reminder text, prints the list and the reminder letters of the marked rows.
// Each return to the window resets the end date, the letters, the threshold, "Toute la liste" and the
// total; the grid, its marks, the date mode, the start dates and the two lists stay.
#include "common/donnees/LigneLue.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QDateTime>

namespace followup {

class Impaye2 : public platform::ui::Form {
    Q_OBJECT
public:
    Impaye2();

    platform::ui::Label *lblCritere{}, *lblCritDate{}, *lblCritNom{}, *lblCritPrix{}, *lblNonVus{}, *lblVusEntre{},
        *lblEtLe{}, *lblNonVusDepuis{}, *lblDe{}, *lblA{}, *lblOu{}, *lblToute{}, *lblSeuil{}, *lblEuros{}, *lblCam{},
        *lblPrat{}, *lblTotal{}, *lblEuros2{}, *lblTexte{};
    platform::ui::CheckBox *NonVus{}, *Option1{};
    platform::ui::MaskEdit *DateDeb{}, *DateDer{}, *DateNonVus{};
    platform::ui::TextBox *Lettre{}, *Lettre2{}, *Montantmin{}, *nompraticien{}, *txtTotalImpayés{}, *txtRelance{};
    platform::ui::ComboBox *ListeCaMut{}, *NumPraticien{};
    platform::ui::FlexGrid* ListingImpaye{};
    platform::ui::CommandButton *btn_applicrit{}, *btn_imprliste{}, *btn_imp{}, *btn_entregi{}, *btn_stop{};

    void Form_Activate();
    void btn_applicrit_Click();
    void DateDeb_LostFocus() { completeAnnee(DateDeb); }
    void DateDer_LostFocus() { completeAnnee(DateDer); }
    void NonVus_Click();
    void NumPraticien_Click();
    void ListingImpaye_Click();
    void ListingImpaye_KeyPress(int& keyAscii);
    void btn_entregi_Click();
    void btn_stop_Click() { hide(); }
    void btn_imp_Click();
    void btn_imprliste_Click();

    static constexpr platform::ui::ColorNumber kJaune = 0x0000FFFF;
    static constexpr platform::ui::ColorNumber kBlanc = 0x00FFFFFF;
    bool ligneMarquee(int r) const;

protected:
    void onLoad() override;
    void onActivate() override { Form_Activate(); }

private:
    void completeAnnee(platform::ui::MaskEdit* m);
    void metEnForme();
    QDateTime maintenant() const;
    std::optional<common::LigneSuivie> texteLu_;  // the reminder text as read
};

}  // namespace followup
