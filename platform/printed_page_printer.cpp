/*
 * Records drawing as a list of operations in millimetres and paints them on a QPrinter only when
 * the document ends, either on an installed printer or into a PDF file. The draw methods append to
 * pending_; finishDocument() takes the list, settles the file name where one has to be made, and
 * lets replay() turn the entries into QPainter calls. An empty pending_ therefore means that no
 * document is under way. Measuring uses the same fonts and printer resolution as painting, so
 * positions worked out while recording fit the output.
 */
#include "platform/printed_page_printer.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace platform {

namespace {
constexpr double kPenDotsPerInch = 600;
constexpr double kMillimetresPerInch = 25.4;
// Names tried for one printout in one second before giving up.
constexpr int kMostPrintoutsPerSecond = 999;
} // namespace

QString defaultPrintoutFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system can name a documents folder that does not exist, so its presence is checked
    // before it is preferred to the home folder.
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

QString printoutFileName(const QString& what, const QDateTime& when) {
    // Runs of blanks shrink to one first, so each gives a single dash. Separators such as "/"
    // become "_" and cannot lead into another folder: "Report: A/B" gives "Report_-A_B" before the
    // time is added.
    QString stem = what.simplified();
    for (QChar& c : stem) {
        if (c == u' ')
            c = u'-';
        else if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    }
    return stem + u'_' + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".pdf");
}

// On success the returned path names an empty file just made, which holds the name until the
// printer writes to it. On failure the result is empty and *error, which must not be null, says
// why.
QString newPrintoutFile(const PdfPrintout& printout, const QDateTime& when, QString* error) {
    const QDir folder(printout.folder);
    if (!folder.exists() && !QDir().mkpath(printout.folder)) {
        *error = QStringLiteral("The folder \"%1\" cannot be made.").arg(printout.folder);
        return {};
    }
    const QString name = printoutFileName(printout.what, when);
    // The first try has the plain name; later ones swap the four characters of ".pdf" for
    // "-2.pdf", "-3.pdf" and so on.
    for (int n = 1; n <= kMostPrintoutsPerSecond; ++n) {
        const QString path =
            folder.filePath(n == 1 ? name : name.chopped(4) + QStringLiteral("-%1.pdf").arg(n));
        // Made only when no file has the name, so an earlier printout is never written over.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // Opening failed although nothing has that name, so the cause lies elsewhere, such as a
        // folder without write permission, and further numbers would not help. When the file does
        // exist, the loop goes on to the next number.
        if (!file.exists()) {
            *error =
                QStringLiteral("The file \"%1\" cannot be made: %2").arg(path, file.errorString());
            return {};
        }
    }
    *error =
        QStringLiteral("Too many printouts named \"%1\" in \"%2\".").arg(name, printout.folder);
    return {};
}

std::unique_ptr<PrintedPage> printerOrPdfPage(const PdfPrintout& printout) {
    return std::make_unique<PrinterPage>(printout);
}

PrinterPage::PrinterPage(const QString& pdfPath, Output output)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // The path is fixed here, so each document of this page goes to the same file.
    if (choosePdf(output))
        printer_->setOutputFileName(pdfPath);
}

PrinterPage::PrinterPage(PdfPrintout printout, Output output)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // Only the folder and title are kept here; finishDocument() makes a new file for each
    // document. With a printer chosen, printout_ stays empty and no file is made.
    if (choosePdf(output))
        printout_ = std::move(printout);
}

bool PrinterPage::choosePdf(Output output) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // PDF is used on request and also when no printer is installed. The result tells the
    // constructors whether their file settings apply.
    if (output == Output::Pdf || printers.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        return true;
    }
    // The first installed printer whose name is the default's; without one the default stays.
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : printers) {
        if (info.printerName() == defaultName) {
            printer_->setPrinterName(info.printerName());
            break;
        }
    }
    return false;
}

PrinterPage::~PrinterPage() = default;

QString PrinterPage::pdfPath() const {
    // For a page made from a PdfPrintout the name changes with each document, so this gives the
    // file of the latest one.
    return printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
}

QString PrinterPage::printerName() const {
    return printer_->outputFormat() == QPrinter::PdfFormat ? QString() : printer_->printerName();
}

void PrinterPage::setPaper(const QPageSize& size, const QMarginsF& marginsMm) {
    // Margins are checked against the page they are set on, so the size goes first.
    printer_->setPageSize(size);
    printer_->setPageMargins(marginsMm, QPageLayout::Millimeter);
}

double PrinterPage::width() const {
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double PrinterPage::height() const {
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).height();
}

