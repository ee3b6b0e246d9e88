#pragma once
// The printer settings window ParamImp ("Paramétrage Imprimante"): the printer fonts of documents and
// care sheets, the character sizes, the margins and lines per page of documents, listings, the care
// sheet and the prior-agreement form, the practitioner's extra offsets and the date line
// (settings/ReglagesImpression.h). Opening shows the stored values and writes nothing; a document
// "Marge haut" of 99 shows as 5. "Ligne/page" keeps its first two characters, a size box refuses a
// third one (its last text comes back and the focus moves on). "&Ok" checks every number box (a whole
// number within 16 bits, empty counting 0: else a message, the focus there, nothing written), then
// writes everything and closes; "&Annuler" closes and leaves everything as it was, the fonts included.
// "&Impression" prints the printer's font list, each name in its font.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <optional>

namespace settings {

class ParamImp : public platform::ui::Form {
    Q_OBJECT
public:
    ParamImp();

    platform::ui::ComboBox* normale{};
    platform::ui::ComboBox* condense{};
    platform::ui::ComboBox* Expanse{};
    platform::ui::ComboBox* NormaleFss{};
    platform::ui::ComboBox* CondenseeFSS{};
    platform::ui::TextBox* TailleN{};
    platform::ui::TextBox* TailleC{};
    platform::ui::TextBox* TailleE{};
    platform::ui::TextBox* TailleNFSS{};
    platform::ui::TextBox* TailleCFSS{};
    platform::ui::TextBox* FMargeH{};
    platform::ui::TextBox* FMargeB{};
    platform::ui::TextBox* FLigneP{};
    platform::ui::TextBox* LmargeH{};
    platform::ui::TextBox* LMargeB{};
    platform::ui::TextBox* LligneP{};
    platform::ui::TextBox* FMargeHSS{};
    platform::ui::TextBox* FMargeBSS{};
    platform::ui::TextBox* FLignePSS{};
    platform::ui::TextBox* FMargeHFpth{};
    platform::ui::TextBox* FMargeBFpth{};
    platform::ui::TextBox* FLignePFpth{};
    platform::ui::TextBox* plusfss{};
    platform::ui::TextBox* PlusFpth{};
    platform::ui::TextBox* TxtLigneDate{};
    platform::ui::ControlArray<platform::ui::CommandButton> cmdparamimpri;
    platform::ui::CommandButton* Imprimante{};

    // Fills the window from the stores for the current practitioner and shows it modally
    // (Histo.impressionClick).
    static void Ouvre();

    void Ok_Click();
    void Impression_Click();

protected:
    void onActivate() override;

private:
    void remplit();
    // The boxes of the 17 fields, in the order of MargesImpression.
    std::array<platform::ui::TextBox*, 17> casesMarges() const;
    std::array<platform::ui::ComboBox*, 5> listesPolices() const;
    QString code_;
    bool positionsLues_ = true;
    QString positionsLuesTextes_[2];
    QString dernierTexte_;
};

}  // namespace settings
