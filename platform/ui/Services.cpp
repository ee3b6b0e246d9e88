#include "platform/ui/Services.h"

#include "platform/ui/Form.h"
#include "platform/ui/QtServices.h"

#include <memory>

namespace platform::ui {

namespace {
Services* g_services = nullptr;
std::unique_ptr<Services> g_default;
}  // namespace

void Services::runModal(Form& form) { form.runModalLoop(); }

Services& services() {
    if (g_services) return *g_services;
    if (!g_default) g_default = std::make_unique<QtServices>();
    return *g_default;
}

void setServices(Services* s) { g_services = s; }

}  // namespace platform::ui
