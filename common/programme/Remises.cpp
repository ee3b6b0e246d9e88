/*
 * Each constructor call appends a name and a function pointer to one vector, which the two free
 * functions walk to run the resets or list the names.
 */
#include "common/programme/Remises.h"

#include <utility>
#include <vector>

namespace common {

namespace {

struct RemiseZone {
    // Only the pointer is kept, so the text must outlive the registry.
    const char* zone;
    void (*remise)();
};

std::vector<RemiseZone>& remisesZones() {
    static std::vector<RemiseZone> remises;  // sans remise : the registry itself
    return remises;
}

}  // namespace

EnregistrementRemise::EnregistrementRemise(const char* zone, void (*remise)()) {
    remisesZones().push_back({zone, remise});
}

void ExecuteRemisesEnregistrees() {
    for (const RemiseZone& r : remisesZones()) r.remise();
}

QStringList RemisesEnregistrees() {
    QStringList zones;
    for (const RemiseZone& r : remisesZones()) zones << QString::fromLatin1(r.zone);
    return zones;
}

}  // namespace common
