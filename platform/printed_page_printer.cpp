#include "platform/printed_page_printer.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {
constexpr double kPenDotsPerInch = 600;
constexpr double kMillimetresPerInch = 25.4;
} // namespace

PrinterPage::PrinterPage(const QString& pdfPath, Output output)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    if (output == Output::Pdf || QPrinterInfo::availablePrinters().isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath);
    }
}

PrinterPage::~PrinterPage() {
    if (painter_.isActive())
        painter_.end();
}

QString PrinterPage::pdfPath() const {
    return printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
}

double PrinterPage::width() const {
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double PrinterPage::height() const {
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).height();
}

void PrinterPage::setLandscape(bool landscape) {
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

double PrinterPage::dotsPerMillimetre() const {
    return printer_->resolution() / kMillimetresPerInch;
}

QFont PrinterPage::qtFont(const PageFont& font) const {
    QFont f(font.name);
    f.setPointSizeF(font.size > 0 ? font.size : 1);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

QPen PrinterPage::qtPen(const Pen& pen) const {
    QPen p(pen.colour, pen.width * printer_->resolution() / kPenDotsPerInch);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// The document starts with its first drawing, so that the orientation set before it applies.
bool PrinterPage::started() {
    if (!painter_.isActive() && !failed_)
        failed_ = !painter_.begin(printer_.get());
    return painter_.isActive();
}

PrintedPage::Size PrinterPage::measure(const QString& text, const PageFont& font) const {
    const QFontMetricsF metrics(qtFont(font), printer_.get());
    const double perMm = dotsPerMillimetre();
    return {metrics.horizontalAdvance(text) / perMm, metrics.height() / perMm};
}

void PrinterPage::drawText(double x, double y, const QString& text, const PageFont& font,
                           const QColor& colour) {
    if (!started())
        return;
    const QFont f = qtFont(font);
    painter_.setFont(f);
    painter_.setPen(colour);
    const double perMm = dotsPerMillimetre();
    // The position is the top of the text; QPainter places text by its baseline.
    const QFontMetricsF metrics(f, printer_.get());
    painter_.drawText(QPointF(x * perMm, y * perMm + metrics.ascent()), text);
}

void PrinterPage::drawLine(double x1, double y1, double x2, double y2, const Pen& pen) {
    if (!started())
        return;
    const double perMm = dotsPerMillimetre();
    painter_.setPen(qtPen(pen));
    painter_.drawLine(QPointF(x1 * perMm, y1 * perMm), QPointF(x2 * perMm, y2 * perMm));
}

void PrinterPage::drawRectangle(double x1, double y1, double x2, double y2, const Pen& pen) {
    if (!started())
        return;
    const double perMm = dotsPerMillimetre();
    painter_.setPen(qtPen(pen));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(
        QRectF(QPointF(x1 * perMm, y1 * perMm), QPointF(x2 * perMm, y2 * perMm)).normalized());
}

void PrinterPage::startNewPage() {
    if (started())
        printer_->newPage();
}

bool PrinterPage::finishDocument() {
    const bool wasFailed = failed_;
    failed_ = false;
    if (!painter_.isActive())
        return !wasFailed;
    return painter_.end();
}

} // namespace platform
