#pragma once
// The reminder levels window GestionRelances ("Gestion des Relances"), modal: it shows the number the
// next level will get, creates that level from the blank model (its number is the one its row gets,
// its document made in the same write transaction) and opens an existing level's document in the word
// processor. Before either, the reminder header "ModèleRelance1.doc" is refilled with the current
// practitioner, the current patient, "500" and "1". Everything it does with documents needs the word
// processor route (PratWord); otherwise it says so and writes nothing.
#include "platform/ui/Form.h"

namespace followup {

class GestionRelances : public platform::ui::Form {
    Q_OBJECT
public:
    GestionRelances();

    platform::ui::CommandButton *NouvelleRelance{}, *cmdAnnuler{};
    platform::ui::Label* Label1{};
    platform::ui::ComboBox* ListeNumRelance{};
    platform::ui::TextBox* NumRelance{};

    void ListeNumRelance_Click();
    void NouvelleRelance_Click();

protected:
    void onLoad() override;

private:
    void litNiveaux();
    bool routeWord();
    bool prepareEnTete();
    void afficheErreur(const QString& description);
};

}  // namespace followup
