#pragma once
// FrmAPropos, the appointment book's about box: the program's name and version and the
// practitioners, as the practitioner menu lists them (the book hands their captions over).
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace appointments {

class FrmAPropos : public platform::ui::Form {
    Q_OBJECT
public:
    FrmAPropos();

    platform::ui::Frame* Frame1{};
    platform::ui::PictureBox* Picture1{};
    platform::ui::Label *Label1{}, *Label2{}, *Label3{};
    platform::ui::ListBox* List1{};
    platform::ui::CommandButton* BtnOK{};

    // The practitioners' captions listed, centred on `proprietaire`.
    void ouvre(const QStringList& praticiens, const QWidget* proprietaire);

protected:
    void onLoad() override;
};

}  // namespace appointments
