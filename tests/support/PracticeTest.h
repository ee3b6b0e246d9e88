#pragma once
// GoogleTest fixtures over the shared practice (tests/support/Cabinet.h).
//   PracticeTest: a new practice for each test (the installer's own, with its starter catalogue, when a
//   fixture's installation() asks for it).
//   WindowPracticeTest<W>: the same with scripted services, a registry and the window W (by default
//   the stand-in main window) loaded as FenetrePrincipale; an unexpected message box fails the test.
#include "common/programme/Globals.h"
#include "tests/support/Cabinet.h"

#include <gtest/gtest.h>
#include <optional>

namespace testsupport {

class PracticeTest : public ::testing::Test {
protected:
    std::optional<CabinetNeuf> cabinet;
    // The practice made for each test: the schema's empty practice, unless a fixture asks for another
    // (the installer's, with its starter catalogue).
    virtual schema::PracticeSetup installation() const { return {}; }
    void SetUp() override { cabinet.emplace(installation()); }
    void TearDown() override { cabinet.reset(); }
};

template <class W = FenetrePrincipaleTest>
class WindowPracticeTest : public PracticeTest {
protected:
    std::optional<ServicesScriptes> bureau;
    platform::ui::ScriptedServices* services = nullptr;
    W* f = nullptr;
    platform::ui::FormRegistry& registre() { return bureau->registre(); }

    void SetUp() override {
        PracticeTest::SetUp();
        bureau.emplace([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        services = &bureau->services();
        f = &platform::ui::form<W>();
        common::FenetrePrincipale = f;
        common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
    }
    void TearDown() override {
        bureau.reset();
        PracticeTest::TearDown();
    }
};

}  // namespace testsupport
