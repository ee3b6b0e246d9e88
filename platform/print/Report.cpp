/*
 * Turns a report definition and rows of data into a recorded print document, and sends that
 * document to a sink, a PDF or the preview. A Layout object drives its own printer object down the
 * page: each section is measured, moved to a new page if it does not fit, then drawn control by
 * control. Every row feeds running aggregates for the report and for each open group, which
 * function controls read when their section is drawn. Group footers must therefore be drawn before
 * the next row is accumulated, and headers after the group's aggregates are cleared. The layout
 * runs twice when a label shows the number of pages.
 */
#include "platform/print/Report.h"

#include "platform/db/Database.h"
#include "platform/print/ReportPreview.h"
#include "platform/ui/Services.h"

#include <QLocale>
#include <cmath>
#include <map>
#include <optional>

namespace platform::print {

namespace {

// Fills the fields the public makers have in common. Colour, aggregate, canGrow, picture and
// formatter keep their defaults, so a caller sets them on the returned control.
ReportControl control(ReportControl::Kind kind, const QString& name, const QString& text, double left, double top,
                      double width, double height, const FontSpec& font, Align align, const QString& format) {
    ReportControl c;
    c.kind = kind;
    c.name = name;
    c.text = text;
    c.left = left, c.top = top, c.width = width, c.height = height;
    c.font = font;
    c.align = align;
    c.format = format;
    return c;
}

// Running aggregate of one field over one scope.
struct Accumulator {
    // Min and max are optional so that "no number yet" differs from a real 0.
    double sum = 0;
    long count = 0;
    std::optional<double> min, max;
    void add(const platform::Variant& v) {
        // Null and empty values count for nothing: after 4, null and 10, count is 2, sum 14, min 4
        // and max 10.
        if (v.isNull() || v.isEmpty()) return;
        const auto d = v.tryDouble();
        // Counted before the number test, so a text value still adds to Count while leaving sum,
        // min and max alone.
        ++count;
        if (!d) return;
        sum += *d;
        min = min ? std::min(*min, *d) : *d;
        max = max ? std::max(*max, *d) : *d;
    }
    // With nothing accumulated, Sum and Count give 0, while Average, Min and Max give a default
    // Variant, which avoids a division by zero.
    platform::Variant value(Aggregate a) const {
        switch (a) {
            case Aggregate::Sum: return platform::Variant(sum);
            case Aggregate::Count: return platform::Variant(double(count));
            case Aggregate::Average: return count ? platform::Variant(sum / double(count)) : platform::Variant();
            case Aggregate::Min: return min ? platform::Variant(*min) : platform::Variant();
            case Aggregate::Max: return max ? platform::Variant(*max) : platform::Variant();
        }
        return {};
    }
};

// One pass over the data, producing one document. The page number, position and aggregates carry
// on from where they stand, so a second pass needs a new object.
class Layout {
public:
    Layout(const ReportDefinition& def, const ReportData& data, Sink* sink, const FontMetrics* metrics, int totalPages)
        : def_(def), data_(data), printer_(sink, metrics), total_(totalPages) {
        // Orientation and title go to the printer before anything is drawn, since orientation only
        // takes effect for the next document and it decides scaleHeight, on which the page breaks
        // depend.
        printer_.setOrientation(def.orientation);
        printer_.setDocumentName(def.title);
        // Read once per pass, so that "%d" and "%t" show the same moment on every page.
        now_ = platform::ui::services().now();
        groupAcc_.resize(def.groups.size());
        groupValue_.resize(def.groups.size());
    }

