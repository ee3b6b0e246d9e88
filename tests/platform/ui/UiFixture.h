#pragma once
// A registry and scripted services of their own for each test; any unexpected box or modal window
// fails the test with its text.
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedServices.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <memory>

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_ = std::make_unique<platform::ui::ScriptedServices>();
        services_->setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        registry_ = std::make_unique<platform::ui::FormRegistry>();
        platform::ui::setServices(services_.get());
        platform::ui::setForms(registry_.get());
    }
    void TearDown() override {
        services_->verify();
        registry_.reset();
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        services_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    platform::ui::ScriptedServices& sv() { return *services_; }
    platform::ui::FormRegistry& reg() { return *registry_; }

    std::unique_ptr<platform::ui::ScriptedServices> services_;
    std::unique_ptr<platform::ui::FormRegistry> registry_;
};
