#pragma once
// FrmTrancheHoraire (" Tranche horaire"): the slot length and the morning and afternoon hours of the
// configuration in force. OK checks the row counts and the coherence of the hours with the slot
// length, then redraws the week grid; a refusal brings the dialog and the book's configuration back
// to the values of the opening. Nothing is written to the database: "&Sauver..." does that. The book
// opens it on a copy of its configuration and takes back the slot length and hours OK accepted.
//
// Each up-down raises or lowers its time by 5 minutes. A slot length that matches no option selects
// none; the hints then stay empty.
#include "appointments/Carnet.h"
#include "platform/ui/DateControls.h"
#include "platform/ui/Form.h"

#include <QTime>
#include <array>
#include <memory>
#include <optional>

namespace appointments {

class FrmTrancheHoraire : public platform::ui::Form {
    Q_OBJECT
public:
    FrmTrancheHoraire();

    platform::ui::Frame *FrameIntervalle{}, *FrameMatin{}, *FrameApresMidi{};
    platform::ui::OptionButton *Option1{}, *Option2{}, *Option3{}, *Option4{}, *Option5{}, *Option6{}, *Option7{},
        *Option8{}, *Option9{}, *Option10{}, *Option11{}, *Option12{};
    platform::ui::Label *Label1{}, *Label2{}, *Label3{}, *Label4{};
    platform::ui::TextBox *Text1{}, *Text2{}, *Text3{}, *Text4{};
    platform::ui::UpDown *UpDown1{}, *UpDown2{}, *UpDown3{}, *UpDown4{};
    platform::ui::CommandButton *BtnOK{}, *BtnAnnuler{};

    platform::ui::OptionButton* option(int k) const;
    int pasBulles() const { return pas_; }

    void BtnOK_Click();
    void BtnAnnuler_Click();
    void UpDown_Click(int boite, bool monte);
    void Option_Click(int k);

    // The slot length and hours accepted.
    struct Tranche {
        int IntervalleMinutes = 15;
        QTime HeureMatinDebut, HeureMatinFin, HeureApresMidiDebut, HeureApresMidiFin;
    };
    std::shared_ptr<const std::optional<Tranche>> ouvre(const carnet::Configuration& c);

private:
    carnet::Configuration config_;
    std::shared_ptr<std::optional<Tranche>> accepte_ = std::make_shared<std::optional<Tranche>>();
    void CocheIntervalle();
    void AfficheBulles();
    bool VerifieCoherence();
    void annule();
    platform::ui::TextBox* texte(int boite) const;

    std::array<QString, 4> textesOuverture_;
    int intervalleOuverture_ = 0;
    std::array<QTime, 4> heures_;
    int pas_ = 0;
};

}  // namespace appointments
