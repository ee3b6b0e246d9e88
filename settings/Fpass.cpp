/*
 * Takes the software password key by key and lets the start go on only once the text matches the
 * stored value. A key passes first through the key handler, which adds it to tampon_, then through
 * the change handler, which reads the stored value and hands both to compare. A match sets
 * EtatFenetre.MotPasseAccepte and hides the window, and DemandeMotPasseLogiciel returns that flag.
 * Unloading the window while the flag is false ends the program.
 */
#include "settings/Fpass.h"
#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"

#include "common/textes/Dates.h"
#include "common/programme/Globals.h"
#include "common/donnees/MotDePasse.h"
#include "platform/ui/Services.h"
#include "common/programme/FenetrePrincipale.h"

#include <memory>
#include <stdexcept>

using namespace platform::ui;

namespace settings {

using common::EtatChemins;
using common::EtatFenetre;

namespace {
// The bytes run blue, green, red from the high end: 0x00800000 has 0x80 in the blue byte and is
// navy, not dark red.
constexpr ColorNumber kVert = 0x0000C000;        // RGB(0, 192, 0)
constexpr ColorNumber kBleuMarine = 0x00800000;  // RGB(0, 0, 128)
constexpr ColorNumber kRouge = 0x000000FF;       // RGB(255, 0, 0)
constexpr ColorNumber kGrisClair = 0x00C0C0C0;
}  // namespace

Fpass::Fpass() : Form(QStringLiteral("Fpass"), QStringLiteral("Mot de Passe"), 6450, 5580) {
    build({{Label1, "Label1", QStringLiteral("Entrez votre mot de passe S.V.P."), 480, 1800, 5490, 375},
           {MotPassGene, "MotPassGene", QString(), 1680, 2400, 3090, 405},
           {btn_annul, "btn_annul", QStringLiteral("&Annuler"), 2520, 4200, 1410, 615}});
    setBackColor(kVert);
    Label1->setBackStyle(0);
    Label1->setAlignment(vbCenter);
    Label1->setFontBold(true);
    Label1->setFontSize(12);
    Label1->setForeColor(kBleuMarine);
    MotPassGene->setForeColor(kRouge);
    MotPassGene->setFontSize(12);
    btn_annul->setMousePointer(vbCustom);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    connect(MotPassGene, &Control::keyPress, this, [this](int& k) { MotPassGene_KeyPress(k); });
    connect(MotPassGene, &TextBox::change, this, [this] { MotPassGene_Change(); });
    connect(btn_annul, &Control::click, this, [this] { btn_annul_Click(); });
}

void Fpass::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_patient.jpg"));
}

void Fpass::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(kGrisClair);
    MotPassGene->setFocus();
}

void Fpass::MotPassGene_KeyPress(int& keyAscii) {
    // Every key goes to the buffer (Backspace and Enter included) and shows as one "*".
    tampon_ += QChar(static_cast<char16_t>(keyAscii));
    // 42 is the code of "*". The key comes by reference, so the box receives the star and the real
    // character stays only in tampon_.
    keyAscii = 42;
}

void Fpass::MotPassGene_Change() {
    // Counted before any early return, so that a comparison still running for an older text is out
    // of date even when the read below fails.
    ++frappes_;
    // Read afresh at every key: a password changed meanwhile on another workstation is the one asked.
    bool trouve = false;
    platform::Variant stocke;
    try {
        const auto lu = common::LitMotDePasseCabinet();
        trouve = lu.has_value();
        if (trouve) stocke = *lu;
    } catch (const platform::db::DbError& e) {
        // The password cannot be checked: the user is told, and can only cancel.
        enAttente_.reset();
        services().msgBox(QStringLiteral("Impossible de lire le mot de passe du cabinet :\n%1").arg(e.description()),
                          vbCritical, QStringLiteral("Erreur"));
        return;
    }
    if (trouve && !common::MotDePasseVide(stocke))
        compare(tampon_, stocke);
    else
        enAttente_.reset();  // nothing to compare the latest text with
}

// If "a" is being compared when "b" and "c" are typed, enAttente_ goes from "ab" to "abc" and
// frappes_ reaches 3. The run for "a" started at 1, so its result is dropped, and "abc" is
// compared next with frappe at 3.
void Fpass::compare(const QString& texte, const platform::Variant& stocke) {
    if (comparaisonEnCours_) {
        enAttente_.emplace(texte, stocke);
        return;
    }
    comparaisonEnCours_ = true;
    const quint64 frappe = frappes_;
    auto egal = std::make_shared<bool>(false);
    services().runInBackground(
        this,
        [texte, stocke, egal] {
            try {
                *egal = common::VerifieMotDePasse(texte, stocke);
            } catch (const std::exception&) {
                // The digest could not be computed: no match, as for a wrong key.
            }
        },
        [this, frappe, egal] {
            comparaisonEnCours_ = false;
            if (EtatFenetre.MotPasseAccepte || forms().ended()) return;
            if (*egal && frappe == frappes_) {
                EtatFenetre.MotPasseAccepte = true;
                hide();
                return;
            }
            if (enAttente_) {
                // Moved to a local first: compare takes references, which would dangle once
                // enAttente_ is reset.
                const auto suivante = std::move(*enAttente_);
                enAttente_.reset();
                compare(suivante.first, suivante.second);
            }
        });
}

void Fpass::btn_annul_Click() {
    unload();  // ends the program (Unload, the password not accepted)
    if (!forms().ended()) forms().endProgram();
}

// Also reached when the window is closed by its title bar. After acceptance the window is only
// hidden, and unloading it later must not end the program.
void Fpass::onUnload(int& cancel) {
    if (!EtatFenetre.MotPasseAccepte) forms().endProgram();
}

bool DemandeMotPasseLogiciel(const platform::Variant& pasGene) {
    if (common::EstVide(pasGene)) return true;
    // Cleared before the window shows: a flag left true would make compare ignore its results and
    // would count a cancel as accepted.
    EtatFenetre.MotPasseAccepte = false;
    form<Fpass>().show(vbModal);
    return EtatFenetre.MotPasseAccepte;
}

}  // namespace settings
