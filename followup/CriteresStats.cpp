/*
 * Collects a period, a practitioner, an act filter and an insurance fund, has the statistics
 * computed from them and shows the result in a second window. Ouvre sets the dates and the
 * practitioner list before showing the window, while onLoad fills the fund list and selects
 * validated acts. The compute button and the Enter key both lead to btn_go_Click, which checks the
 * dates, turns the controls into a CriteresStatistiques, keeps the outcome in dernier_ and hands
 * it to the statistics window. Leaving a date box completes an unfinished year, so a day and a
 * month are enough to type.
 */
#include "followup/CriteresStats.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/textes/Dates.h"
#include "platform/ui/FaceBouton.h"
#include "followup/Journee.h"
#include "followup/Statistiques.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <QDate>

using namespace platform::ui;

namespace followup {

using common::EtatChemins;
using common::ExecuteSansArret;

namespace {

// The whole text must match, so a box with underscores left in it, such as "12/03/____", is
// refused, and so is an impossible day such as "31/02/2024".
bool DateValide(const QString& t) { return QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid(); }

// A trailing underscore means that the year is unfinished. The first six characters, day and month
// with their slashes, are kept and the current year is appended: in 2024, "12/03/____" becomes
// "12/03/2024".
void CompleteAnnee(MaskEdit* m) {
    const QString t = m->text();
    if (t.endsWith(u'_')) m->setText(t.left(6) + QString::number(services().now().date().year()));
}

}  // namespace

CriteresStats::CriteresStats()
    : Form(QStringLiteral("CriteresStats"), QStringLiteral("Choix des critères de statistiques"), 5910, 4920) {
    build({{Label1, "Label1", QStringLiteral("Code Praticien :"), 1080, 420, 1700, 255},
           {CodePrat, "CodePrat", QString(), 2880, 360, 975, 360},
           {Label2, "Label2", QStringLiteral("Date de début de pèriode :"), 1080, 1020, 2500, 255},
           {DateDeb, "DateDeb", QString(), 3720, 1020, 1095, 255},
           {Label3, "Label3", QStringLiteral("Date de fin de pèriode :"), 1080, 1620, 2500, 255},
           {DateFIn, "DateFIn", QString(), 3720, 1620, 1095, 255},
           {Label4, "Label4", QStringLiteral("Actes Validés"), 1080, 2220, 1300, 255},
           {ActeValide, "ActeValidé", QString(), 2400, 2220, 255, 255},
           {Label5, "Label5", QStringLiteral("Tout"), 3960, 2220, 600, 255},
           {Tout, "Tout", QString(), 4560, 2220, 255, 255},
           {Label7, "Label7",
            QStringLiteral("ATTENTION : si vous sélectionnez une mutuelle, le calcul des statistiques peut prendre du "
                           "temps !"),
            480, 2820, 5415, 615},
           {Label6, "Label6", QStringLiteral("CAM :"), 1080, 3570, 600, 255},
           {ListeCaMut, "ListeCaMut", QString(), 1680, 3540, 3855, 360},
           {btn_stop, "btn_stop", QStringLiteral("Fermer"), 1680, 4080, 975, 615},
           {btn_go, "btn_go", QStringLiteral("Calculer"), 3240, 4080, 1215, 615}});
    setBackColor(0x0000C000);
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7}) {
        l->setBackStyle(0);
        l->setFontBold(true);
        l->setForeColor(0x00800000);
    }
    Label7->setAlignment(vbCenter);
    CodePrat->setStyle(2);
    ListeCaMut->setStyle(2);
    ListeCaMut->setSorted(true);
    for (MaskEdit* m : {DateDeb, DateFIn}) m->setMask(QStringLiteral("##/##/####"));
    FaceDeBouton({btn_go, btn_stop});
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(btn_go, &Control::click, this, [this] { ExecuteSansArret([&] { btn_go_Click(); }); });
    connect(btn_stop, &Control::click, this, [this] { btn_stop_Click(); });
    connect(DateDeb, &Control::lostFocus, this, [this] { DateDeb_LostFocus(); });
    connect(DateFIn, &Control::lostFocus, this, [this] { DateFIn_LostFocus(); });
    // Enter in the practitioner list or a date box computes.
    for (Control* c : std::initializer_list<Control*>{CodePrat, DateDeb, DateFIn})
        connect(c, &Control::keyUp, this, [this](int& code, int) {
            if (code == 13) ExecuteSansArret([&] { btn_go_Click(); });
        });
}

