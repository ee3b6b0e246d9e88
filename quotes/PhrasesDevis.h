#pragma once
// The phrase picker PhrasesDevis ("Sélection des phrases à insérer"): the lines of an assessment and
// treatment-plan quote, composed just before the quote window prints ("IMPRIMER") or shows
// ("VISUALISER") it. A line is a place of the mouth ("HD: " teeth 21 to 28, "HG: " 11 to 18, "BG: " 41
// to 48, "BD: " 31 to 38, as the buttons stand facing the patient) followed by a stock phrase
// (LesPhrases of PhraseDevis.mdb, its "**" replaced by the teeth clicked) or a free phrase (placed by
// the first ticked box).
//
// The window opens with the quote's stored lines (LesDevis of DevisType2.mdb, the rows whose NumPatient
// and NumDevis are the patient's and the quote's numbers as whole numbers, in the order they were
// stored: the row key). "+" adds a line; a stock phrase needs a place (a tooth clicked since it was
// chosen): without one nothing is added and the user is told. "s" removes the selected line. Choosing a
// number narrows the stock phrases to that number (the text bound, compared as text). The close button
// stores nothing. GO replaces the quote's rows by the list, in one write transaction, only while they
// still hold what the window read (another workstation may have saved that quote's lines, or made
// another quote under its number, since): otherwise it is told, nothing is written, no document is made,
// and the list shows the lines now stored. Then GO makes the quote's document (quotes/DocumentsDevis.h);
// the window closes once the quote is filed, and stays open, its lines stored, for another try when the
// document failed.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "quotes/ImpressionDevis.h"
#include "quotes/PhrasesDevisDonnees.h"

#include <QString>

namespace quotes {

class PhrasesDevis : public platform::ui::Form {
    Q_OBJECT
public:
    PhrasesDevis();

    platform::ui::TextBox* VientDe{};
    platform::ui::TextBox* HautBas{};
    platform::ui::ComboBox* NumLigne{};
    platform::ui::Label* lblNumero{};
    platform::ui::ControlArray<platform::ui::CheckBox> Haut;
    platform::ui::ControlArray<platform::ui::Label> lblHaut;
    platform::ui::ListBox* LesPhrases{};
    platform::ui::Label* lblDents{};
    platform::ui::TextBox* leTexteDesDents{};
    platform::ui::Label* lblPhrase{};
    platform::ui::TextBox* PhraseSeule{};
    platform::ui::ControlArray<platform::ui::CommandButton> ListeDts;
    platform::ui::CommandButton* cmdAjouter{};
    platform::ui::ListBox* PhraseFinie{};
    platform::ui::CommandButton* BTN_GO{};
    platform::ui::CommandButton* BTN_Click{};

    // Shows the picker modally for the quote `d`, coming from "IMPRIMER" or "VISUALISER"; true when a
    // document was filed for the patient and printed (or shown).
    static bool Ouvre(const DemandeImpressionDevis& d, const QString& vientDe);

    void LesPhrases_Click();
    void ListeDts_Click(int index);
    void NumLigne_Click();
    void cmdAjouter_Click();
    void PhraseFinie_KeyPress(int& keyAscii);
    void BTN_GO_Click();
    void BTN_Click_Click();

protected:
    void onLoad() override;

private:
    void rempliPhrases(const std::optional<QString>& numero);
    // The quote's lines into PhraseFinie, kept as read: the token of GO.
    void afficheLignes(PhrasesDevisLues lues);
    DemandeImpressionDevis demande_;
    PhrasesDevisLues lues_;
    bool classe_ = false;
};

}  // namespace quotes
