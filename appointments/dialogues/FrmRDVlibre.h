#pragma once
// FrmRDVlibre (" Horaire libre "): the first day from the chosen date with room for an appointment of
// the chosen duration on the current practitioner's chair, with every start that fits; a click on a
// start closes it and hands the day and range back: the book opens the add dialog on them, then is
// redrawn. The duration moves by the book's interval and stays between one step and "23:30"; the
// search stops after a year with a message; a rest day chosen moves the date to the next working day.
#include "appointments/Carnet.h"
#include "platform/ui/DateControls.h"
#include "platform/ui/Form.h"

#include <QTime>
#include <memory>
#include <optional>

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

    // The slot clicked.
    struct Creneau {
        QDate jour;
        QTime debut, fin;
    };
    // Searches with the configuration in force on the practitioner's chair; the result holds the slot
    // clicked, nothing when the dialog closed without one.
    std::shared_ptr<const std::optional<Creneau>> ouvre(const carnet::Configuration& c, const QString& numPraticien,
                                                        int fauteuil);

    int dureeMinutes() const { return duree_; }
    void DTPicker1_Change();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void BtnOK_Click();
    void cmdJourSuivant_Click();
    void List1_Click();
    void BtnAnnuler_Click();

private:
    void afficheDuree();
    int duree_ = 15;
    bool regleRepos_ = true;
    carnet::Configuration config_;
    QString numPraticien_;
    int fauteuil_ = 0;
    std::shared_ptr<std::optional<Creneau>> choisi_ = std::make_shared<std::optional<Creneau>>();
};

}  // namespace appointments