    // Walks the rows in the order given, so rows must arrive sorted by the group fields, or a
    // group value that comes back later opens a new group. The finished document is taken from the
    // printer without being sent to the sink.
    PrintDocument run() {
        startPage(true);
        const std::size_t groups = def_.groups.size();
        for (std::size_t r = 0; r < data_.rows.size(); ++r) {
            const auto& row = data_.rows[r];
            // The outermost group whose value changed closes the inner ones and itself.
            std::size_t changed = groups;
            // Groups run outermost first, so the first difference found is the outermost one.
            // Values are compared by their text, and the first row opens every group. With two
            // groups where only the inner value differs, changed is 1; with no difference it stays
            // at 2 and both loops below do nothing.
            for (std::size_t g = 0; g < groups; ++g) {
                const platform::Variant v = valueOf(row, def_.groups[g].field);
                if (r == 0 || !(v.toText() == groupValue_[g].toText())) {
                    changed = g;
                    break;
                }
            }
            // Closes from the innermost group outwards. The footers get the previous row, the last
            // one of the closing group, and aggregates that do not yet include the current row.
            if (r > 0)
                for (std::size_t g = groups; g-- > changed;)
                    place(def_.groups[g].footer, &data_.rows[r - 1], &groupAcc_[g]);
            // Opens from the outside in. The aggregates are cleared before the header is placed,
            // so a Sum in a group header prints 0, not the total of the group before.
            for (std::size_t g = changed; g < groups; ++g) {
                groupValue_[g] = valueOf(row, def_.groups[g].field);
                groupAcc_[g].clear();
                place(def_.groups[g].header, &row, &groupAcc_[g]);
            }
            // Comes after the old groups are closed and the new ones cleared, so that the row
            // counts only in the groups it belongs to.
            accumulate(row);
            place(def_.detail, &row, nullptr);
        }
        // The groups still open after the last row have no following change of value to close
        // them.
        if (!data_.rows.empty())
            for (std::size_t g = groups; g-- > 0;) place(def_.groups[g].footer, &data_.rows.back(), &groupAcc_[g]);
        // With no rows the footer is still placed: its fields are blank and its sums and counts
        // print 0.
        place(def_.reportFooter, data_.rows.empty() ? nullptr : &data_.rows.back(), &reportAcc_);
        finishPage();
        return printer_.takeDocument();
    }

private:
    using Row = std::vector<platform::Variant>;
    using Scope = std::map<QString, Accumulator>;

    // A field that is not among the columns, or lies beyond the end of the row, gives a default
    // Variant and so prints as blank text.
    platform::Variant valueOf(const Row& row, const QString& field) const {
        const int c = data_.column(field);
        return c >= 0 && c < int(row.size()) ? row[std::size_t(c)] : platform::Variant();
    }

    // Adds every column, whether or not a control uses it, to the report scope and to each group
    // scope. Each row must hold a value for every column, as reportData ensures by filling both
    // from the same column count.
    void accumulate(const Row& row) {
        for (int c = 0; c < data_.columns.size(); ++c) {
            // Lower case here and in textOf, so that function controls find their field whatever
            // its case.
            const QString key = data_.columns[c].toLower();
            reportAcc_[key].add(row[std::size_t(c)]);
            for (auto& g : groupAcc_) g[key].add(row[std::size_t(c)]);
        }
    }

    // The lowest position body sections may reach. For a printable height of 15000, a bottom
    // margin of 200 and a footer of 400, this is 14400; a hidden footer takes no room.
    double footerTop() const {
        const double foot = def_.pageFooter.visible ? def_.pageFooter.height : 0;
        return printer_.scaleHeight() - def_.bottomMargin - foot;
    }

    // Starts a page and leaves y_ below its headers, where the body begins. The first page needs
    // no newPage call, since drawing on it opens the document.
    void startPage(bool first) {
        if (!first) printer_.newPage();
        ++page_;
        y_ = def_.topMargin;
        // Touch the page so that an empty report still has one.
        printer_.setCurrentX(0);
        printer_.setCurrentY(y_);
        printer_.printSameLine(QString());
        // The report header opens the first page, above its page header.
        if (first) {
            // Keeps place from breaking the page while headers are drawn: a break there would call
            // startPage again, which places the page header again, and so on.
            inPageFurniture_ = true;
            place(def_.reportHeader, nullptr, nullptr);
            inPageFurniture_ = false;
        }
        inPageFurniture_ = true;
        place(def_.pageHeader, nullptr, nullptr);
        inPageFurniture_ = false;
        // place ignores newPageAfter for page furniture, so the report header's wish is carried
        // out here, once the page header is also drawn. Page 1 then holds only the headers and the
        // page footer.
        if (first && def_.reportHeader.visible && def_.reportHeader.newPageAfter) breakPage();
    }

