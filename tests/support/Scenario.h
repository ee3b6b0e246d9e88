#pragma once
// The tests' own writes: the practice a test sets up and the other workstation it plays write rows
// that windows show, outside any comparison of the row as read. The database layer's check
// (platform/db/WriteCheck.h) lets them through only inside a Scenario, declared around those
// statements alone: the code under test, called outside it, is checked as in the programs.
//     { const testsupport::Scenario scenario; db.execute("update TabPat set Nom = 'X' where Cptid = 1"); }
//     testsupport::enScenario([&] { db.execute(...); });
#include "platform/db/WriteCheck.h"

#include <utility>

namespace testsupport {

class Scenario {
public:
    Scenario() : declaration_(platform::db::NoComparisonNeeded::TestScenario) {}

private:
    platform::db::WriteWithoutComparison declaration_;
};

template <class F>
decltype(auto) enScenario(F&& f) {
    const Scenario scenario;
    return std::forward<F>(f)();
}

}  // namespace testsupport
