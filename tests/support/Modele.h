#pragma once
// A new practice for a test, made once per test program and copied.
//
// Creating a practice writes a few dozen databases, each table in its own transaction: over a second
// per test. CreePratique gives the same files in a few milliseconds: the first test of a program
// creates the practice into a model folder kept beside the system's temporary files (one per test
// program, per build of it and per set-up), and every test copies the model into its own root.
//
// Only an empty root gets a copy: where the root already holds something (a second workstation
// against an existing data root, a folder prepared by the test), the practice is created for real.
// The model is made under a lock, so that tests run in parallel wait for the first one rather than
// each making its own; a model left half-made by a killed process is never used (it is made in a
// folder of its own and renamed into place once complete).
#include "schema/Practice.h"

#include <QStringList>

namespace testsupport {

// What schema::createPractice(setup) does in the current MOLVEX_ROOT, with the same report.
QStringList CreePratique(const schema::PracticeSetup& setup = {});

// The practice as the installer makes it for a new practice: with the starter catalogue, its chart
// rules and the national key letters.
inline schema::PracticeSetup InstallationDepart() {
    schema::PracticeSetup s;
    s.starterCatalogue = true;
    return s;
}

}  // namespace testsupport
