/*
 * Fills a grid with contacts and keeps beside it a map from contact id to the record as read. A
 * row leads back to its record through the id in the hidden tenth column, so code that writes a
 * row must fill that column and the map together. Loading sizes the controls to the screen and
 * reads the list; typing a name reads it again, filtered. Modifying and deleting start from the
 * grid's current row, find the record through contactDeLigne and leave the choice in the shared
 * EtatDesContacts.
 */
#include "contacts/FrmRepTel.h"

#include "common/donnees/ErreurBase.h"
#include "common/donnees/LigneLue.h"
#include "contacts/Etat.h"
#include "contacts/FrmAjouterContact.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

#include <QCollator>

#include <algorithm>
#include <array>

namespace contacts {

using platform::db::DbError;
using platform::ui::Control;
using platform::ui::services;

namespace {
const char* const kEntetes[] = {"Nom", "Prénom", "Téléphone 1", "Adresse 1", "Adresse 2",
                                "Code postal", "Ville", "Fax", "Email"};
constexpr int kLargeurs640[] = {1200, 1200, 1200, 1850, 1850, 600, 1100, 800, 900};
// Percentages of the grid's width, used on screens other than 640 x 480. They add up to 98.4, so
// the columns stop a little short of the right edge.
constexpr double kLargeursPourCent[] = {11, 11, 11, 15, 11, 4.8, 9, 11, 14.6};
// One past the nine shown columns, so a loop up to and including kColonneId blanks the id along
// with the text.
constexpr int kColonneId = 9;
constexpr std::size_t kColonneAdresse1 = 3, kColonneCodePostal = 5;

// The position in this list is the grid column, so the order must match kEntetes and both width
// tables. The id is left out: the callers write it after these nine cells.
QStringList cellules(const Contact& c) {
    return {c.nom, c.prenom, c.telephone, c.adresse1, c.adresse2, c.codePostal, c.ville, c.fax, c.email};
}

bool ecran640(const QSize& s) { return s == QSize(640, 480); }
}  // namespace

FrmRepTel::FrmRepTel() : Form(QStringLiteral("FrmRepTel"), QStringLiteral("Répertoire Téléphonique"), 9480, 6795) {
    build({
        {MSFlexGrid1, "MSFlexGrid1", QString(), 120, 120, 9255, 5895},
        {cmdAjouter, "cmdAjouter", QStringLiteral("Ajouter"), 360, 6195, 1215, 495},
        {CmdModifier, "CmdModifier", QStringLiteral("Modifier"), 1800, 6195, 1215, 495},
        {CmdSupprimer, "CmdSupprimer", QStringLiteral("Supprimer"), 3240, 6195, 1215, 495},
        {CmdQuitter, "CmdQuitter", QStringLiteral("Quitter"), 4680, 6195, 1215, 495},
        {LblNom, "LblNom", QStringLiteral("Nom du contact"), 6240, 6300, 1455, 375},
        {TxtNomContact, "TxtNomContact", QString(), 7800, 6225, 1335, 405},
    });
    // The caption in the window's text colour: the pale yellow of the original stood on a dark
    // background picture that this window does not have, and is not readable on its grey.
    LblNom->setFontName(QStringLiteral("Times New Roman"));
    LblNom->setFontSize(9.75);
    TxtNomContact->setFontName(QStringLiteral("Times New Roman"));
    TxtNomContact->setFontSize(12);
    MSFlexGrid1->setCols(kColonneId + 1);
    // One header row and one blank row. An empty list keeps this blank row 1, and the absence of
    // an id in it is how the other methods recognise that there is no contact.
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    connect(MSFlexGrid1, &Control::click, this, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1, &Control::dblClick, this, [this] {
        // Contacts are written from row 1 down, so a row 1 without an id means an empty list and
        // nothing to open.
        if (MSFlexGrid1->row() == 1 && MSFlexGrid1->textMatrix(1, kColonneId).isEmpty()) return;
        CmdModifier_Click();
    });
    connect(CmdModifier, &Control::click, this, [this] { CmdModifier_Click(); });
    connect(CmdSupprimer, &Control::click, this, [this] { CmdSupprimer_Click(); });
    connect(cmdAjouter, &Control::click, this, [this] { cmdAjouter_Click(); });
    connect(CmdQuitter, &Control::click, this, [this] { unload(); });
    connect(TxtNomContact, &platform::ui::TextBox::change, this, [this] { TxtNomContact_Change(); });
}

void FrmRepTel::entete() {
    for (int c = 0; c < 9; ++c) {
        MSFlexGrid1->setTextMatrix(0, c, QString::fromUtf8(kEntetes[c]));
        MSFlexGrid1->model()->setAlign(0, c, c == 5 ? platform::ui::flexAlignLeftCenter
                                                    : platform::ui::flexAlignCenterCenter);
        MSFlexGrid1->setColAlignment(c, platform::ui::flexAlignLeftCenter);
    }
}

// Cells, hidden id and map entry go together: contactDeLigne finds nothing for a row whose id is
// missing from lus_. Row r must already exist in the grid. Writing an id again replaces its
// earlier record, so a later deletion compares with the latest one read.
void FrmRepTel::ecritLigne(int r, const Contact& c) {
    const QStringList l = cellules(c);
    for (int k = 0; k < l.size(); ++k) MSFlexGrid1->setTextMatrix(r, k, l[k]);
    MSFlexGrid1->setTextMatrix(r, kColonneId, QString::number(c.id));
    lus_[c.id] = c;
}

void FrmRepTel::boutons(bool actifs) {
    CmdModifier->setEnabled(actifs);
    CmdSupprimer->setEnabled(actifs);
}

void FrmRepTel::onLoad() {
    const QSize ecran = services().screenSize();
    if (!ecran640(ecran)) {
        // The whole screen, less the room of the window's frame and title bar.
        const int W = (ecran.width() - 4) * 15, H = (ecran.height() - 28) * 15;
        // Positions are in units of 15 to the pixel. A 1024 x 768 screen gives W = 1020 * 15 =
        // 15300 and H = 740 * 15 = 11100. On 640 x 480 this whole block is skipped and the
        // positions given to build() stand.
        move(0, 0, W, H);
        // From the size given (the window's own reading of it follows only once it is shown); the
        // inside is the size less the frame and the title bar.
        const double w = W, h = H, sw = W - 8 * 15, sh = H - 30 * 15;
        MSFlexGrid1->move(qRound(w * 1.25 / 100), qRound(h * 1.67 / 100), qRound(sw * 97.63 / 100),
                          qRound(sh * 86.75 / 100));
        // Left edges in percent of the window's width, 15 apart. Each button takes 12.82 percent
        // of the slightly smaller inside width, so a gap remains between neighbours.
        const double gauches[] = {3.75, 18.75, 33.75, 48.75};
        int k = 0;
        for (platform::ui::CommandButton* b : {cmdAjouter, CmdModifier, CmdSupprimer, CmdQuitter}) {
            b->move(qRound(w * gauches[k++] / 100), qRound(h * 86.11 / 100), qRound(sw * 12.82 / 100),
                    qRound(sh * 7.28 / 100));
            // The font follows the height read back from the button, so the move has to come
            // first. For H = 11100 the inside is 10650, the button 775 high and the font about
            // 12.6.
            b->setFontSize(b->height() * 1.62 / 100);
        }
        LblNom->move(qRound(w * 65 / 100), qRound(h * 87.5 / 100), qRound(sw * 15.35 / 100), qRound(sh * 5.52 / 100));
        LblNom->setFontSize(LblNom->height() * 2.67 / 100);
        TxtNomContact->move(qRound(w * 81.25 / 100), qRound(h * 86.39 / 100), qRound(sw * 14.08 / 100),
                            qRound(sh * 5.96 / 100));
        TxtNomContact->setFontSize(TxtNomContact->height() * 2.96 / 100);
    }
    const double largeurGrille = MSFlexGrid1->width();
    std::array<int, 9> largeurs{};
    for (int c = 0; c < 9; ++c)
        largeurs[std::size_t(c)] =
            ecran640(ecran) ? kLargeurs640[c] : qRound(largeurGrille * kLargeursPourCent[c] / 100);
    // A post code is shown whole whatever the screen, and so is its header: the column takes what they
    // need in the grid's font, from the first address's column, the widest.
    const int codePostal = std::max(MSFlexGrid1->textWidth(QStringLiteral("00000")),
                                    MSFlexGrid1->textWidth(QString::fromUtf8(kEntetes[kColonneCodePostal])));
    // What the post code gains the first address loses, so the total stays the same. With 600
    // given and 750 needed, the post code takes 750 and an address column of 1850 drops to 1700.
    if (largeurs[kColonneCodePostal] < codePostal) {
        largeurs[kColonneAdresse1] -= codePostal - largeurs[kColonneCodePostal];
        largeurs[kColonneCodePostal] = codePostal;
    }
    for (int c = 0; c < 9; ++c) MSFlexGrid1->setColWidth(c, largeurs[std::size_t(c)]);
    MSFlexGrid1->setColWidth(kColonneId, 0);
    entete();
    common::ExecuteSansArret([this] {
        const std::vector<Contact> l = LitContacts({});
        // The rows must exist before ecritLigne writes them. No contact and one contact both give
        // 2 rows, three contacts give 4.
        MSFlexGrid1->setRows(1 + std::max<int>(1, int(l.size())));
        for (size_t i = 0; i < l.size(); ++i) ecritLigne(int(i) + 1, l[i]);
    });
}

void FrmRepTel::onActivate() {
    // The buttons are only switched off here; switching them on is left to a click in the grid.
    if (!EtatDesContacts.ContactChoisi) boutons(false);
    TxtNomContact->setFocus();
}

void FrmRepTel::MSFlexGrid1_Click() {
    boutons(!(MSFlexGrid1->row() == 1 && MSFlexGrid1->textMatrix(1, kColonneId).isEmpty()));
}

std::optional<Contact> FrmRepTel::contactDeLigne(int r) const {
    // The hidden column holds the row id of the contact this window wrote there, among those it read.
    bool lu = false;
    // An empty cell does not convert, which leaves lu false and gives no contact, as does an id
    // absent from the map. The record is returned as a copy, so the caller can still use it after
    // the map entry is replaced or erased.
    const long long id = MSFlexGrid1->textMatrix(r, kColonneId).toLongLong(&lu);
    const auto c = lu ? lus_.find(id) : lus_.end();
    if (c == lus_.end()) return std::nullopt;
    return c->second;
}

void FrmRepTel::CmdModifier_Click() {
    const int r = MSFlexGrid1->row();
    const std::optional<Contact> contact = contactDeLigne(r);
    const std::optional<long long> id = contact ? std::optional(contact->id) : std::nullopt;
    EtatDesContacts.NomContactChoisi = MSFlexGrid1->textMatrix(r, 0);
    EtatDesContacts.PrenomContactChoisi = MSFlexGrid1->textMatrix(r, 1);
    // Set before the record window opens, and emptied when the row has no contact, so that no
    // earlier choice remains.
    EtatDesContacts.ContactChoisi = id;
    FrmAjouterContact& f = platform::ui::form<FrmAjouterContact>();
    common::ExecuteSansArret([&] {
        if (!id) return;
        // The record is read again here, so the window starts from what is stored now and not from
        // the grid's older copy.
        if (const auto lu = LitContact(*id)) f.Affiche(*lu);
    });
    f.setCaption(QStringLiteral("Modification d'un contact"));
    f.show(platform::ui::vbModal);
    // The row shows the contact as it now is.
    common::ExecuteSansArret([&] {
        // The grid can change while the modal window is open, for instance when AjouteContact
        // inserts a row above. Row r is rewritten only if it still carries the same id; otherwise
        // another contact's row would be overwritten.
        if (!id || MSFlexGrid1->textMatrix(r, kColonneId) != QString::number(*id)) return;
        if (const auto lu = LitContact(*id)) ecritLigne(r, lu->contact);
    });
}

void FrmRepTel::cmdAjouter_Click() {
    FrmAjouterContact& f = platform::ui::form<FrmAjouterContact>();
    f.setCaption(QStringLiteral("Création d'un Contact"));
    f.show(platform::ui::vbModal);
}

void FrmRepTel::CmdSupprimer_Click() {
    const int r = MSFlexGrid1->row();
    const std::optional<Contact> contact = contactDeLigne(r);
    EtatDesContacts.NomContactChoisi = MSFlexGrid1->textMatrix(r, 0);
    EtatDesContacts.PrenomContactChoisi = MSFlexGrid1->textMatrix(r, 1);
    if (services().msgBox(QStringLiteral("Vous allez supprimer ") + EtatDesContacts.NomContactChoisi + u' ' +
                              EtatDesContacts.PrenomContactChoisi + QStringLiteral(", voulez vous continuer?"),
                          platform::ui::vbYesNo,
                          QStringLiteral("Confirmation de la suppression")) == platform::ui::vbYes &&
        contact) {
        try {
            bool retiree = true;  // the grid's row goes unless it stays, showing what is stored
            const ResultatContact resultat = SupprimeContact(contact->lue);
            if (resultat == ResultatContact::ChangeAilleurs) {
                common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce contact a été modifié"));
                // A contact that still exists has its row rewritten with the stored values, and
                // the fresh record enters the map for the next attempt. One that no longer exists
                // falls through to the removal below.
                if (const auto maintenant = LitContact(contact->id)) {
                    ecritLigne(r, maintenant->contact);
                    retiree = false;
                }
            }
            if (retiree) {
                lus_.erase(contact->id);
                // Two rows are the header and the last contact. That row is blanked, id included,
                // to become the empty row 1 that the other methods test for.
                if (MSFlexGrid1->rows() == 2) {
                    for (int c = 0; c <= kColonneId; ++c) MSFlexGrid1->setTextMatrix(1, c, QString());
                } else {
                    MSFlexGrid1->removeItem(r);
                }
            }
        } catch (const DbError& e) {
            common::AfficheErreurBase(e);
        }
    }
    // Reached after a refusal, a deletion or a database error alike: the choice is dropped and the
    // buttons stay off until the grid is clicked again.
    EtatDesContacts.NomContactChoisi.clear();
    EtatDesContacts.PrenomContactChoisi.clear();
    EtatDesContacts.ContactChoisi.reset();
    boutons(false);
    TxtNomContact->setFocus();
}

void FrmRepTel::TxtNomContact_Change() {
    common::ExecuteSansArret([this] {
        // Read before anything is blanked, so a failed read leaves the rows as they were.
        const std::vector<Contact> l = LitRepertoire(TxtNomContact->text());
        // The grid grows to hold every contact found; rows past the last found stay, empty.
        MSFlexGrid1->setRows(std::max(MSFlexGrid1->rows(), 1 + std::max<int>(1, int(l.size()))));
        // Every row is blanked before the results are written, otherwise old contacts would remain
        // below them. With 10 contacts listed and 3 found, the grid keeps its 11 rows and the last
        // 7 are empty.
        for (int r = 1; r < MSFlexGrid1->rows(); ++r)
            for (int c = 0; c <= kColonneId; ++c) MSFlexGrid1->setTextMatrix(r, c, QString());
        entete();
        for (size_t i = 0; i < l.size(); ++i) ecritLigne(int(i) + 1, l[i]);
    });
}

void FrmRepTel::AjouteContact(const Contact& c) {
    // Where the names order it (French order, case aside), after its namesakes.
    QCollator ordre(QLocale(QLocale::French, QLocale::France));
    ordre.setCaseSensitivity(Qt::CaseInsensitive);
    int r = 1;
    const bool vide = MSFlexGrid1->rows() == 2 && MSFlexGrid1->textMatrix(1, kColonneId).isEmpty();
    if (vide) {
        ecritLigne(1, c);
        return;
    }
    // Stops at the first row that sorts after the new contact, by name and then by first name.
    // Durand Paul goes after Durand Marc and before Durand Zoé. If no row stops the loop, r equals
    // the row count and the contact goes at the end.
    while (r < MSFlexGrid1->rows()) {
        const QString nom = MSFlexGrid1->textMatrix(r, 0), prenom = MSFlexGrid1->textMatrix(r, 1);
        if (MSFlexGrid1->textMatrix(r, kColonneId).isEmpty()) break;  // the empty rows a filter left
        const int n = ordre.compare(nom, c.nom);
        if (n > 0 || (n == 0 && ordre.compare(prenom, c.prenom) > 0)) break;
        ++r;
    }
    // addItem takes a whole row as text with a tab between cells, so the id must come tenth to
    // land in the hidden column.
    QStringList l = cellules(c);
    l << QString::number(c.id);
    MSFlexGrid1->addItem(l.join(QLatin1Char('\t')), r);
    // This path does not go through ecritLigne, so the map entry is made here.
    lus_[c.id] = c;
}

}  // namespace contacts