    // Draws the footer at its fixed place, however far the body went. It calls draw directly
    // because place could start another page. y_ is overwritten, which does no harm as startPage
    // sets it afresh.
    void finishPage() {
        if (!def_.pageFooter.visible) return;
        inPageFurniture_ = true;
        y_ = footerTop();
        draw(def_.pageFooter, nullptr, &reportAcc_, y_, heightOf(def_.pageFooter, nullptr, &reportAcc_));
        inPageFurniture_ = false;
    }

    void breakPage() {
        finishPage();
        startPage(false);
    }

    // The text of a control before it is cut or wrapped. Fields need a row and functions need a
    // scope; without one they work on a default Variant. Lines, boxes and pictures have no text.
    QString textOf(const ReportControl& c, const Row* row, const Scope* scope) const {
        switch (c.kind) {
            case ReportControl::Label: return expand(c.text);
            case ReportControl::Field: {
                const platform::Variant v = row ? valueOf(*row, c.text) : platform::Variant();
                return c.formatter ? c.formatter(v) : formatValue(v, c.format);
            }
            case ReportControl::Function: {
                platform::Variant v;
                if (scope) {
                    auto it = scope->find(c.text.toLower());
                    // A field nothing was accumulated for is treated as an empty accumulator, so a
                    // Sum over no rows prints 0 while an Average prints blank.
                    v = it != scope->end() ? it->second.value(c.aggregate) : Accumulator().value(c.aggregate);
                }
                return c.formatter ? c.formatter(v) : formatValue(v, c.format);
            }
            default: return {};
        }
    }

    // Replaces the percent codes in one pass from left to right, so inserted text is not expanded
    // again. "Page %p / %P" on page 2 of 5 gives "Page 2 / 5". A percent sign at the very end, or
    // before an unknown letter, stays as written.
    QString expand(const QString& caption) const {
        if (!caption.contains(QLatin1Char('%'))) return caption;
        QString out;
        for (int i = 0; i < caption.size(); ++i) {
            const QChar ch = caption[i];
            if (ch != QLatin1Char('%') || i + 1 >= caption.size()) {
                out += ch;
                continue;
            }
            const QChar code = caption[++i];
            if (code == QLatin1Char('p'))
                out += QString::number(page_);
            else if (code == QLatin1Char('P'))
                out += QString::number(total_ > 0 ? total_ : page_);
            else if (code == QLatin1Char('d'))
                out += now_.toString(QStringLiteral("dd/MM/yyyy"));
            else if (code == QLatin1Char('t'))
                out += now_.toString(QStringLiteral("hh:mm"));
            else if (code == QLatin1Char('%'))
                out += QLatin1Char('%');
            else
                out += ch, out += code;
        }
        return out;
    }

    // The lines of a control's text as printed in its width.
    QStringList linesOf(const ReportControl& c, const QString& text) {
        // Widths are measured in the printer's current font, so the control's font is set first
        // and remains set on return.
        printer_.setFont(c.font);
        // A control without a width sets no limit: its text is neither cut nor wrapped.
        if (c.width <= 0) return {text};
        if (!c.canGrow) {
            QString t = text;
            while (!t.isEmpty() && printer_.textWidth(t) > c.width) t.chop(1);
            return {t};
        }
        QStringList lines;
        // Line breaks in the text are kept, and an empty paragraph gives an empty line.
        for (const QString& para : QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
            QString current;
            for (const QString& word : para.split(QLatin1Char(' '))) {
                const QString tryLine = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
                // Takes words while the line fits. If "Total amount" fits but "Total amount due"
                // does not, "due" starts the next line. The first word is accepted unmeasured, so
                // a word wider than the control stands alone, uncut.
                if (current.isEmpty() || printer_.textWidth(tryLine) <= c.width) {
                    current = tryLine;
                } else {
                    lines << current;
                    current = word;
                }
            }
            lines << current;
        }
        return lines;
    }

    // The declared height is a minimum that growing labels and fields can raise. A section of
    // height 300 with a control at top 50 wrapping to 3 lines of 240 becomes 50 + 720 = 770.
    double heightOf(const ReportSection& s, const Row* row, const Scope* scope) {
        double h = s.height;
        for (const ReportControl& c : s.controls) {
            if (!c.canGrow || (c.kind != ReportControl::Field && c.kind != ReportControl::Label)) continue;
            const QStringList lines = linesOf(c, textOf(c, row, scope));
            printer_.setFont(c.font);
            h = std::max(h, c.top + lines.size() * printer_.textHeight());
        }
        return h;
    }

