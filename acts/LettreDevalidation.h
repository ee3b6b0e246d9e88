#pragma once
// The window LettreDevalidation ("Lettre de Dévalidation"): the validation of the care sheet that a
// letter names is taken back, its acts going to the next sheet again. The letter is typed, then OK: a
// letter outside A to Z (or none) is refused; the sheet is the latest run of the patient's validated
// acts bearing that letter (in date order, acts of another letter between two runs tell two sheets of
// one letter apart), limited to acts of this and the two calendar years before; a question names the
// letter, the sheet's day and its count of acts; Yes frees them all at once (common/passerelles/
// ActionsHisto.h: DevalideFeuille) or tells why nothing was freed. Cancel and the close box change nothing.
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>
#include <vector>

namespace acts {

// One act line of the history as the devalidation reads it.
struct ActeLettre {
    long long numero = 0;
    QString date;    // "yyyymmdd"
    QString lettre;  // retienlettress
};
struct FeuilleADevalider {
    std::vector<long long> actes;
    QString premierJour, dernierJour;  // "yyyymmdd"
};
// The latest sheet of that letter among the validated acts (in date order), its acts within the limit.
FeuilleADevalider CalculeFeuilleADevalider(const std::vector<ActeLettre>& actes, const QString& lettre,
                                           const QDate& jour);
// The current patient's validated act lines of the history table, in date order.
std::vector<ActeLettre> LitActesValides();

class LettreDevalidation : public platform::ui::Form {
    Q_OBJECT
public:
    LettreDevalidation();

    platform::ui::Label* Etiquette1{};
    platform::ui::TextBox* LettressN{};
    platform::ui::CommandButton* BTN_OK{};
    platform::ui::CommandButton* btn_annul{};

    // Shows the window modally; true when a sheet was freed.
    static bool Ouvre();

    void BTN_OK_Click();

protected:
    void onLoad() override;

private:
    bool* devalide_ = nullptr;
};

}  // namespace acts
