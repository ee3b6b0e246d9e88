#pragma once
struct LigneFamille {
    int numero = 0;
};
namespace patient {
struct Compte {};  // its own: patient::Compte
}
namespace {
struct Aide {};  // each file's own
}
namespace acts {
struct Compte;  // a forward declaration defines nothing
}
template <typename T>
struct Cle {};
template <>
struct Cle<patient::Compte> {};  // told apart from Cle<acts::Compte> by its argument
