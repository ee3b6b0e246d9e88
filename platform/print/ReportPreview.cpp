/*
 * Shows a finished document one page at a time in a modal window and can send it to the program's
 * printer. showPreview hands the document to the form, which keeps a copy, and each move between
 * pages goes through showPage, which redraws the picture and sets the buttons. Printing sends the
 * kept document as it is, without laying it out again.
 */
#include "platform/print/ReportPreview.h"

#include "platform/print/Printer.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

namespace platform::print {

using namespace platform::ui;

ReportPreview::ReportPreview()
    : Form(QStringLiteral("ReportPreview"), QStringLiteral("Aperçu avant impression"), 7200, 8400) {
    build({{cmdPrecedente, "cmdPrecedente", QStringLiteral("< Page précédente"), 120, 90, 1700, 375},
           {lblPage, "lblPage", QString(), 1900, 150, 1500, 255},
           {cmdSuivante, "cmdSuivante", QStringLiteral("Page suivante >"), 3450, 90, 1500, 375},
           {cmdImprimer, "cmdImprimer", QStringLiteral("Imprimer"), 5040, 90, 1000, 375},
           {cmdFermer, "cmdFermer", QStringLiteral("Fermer"), 6100, 90, 980, 375},
           {picPage, "picPage", QString(), 120, 570, 6960, 7710}});
    // The control pointers are null until build has set them, so the connections come after it.
    connect(cmdPrecedente, &Control::click, this, &ReportPreview::cmdPrecedente_Click);
    connect(cmdSuivante, &Control::click, this, &ReportPreview::cmdSuivante_Click);
    connect(cmdImprimer, &Control::click, this, &ReportPreview::cmdImprimer_Click);
    connect(cmdFermer, &Control::click, this, &ReportPreview::cmdFermer_Click);
}

void ReportPreview::setDocument(const PrintDocument& document) {
    doc_ = document;
    if (!doc_.title.isEmpty()) setCaption(QStringLiteral("Aperçu avant impression - ") + doc_.title);
    showPage(0);
}

void ReportPreview::showPage(int index) {
    const int count = int(doc_.pages.size());
    // An index out of range is brought back to the nearest page. An empty document stays at 0,
    // shows "Page 0 / 0" and a blank sheet, and cannot be printed.
    page_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    lblPage->setCaption(QStringLiteral("Page %1 / %2").arg(count == 0 ? 0 : page_ + 1).arg(count));
    // Drawn finer than shown, then brought down smoothly to the box (15 twips a pixel).
    const QSize box(qRound(picPage->width() / 15.0), qRound(picPage->height() / 15.0));
    // The 6960 by 7710 twip box is 464 by 514 pixels; the page is fitted inside with its
    // proportions kept.
    picPage->setPicture(pageImage(doc_, page_, 150).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    cmdPrecedente->setEnabled(page_ > 0);
    cmdSuivante->setEnabled(page_ + 1 < count);
    cmdImprimer->setEnabled(count > 0);
}

void ReportPreview::cmdPrecedente_Click() { showPage(page_ - 1); }
void ReportPreview::cmdSuivante_Click() { showPage(page_ + 1); }

void ReportPreview::cmdImprimer_Click() {
    // The sink is looked up at each click, so one set meanwhile is used.
    Sink& sink = printer().sink();
    if (!sink.output(doc_))
        services().msgBox(QStringLiteral("Le document n'a pas été imprimé.\n") + sink.error(), vbExclamation);
}

void ReportPreview::cmdFermer_Click() { unload(); }

void showPreview(const PrintDocument& document) {
    ReportPreview& f = forms().get<ReportPreview>();
    f.setDocument(document);
    f.show(vbModal);
}

}  // namespace platform::print
