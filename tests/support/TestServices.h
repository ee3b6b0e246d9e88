#pragma once
// Scripted desktop services installed for one test: 15 March 2004 at 09:45:12, every message box
// expected, keystrokes recorded, and the clock reads counted.
#include "platform/ui/ScriptedServices.h"

#include <gtest/gtest.h>

namespace testsupport {

class TestServices final : public platform::ui::ScriptedServices {
public:
    TestServices() {
        setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        setNow(QDateTime(QDate(2004, 3, 15), QTime(9, 45, 12)));
        platform::ui::setServices(this);
    }
    ~TestServices() override {
        verify();
        platform::ui::setServices(nullptr);
    }
    QDateTime now() const override {
        ++clockReads;
        return ScriptedServices::now();
    }
    mutable int clockReads = 0;
};

}  // namespace testsupport
