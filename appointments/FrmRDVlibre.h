#pragma once
// FrmRDVlibre (" Horaire libre "): the first day from the chosen date with room for an appointment of
// the chosen duration on the current practitioner's chair, with every start that fits; a click on a
// start opens the add dialog on that day and range, then redraws the book. The duration moves by the
// book's interval and stays between one step and "23:30"; the search stops after a year with a
// message; a rest day chosen moves the date to the next working day.
#include "platform/ui/DateControls.h"
#include "platform/ui/Form.h"

#include <QTime>

namespace appointments {

class FrmRDVlibre : public platform::ui::Form {
    Q_OBJECT
public:
    FrmRDVlibre();

    platform::ui::Label *Label1{}, *Label2{};
    platform::ui::DTPicker* DTPicker1{};
    platform::ui::TextBox* TextDuree{};
    platform::ui::UpDown* UpDown1{};
    platform::ui::CommandButton *BtnOK{}, *BtnAnnuler{}, *cmdJourSuivant{};
    platform::ui::ListBox* List1{};

    int dureeMinutes() const { return duree_; }
    void DTPicker1_Change();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void BtnOK_Click();
    void cmdJourSuivant_Click();
    void List1_Click();
    void BtnAnnuler_Click();

protected:
    void onLoad() override;

private:
    void afficheDuree();
    int duree_ = 15;
    bool regleRepos_ = true;
};

}  // namespace appointments
