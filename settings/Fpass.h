#pragma once
// The software password window "Mot de Passe", between the start and the main window.
//
// What the start does with it: it reads PasGene of Cabinet; when that is not blank it clears
// MotPasseAccepte, shows Fpass modally and goes on only when MotPasseAccepte is true afterwards
// (DemandeMotPasseLogiciel does all of this). Each key typed is kept in a hidden buffer and shows as
// one "*"; after each change the buffer is compared with the stored password (common/donnees/MotDePasse.h), so
// the password is accepted at the keystroke that completes it: the window sets MotPasseAccepte and
// hides itself (it stays loaded). Cancelling, or closing the window otherwise, ends the program.
//
// The stored value is read at every change, on the interface thread (one row); the slow digest runs
// in the background (services().runInBackground), so that typing never waits for it. One comparison
// runs at a time; keys typed meanwhile wait as one comparison of the latest text. A comparison is
// accepted only if no key came after the text it compared: the latest text wins.
#include "common/programme/FenetrePrincipale.h"  // MotPasseAccepte
#include "platform/core/Variant.h"
#include "platform/ui/Form.h"

#include <optional>
#include <utility>

namespace settings {

class Fpass : public platform::ui::Form {
    Q_OBJECT
public:
    Fpass();

    platform::ui::Label* Label1{};         // "Entrez votre mot de passe S.V.P."
    platform::ui::TextBox* MotPassGene{};  // shows one "*" per key
    platform::ui::CommandButton* btn_annul{};

    void btn_annul_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload(int& cancel) override;

private:
    void MotPassGene_KeyPress(int& keyAscii);
    void MotPassGene_Change();
    void compare(const QString& texte, const platform::Variant& stocke);
    QString tampon_;       // the keys typed, never shown
    quint64 frappes_ = 0;  // changes of the box so far
    bool comparaisonEnCours_ = false;
    std::optional<std::pair<QString, platform::Variant>> enAttente_;  // the latest text, while one runs
};

// The start's password step: true at once when the stored value is blank; otherwise shows Fpass as
// above and returns MotPasseAccepte (false once the program was ended by cancelling).
bool DemandeMotPasseLogiciel(const platform::Variant& pasGene);

}  // namespace settings
