#pragma once
// Where the build put its programs and where the source tree keeps the tests' files.
//
// The test targets are given these places as paths relative to the build root (programs, workers)
// or to the source root (goldens, tables), never as absolute paths: a test compiled in one clone is
// then the same object in another, and the compiler cache serves both. The roots are found at run
// time: the build root is the nearest folder above the running program that holds CMakeCache.txt,
// the source root is the one that cache names.
#include <QString>

namespace testsupport {

// A program built with the tests, by its path relative to the build root ("tests/chart/chart_worker").
QString programme(const char* relatif);
// A file or folder of the source tree, by its path relative to the source root.
QString fichierSource(const char* relatif);

}  // namespace testsupport
