#pragma once
// The claims stand-in's desk ("Bureau du praticien"): the service's own small window, which the Bureau
// request shows modally until the user closes it. One row per claim the service holds for the
// practitioner and billing identifier: its number, creation day, patient, amount, mode and where it
// stands (waiting, or its batch and state on the service's clock).
#include "platform/claims/StandInClaimsService.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace platform::claims {

class BureauFSE : public platform::ui::Form {
    Q_OBJECT
public:
    BureauFSE();

    platform::ui::Label* lblPraticien{};
    platform::ui::FlexGrid* GrilleFSE{};
    platform::ui::Label* lblTotal{};
    platform::ui::CommandButton* cmdFermer{};

    void Remplit(const QString& idNat, const QString& idFac, const std::vector<StandInClaim>& claims);
};

}  // namespace platform::claims
