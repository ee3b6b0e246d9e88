#pragma once
// A user's request refused, as one value. A data function or a planner that may refuse what the user
// asked (a line that does not validate, a setting that cannot be saved, a launch, a claim or a reminder
// that cannot be made) returns a common::Resultat<T>: the T it makes, or the refusal, which says what was
// not done and why and, when there is a place to mend it, where the user goes (the window, the menu path
// or the setting to visit). A window tells a refusal through common::AfficheRefus alone: its box, then
// the focus on the control it names.
//
// What is no refusal stays as it is: a fault (DbError: a database busy or locked, a file missing) is an
// exception, told at the event's edge (common/donnees/ErreurBase.h); a patient deleted on another
// workstation has its own sentence (common::SignalePatientDisparu, Erreurs::PatientSupprime); a row
// changed on another workstation is told by common::AnnonceLigneChangeeAilleurs.
#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace common {

struct Refus {
    // What was not done, and why ("Le montant en Euros ne peux être vide !").
    QString phrase{};
    // Where the user goes to mend it, as a sentence of the box ("Renseignez le code WebFSE ... : menu
    // Utilitaires --> Paramètrage Praticien --> Standard."); nothing when there is no place to visit.
    std::optional<QString> ou{};
    // The place on a line of its own after the phrase, or after it and one blank.
    enum class Suite { ALaLigne, Espace } suite = Suite::ALaLigne;
    // The box: its buttons and icon (platform::ui styles, OK alone by default) and its title (empty: the
    // program's name).
    int boite = 0;
    QString titre{};
    // The control of the window that takes the focus once the box is closed, by its name (and its index
    // in a control array); empty: the focus stays where it is.
    QString champ{};
    int indice = -1;

    // The text of the box: the phrase, then the place.
    QString texte() const;
};

// What a data function or a planner gives: what it makes, or why it refused.
template <class T>
class [[nodiscard]] Resultat {
public:
    Resultat(T valeur) : v_(std::in_place_index<0>, std::move(valeur)) {}
    Resultat(Refus refus) : v_(std::in_place_index<1>, std::move(refus)) {}

    bool accepte() const { return v_.index() == 0; }
    explicit operator bool() const { return accepte(); }

    // What was made; only when accepted.
    T& operator*() & { return std::get<0>(v_); }
    const T& operator*() const& { return std::get<0>(v_); }
    T&& operator*() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &std::get<0>(v_); }
    const T* operator->() const { return &std::get<0>(v_); }
    // Why it was refused; only when refused.
    const Refus& refus() const { return std::get<1>(v_); }

private:
    std::variant<T, Refus> v_;
};

// What a check or a write that makes nothing gives: done (`return {};`), or why not.
template <>
class [[nodiscard]] Resultat<void> {
public:
    Resultat() = default;
    Resultat(Refus refus) : refus_(std::move(refus)) {}

    bool accepte() const { return !refus_; }
    explicit operator bool() const { return accepte(); }
    const Refus& refus() const { return refus_.value(); }

private:
    std::optional<Refus> refus_;
};

// Tells the refusal in its box.
void AfficheRefus(const Refus& refus);
// The same from a window (a platform::ui::Form, which this layer does not see: the window's own file
// does): once the box is closed, the control the refusal names takes the focus, when the window has it.
template <class Fenetre>
void AfficheRefus(const Refus& refus, const Fenetre* fenetre) {
    AfficheRefus(refus);
    if (!fenetre || refus.champ.isEmpty()) return;
    if (auto* c = fenetre->control(refus.champ, refus.indice)) c->setFocus();
}

// The same for a result: true when it was a refusal, told; false when it was accepted (nothing shown).
template <class T>
bool AfficheSiRefus(const Resultat<T>& resultat) {
    if (resultat) return false;
    AfficheRefus(resultat.refus());
    return true;
}
template <class T, class Fenetre>
bool AfficheSiRefus(const Resultat<T>& resultat, const Fenetre* fenetre) {
    if (resultat) return false;
    AfficheRefus(resultat.refus(), fenetre);
    return true;
}

}  // namespace common
