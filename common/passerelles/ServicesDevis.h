#pragma once
// What the quotes (quotes/) use of the act entry (acts/), the two areas not including one another:
// the act look-up into the quote line, the national amount of a key letter, the practitioner's
// catalogue row, the "Autre Acte" option, the quote quick-code buttons and the two act pickers.
// The act area installs its services in EtatDuCommun.ActesPourDevis (InstalleServicesDevis in
// acts/); without them the quote line finds no act and its pickers open nothing.
#include "common/textes/ChampsSaisie.h"
#include "platform/ui/ControlArray.h"

#include <QString>
#include <optional>

namespace common {

// A catalogue row as the quote reads it.
struct ActeCatalogueDevis {
    QString code, codess, quantite;
    QString Montant;  // as stored; empty when Null
};

class ServicesActesDevis {
public:
    virtual ~ServicesActesDevis() = default;
    // Looks the code up in the current practitioner's catalogue and fills the quote line (label, key
    // letter, coefficient, quantities when empty, unit amount and base, tooth entry). A blank code
    // returns true and does nothing; an unknown one false, nothing changed.
    virtual bool RechercheActeParCode(const QString& code, const ChampsLigneDevis& d) = 0;
    // The national amount of a key letter and a coefficient (the practice's other tariff when one is
    // set); 0 for an unknown key letter.
    virtual double CalculeMontantSS(const QString& codeSS, const QString& coefficient) = 0;
    virtual std::optional<ActeCatalogueDevis> LitActeCatalogue(const QString& codePraticien, const QString& code) = 0;
    // "Autre Acte" empties the act fields.
    virtual bool LitAutreActeVide(const QString& codePraticien) = 0;
    // Captions and colours of the 36 quote quick-code buttons.
    virtual void ChargeCodesRapidesDevis(platform::ui::ControlArray<platform::ui::CommandButton>& boutons,
                                         const QString& codePraticien) = 0;
    // A quick-code button's caption as a code of the practitioner's catalogue, else the empty text.
    virtual QString CodeDuBoutonRapide(const QString& caption, const QString& codePraticien) = 0;
    // The act catalogue as picker ("2") and the act-code picker, modal: the code chosen, or nothing
    // when the picker was cancelled or closed.
    virtual std::optional<QString> ChoisitDansCatalogue() = 0;
    virtual std::optional<QString> ChoisitCodeActe(const QString& prefixe) = 0;
    // The single-tooth field of the quote line is the target of the next tooth button: read and set
    // in the act rules' state, which also sets it when a code's family chooses the tooth entry.
    virtual bool CibleDentDevis() const = 0;
    virtual void PoseCibleDentDevis(bool cible) = 0;
};

}  // namespace common
