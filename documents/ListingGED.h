#pragma once
// The current patient's stored documents ("Listing des Courriers du Patient"), one kind at a time:
// DEVIS, ORDONNANCE, FACTURES, RELANCES, COURRIERS, the folders Devis, Ordonnance, Facture, Relance and
// Courrier of the patient's document folder CheminDonnees\Word\<patient number>\. The window opens on
// "DEVIS". A kind lists every entry of its folder, files and subfolders, by name, hidden entries left
// out; a patient folder that holds no plain file (not even its marker Existe.txt), or a patient number
// that is no plain folder name, lists nothing for any kind. A double click on an entry opens that
// document in a new word processor shown to the user; on no entry it does nothing; a subfolder, or a
// file that cannot be opened, is told in French. The window creates, moves and deletes nothing.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

namespace documents {

// The entries of one kind (0 to 4, as the options) for a patient number as the main window holds it.
QStringList ListeDocumentsPatient(const QString& numPatient, int genre);
// The folder of a kind ("...\Devis\"), empty for a number that is no plain folder name.
QString DossierGenreDocuments(const QString& numPatient, int genre);

class ListingGED : public platform::ui::Form {
public:
    ListingGED();

    platform::ui::ControlArray<platform::ui::OptionButton> OptionVisuGED;
    platform::ui::Label* Label2{};
    platform::ui::ListBox* ListeFichiersGED{};
    platform::ui::Label* btn_sortie{};

    void OptionVisuGED_Click(int index);
    void ListeFichiersGED_DblClick();

protected:
    void onLoad() override;

private:
    int genre_ = 0;
    QString patient_;
};

void OuvreListingGED();

}  // namespace documents
