#pragma once
// The preview window of a printed document ("Aperçu avant impression"): one page at a time, the
// buttons to go from page to page, to print the document on the program's printer (no dialog) and to
// close. Printing failures are told in a message box; the window stays open.
#include "platform/print/PrintDocument.h"
#include "platform/ui/Form.h"

namespace platform::print {

class ReportPreview : public platform::ui::Form {
    Q_OBJECT
public:
    platform::ui::Label* lblPage{};
    platform::ui::PictureBox* picPage{};
    platform::ui::CommandButton* cmdPrecedente{};
    platform::ui::CommandButton* cmdSuivante{};
    platform::ui::CommandButton* cmdImprimer{};
    platform::ui::CommandButton* cmdFermer{};

    ReportPreview();
    void setDocument(const PrintDocument& document);
    const PrintDocument& document() const { return doc_; }
    int currentPage() const { return page_; }  // from 0
    void showPage(int index);

private:
    void cmdPrecedente_Click();
    void cmdSuivante_Click();
    void cmdImprimer_Click();
    void cmdFermer_Click();

    PrintDocument doc_;
    int page_ = 0;
};

// Loads the preview window with the document and shows it modally.
void showPreview(const PrintDocument& document);

}  // namespace platform::print
