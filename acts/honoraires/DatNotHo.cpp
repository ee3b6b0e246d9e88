/*
 * Asks for a period in a modal window and hands it back through a pointer. DemandePeriode owns the
 * result, lends its address to the form and returns it once the window has closed. OK fills it
 * after checking both dates, while cancelling only drops the pointer.
 */
#include "acts/honoraires/DatNotHo.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/Dates.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace acts {

using common::DateVersInversee;
using common::EtatChemins;

namespace {

// A date typed in full: "dd/mm/yyyy" of a calendar day.
std::optional<QDate> dateSaisie(const QString& texte) {
    // An impossible day such as "31/02/2024" gives an invalid date, and so does a box with prompts
    // left in it, such as "12/0_/2024".
    const QDate d = QDate::fromString(texte, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

}  // namespace

DatNotHo::DatNotHo() : Form(QStringLiteral("DatNotHo"), QStringLiteral("Note d'Honoraires"), 3855, 2700) {
    build({{Faces, "Faces", QStringLiteral("Fourchette de Dates"), 1200, 120, 1875, 240},
           {lblDu, "lblDu", QStringLiteral("Du"), 120, 540, 255, 255},
           {DDebutPer, "DDebutPer", QString(), 480, 540, 1335, 285},
           {lblAu, "lblAu", QStringLiteral("au"), 1800, 540, 495, 255},
           {DFinPer, "DFinPer", QString(), 2340, 540, 1335, 285},
           {BTN_OK, "BTN_OK", QStringLiteral("Valider"), 720, 1560, 975, 975},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 2160, 1440, 975, 1095}});
    setBackColor(0x00C000);
    for (Label* l : {Faces, lblDu, lblAu}) {
        l->setBackStyle(0);
        l->setForeColor(0x400000);
        l->setFontBold(true);
    }
    lblAu->setAlignment(vbCenter);
    for (MaskEdit* m : {DDebutPer, DFinPer}) {
        m->setMask(QStringLiteral("##/##/####"));
        m->setPromptChar(QStringLiteral("_"));
        // Selecting the whole text on entry lets typing start over the preset date.
        connect(m, &Control::gotFocus, this, [m] {
            m->setSelStart(0);
            m->setSelLength(int(m->text().size()));
        });
        connect(m, &Control::lostFocus, this, [this, m] { completeAnnee(m); });
        // Enter validates from either box, as the OK button.
        connect(m, &Control::keyPress, this, [this, m](int& key) {
            if (key != 13) return;
            // Zeroing the key swallows Enter, so the box does not handle it as well.
            key = 0;
            // Enter does not move the focus, so the lostFocus completion has not run yet. Without
            // this call a date lacking its year would be refused.
            completeAnnee(m);
            common::ExecuteSansArret([this] { BTN_OK_Click(); });
        });
    }
    BTN_OK->setToolTipText(QStringLiteral("Valider"));
    btn_annul->setToolTipText(QStringLiteral("Annuler"));
    connect(BTN_OK, &Control::click, this, [this] { common::ExecuteSansArret([this] { BTN_OK_Click(); }); });
    connect(btn_annul, &Control::click, this, &DatNotHo::btn_annul_Click);
}

void DatNotHo::onLoad() { setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\devis.jpg")); }

void DatNotHo::onActivate() {
    // Replaces the green set in the constructor when the grey display is on.
    if (common::EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
}

std::optional<PeriodeHonoraires> DatNotHo::DemandePeriode() {
    DatNotHo& f = form<DatNotHo>();
    const QString jour = services().now().toString(QStringLiteral("dd/MM/yyyy"));
    // The close box, as cancel, leaves no period.
    std::optional<PeriodeHonoraires> p;
    // Set before the modal show, which returns only when the window is closed, so `p` has its
    // final value at the return.
    f.periode_ = &p;
    f.DDebutPer->setText(jour);
    f.DFinPer->setText(jour);
    f.show(vbModal);
    return p;
}

void DatNotHo::completeAnnee(MaskEdit* boite) {
    const QString t = boite->text();
    // Keeps "dd/mm/" and appends the current year: in 2024, "05/03/____" becomes "05/03/2024".
    // Only the last character is tested, so a partly typed year, "05/03/20__", is replaced too. An
    // untouched mask becomes "__/__/2024", which dateSaisie then refuses.
    if (t.endsWith(QLatin1Char('_')))
        boite->setText(t.left(6) + services().now().toString(QStringLiteral("dd/MM/yyyy")).right(4));
}

void DatNotHo::BTN_OK_Click() {
    const auto refuse = [](const QString& message) {
        services().msgBox(message, vbOKOnly | vbCritical, QStringLiteral("Erreur de saisie"));
    };
    const auto debut = dateSaisie(DDebutPer->text());
    if (!debut) {
        refuse(QStringLiteral("Format de date non valide"));
        DDebutPer->setFocus();
        return;
    }
    const auto fin = dateSaisie(DFinPer->text());
    if (!fin) {
        refuse(QStringLiteral("Format de date non valide"));
        DFinPer->setFocus();
        return;
    }
    // From 10/03 to 09/03 of one year gives -1 and is refused, while the same day twice gives 0
    // and passes.
    if (debut->daysTo(*fin) < 0) {
        refuse(QStringLiteral("La Date de Fin doit être supèrieure à la Date de Début"));
        return;
    }
    // The period is stored year first: "14/07/2024" becomes "20240714". The pointer is dropped
    // right after, so the form keeps no address of a variable that ends with DemandePeriode.
    if (periode_) *periode_ = PeriodeHonoraires{DateVersInversee(DDebutPer->text()), DateVersInversee(DFinPer->text())};
    periode_ = nullptr;
    unload();
}

void DatNotHo::btn_annul_Click() {
    // Nothing is written through the pointer, so the opener's optional stays empty, which is how
    // it learns that no period was chosen.
    periode_ = nullptr;
    unload();
}

}  // namespace acts