    // Puts a section at y_ and moves y_ below it. The height is known before anything is drawn,
    // because a section is moved whole and never split.
    void place(const ReportSection& s, const Row* row, const Scope* scope) {
        if (!s.visible) return;
        const double h = heightOf(s, row, scope);
        // Breaks only if something already stands in the body of this page. A section taller than
        // a whole page would otherwise leave a blank page behind and still not fit on the next.
        if (!inPageFurniture_ && y_ + h > footerTop() && y_ > firstBodyY()) breakPage();
        draw(s, row, scope, y_, h);
        y_ += h;
        if (!inPageFurniture_ && s.newPageAfter) breakPage();
    }

    // Where the body starts under the page header's declared height.
    double firstBodyY() const { return def_.topMargin + (def_.pageHeader.visible ? def_.pageHeader.height : 0); }

    // Draws at a given top without moving y_ or checking for room; place and finishPage do that.
    // Control positions are relative to the left margin and the section's top.
    void draw(const ReportSection& s, const Row* row, const Scope* scope, double top, double height) {
        const double x0 = def_.leftMargin;
        for (const ReportControl& c : s.controls) {
            const double x = x0 + c.left, y = top + c.top;
            switch (c.kind) {
                // For lines and boxes, width and height are the distance to the opposite end or
                // corner, so a height of 0 draws a horizontal line.
                case ReportControl::Line: printer_.line(x, y, x + c.width, y + c.height, c.color); break;
                case ReportControl::Box: printer_.box(x, y, x + c.width, y + c.height, c.color); break;
                case ReportControl::Picture: printer_.paintPicture(c.picture, x, y, c.width, c.height); break;
                default: {
                    const QStringList lines = linesOf(c, textOf(c, row, scope));
                    printer_.setFont(c.font);
                    printer_.setForeColor(c.color);
                    const double lh = printer_.textHeight();
                    for (int i = 0; i < lines.size(); ++i) {
                        const double w = printer_.textWidth(lines[i]);
                        // Left alignment is the default. A text 400 wide in a control 1000 wide
                        // starts 300 in when centred and 600 in when right-aligned.
                        double lx = x;
                        if (c.align == Align::Center)
                            lx = x + (c.width - w) / 2;
                        else if (c.align == Align::Right)
                            lx = x + c.width - w;
                        // printSameLine leaves CurrentX after the text and does not go down, so
                        // both coordinates are set for each line.
                        printer_.setCurrentX(lx);
                        printer_.setCurrentY(y + i * lh);
                        printer_.printSameLine(lines[i]);
                    }
                }
            }
        }
        (void)height;
    }

