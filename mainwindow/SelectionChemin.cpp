/*
 * Lets the user pick the program folder and the data folder in two directory trees, with an
 * optional database server, then checks and stores the choice. A tree turns its current item into
 * a drive-letter path and signals the change, and the window copies that path into the matching
 * box. Saving runs the checks until one gives an error text, and stores only when none does. The
 * hidden VientDe carries the mode: with "Modif" the boxes must be filled before the first
 * activation and saving ends the program, otherwise the new folders are applied at once.
 */
#include "mainwindow/SelectionChemin.h"

#include "common/donnees/Erreurs.h"
#include "mainwindow/Chemins.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

using namespace platform::ui;

namespace mainwindow {

namespace {

QString canonical(const QString& nativeFolder) {
    // canonicalFilePath follows links but gives an empty text for a path that does not exist. Such
    // a path is then only tidied, so that the comparison in windowsPathOf still has something to
    // work on.
    const QString c = QFileInfo(nativeFolder).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(nativeFolder) : c;
}

}  // namespace

// ---- FolderTreeview ----

FolderTreeview::FolderTreeview(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QTreeView(parent), name, index), model_(new QFileSystemModel(this)) {
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setReadOnly(true);
    const QString root = platform::fs::rootFolder();
    // This makes the model load and watch the folder but does not move the view, which needs
    // setRootIndex below to start at the same place.
    model_->setRootPath(root);
    QTreeView* v = view();
    v->setModel(model_);
    v->setRootIndex(model_->index(root));
    v->setHeaderHidden(true);
    // Column 0 is the name. The model's other columns, such as size and date, are hidden.
    for (int c = 1; c < model_->columnCount(); ++c) v->hideColumn(c);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    // Connected after setModel, because setModel gives the view a new selection model and a
    // connection to the former one would hear nothing.
    QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex& current) {
                         if (current.isValid()) select(model_->filePath(current));
                     });
}

QTreeView* FolderTreeview::view() const { return static_cast<QTreeView*>(widget()); }

