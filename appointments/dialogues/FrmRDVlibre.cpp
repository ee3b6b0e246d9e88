/*
 * Searches for free slots of a given length from a chosen day and returns the one the user clicks.
 * ouvre stores the configuration, practitioner and chair that the later searches use, and returns
 * a shared optional that stays empty until a slot is picked. The arrows change the length by the
 * configured interval, OK fills the list, and a click on a line decodes it, stores the slot and
 * closes.
 */
#include "appointments/dialogues/FrmRDVlibre.h"

#include "appointments/CreneauxLibres.h"
#include "common/donnees/ErreurBase.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

namespace appointments {

using common::ExecuteSansArret;

using namespace platform::ui;

namespace {
// 1410 minutes, or 23:30. Staying below 24 hours matters because afficheDuree shows the length as
// a QTime, which has no hour 24.
constexpr int kDureeMax = 23 * 60 + 30;
}

FrmRDVlibre::FrmRDVlibre() : Form(QStringLiteral("FrmRDVlibre"), QStringLiteral(" Horaire libre "), 6000, 5100) {
    build({{Label1, "Label1", QStringLiteral("Recherche d'un horaire libre à partir du :"), 240, 240, 3400, 255},
           {DTPicker1, "DTPicker1", QString(), 3720, 200, 1800, 315},
           {Label2, "Label2", QStringLiteral("Durée du créneau  :"), 240, 720, 1800, 255},
           {TextDuree, "TextDuree", QString(), 2100, 680, 800, 315},
           {UpDown1, "UpDown1", QString(), 2900, 680, 255, 315},
           {BtnOK, "BtnOK", QStringLiteral("OK"), 3720, 660, 1000, 375},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 4800, 660, 1000, 375},
           {cmdJourSuivant, "cmdJourSuivant", QStringLiteral("Jour Suivant"), 3720, 1140, 2080, 375},
           {List1, "List1", QString(), 240, 1680, 5520, 3180}});
    TextDuree->setLocked(true);
    TextDuree->setAlignment(vbCenter);
    BtnOK->setDefault(true);
    BtnAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(DTPicker1, &DTPicker::change, this, [this] { DTPicker1_Change(); });
    connect(UpDown1, &UpDown::upClick, this, [this] { UpDown1_UpClick(); });
    connect(UpDown1, &UpDown::downClick, this, [this] { UpDown1_DownClick(); });
    connect(BtnOK, &Control::click, this, [this] { ExecuteSansArret([this] { BtnOK_Click(); }); });
    connect(cmdJourSuivant, &Control::click, this, [this] { ExecuteSansArret([this] { cmdJourSuivant_Click(); }); });
    connect(List1, &Control::click, this, [this] { ExecuteSansArret([this] { List1_Click(); }); });
    connect(BtnAnnuler, &Control::click, this, [this] { BtnAnnuler_Click(); });
}

// config_ must be set before DTPicker1_Change, which reads the rest days from it.
std::shared_ptr<const std::optional<FrmRDVlibre::Creneau>> FrmRDVlibre::ouvre(const carnet::Configuration& c,
                                                                              const QString& numPraticien,
                                                                              int fauteuil) {
    config_ = c;
    numPraticien_ = numPraticien;
    fauteuil_ = fauteuil;
    choisi_ = std::make_shared<std::optional<Creneau>>();
    DTPicker1->setValue(services().now().date());
    DTPicker1_Change();
    // With an interval of 0 or less, the length is 1 minute and the arrows do nothing.
    duree_ = std::max(1, config_.IntervalleMinutes);
    afficheDuree();
    return choisi_;
}

void FrmRDVlibre::afficheDuree() {
    // Splits minutes into hours and minutes: 90 gives 1 and 30, shown as 01:30.
    TextDuree->setText(QTime(duree_ / 60, duree_ % 60).toString(QStringLiteral("hh:mm")));
}

// Moves the picker off a rest day to the day JourSansRepos returns. If no weekday is open, it says
// so and leaves the date alone.
void FrmRDVlibre::DTPicker1_Change() {
    const QDate choisi = DTPicker1->value();
    const auto ouvert = carnet::JourSansRepos(choisi, config_.JoursGrises);
    if (!ouvert) {
        services().msgBox(QStringLiteral("Tous les jours de la semaine sont des jours de repos : aucun horaire libre "
                                         "ne peut être trouvé."),
                          vbOKOnly);
        return;
    }
    // Also ends the second pass if setValue below raises the change signal again, as the new day
    // is already an open one.
    if (*ouvert == choisi) return;
    DTPicker1->setValue(*ouvert);
    services().msgBox(QStringLiteral("Vous ne pouvez pas commencer la recherche sur votre jour de repos"), vbOKOnly);
}

void FrmRDVlibre::UpDown1_UpClick() {
    const int pas = config_.IntervalleMinutes;
    // With a step of 15, 1395 goes up to 1410 and is accepted, but 1425 is refused.
    if (pas <= 0 || duree_ + pas > kDureeMax) return;
    duree_ += pas;
    afficheDuree();
}

void FrmRDVlibre::UpDown1_DownClick() {
    const int pas = config_.IntervalleMinutes;
    // The length never drops below one step: with 15, 30 goes down to 15, but 15 stays as it is.
    if (pas <= 0 || duree_ - pas < pas) return;
    duree_ -= pas;
    afficheDuree();
}

void FrmRDVlibre::BtnOK_Click() {
    // Emptied before the search, so a search without result does not leave earlier slots to click
    // on.
    List1->clear();
    QString message;
    std::optional<carnet::CreneauxTrouves> trouves;
    {
        // The inner block ends the hourglass before a message is shown.
        HourglassGuard sablier;
        trouves =
            carnet::RechercheCreneauLibre(config_, numPraticien_, fauteuil_, DTPicker1->value(), duree_, &message);
    }
    if (!trouves) {
        // An empty message means no slot and nothing to report; the list simply stays empty.
        if (!message.isEmpty())
            services().msgBox(message, vbOKOnly | vbInformation, QStringLiteral("Recherche d'un créneau libre"));
        return;
    }
    // The day comes from the search result, not from the picker.
    for (const QTime& t : trouves->debuts) List1->addItem(carnet::LigneCreneau(trouves->jour, t));
}

void FrmRDVlibre::cmdJourSuivant_Click() {
    DTPicker1->setValue(DTPicker1->value().addDays(1));
    // The search reads the picker again, so it starts from whatever day the picker holds after the
    // move.
    BtnOK_Click();
}

void FrmRDVlibre::List1_Click() {
    const int i = List1->listIndex();
    if (i < 0) return;
    // The slot is read back from the line's text, so LigneCreneau and LitLigneCreneau must keep
    // the same format. A line that yields no valid day or time is ignored.
    const auto [jour, debut] = carnet::LitLigneCreneau(List1->list(i));
    if (!jour.isValid() || !debut.isValid()) return;
    *choisi_ = Creneau{jour, debut, debut.addSecs(duree_ * 60)};
    unload();
}

void FrmRDVlibre::BtnAnnuler_Click() { unload(); }

}  // namespace appointments
