/*
 * Shows what one kind's folder of the current patient holds and opens the double-clicked entry in
 * a word processor. One position, 0 to 4, stands for the option button, the kind and the folder
 * name. Choosing an option refills the list and keeps the patient number and kind it was filled
 * for. The double click builds its path from these two and not from the session, so an entry is
 * looked for in the folder it was listed from.
 */
#include "documents/ListingGED.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "common/documents/ApplicationWord.h"
#include "common/donnees/ErreurBase.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <memory>

namespace documents {

using namespace platform::ui;
namespace fs = platform::fs;

namespace {

// The position is the kind, in the order of the option buttons: 2 is "FACTURES" on screen and the
// folder Facture on disk. Reordering one side alone would list another kind's documents.
const char* const DossiersGenres[5] = {"Devis", "Ordonnance", "Facture", "Relance", "Courrier"};

bool estCache(const QString& nom) { return nom.startsWith(QLatin1Char('.')); }

// The patient's folder, empty for a number that is no plain folder name.
QString dossierPatientGED(const QString& numPatient) {
    QString dossier;
    if (numPatient.isEmpty() ||
        !fs::childPath(common::EtatChemins.CheminDonnees + QStringLiteral("\\Word"), numPatient, &dossier))
        return QString();
    return dossier;
}

// A plain file directly in the folder (its marker at least).
bool contientUnFichier(const QString& dossier) {
    // listFolder gives bare names, subfolders among them, so each is joined to the folder and
    // tested. A folder with only subfolders or dot names gives false.
    for (const QString& nom : fs::listFolder(dossier))
        if (!estCache(nom) && fs::fileExists(dossier + QLatin1Char('\\') + nom)) return true;
    return false;
}

}  // namespace

// Kind 1 of patient 123 gives a path ending in "\Word\123\Ordonnance\". A kind outside 0 to 4
// gives an empty text before the table of names is indexed.
QString DossierGenreDocuments(const QString& numPatient, int genre) {
    const QString patient = dossierPatientGED(numPatient);
    if (patient.isEmpty() || genre < 0 || genre > 4) return QString();
    return patient + QLatin1Char('\\') + QString::fromUtf8(DossiersGenres[genre]) + QLatin1Char('\\');
}

QStringList ListeDocumentsPatient(const QString& numPatient, int genre) {
    const QString patient = dossierPatientGED(numPatient);
    if (patient.isEmpty() || !contientUnFichier(patient)) return {};
    const QString dossier = DossierGenreDocuments(numPatient, genre);
    if (dossier.isEmpty()) return {};
    QStringList l;
    for (const QString& nom : fs::listFolder(dossier))
        if (!estCache(nom)) l << nom;
    return l;
}

ListingGED::ListingGED()
    : Form(QStringLiteral("ListingGED"), QStringLiteral("Listing des Courriers du Patient"), 8895, 5985) {
    build({
        {btn_sortie, "btn_sortie", QString(), 4080, 4920, 975, 975},
        {OptionVisuGED, "OptionVisuGED", 0, QStringLiteral("DEVIS"), 720, 240, 975, 255},
        {OptionVisuGED, "OptionVisuGED", 1, QStringLiteral("ORDONNANCE"), 1920, 240, 1575, 255},
        {OptionVisuGED, "OptionVisuGED", 2, QStringLiteral("FACTURES"), 3720, 240, 1215, 255},
        {OptionVisuGED, "OptionVisuGED", 3, QStringLiteral("RELANCES"), 5160, 240, 1215, 255},
        {OptionVisuGED, "OptionVisuGED", 4, QStringLiteral("COURRIERS"), 6600, 240, 1335, 255},
        {ListeFichiersGED, "ListeFichiersGED", QString(), 1200, 1080, 6495, 3765},
        {Label2, "Label2", QStringLiteral("Double-cliquez sur le document de votre choix pour le visualiser"), 1200, 840,
         7215, 255},
    });
    for (int i = 0; i < 5; ++i) {
        OptionVisuGED(i)->setBackColor(0xFFFF80);  // red 128, green 255, blue 255
        // The index is captured by value because the loop variable is gone when a click comes.
        // Testing value() lets only an option that is on refill the list.
        connect(OptionVisuGED(i), &Control::click, this, [this, i] {
            if (OptionVisuGED(i)->value()) OptionVisuGED_Click(i);
        });
    }
    Label2->setBackStyle(0);
    Label2->setForeColor(0x800000);  // navy
    Label2->setFontName(QStringLiteral("MS Sans Serif"));
    Label2->setFontSize(9.75);
    Label2->setFontBold(true);
    btn_sortie->setBackStyle(0);
    btn_sortie->setCaption(QStringLiteral("Sortie"));
    btn_sortie->setAlignment(vbCenter);
    btn_sortie->setToolTipText(QStringLiteral("Sortie"));
    connect(ListeFichiersGED, &Control::dblClick, this, [this] { ListeFichiersGED_DblClick(); });
    connect(btn_sortie, &Control::click, this, [this] { unload(); });
}

void ListingGED::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv_2.jpg"));
    // The first option takes the focus when the window shows: it opens on the quotes.
    OptionVisuGED(0)->setValue(true);
    // Called directly, so the list is filled whether or not setting the value raises a click. A
    // second fill does no harm, as the list is cleared first.
    OptionVisuGED_Click(0);
}

void ListingGED::OptionVisuGED_Click(int index) {
    ListeFichiersGED->clear();
    genre_ = index;
    // Read again at each fill and kept beside the kind for the double click.
    patient_ = common::session().patient.numeroTexte();
    for (const QString& nom : ListeDocumentsPatient(patient_, index)) ListeFichiersGED->addItem(nom);
}

void ListingGED::ListeFichiersGED_DblClick() {
    const int i = ListeFichiersGED->listIndex();
    if (i < 0) return;
    const QString nom = ListeFichiersGED->list(i);
    QString chemin;
    // chopped(1) takes off the closing backslash and needs a text that is not empty. A selected
    // entry ensures it, since nothing is listed when the folder is empty text.
    if (!fs::childPath(DossierGenreDocuments(patient_, genre_).chopped(1), nom, &chemin)) return;
    if (fs::folderExists(chemin)) {
        services().msgBox(QStringLiteral("« %1 » est un dossier : choisissez un document.").arg(nom),
                          vbOKOnly | vbExclamation, QStringLiteral("Message"));
        return;
    }
    // Used only without a main window: this function then owns the word processor, which must
    // outlive both the opening and the showing. The plain pointer below owns nothing.
    std::unique_ptr<common::ApplicationWord> local;
    common::ApplicationWord* word = nullptr;
    if (common::FenetrePrincipale) {
        word = &common::FenetrePrincipale->NouvelleApplicationWord();
    } else {
        local = std::make_unique<common::ApplicationWord>();
        word = local.get();
    }
    try {
        // The guard ends with the try block, before the handler runs, so the message box does not
        // come up inside its scope.
        HourglassGuard sablier;
        word->Ouvre(chemin);
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Le document « %1 » n'a pas pu être ouvert : ").arg(nom) + e.description(),
                          vbOKOnly | vbExclamation, QStringLiteral("Message"));
        return;
    }
    try {
        word->Montre();
    } catch (const platform::db::DbError&) {
        // Told by the word processor itself.
    }
}

void OuvreListingGED() {
    // An instance left loaded is dropped first, so the window starts afresh on the current
    // patient. The modal show returns once the window is closed, and only then is it unloaded
    // again.
    forms().unload<ListingGED>();
    form<ListingGED>().show(vbModal);
    forms().unload<ListingGED>();
}

}  // namespace documents
