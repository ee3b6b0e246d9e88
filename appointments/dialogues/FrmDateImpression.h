#pragma once
// FrmDateImpression ("Choix du jour à impimer"): the day to print, moved by "-" and "+"; the print
// button prints the practitioner's appointments of that day through the word-processor template or
// the report (previewed, then printed from the preview), as the practitioner's settings choose.
// An invalid day is refused with a message; a chair without configuration prints nothing and says so.
// The book opens it on today with its practitioner, chair, doctor's caption and word-processor setting.
#include "platform/ui/Form.h"

namespace appointments {

class FrmDateImpression : public platform::ui::Form {
    Q_OBJECT
public:
    FrmDateImpression();

    platform::ui::Label* Label1{};
    platform::ui::MaskEdit* DateJour{};
    platform::ui::CommandButton *Moins{}, *Plus{}, *CmdImprimer{}, *cmdAnnuler{};

    void Moins_Click();
    void Plus_Click();
    void CmdImprimer_Click();
    void cmdAnnuler_Click();
    void ouvre(const QDate& jour, const QString& numPraticien, int fauteuil, const QString& docteur,
               const QString& pratWordRDV);

private:
    void deplace(int jours);
    QString numPraticien_, docteur_, pratWordRDV_;
    int fauteuil_ = 0;
};

}  // namespace appointments
