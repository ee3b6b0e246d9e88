#pragma once
// The reset registry. Each area keeps what it holds between calls in one object of its own
// (<area>/Etat.h) and registers, in the file that defines that object, how to put it back as it is at
// program start; ReinitialiseEtatProgramme (common/programme/EtatProgramme.h) runs every registered reset.
//
// The registration sits beside the object it resets, in one translation unit, because the areas are
// static libraries: the linker drops an object file that nothing refers to, and a registration alone in
// a file would be dropped with it. Every use of an area's state refers to its object, which brings the
// file in, and the registration with it; a program that never uses an area's state has none of it to
// reset. The list itself is made on first use, so a registration made during static initialisation
// never finds it unbuilt, whatever the order of the files.
#include <QStringList>

namespace common {

// One per area, at namespace scope in the file that defines the area's state object:
//   const common::EnregistrementRemise remiseActes{"acts", [] { EtatDesActes = EtatActes{}; }};
class EnregistrementRemise {
public:
    EnregistrementRemise(const char* zone, void (*remise)());
};

// Runs every registered reset, in the order of registration.
void ExecuteRemisesEnregistrees();

// The areas whose reset is registered, in the order of registration.
QStringList RemisesEnregistrees();

}  // namespace common
