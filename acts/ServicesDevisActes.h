#pragma once
namespace acts {

// The act entry's services to the quotes (common/passerelles/ServicesDevis.h): InstalleServicesDevis puts them in
// ActesPourDevis (the main window does at its start).
void InstalleServicesDevis();

}  // namespace acts
