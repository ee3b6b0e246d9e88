#pragma once
// Banded reports: a definition made in code (report header, page header, optional groups, detail, page
// footer, report footer; controls placed in twips inside their section, bound to fields of the data),
// fed by the rows of a query run through the database layer, laid out through the printer object, then
// previewed in a window, written to a PDF file or printed without a dialog.
//
// Layout: the report header opens the first page, the page header opens every page, the page footer
// closes every page at the foot of the printable area, the report footer follows the last detail.
// A section that no longer fits above the page footer goes to the next page, whole. Group headers
// print when their field's value changes (and first), group footers before the next group header and
// at the end. Labels may hold "%p" (page number), "%P" (number of pages), "%d" (today "dd/mm/yyyy"),
// "%t" (now "hh:mm") and "%%". Function controls sum, count, average, or take the least or greatest
// value of a field over their group, or over the whole report outside groups. Texts that do not fit
// their control's width are cut, unless the control can grow: its text then wraps and the section
// grows with it.
#include "platform/core/Variant.h"
#include "platform/print/Printer.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace platform::db {
class Database;
}

namespace platform::print {

enum class Align { Left, Center, Right };
enum class Aggregate { Sum, Count, Average, Min, Max };

struct ReportControl {
    enum Kind { Label, Field, Function, Line, Box, Picture };
    Kind kind = Label;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    QString text;    // Label: the caption; Field and Function: the data field
    QString format;  // numbers: "0", "#0.00", "#,##0.00" (French: decimal comma, blank thousands)
    FontSpec font;
    Align align = Align::Left;
    int color = 0;
    Aggregate aggregate = Aggregate::Sum;
    bool canGrow = false;
    QImage picture;
    // Turns a value into its text, in place of `format`.
    std::function<QString(const platform::Variant&)> formatter;
};

struct ReportSection {
    double height = 0;
    std::vector<ReportControl> controls;
    bool visible = true;
    bool newPageAfter = false;
};

struct ReportGroup {
    QString field;
    ReportSection header, footer;
};

struct ReportDefinition {
    QString title;
    int orientation = vbPRORPortrait;
    double leftMargin = 0, topMargin = 0, bottomMargin = 0;  // inside the printable area
    ReportSection reportHeader, pageHeader, detail, pageFooter, reportFooter;
    std::vector<ReportGroup> groups;  // outermost first
};

// Makers of controls, for definitions that read as tables.
ReportControl reportLabel(const QString& name, const QString& caption, double left, double top, double width,
                          double height, const FontSpec& font = {}, Align align = Align::Left);
ReportControl reportField(const QString& name, const QString& field, double left, double top, double width,
                          double height, const FontSpec& font = {}, Align align = Align::Left,
                          const QString& format = QString());
ReportControl reportFunction(const QString& name, Aggregate aggregate, const QString& field, double left, double top,
                             double width, double height, const FontSpec& font = {}, Align align = Align::Right,
                             const QString& format = QString());
ReportControl reportLine(const QString& name, double left, double top, double width, double height);
ReportControl reportBox(const QString& name, double left, double top, double width, double height);

// The rows a report prints: column names and values.
struct ReportData {
    QStringList columns;
    std::vector<std::vector<platform::Variant>> rows;
    int column(const QString& name) const;  // case-blind; -1 when none
};

// Runs a Jet SELECT (values bound) and keeps its rows. Database errors go to the caller.
ReportData reportData(platform::db::Database& db, const QString& jetSelect,
                      const std::vector<platform::Variant>& params = {});

// Formats a value as `format` says (see ReportControl::format); other values as their text.
QString formatValue(const platform::Variant& value, const QString& format);

// Lays the report out for the pages of `sink` (the default printer when null) with `metrics`.
PrintDocument renderReport(const ReportDefinition& def, const ReportData& data, Sink* sink = nullptr,
                           const FontMetrics* metrics = nullptr);
// Prints without a dialog (the program printer's sink) or writes a PDF file; false when the sink
// failed (its error in *error).
bool printReport(const ReportDefinition& def, const ReportData& data, QString* error = nullptr);
bool reportToPdf(const ReportDefinition& def, const ReportData& data, const QString& windowsPath,
                 QString* error = nullptr);
// Shows the report in the preview window, modally.
void previewReport(const ReportDefinition& def, const ReportData& data);

}  // namespace platform::print
