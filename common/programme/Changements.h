#pragma once
// What a write changed of what the main window shows, said by the data side. The function that wrote
// announces it once its write is committed; the windows that show it observe it and follow. Nothing of
// the data side names a window, and no window asks the main window for a refresh after a write.
//
// A change concerns one patient. Only a change of the session's current patient reaches the observers
// (a batch over several patients redraws the one shown, once for each of his writes; another's changes
// go nowhere). The observers run at once, in the order they came, on the announcing thread: an
// announcement is made after the commit, never inside a transaction nor while the writer shows a box,
// so that the redraw reads what was committed. What an observer shows of its own failure is its own
// business: the write is done.
#include "common/programme/Session.h"

#include <functional>

namespace common {

enum class Changement {
    // Lines of the patient written to the workstation's history table (AffichageHisto) as well as to
    // the shared files: his history is drawn again as it is on screen, its totals and balance with it.
    LignesHisto,
    // His stored lines changed without that table (a claim, a states update, a request and its
    // comment, a family payment), or a write found them changed on another workstation: the table is
    // rebuilt from the shared files, then drawn.
    Historique,
    // His medical file changed: the header's indicators are read again.
    DossierMedical,
    // He was deleted: no patient is current any more.
    PatientSupprime,
};

// Said by the data function that wrote, after its commit: `quoi` changed for patient `patient`. Said
// while a unit of work for a patient is open on this thread (UnitePatient, common/programme/PatientOuvert.h),
// it waits for the last such unit to end: announced once it is committed, or once it is left uncommitted
// (a refusal that found the rows changed elsewhere), never when it ended by an exception.
void AnnonceChangement(NumeroPatient patient, Changement quoi);

// What holds the announcements back while a unit is open (UnitePatient's first member: made before its
// unit begins, ended after it is rolled back).
class AnnoncesRetenues {
public:
    AnnoncesRetenues();
    ~AnnoncesRetenues();
    AnnoncesRetenues(const AnnoncesRetenues&) = delete;
    AnnoncesRetenues& operator=(const AnnoncesRetenues&) = delete;
    // The unit committed: what waits is announced, unless another unit is still open.
    void libere();

private:
    bool retient_ = true;
    int exceptions_;
};

// An observer of the current patient's changes for as long as it lives (the main window's while it
// exists; a test's counter). It tells its own failures and throws nothing. Not copied: its place in
// the list is its own.
class ObservateurChangements {
public:
    explicit ObservateurChangements(std::function<void(Changement)> suit);
    ~ObservateurChangements();
    ObservateurChangements(const ObservateurChangements&) = delete;
    ObservateurChangements& operator=(const ObservateurChangements&) = delete;

private:
    std::function<void(Changement)> suit_;
    friend void AnnonceChangement(NumeroPatient patient, Changement quoi);
};

}  // namespace common