QString FolderTreeview::windowsPathOf(const QString& nativeFolder) {
    // The folder as reached under the drives' root first: a drive or folder that is a link to another
    // machine's share (S: onto the practice's data root) is named through it, not where it leads.
    QString root = QDir::cleanPath(QFileInfo(platform::fs::rootFolder()).absoluteFilePath());
    QString p = QDir::cleanPath(QFileInfo(nativeFolder).absoluteFilePath());
    // The added slash keeps a neighbour out: with a root ending in "drives", a folder under
    // "drives2" does not pass. If the path as written is not under the root, both are resolved
    // through their links and compared once more.
    if (!p.startsWith(root + QLatin1Char('/'))) {
        root = canonical(platform::fs::rootFolder());
        p = canonical(nativeFolder);
    }
    if (!p.startsWith(root + QLatin1Char('/'))) return QString();
    const QStringList parts = p.mid(root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The first part below the root must be a single letter, the drive. The parts "c" and "Molvex"
    // give "C:\Molvex", and "c" alone gives "C:" without a backslash. Any other folder has no
    // Windows path here and gives the empty text.
    if (parts.isEmpty() || parts[0].size() != 1 || !parts[0][0].isLetter()) return QString();
    QString w = parts[0].toUpper() + QLatin1Char(':');
    for (int i = 1; i < parts.size(); ++i) w += QLatin1Char('\\') + parts[i];
    return w;
}

bool FolderTreeview::setPath(const QString& windowsPath) {
    if (windowsPath.trimmed().isEmpty() || !platform::fs::folderExists(windowsPath)) return false;
    // Spelled as on disk, through the links on the way (see windowsPathOf).
    const QString native = QDir::cleanPath(platform::fs::nativePath(windowsPath));
    const QModelIndex i = model_->index(native);
    if (i.isValid()) {
        view()->setCurrentIndex(i);  // selects it through currentChanged
        view()->scrollTo(i);
    }
    // Covers the cases where currentChanged did not do the work: the model has no index for the
    // folder, or the item was current already. When the signal did run, path_ matches and nothing
    // is sent twice.
    if (path_ != windowsPathOf(native)) select(native);
    return true;
}

void FolderTreeview::select(const QString& nativeFolder) {
    const QString w = windowsPathOf(nativeFolder);
    // A folder without a drive-letter path leaves the former choice in force, and choosing the
    // same folder again signals nothing.
    if (w.isEmpty() || w == path_) return;
    // Stored before the signal, because the window's handlers read path() while it is being sent.
    path_ = w;
    emit selectionChange();
}

// ---- SelectionChemin ----

SelectionChemin::SelectionChemin() : Form(QStringLiteral("SelectionChemin"), QStringLiteral("Sélection "), 5700, 8265) {
    // The server's fields lie between the trees and the buttons, which are 1800 twips lower than the
    // window first had them.
    build({{Label1, "Label1", QStringLiteral("Chemin Installation :"), 120, 255, 1530, 255},
           {UnChemin, "UnChemin", QString(), 1680, 240, 3495, 285},
           {ListingRépertoires, "ListingRépertoires", QString(), 480, 840, 4695, 1740},
           {Label2, "Label2", QStringLiteral("Chemin Données :"), 120, 2775, 1530, 255},
           {CheminBases, "CheminBases", QString(), 1680, 2760, 3495, 285},
           {FolderTreeview1, "FolderTreeview1", QString(), 480, 3360, 4695, 1740},
           {ChkServeur, "ChkServeur", QStringLiteral("Bases du cabinet sur un serveur"), 480, 5220, 4695, 285},
           {LblServeurHote, "LblServeurHote", QStringLiteral("Serveur :"), 120, 5580, 1530, 255},
           {ServeurHote, "ServeurHote", QString(), 1680, 5565, 3495, 285},
           {LblServeurPort, "LblServeurPort", QStringLiteral("Port :"), 120, 5940, 1530, 255},
           {ServeurPort, "ServeurPort", QString(), 1680, 5925, 1095, 285},
           {LblServeurBase, "LblServeurBase", QStringLiteral("Base du cabinet :"), 120, 6300, 1530, 255},
           {ServeurBase, "ServeurBase", QString(), 1680, 6285, 3495, 285},
           {LblServeurCompte, "LblServeurCompte", QStringLiteral("Compte :"), 120, 6660, 1530, 255},
           {ServeurCompte, "ServeurCompte", QString(), 1680, 6645, 3495, 285},
           {VientDe, "VientDe", QString(), 4560, 6960, 735, 285},
           {BtnSortie, "BtnSortie", QStringLiteral("&Sortie"), 1680, 7200, 1095, 975},
           {BtnEnregistrer, "BtnEnregistrer", QStringLiteral("&Enregistrer"), 3000, 7200, 1095, 975}});
    for (Label* l : {LblServeurHote, LblServeurPort, LblServeurBase, LblServeurCompte}) l->setBackStyle(0);
    ServeurPort->setText(QStringLiteral("5432"));
    const auto actifs = [this] {
        const bool serveur = ChkServeur->value() == 1;
        for (Control* c : std::initializer_list<Control*>{ServeurHote, ServeurPort, ServeurBase, ServeurCompte})
            c->setEnabled(serveur);
    };
    // The box has not been clicked yet, so the server's fields are set once here to match its
    // first state.
    actifs();
    connect(ChkServeur, &Control::click, this, actifs);
    Label1->setBackStyle(0);
    Label2->setBackStyle(0);
    VientDe->setVisible(false);
    BtnSortie->setMousePointer(vbCustom);
    BtnEnregistrer->setMousePointer(vbCustom);
    setFixedSize(size());
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // The path goes one way, from tree to box: typing in a box does not move its tree.
    connect(ListingRépertoires, &FolderTreeview::selectionChange, this,
            [this] { UnChemin->setText(ListingRépertoires->path()); });
    connect(FolderTreeview1, &FolderTreeview::selectionChange, this,
            [this] { CheminBases->setText(FolderTreeview1->path()); });
    connect(BtnEnregistrer, &Control::click, this, [this] { BtnEnregistrer_Click(); });
    connect(BtnSortie, &Control::click, this, [this] { BtnSortie_Click(); });
}

void SelectionChemin::onActivate() {
    // A window is activated again each time it comes back to the front. Without this test, the
    // trees would return to their opening folders and overwrite what the user had chosen since.
    if (!premiereActivation_) return;
    premiereActivation_ = false;
    // The trees open on the folders in force (change mode), or on the usual installation folder.
    const bool modif = VientDe->text() == QLatin1String("Modif");
    // Both texts are read before the first setPath, which can overwrite a box through
    // selectionChange. A stored "c:\Molvex", for instance, would come back as "C:\Molvex".
    const QString programme = modif ? UnChemin->text() : QStringLiteral("C:\\Molvex");
    const QString donnees = modif ? CheminBases->text() : QStringLiteral("C:\\Molvex");
    const QString saisi = UnChemin->text();
    ListingRépertoires->setPath(programme);
    if (modif) UnChemin->setText(saisi);  // the stored text stays as it was written
    FolderTreeview1->setPath(donnees);
}

void SelectionChemin::refuse(const QString& message) {
    services().msgBox(message, vbExclamation, QStringLiteral("Action Impossible"));
}

void SelectionChemin::BtnSortie_Click() { unload(); }

void SelectionChemin::BtnEnregistrer_Click() {
    const bool modif = VientDe->text() == QLatin1String("Modif");
    // First-time mode: the two trees; change mode: the box (stored, chosen or typed) and the lower tree.
    const QString programme = modif ? UnChemin->text() : ListingRépertoires->path();
    const QString donnees = FolderTreeview1->path();
    QString erreur;
    // serveurSaisi can return a value and an error together, so the error text decides, not the
    // presence of a server.
    const auto serveur = serveurSaisi(&erreur);
    if (erreur.isEmpty()) erreur = VerifieDossierProgramme(programme);
    // On a server the data root holds the practice's folders (documents, exchanges, album) but not its
    // databases, which the server's are.
    if (erreur.isEmpty()) erreur = serveur ? VerifieDossierExistant(donnees) : VerifieDossierDonnees(donnees);
    // Asked last, once the fields and both folders have passed, so a simple typing mistake is
    // reported without going to the server.
    if (erreur.isEmpty() && serveur) erreur = VerifieServeur(*serveur, donnees);
    if (!erreur.isEmpty()) {
        refuse(erreur);
        return;
    }

    bool secondaire = false;
    try {
        // Stored before anything is applied: if the write fails, the running program keeps its
        // folders and the window stays open with the entries intact.
        secondaire = EnregistreChemins(modif, programme, donnees, serveur);
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Impossible d'enregistrer les dossiers dans « %1 » :\n%2")
                              .arg(common::FichierChemins(), e.description()),
                          vbCritical, QStringLiteral("Erreur"));
        return;
    }

    // Sent before the program ends or the window unloads, so listeners hear of the save in both
    // modes.
    emit enregistre();
    if (modif) {
        // The running program keeps its folders; the next start reads the new row.
        forms().endProgram();
        return;
    }
    AppliqueChemins(programme, donnees, serveur, secondaire);
    unload();
}

