#pragma once
// The key-letter file (caption "Fichier des lettres clés"): each key letter of the national
// nomenclature with its national tariff and the practice's other tariff, shown for consultation.
// The act line opens it with CmdValider disabled; nothing in it can be changed here.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

class GesCodeSS : public platform::ui::Form {
public:
    GesCodeSS();

    platform::ui::Label* Label1{};
    platform::ui::FlexGrid* GrilleCodes{};
    platform::ui::CommandButton* CmdValider{};
    platform::ui::CommandButton* CmdAnnuler{};

protected:
    void onLoad() override;
};
