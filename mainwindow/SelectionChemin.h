#pragma once
// The folder-selection window: the workstation's program folder (upper tree, box UnChemin) and the
// practice's data root (lower tree, box CheminBases), saved into the row of "C:\CheminMolvex.mdb".
//
// What the caller does with it (see mainwindow/Chemins.h, which does it for the start and the menu):
// leave VientDe empty for the first-time mode, or fill UnChemin, CheminBases and set VientDe to "Modif"
// for the change mode; then show it modally. A first-time save adds the row and sets the folder
// globals; a change-mode save edits the row and ends the program; the exit button writes nothing.
// The signal enregistre() tells that the window saved. A folder that does not exist or is not a
// Molvex folder is refused with a message, and nothing is written.
//
// Below the trees, a practice whose shared databases are on a server (ChkServeur ticked) names it:
// the server (a host name or a socket folder), its port, the practice's database and the programs'
// role; the password is never asked here (the workstation's ~/.pgpass holds it). A save tries the
// connection first and is refused, with the reason in French, when the server does not answer or holds
// no practice.
#include "common/donnees/Chemins.h"
#include "platform/ui/Form.h"

#include <optional>

class QFileSystemModel;
class QTreeView;

namespace mainwindow {

// A folder tree over the workstation's drives (the folders under MOLVEX_ROOT): the full path of the
// selected folder, as a Windows path text ("C:\Molvex"), and the event of a new selection.
class FolderTreeview : public platform::ui::Control {
    Q_OBJECT
public:
    FolderTreeview(platform::ui::Form* form, QWidget* parent, const QString& name, int index = -1);

    // The selected folder ("" when none).
    QString path() const { return path_; }
    // Selects a folder given as a Windows path text, as a click would; false (selection unchanged)
    // when the folder does not exist.
    bool setPath(const QString& windowsPath);

    // The Windows path text of a native folder under the drives' root ("" for any other folder).
    static QString windowsPathOf(const QString& nativeFolder);

signals:
    // A new folder was selected (by the user or by setPath).
    void selectionChange();

private:
    void select(const QString& nativeFolder);
    QTreeView* view() const;
    QFileSystemModel* model_;
    QString path_;
};

class SelectionChemin : public platform::ui::Form {
    Q_OBJECT
public:
    SelectionChemin();

    platform::ui::Label* Label1{};
    platform::ui::TextBox* UnChemin{};
    FolderTreeview* ListingRépertoires{};
    platform::ui::Label* Label2{};
    platform::ui::TextBox* CheminBases{};
    FolderTreeview* FolderTreeview1{};
    platform::ui::TextBox* VientDe{};
    platform::ui::CommandButton* BtnSortie{};
    platform::ui::CommandButton* BtnEnregistrer{};
    platform::ui::CheckBox* ChkServeur{};
    platform::ui::Label* LblServeurHote{};
    platform::ui::TextBox* ServeurHote{};
    platform::ui::Label* LblServeurPort{};
    platform::ui::TextBox* ServeurPort{};
    platform::ui::Label* LblServeurBase{};
    platform::ui::TextBox* ServeurBase{};
    platform::ui::Label* LblServeurCompte{};
    platform::ui::TextBox* ServeurCompte{};

    // Fills the server's fields from the settings (none: unticked, empty).
    void montreServeur(const std::optional<common::ServeurCabinet>& serveur);
    // The server the fields name: none when ChkServeur is unticked; the French refusal in `erreur` when
    // a field is missing or the port is no number.
    std::optional<common::ServeurCabinet> serveurSaisi(QString* erreur) const;

    void BtnEnregistrer_Click();
    void BtnSortie_Click();

signals:
    // The folders were saved (emitted before a first-time save unloads the window, or before a
    // change-mode save ends the program).
    void enregistre();

protected:
    void onActivate() override;

private:
    void refuse(const QString& message);
    bool premiereActivation_ = true;
};

}  // namespace mainwindow