void PrinterPage::setLandscape(bool landscape) {
    // The orientation belongs to the document; one under way keeps its own.
    if (pending_.empty())
        printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

double PrinterPage::dotsPerMillimetre() const {
    // Turns millimetres into device dots: at 1200 dots per inch this is about 47.24.
    return printer_->resolution() / kMillimetresPerInch;
}

QFont PrinterPage::qtFont(const PageFont& font) const {
    // No name: the application's default face, the same for every size and weight.
    QFont f = font.name.isEmpty() ? QFont() : QFont(font.name);
    // Qt takes only point sizes above zero, so anything else becomes 1.
    f.setPointSizeF(font.size > 0 ? font.size : 1);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

QPen PrinterPage::qtPen(const QColor& colour, int width) const {
    // Scales the width from 1/600 inch to the printer's own dots: a width of 3 at 1200 dots per
    // inch becomes 6.
    QPen p(colour, width * printer_->resolution() / kPenDotsPerInch);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

PrintedPage::Size PrinterPage::measure(const QString& text, const PageFont& font) const {
    const QFontMetricsF metrics(qtFont(font), printer_.get());
    const double perMm = dotsPerMillimetre();
    // The height is that of one line of the font, whatever the text holds, so an empty text still
    // moves print() down by a line.
    return {metrics.horizontalAdvance(text) / perMm, metrics.height() / perMm};
}

void PrinterPage::drawText(double x, double y, const QString& text, const PageFont& font,
                           const QColor& colour) {
    // Font and colour are stored by value, so changing them on the page later does not alter what
    // is already recorded.
    pending_.push_back({.kind = PageOperation::Kind::Text,
                        .x1 = x,
                        .y1 = y,
                        .text = text,
                        .font = font,
                        .colour = colour});
}

void PrinterPage::drawLine(double x1, double y1, double x2, double y2, const Pen& pen) {
    pending_.push_back({.kind = PageOperation::Kind::Line,
                        .x1 = x1,
                        .y1 = y1,
                        .x2 = x2,
                        .y2 = y2,
                        .colour = pen.colour,
                        .penWidth = pen.width});
}

void PrinterPage::drawRectangle(double x1, double y1, double x2, double y2, const Pen& pen) {
    pending_.push_back({.kind = PageOperation::Kind::Rectangle,
                        .x1 = x1,
                        .y1 = y1,
                        .x2 = x2,
                        .y2 = y2,
                        .colour = pen.colour,
                        .penWidth = pen.width});
}

void PrinterPage::startNewPage() {
    // A page break alone makes the document non-empty, so ending it then does produce output.
    pending_.push_back({.kind = PageOperation::Kind::NewPage});
}

void PrinterPage::replay(QPainter& painter, const PageOperation& op) {
    const double perMm = dotsPerMillimetre();
    switch (op.kind) {
    case PageOperation::Kind::Text: {
        const QFont f = qtFont(op.font);
        painter.setFont(f);
        painter.setPen(op.colour);
        // The position is the top of the text; QPainter places text by its baseline.
        const QFontMetricsF metrics(f, printer_.get());
        painter.drawText(QPointF(op.x1 * perMm, op.y1 * perMm + metrics.ascent()), op.text);
        break;
    }
    case PageOperation::Kind::Line:
        painter.setPen(qtPen(op.colour, op.penWidth));
        painter.drawLine(QPointF(op.x1 * perMm, op.y1 * perMm),
                         QPointF(op.x2 * perMm, op.y2 * perMm));
        break;
    case PageOperation::Kind::Rectangle:
        painter.setPen(qtPen(op.colour, op.penWidth));
        // A brush would fill the rectangle and cover what was drawn beneath it.
        painter.setBrush(Qt::NoBrush);
        // The two points may come in any order: (50, 40) and (10, 10) become a rectangle at (10,
        // 10), 40 wide and 30 high.
        painter.drawRect(
            QRectF(QPointF(op.x1 * perMm, op.y1 * perMm), QPointF(op.x2 * perMm, op.y2 * perMm))
                .normalized());
        break;
    case PageOperation::Kind::NewPage:
        printer_->newPage();
        break;
    // The draw methods here never record these kinds; they end a document by other means.
    case PageOperation::Kind::EndDoc:
    case PageOperation::Kind::Abort:
        break;
    }
}

bool PrinterPage::finishDocument() {
    cancelled_ = false;
    // The list is taken before anything can fail, so a failed document is not printed again with
    // the next one, and setLandscape() takes effect again.
    const std::vector<PageOperation> document = std::exchange(pending_, {});
    // Nothing drawn counts as success, and neither a file nor a sheet is produced.
    if (document.empty())
        return true;
    // The name has to be set before the painter begins, since that is when the printer opens its
    // output.
    if (printout_) {
        QString error;
        const QString path = newPrintoutFile(*printout_, QDateTime::currentDateTime(), &error);
        if (path.isEmpty())
            return false;
        printer_->setOutputFileName(path);
    }
    QPainter painter;
    if (!painter.begin(printer_.get()))
        return false;
    for (const PageOperation& op : document)
        replay(painter, op);
    const bool ended = painter.end();
    // Read after the painter has ended, so that a cancellation during the whole job is seen. A
    // cancelled document counts as not produced.
    cancelled_ = printer_->printerState() == QPrinter::Aborted;
    return ended && !cancelled_;
}

void PrinterPage::abandonDocument() {
    // Nothing has reached the printer before finishDocument(), so forgetting the operations is
    // enough and no file is left behind.
    pending_.clear();
}

} // namespace platform