void CriteresStats::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\stat_1.jpg"));
    ActeValide->setValue(true);
    ExecuteSansArret([&] {
        const QStringList caisses = LitCaissesStats();
        if (caisses.isEmpty()) return;
        // The empty entry reaches btn_go_Click as an empty fund, which means every patient. It
        // lets the user take back a chosen fund, since a style 2 list accepts no typed text.
        ListeCaMut->addItem(QString());
        for (const QString& c : caisses) ListeCaMut->addItem(c);
    });
}

void CriteresStats::Ouvre(const QString& pratEnCours) {
    CriteresStats& c = form<CriteresStats>();
    c.DateDeb->setText(common::NormaliseDate(QStringLiteral("0101")));
    c.DateFIn->setText(services().now().date().toString(QStringLiteral("dd/MM/yyyy")));
    c.CodePrat->addItem(QString());
    ExecuteSansArret([&] {
        for (const QString& code : LitCodesPraticiensJournee()) c.CodePrat->addItem(code);
    });
    // The entry whose code is the current practitioner's, as a number; none: the blank entry.
    c.CodePrat->setListIndex(0);
    bool ok = false;
    const long long courant = pratEnCours.trimmed().toLongLong(&ok);
    // The search starts at 1 to pass over the blank entry, and does not run at all when
    // pratEnCours is no number. Codes are compared as numbers, so "1" finds "01".
    for (int i = 1; ok && i < c.CodePrat->listCount(); ++i) {
        bool lu = false;
        // A failed conversion gives 0, so lu is needed to keep a code that is no number from
        // matching practitioner 0. The conversion sets it before the right side of && is
        // evaluated.
        if (c.CodePrat->list(i).trimmed().toLongLong(&lu) == courant && lu) {
            c.CodePrat->setListIndex(i);
            break;
        }
    }
    c.show(vbModal);
}

void CriteresStats::DateDeb_LostFocus() { CompleteAnnee(DateDeb); }
void CriteresStats::DateFIn_LostFocus() { CompleteAnnee(DateFIn); }

bool CriteresStats::btn_go_Click() {
    auto refuse = [](const QString& message, MaskEdit* m) {
        services().msgBox(message, vbCritical | vbOKOnly, QStringLiteral("Erreur"));
        m->setFocus();
        return false;
    };
    if (!DateValide(DateDeb->text()))
        return refuse(QStringLiteral("La date de début de période n'est pas valide !"), DateDeb);
    if (!DateValide(DateFIn->text()))
        return refuse(QStringLiteral("La date de fin de période n'est pas valide !"), DateFIn);
    CriteresStatistiques c;
    c.debut = common::DateVersInversee(DateDeb->text());
    c.fin = common::DateVersInversee(DateFIn->text());
    // The blank entry does not convert, so c.praticien stays empty and all practitioners are
    // counted; "01" gives 1.
    const QString prat = CodePrat->text().trimmed();
    bool ok = false;
    const long long n = prat.toLongLong(&ok);
    if (ok) c.praticien = n;
    c.validesSeuls = ActeValide->value();
    c.caisse = ListeCaMut->text();
    {
        // The block ends the hourglass before the statistics window opens, because the modal show
        // returns only once that window is closed. If the computation throws, dernier_ keeps its
        // previous result and no window opens.
        HourglassGuard sablier;
        dernier_ = CalculeStatistiques(c);
    }
    Statistiques& s = form<Statistiques>();
    s.Affiche(dernier_);
    s.NumPrat->setText(CodePrat->text());
    s.show(vbModal);
    return true;
}

void CriteresStats::btn_stop_Click() { unload(); }

}  // namespace followup
