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
