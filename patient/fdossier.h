#pragma once
// The window fdossier ("Dossier") shows one patient's medical file (patient/DossierMedical.h): the
// opener fills Zantm, Zdivers and the four sorted lists, sets NumPatient and shows it modally. Image2
// saves the file (the main window's indicators follow: the save announces it) and unloads the window;
// Image3 and the close box unload it without saving; Image1 only says that printing is not offered.
#include "patient/DossierMedical.h"
#include "platform/ui/Form.h"

#include <QString>

// ---- The window ----

namespace patient {

class fdossier : public platform::ui::Form {
    Q_OBJECT
public:
    fdossier();

    platform::ui::Label* lblAntecedents{};
    platform::ui::TextBox* Zantm{};
    platform::ui::Label* lblDivers{};
    platform::ui::TextBox* Zdivers{};
    platform::ui::Label* lblContreIndic{};
    platform::ui::ComboBox* listecontreindic{};
    platform::ui::ComboBox* listecontreindic2{};
    platform::ui::ComboBox* listecontreindic3{};
    platform::ui::ComboBox* listecontreindic4{};
    platform::ui::CommandButton* Image1{};  // print
    platform::ui::CommandButton* Image2{};  // save and close
    platform::ui::CommandButton* Image3{};  // close without saving
    // The patient whose file is shown (set by the opener).
    platform::ui::TextBox* NumPatient{};

    // List k (1 to 4).
    platform::ui::ComboBox* liste(int k) const;
    // Shows a patient's file as read (NumPatient empty when he is not in TabPat: it cannot be saved),
    // kept as read for the save's check.
    void affiche(const DossierMedical& dossier, std::optional<common::NumeroPatient> numPatient);

    void Image1_Click();
    void SignaleImpressionIndisponible();
    void Image2_Click();
    void Image3_Click();

protected:
    void onLoad() override;

private:
    std::vector<common::LigneSuivie> lues_;
};

}  // namespace patient
