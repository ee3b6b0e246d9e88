/*
 * Gives the quotes access to the act rules through the ServicesActesDevis interface, so that they
 * depend on the interface and not on the act windows. The calls are forwarded to the act functions
 * or open one of the two pickers, with values converted to the types the interface uses.
 * InstalleServicesDevis must run before a quote uses ActesPourDevis.
 */
#include "acts/ServicesDevisActes.h"

#include "acts/ActesSoins.h"
#include "acts/catalogue/CouleurActe.h"
#include "acts/catalogue/FFCODESOIN.h"
#include "acts/GestActes.h"
#include "acts/ReglesActes.h"
#include "acts/SaisieActe.h"
#include "common/passerelles/ServicesDevis.h"
#include "platform/ui/FormRegistry.h"
#include "acts/Etat.h"
#include "common/programme/EtatCommun.h"

using namespace platform::ui;
namespace acts {

using platform::Variant;

namespace {

// The act-code picker opened from the quote line: the prefix typed there; the choice goes back to the
// quote line, which looks it up itself once the picker has closed.
class CiblePrefixe final : public CibleCodeSoin {
public:
    explicit CiblePrefixe(QString prefixe) : prefixe_(std::move(prefixe)) {}
    QString codeSaisi() const override { return prefixe_; }
    // The choice is dropped here because ChoisitCodeActe already hands it back as the result of
    // the picker's `ouvre`.
    void recoitCode(const QString&) override {}
    void annulation() override {}

private:
    QString prefixe_;
};

class Services final : public common::ServicesActesDevis {
public:
    bool RechercheActeParCode(const QString& code, const common::ChampsLigneDevis& d) override {
        // No act fields are passed, so when CibleRechercheCode is not 0 the call returns true for
        // a known code without filling the quote line.
        return acts::RechercheActeParCode(code, nullptr, &d);
    }
    double CalculeMontantSS(const QString& codeSS, const QString& coefficient) override {
        return acts::CalculeMontantSS(Variant(codeSS), Variant(coefficient)).toDouble();
    }
    std::optional<common::ActeCatalogueDevis> LitActeCatalogue(const QString& prat, const QString& code) override {
        const auto l = LitCodeCatalogue(prat, code);
        if (!l) return std::nullopt;
        // A missing fee becomes an empty text, which keeps it apart from a fee of 0.
        return common::ActeCatalogueDevis{l->code, l->codess, l->quantite,
                                          l->Montant.isNull() ? QString() : l->Montant.toText()};
    }
    bool LitAutreActeVide(const QString& prat) override { return acts::LitAutreActeVide(prat); }
    void ChargeCodesRapidesDevis(ControlArray<CommandButton>& b, const QString& prat) override {
        ChargeCodesRapides(b, FenetreCodesRapides::LigneDevis, prat);
    }
    QString CodeDuBoutonRapide(const QString& caption, const QString& prat) override {
        return acts::CodeDuBoutonRapide(caption, prat);
    }
    std::optional<QString> ChoisitDansCatalogue() override { return form<GestActes>().ouvre(QStringLiteral("2")); }
    std::optional<QString> ChoisitCodeActe(const QString& prefixe) override {
        CiblePrefixe c(prefixe);
        return form<FFCODESOIN>().ouvre(c);
    }
    bool CibleDentDevis() const override { return acts::EtatDesActes.CibleDentDevis; }
    // This is the flag RegleSaisieDentsDevis sets, so a later look-up can change the value placed
    // here.
    void PoseCibleDentDevis(bool cible) override { acts::EtatDesActes.CibleDentDevis = cible; }
};

}  // namespace

void InstalleServicesDevis() {
    // The static object outlives this call, which keeps the stored pointer valid; calling again
    // stores the same address.
    static Services s;  // sans remise : it holds nothing, it calls the act rules
    common::EtatDuCommun.ActesPourDevis = &s;
}

}  // namespace acts
