#pragma once
// The family list flist2 ("Liste des liens Familiaux") of the patient shown in the patient record:
// his head and the head's members when he is a member, his members when he heads a family. A click on
// a line shows that patient in the record; cancel only hides the list.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace patient {

class flist2 : public platform::ui::Form {
    Q_OBJECT
public:
    flist2();

    platform::ui::Label* lblNomPatient{};
    platform::ui::FlexGrid* listepatient{};
    platform::ui::TextBox* txtNumPatient{};  // hidden: the patient number; each change rebuilds the list
    platform::ui::CommandButton* btn_anul{};

    void txtNumPatient_Change();
    void listepatient_Click();
    void btn_anul_Click();

protected:
    void onLoad() override;
};

}  // namespace patient
