#pragma once
// One clash with patient/Liens.h: both define ::LigneFamille.
struct LigneFamille {
    double montant = 0;
};
namespace acts {
struct Compte {};  // its own: acts::Compte
}
template <>
struct Cle<acts::Compte> {};