    // The definition and data are held by reference and must outlive this object.
    const ReportDefinition& def_;
    const ReportData& data_;
    Printer printer_;
    // Number of pages found by an earlier pass, or 0 when not known.
    int total_;
    int page_ = 0;
    // Top of the next section, in twips from the top of the printable area.
    double y_ = 0;
    // True while page headers and footers are drawn; place then never breaks the page.
    bool inPageFurniture_ = false;
    QDateTime now_;
    Scope reportAcc_;
    // One entry per group, in the order of def_.groups, like groupValue_ below.
    std::vector<Scope> groupAcc_;
    std::vector<platform::Variant> groupValue_;
};

// Tells whether a second pass is worth its cost. Only labels are searched, because textOf expands
// the codes for no other kind.
bool usesPageCount(const ReportDefinition& def) {
    auto in = [](const ReportSection& s) {
        for (const auto& c : s.controls)
            if (c.kind == ReportControl::Label && c.text.contains(QLatin1String("%P"))) return true;
        return false;
    };
    if (in(def.reportHeader) || in(def.pageHeader) || in(def.detail) || in(def.pageFooter) || in(def.reportFooter))
        return true;
    for (const auto& g : def.groups)
        if (in(g.header) || in(g.footer)) return true;
    return false;
}

}  // namespace

ReportControl reportLabel(const QString& name, const QString& caption, double left, double top, double width,
                          double height, const FontSpec& font, Align align) {
    return control(ReportControl::Label, name, caption, left, top, width, height, font, align, {});
}

// The field's name travels in the control's text, where textOf looks it up.
ReportControl reportField(const QString& name, const QString& field, double left, double top, double width,
                          double height, const FontSpec& font, Align align, const QString& format) {
    return control(ReportControl::Field, name, field, left, top, width, height, font, align, format);
}

ReportControl reportFunction(const QString& name, Aggregate aggregate, const QString& field, double left, double top,
                             double width, double height, const FontSpec& font, Align align, const QString& format) {
    ReportControl c = control(ReportControl::Function, name, field, left, top, width, height, font, align, format);
    // The shared maker does not take an aggregate, and without this line the control would stay a
    // Sum.
    c.aggregate = aggregate;
    return c;
}

ReportControl reportLine(const QString& name, double left, double top, double width, double height) {
    return control(ReportControl::Line, name, {}, left, top, width, height, {}, Align::Left, {});
}

ReportControl reportBox(const QString& name, double left, double top, double width, double height) {
    return control(ReportControl::Box, name, {}, left, top, width, height, {}, Align::Left, {});
}

// When two columns bear the same name, the first one wins.
int ReportData::column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

ReportData reportData(platform::db::Database& db, const QString& jetSelect,
                      const std::vector<platform::Variant>& params) {
    ReportData data;
    db.forEachRow(jetSelect, params, [&](const platform::db::Row& row) {
        // Names come from the first row, so a query without rows leaves the columns empty as well.
        if (data.columns.isEmpty())
            for (int c = 0; c < row.columnCount(); ++c) data.columns << row.columnName(c);
        std::vector<platform::Variant> values;
        values.reserve(std::size_t(row.columnCount()));
        for (int c = 0; c < row.columnCount(); ++c) values.push_back(row.value(c));
        data.rows.push_back(std::move(values));
    });
    return data;
}

// A format counts as numeric when it holds a "0" or a "#"; with other formats, or a value that is
// no number, the plain text is returned.
QString formatValue(const platform::Variant& value, const QString& format) {
    if (value.isNull() || value.isEmpty()) return {};
    const bool numeric = !format.isEmpty() && (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#')));
    if (!numeric) return value.toText();
    const auto d = value.tryDouble();
    if (!d) return value.toText();
    const int point = format.indexOf(QLatin1Char('.'));
    // Each character after the point is one decimal, "#" as well as "0". "#,##0.00" has its point
    // at index 5 of 8 characters, so 8 - 5 - 1 = 2, and 1234.5 prints as "1 234,50".
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    QLocale fr(QLocale::French, QLocale::France);
    // A comma in the format asks for thousands groups; with "#0.00" the same value prints as
    // "1234,50".
    if (!format.contains(QLatin1Char(','))) fr.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = fr.toString(*d, 'f', decimals);
    // Blank thousands separator, as the regional settings print it.
    text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

PrintDocument renderReport(const ReportDefinition& def, const ReportData& data, Sink* sink,
                           const FontMetrics* metrics) {
    // The sink is needed only for its page size here; nothing is sent to it.
    Sink* target = sink ? sink : &printer().sink();
    PrintDocument doc = Layout(def, data, target, metrics, 0).run();
    // The first pass supplies the page count, the second prints it in the labels.
    if (usesPageCount(def)) doc = Layout(def, data, target, metrics, int(doc.pages.size())).run();
    return doc;
}

// Lays out with the same sink and metrics that the program's printer uses, so the breaks suit the
// paper printed on. *error is written only on failure.
bool printReport(const ReportDefinition& def, const ReportData& data, QString* error) {
    Sink& sink = printer().sink();
    const PrintDocument doc = renderReport(def, data, &sink, &printer().fontMetrics());
    const bool ok = sink.output(doc);
    if (!ok && error) *error = sink.error();
    return ok;
}

bool reportToPdf(const ReportDefinition& def, const ReportData& data, const QString& windowsPath, QString* error) {
    PdfSink sink(windowsPath);
    const bool ok = sink.output(renderReport(def, data, &sink));
    if (!ok && error) *error = sink.error();
    return ok;
}

// Without a sink the layout is made for the program's printer, the one the preview's print button
// sends to.
void previewReport(const ReportDefinition& def, const ReportData& data) { showPreview(renderReport(def, data)); }

}  // namespace platform::print
