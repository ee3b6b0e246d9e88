#pragma once
// The statistics printing window (caption "Type d'impression"): all four statistics or the ticked
// ones, each written into its own template, saved in the program folder's Word folder and printed.
// A statistic that cannot be made is told, naming it, and the others are still printed.
// The exit area closes this window, the statistics window and the criteria window.
#include "platform/ui/Form.h"

#include <QStringList>
#include <vector>

namespace followup {

// The shapes of a statistics template, the current first: the table's first cell "Début", "NumPrat",
// "DateDeb", "DateFin", "Criteres" and, for the families (`note`), "Note"; one made before without the note
// line, or without either (the criteria and note then follow the practitioner). A template of none of them
// is refused before anything is written. Each table ends with its last row.
std::vector<QStringList> FormesStatistique(bool note);

class ImpressionStats : public platform::ui::Form {
public:
    ImpressionStats();

    platform::ui::OptionButton* Tout{};
    platform::ui::OptionButton* Detail{};  // the form's "Détail"
    platform::ui::Label* Label1{};
    platform::ui::Label* Label2{};
    platform::ui::Label* Label3{};
    platform::ui::Label* Label4{};
    platform::ui::Label* Label5{};
    platform::ui::Label* Label6{};
    platform::ui::Label* Label7{};
    platform::ui::CheckBox* LettresClefs{};
    platform::ui::CheckBox* FamillesActes{};
    platform::ui::CheckBox* CodesActes{};
    platform::ui::CheckBox* TypesActes{};
    platform::ui::Line* Line1{};
    platform::ui::Line* Line2{};
    platform::ui::Line* Line3{};
    platform::ui::Line* Line4{};
    platform::ui::Line* Line5{};
    platform::ui::TextBox* NomPrat{};
    platform::ui::Label* btn_imprim{};
    platform::ui::Label* btn_sortie{};

    void Tout_Click();
    void Detail_Click();
    // Prints the chosen statistics; the number saved and printed.
    int btn_imprim_Click();
    void btn_sortie_Click();

protected:
    void onLoad() override;

private:
    bool Imprime(int statistique);
};

}  // namespace followup