void SelectionChemin::montreServeur(const std::optional<common::ServeurCabinet>& serveur) {
    ChkServeur->setValue(serveur ? 1 : 0);
    ServeurHote->setText(serveur ? serveur->host : QString());
    ServeurPort->setText(QString::number(serveur ? serveur->port : 5432));
    ServeurBase->setText(serveur ? serveur->database : QString());
    ServeurCompte->setText(serveur ? serveur->role : QString());
    // Set here directly, so that the fields follow the box whether or not setValue raises its
    // click.
    for (Control* c : std::initializer_list<Control*>{ServeurHote, ServeurPort, ServeurBase, ServeurCompte})
        c->setEnabled(serveur.has_value());
}

std::optional<common::ServeurCabinet> SelectionChemin::serveurSaisi(QString* erreur) const {
    // No server and no error: the databases are then looked for in the data folder. erreur is
    // written only on a refusal, so the caller must pass it in empty.
    if (ChkServeur->value() != 1) return std::nullopt;
    common::ServeurCabinet s;
    s.host = ServeurHote->text().trimmed();
    s.database = ServeurBase->text().trimmed();
    s.role = ServeurCompte->text().trimmed();
    bool nombre = false;
    // A text that is not a whole number, such as "54x", leaves nombre false.
    s.port = ServeurPort->text().trimmed().toInt(&nombre);
    // Missing fields are reported before a bad port, and only one message is given. Ports 1 to
    // 65535 pass, 0 and 65536 are refused.
    if (s.host.isEmpty() || s.database.isEmpty() || s.role.isEmpty())
        *erreur = QStringLiteral("Veuillez indiquer le serveur, la base du cabinet et le compte des programmes.");
    else if (!nombre || s.port <= 0 || s.port > 65535)
        *erreur = QStringLiteral("Le port du serveur « %1 » n'est pas un numéro de port.").arg(ServeurPort->text());
    return s;
}

}  // namespace mainwindow
